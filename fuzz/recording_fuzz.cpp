// Feeds arbitrary bytes to the reader of mission recordings (missions/<c>/<m>.ghost), as given
// and with the check value made to match, and to the player's name in data/ghostinfo.txt. A
// recording read into a turned or mirrored play turns back to the one read into an untouched
// play, every entry on the map, and written again reads back the same; a recording it refuses
// changes nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/recording.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

GHOST_ENTRY untouched[GHOST_ROUNDS][SQUAD_SIZE], written[GHOST_ROUNDS][SQUAD_SIZE];

void set_transform(int rotation, int mirror_x, int mirror_y) {
    MISSION_ENTRY &mission = current_mission_entry();
    mission.rotation = rotation;
    mission.mirror_x = mirror_x;
    mission.mirror_y = mirror_y;
}

void read_in_both_plays(const std::string &bytes, int choice) {
    fuzz_write(make_ghost_path(0, 0).c_str(), bytes);
    set_transform(0, 0, 0);
    clear_ghost_table();
    ghost_positions[50][9] = {1, 2, 3, 4, 0};
    if (!load_ghost()) {
        fuzz_check(ghost_positions[50][9].x == 1 && ghost_positions[0][0].x == -1,
                   "a refused recording changes nothing");
        return;
    }
    fuzz_check(ghost_outcome >= -1 && ghost_outcome <= 1 && ghost_last_round >= 0 &&
                   (ghost_cheated == 0 || ghost_cheated == 1) &&
                   ghost_player_name.size() <= GHOST_NAME_LINE_LIMIT,
               "the recording's tail and name");
    memcpy(untouched, ghost_positions, sizeof untouched);
    set_transform(choice & 3, (choice >> 2) & 1, (choice >> 3) & 1);
    fuzz_check(load_ghost() == 1, "read again");
    for (int r = 0; r < GHOST_ROUNDS; r++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++) {
            const GHOST_ENTRY &e = ghost_positions[r][slot], &u = untouched[r][slot];
            if (u.x == -1) {
                fuzz_check(e.x == -1, "an empty entry stays empty");
                continue;
            }
            fuzz_check(is_on_map(e.x, e.y) && e.facing >= 0 && e.facing <= 3, "entries on the map");
            fuzz_check(untransform_coord(0, e.x, e.y, e.facing) == u.x &&
                           untransform_coord(1, e.x, e.y, e.facing) == u.y &&
                           untransform_coord(2, e.x, e.y, e.facing) == u.facing,
                       "turned back to the file's cells");
        }
    // Taken back to the map file, written and read again: the same rows.
    untransform_ghost_table();
    memcpy(written, ghost_positions, sizeof written);
    ghost_record = 1;
    save_ghost(0, ghost_outcome); // round 0 records no row
    ghost_record = 0;
    fuzz_check(load_ghost() == 1, "a written recording reads back");
    untransform_ghost_table();
    fuzz_check(memcmp(written, ghost_positions, sizeof written) == 0, "the same rows");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    campaign_count = 1;
    campaigns[0].mission_count = 1;
    current_campaign = 0;
    current_mission = 0;
    current_chapter = 0;
    chapter_count = 1;
    reset_mission(0, 0);
    current_mission_record().n_marine_spawns = 6;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    int choice = size > 0 ? data[size - 1] : 0;
    last_check_value_read = CHECK_VALUE_READ{};
    read_in_both_plays(bytes, choice);
    fuzz_write(make_ghost_path(0, 0).c_str(), bytes);
    last_check_value_read = CHECK_VALUE_READ{};
    load_ghost();
    std::string matching = with_matching_check_value(bytes);
    if (!matching.empty() && matching != bytes)
        read_in_both_plays(matching, choice);

    fuzz_write("data/ghostinfo.txt", bytes);
    std::string name = read_ghost_player_name();
    fuzz_check(name.size() <= GHOST_NAME_LIMIT && survives_text_line(name), "the player's name");
    return 0;
}
