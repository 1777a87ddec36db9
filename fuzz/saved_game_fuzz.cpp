// Feeds arbitrary bytes to the reader of the mission in progress (data/ingame.dat), as given and
// with the check value made to match. A file it accepts is written again and read back to the
// same record, also through the files the game keeps it in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/records.h"
#include "core/saved_game.h"
#include "fuzz/support/fuzz_support.h"

namespace {

SAVED_MISSION saved, again;

// A record a game could have written: every value within its range, the campaign's counts.
SAVED_MISSION sample() {
    SAVED_MISSION s{};
    s.single_campaign = s.single_mission = -1;
    s.tileset_variant = -1;
    s.round = 3;
    s.time_left = 40000;
    s.command_points = 2;
    s.hub_count = 3;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SAVED_SOLDIER &m = s.soldiers[slot];
        m.status = slot < 4 ? SOLDIER_ON_MAP : SOLDIER_DEAD;
        m.x = 10 + slot;
        m.y = 20;
        m.ap = 4;
        m.ammo = AMMO_UNLIMITED;
        m.carried_item = -1;
    }
    set_saved_mission_counts(s, 0, 0);
    for (int &cell : s.explored)
        cell = 0;
    return s;
}

void read_write_and_read_again(const std::string &text) {
    int result = read_saved_mission(text, saved);
    fuzz_check(result >= SAVED_MISSION_NONE && result <= SAVED_MISSION_STALE, "a known result");
    if (result != SAVED_MISSION_READ && result != SAVED_MISSION_STALE)
        return;
    std::string written = write_saved_mission(saved, text.size() % 2);
    fuzz_check(read_saved_mission(written, again) == result &&
                   memcmp(&saved, &again, sizeof saved) == 0,
               "a written mission reads back the same");
    std::string kept;
    fuzz_check(write_game_in_progress_file(written) == 1 && read_game_in_progress_file(kept) &&
                   kept == written,
               "the file holds what was written");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    chapter_count = 1;
    campaign_count = 1;
    campaigns[0].mission_count = 2;
    MISSION &mission = mission_at(0, 0);
    mission.n_doors = 3;
    mission.n_objective_markers = 2;
    mission.n_enemy_spawns = 2;
    mission.n_items = 4;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 1;
    // DERELICT_WRITE_SEED names a file to write a good mission in progress to, for the corpus.
    if (const char *seed = getenv("DERELICT_WRITE_SEED")) {
        std::string text = write_saved_mission(sample(), 1);
        fuzz_check(read_saved_mission(text, saved) == SAVED_MISSION_READ, "the seed reads");
        fuzz_write(seed, text);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text = fuzz_bytes(data, size);
    last_check_value_read = CHECK_VALUE_READ{};
    read_saved_mission(text, saved);
    CHECK_VALUE_READ check = last_check_value_read;
    read_write_and_read_again(text);
    last_check_value_read = check;
    std::string matching = with_matching_check_value(text);
    if (!matching.empty() && matching != text)
        read_write_and_read_again(matching);
    return 0;
}
