// Feeds arbitrary bytes to the reader of the mission in progress, as data/ingame.dat, for a
// mission with doors, markers, enemy spawns and items: read as given and with its check value
// made to match. A file the reader takes writes back to the same values; one laid over the
// mission leaves every index it set within its table; one it refuses changes nothing.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/program.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/resume.h"

namespace {

SAVED_MISSION staged, again, live;

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

// The text without its check value, fillers and closing ".": these differ from write to write.
std::string values_of(const std::string &text) {
    size_t end = text.size();
    for (int lines = 0; lines < 5 && end > 0 && end != std::string::npos; lines++)
        end = text.rfind('\n', end - 1);
    return end == std::string::npos ? "" : text.substr(0, end);
}

// The mission of campaign 0 as its map would give it: three doors, two markers, two enemy
// spawns, four items of the kinds the file treats apart.
void reset_deck() {
    reset_mission(0, 0);
    MISSION &mission = mission_at(0, 0);
    mission.n_doors = 3;
    mission.n_objective_markers = 2;
    mission.n_enemy_spawns = 2;
    mission.n_items = 4;
    const int types[4] = {ITEM_DATA_CASE, ITEM_TERMINAL, ITEM_CRATE, ITEM_CRYO};
    for (int i = 0; i < 4; i++)
        mission.items[i] = {types[i], 10 + i, 10, -1, 0, 0, 0, 1, -1, 0, 0};
    current_chapter = current_campaign = current_mission = 0;
    single_campaign_sel = single_mission_sel = -1;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 0;
    reset_mission_state();
}

// Everything the reader accepted stays within what the rules index with it.
void check_applied() {
    fuzz_check(in_range(current_chapter, 0, chapter_count - 1), "the chapter exists");
    fuzz_check(current_campaign == 0 && current_mission == 0, "the mission exists");
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &s = current_soldier(slot);
        if (s.status == SOLDIER_ON_MAP)
            fuzz_check(is_on_map(s.x, s.y) && in_range(s.facing, 0, 3), "soldiers on the map");
        if (s.status > 0)
            fuzz_check(in_range(s.weapon, 0, WEAPON_COUNT - 1) &&
                           in_range(s.defence, -1, DEFENCE_COUNT - 1) &&
                           in_range(s.carried_item, -1, MAX_ITEMS - 1) &&
                           in_range(s.award_count, 0, AWARD_COUNT),
                       "soldiers' kit and indices");
    }
    fuzz_check(in_range(enemy_last_index, -1, MAX_ENEMIES - 1), "the last enemy slot");
    for (int e = 0; e <= enemy_last_index; e++)
        fuzz_check(is_on_map(enemies[e].x, enemies[e].y) && in_range(enemies[e].kind, 0, 3),
                   "enemies on the map");
    fuzz_check(in_range(floor_decal_count, 0, FLOOR_DECAL_COUNT) &&
                   in_range(floor_decal_next, 0, FLOOR_DECAL_COUNT - 1),
               "the decal ring");
    for (const ITEM &item : mission_at(0, 0).items)
        fuzz_check(item.type == -1 || (in_range(item.carrier, -1, SQUAD_SIZE - 1)),
                   "item carriers");
    fuzz_check(in_range(item_count, 0, MAX_ITEMS), "the item count");
}

void read_and_check(const std::string &bytes) {
    reset_deck();
    fuzz_write("data/ingame.dat", bytes);
    std::remove("data/ingame.new");
    int read = read_saved_mission(bytes, staged);
    if (read == SAVED_MISSION_READ) {
        // What was read writes back to the same values.
        std::string text = write_saved_mission(staged, 1);
        fuzz_check(read_saved_mission(text, again) == SAVED_MISSION_READ, "a write reads back");
        fuzz_check(values_of(write_saved_mission(again, 0)) ==
                       values_of(write_saved_mission(staged, 0)),
                   "the same values");
    }
    capture_saved_mission(live);
    std::string before = write_saved_mission(live, 0);
    int loaded = load_game_in_progress();
    fuzz_check(loaded == (read == SAVED_MISSION_READ     ? 1
                          : read == SAVED_MISSION_MARKER ? 2
                                                         : 0),
               "the load says what the reader found");
    if (loaded == 1) {
        check_applied();
        return;
    }
    capture_saved_mission(live);
    std::string after = write_saved_mission(live, 0);
    fuzz_check(values_of(before) == values_of(after), "a refused file changes nothing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    chapter_count = 1;
    campaign_count = 1;
    campaigns[0].mission_count = 2;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    last_check_value_read = CHECK_VALUE_READ{};
    read_and_check(bytes);
    // The check value made to match: the values behind it are tried too.
    std::string matching = with_matching_check_value(bytes);
    if (!matching.empty() && matching != bytes)
        read_and_check(matching);
    return 0;
}
