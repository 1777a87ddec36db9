// Feeds arbitrary bytes to the statistics reader as data/stats.dat, as given and with its check
// value made to match. A rejected file zeroes every counter; a save read back gives the same.
#include <cstdint>
#include <string>

#include "core/files.h"
#include "core/stats.h"
#include "fuzz/support/fuzz_support.h"

namespace {

std::string snapshot() {
    std::string values;
    for (int *counter : stat_counters)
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
