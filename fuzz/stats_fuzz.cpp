// Feeds arbitrary bytes to the statistics reader as data/stats.dat, as given and with its check
// value made to match. A rejected file zeroes every counter; a save read back gives the same.
#include <cstdint>
#include <string>

#include "core/files.h"
#include "core/stats.h"
#include "fuzz/support/fuzz_support.h"

namespace {

int *const counters[] = {&stat_campaigns_completed,
                         &stat_campaigns_abandoned,
                         &stat_soldiers_killed,
                         &stat_program_starts,
                         &stat_best_rank,
                         &stat_most_awards,
                         &stat_friendly_kills,
                         &stat_leaders_killed,
                         &stat_aliens_killed,
                         &stat_hybrids_killed,
                         &stat_kills_by_kit[0],
                         &stat_kills_by_kit[1],
                         &stat_kills_by_kit[2],
                         &stat_kills_by_kit[3],
                         &stat_kills_by_kit[4],
                         &stat_kills_by_kit[5],
                         &stat_kills_by_kit[6],
                         &stat_kills_by_kit[7],
                         &stat_cannon_explosions,
                         &stat_missions_failed,
                         &stat_missions_accomplished,
                         &stat_self_destructions_flamer,
                         &stat_self_destructions_hammer};
static_assert(sizeof counters / sizeof counters[0] == STAT_COUNT, "every counter");

std::string snapshot() {
    std::string values;
    for (int *counter : counters)
        values += std::to_string(*counter) + " ";
    return values;
}

void read_and_save_again(const std::string &bytes) {
    fuzz_write("data/stats.dat", bytes);
    reset_stats();
    stat_program_starts = 7; // a missing file would keep it
    load_stats();
    std::string read = snapshot();
    save_stats();
    reset_stats();
    load_stats();
    fuzz_check(snapshot() == read, "saved statistics read back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    read_and_save_again(bytes);
    fuzz_write("data/stats.dat", bytes);
    last_check_value_read = CHECK_VALUE_READ{};
    load_stats();
    std::string matching = with_matching_check_value(bytes);
    if (!matching.empty() && matching != bytes)
        read_and_save_again(matching);
    return 0;
}
