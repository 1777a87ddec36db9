// Feeds arbitrary bytes to the reader of the mission in progress (data/ingame.dat), as given and
// with the check value made to match, for a mission with doors, markers, enemy spawns and items.
// A file it accepts is written again and read back to the same record, also through the files
// the game keeps it in; laid over the running mission it leaves every index within its table;
// a file it refuses changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/program.h"
#include "core/records.h"
#include "core/saved_game.h"
#include "fuzz/support/fuzz_support.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/resume.h"

namespace {

SAVED_MISSION saved, again, live;

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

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

// The text without its check value, fillers and closing ".": these differ from write to write.
std::string values_of(const std::string &text) {
    size_t end = text.size();
    for (int lines = 0; lines < 5 && end > 0 && end != std::string::npos; lines++)
        end = text.rfind('\n', end - 1);
    return end == std::string::npos ? "" : text.substr(0, end);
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
    campaign_progress[0] = 1;
    reset_mission_state();
}

// Everything the reader accepted stays within what the rules index with it.
void check_applied() {
    fuzz_check(in_range(current_chapter, 0, chapter_count - 1), "the chapter exists");
    fuzz_check(current_campaign == 0 && in_range(current_mission, 0, 1), "the mission exists");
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
    for (const ITEM &item : current_mission_record().items)
        fuzz_check(item.type == -1 || in_range(item.carrier, -1, SQUAD_SIZE - 1), "item carriers");
    fuzz_check(in_range(item_count, 0, MAX_ITEMS), "the item count");
}

// The start-up's load: it takes what the reader takes, and a refused file changes nothing.
void load_over_the_mission(const std::string &text) {
    reset_deck();
    int read = read_saved_mission(text, saved);
    fuzz_write("data/ingame.dat", text);
    std::remove("data/ingame.new");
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
    fuzz_check(values_of(before) == values_of(write_saved_mission(live, 0)),
               "a refused file changes nothing");
}

void try_input(const std::string &text) {
    read_write_and_read_again(text);
    load_over_the_mission(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    chapter_count = 1;
    campaign_count = 1;
    campaigns[0].mission_count = 2;
    reset_deck();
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
    try_input(text);
    last_check_value_read = check;
    std::string matching = with_matching_check_value(text);
    if (!matching.empty() && matching != text)
        try_input(matching);
    return 0;
}
