// Mission recordings: recorded on one turn of the map, replayed on another, and refused when
// the file was tampered with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/mission_file.h"
#include "core/program.h"
#include "core/recording.h"
#include "core/records.h"
#include "tests/support/test_support.h"

namespace {

struct CELL {
    int x, y, facing;
};

// Three deployment points as the map file has them.
const CELL file_cells[3] = {{10, 20, FACING_NORTH}, {30, 5, FACING_EAST}, {99, 0, FACING_WEST}};

// Mission 0 of campaign 0 with the three points, turned and mirrored as a play may get it.
void start_turned_mission(int rotation, int mirror_x, int mirror_y) {
    current_chapter = current_campaign = current_mission = 0;
    reset_mission(0, 0);
    MISSION &mission = mission_at(0, 0);
    mission.n_marine_spawns = 3;
    for (int i = 0; i < 3; i++)
        mission.marine_spawns[i] = {file_cells[i].x, file_cells[i].y, file_cells[i].facing,
                                    WEAPON_BOLTER,   DEFENCE_PG,      0};
    transform_mission(0, 0, rotation, mirror_x, mirror_y);
    MISSION_ENTRY &entry = mission_entry(0, 0);
    entry.rotation = rotation;
    entry.mirror_x = mirror_x;
    entry.mirror_y = mirror_y;
}

CELL play_cell(int slot) {
    const MARINE_SPAWN &spawn = mission_at(0, 0).marine_spawns[slot];
    return {spawn.x, spawn.y, spawn.facing};
}

// Plays five rounds with the squad on the deployment points; the soldier of slot 2 dies in
// round 3 and the soldier of slot 1 carries the cannon.
void record_five_rounds() {
    ghost_record = 1;
    clear_ghost_table();
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        current_soldier(slot).status = SOLDIER_OFF_MAP;
    for (int round = 1; round <= 5; round++) {
        for (int slot = 0; slot < 3; slot++) {
            SOLDIER &soldier = current_soldier(slot);
            CELL cell = play_cell(slot);
            soldier.x = cell.x;
            soldier.y = cell.y;
            soldier.facing = cell.facing;
            soldier.weapon = slot == 1 ? WEAPON_CANNON : WEAPON_BOLTER;
            soldier.defence = DEFENCE_PG;
            soldier.status = slot == 2 && round > 3 ? SOLDIER_DEAD : SOLDIER_ON_MAP;
        }
        save_ghost(round, -1);
    }
    save_ghost(5, 1);
    ghost_record = 0;
}

bool same(const GHOST_ENTRY &entry, const CELL &cell) {
    return entry.x == cell.x && entry.y == cell.y && entry.facing == cell.facing;
}

void prepare_folder() {
    std::filesystem::create_directories("missions/0");
    std::filesystem::create_directories("data");
    cheat_free_ammo = cheat_full_points = cheat_dice = cheat_no_overwatch_jams =
        cheat_full_armoury = 0;
}

// The recording's check value (between its two fillers) made to match the values before it.
std::string with_matching_check(const std::string &text) {
    const CHECK_VALUE_READ &read = last_check_value_read;
    return text.substr(0, read.start) + std::to_string(scale_check_value(read.sum)) + "\n" +
           text.substr(read.end);
}

} // namespace

// Recorded on a map turned once and mirrored in x, the squad replays on the cells of the map
// file whatever turn the later play has, and the dead stay away from the round after.
TEST(Recording, ReplaysOnTheSameCellsOfTheMapWhateverTheTurn) {
    TempGameFolder folder;
    prepare_folder();
    start_turned_mission(1, 1, 0);
    record_five_rounds();
    EXPECT_EQ(folder.read("data/ghostinfo.txt"), "Unknown player.\n.\n") << "made when missing";

    struct TURN {
        int rotation, mirror_x, mirror_y;
    };
    for (TURN turn : {TURN{0, 0, 0}, TURN{1, 1, 0}, TURN{3, 0, 1}, TURN{2, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << turn.rotation << turn.mirror_x << turn.mirror_y);
        start_turned_mission(turn.rotation, turn.mirror_x, turn.mirror_y);
        clear_ghost_table();
        ASSERT_EQ(load_ghost(), 1);
        for (int round = 1; round <= 5; round++)
            for (int slot = 0; slot < 3; slot++) {
                const GHOST_ENTRY &entry = ghost_positions[round - 1][slot];
                if (slot == 2 && round > 3)
                    EXPECT_EQ(entry.x, -1) << "dead in round " << round;
                else
                    EXPECT_TRUE(same(entry, play_cell(slot))) << "round " << round;
            }
        EXPECT_EQ(ghost_positions[0][1].weapon, WEAPON_CANNON);
        EXPECT_EQ(ghost_positions[5][0].x, -1) << "rounds never played stay empty";
        EXPECT_EQ(ghost_positions[0][3].x, -1) << "no deployment point, no entry";
        EXPECT_EQ(ghost_outcome, 1);
        EXPECT_EQ(ghost_last_round, 5);
        EXPECT_EQ(ghost_cheated, 0);
        EXPECT_EQ(ghost_player_name, "Unknown player.");
    }
    // On the unturned map the coordinates are the map file's own.
    start_turned_mission(1, 1, 0);
    for (int slot = 0; slot < 3; slot++) {
        CELL cell = play_cell(slot);
        EXPECT_EQ(untransform_coord(0, cell.x, cell.y, cell.facing), file_cells[slot].x);
        EXPECT_EQ(untransform_coord(1, cell.x, cell.y, cell.facing), file_cells[slot].y);
        EXPECT_EQ(untransform_coord(2, cell.x, cell.y, cell.facing), file_cells[slot].facing);
    }
}

// The player's name and the cheat flag go into the file; rounds past the table are skipped;
// nothing is written unless recording; a tampered file is refused and changes nothing.
TEST(Recording, NamesCheatsRoundsPastTheTableAndTamperedFiles) {
    TempGameFolder folder;
    prepare_folder();
    folder.write("data/ghostinfo.txt", "Ada Quill\n.\n");
    start_turned_mission(0, 0, 0);
    save_ghost(3, -1);
    EXPECT_FALSE(folder.exists("missions/0/0.ghost")) << "not recording";
    cheat_dice = 1;
    record_five_rounds();
    ghost_record = 1;
    for (int round : {0, -4, 101, 5000})
        save_ghost(round, 0); // no row for these, and no write past the table
    save_ghost(100, 0);
    ghost_record = 0;
    cheat_dice = 0; // never cleared in a run: the test's own reset
    clear_ghost_table();
    ASSERT_EQ(load_ghost(), 1);
    EXPECT_EQ(ghost_player_name, "Ada Quill");
    EXPECT_EQ(ghost_cheated, 1);
    EXPECT_EQ(ghost_last_round, 100);
    EXPECT_EQ(ghost_outcome, 0);
    EXPECT_TRUE(same(ghost_positions[99][0], file_cells[0])) << "round 100 is the last row";

    const std::string good = folder.read("missions/0/0.ghost");
    struct TAMPER {
        const char *what;
        std::string text;
    };
    std::string moved = good;
    moved.replace(moved.find("\n10\n20\n"), 7, "\n11\n20\n");
    std::string far = good;
    far.replace(far.find("\n10\n20\n"), 7, "\n150\n20\n");
    const TAMPER tampered[] = {
        {"a cell moved", moved},
        {"cut short", good.substr(0, good.size() - 40)},
        {"only the name", "Ada Quill\n"},
    };
    ghost_player_name = "kept";
    for (const TAMPER &t : tampered) {
        SCOPED_TRACE(t.what);
        folder.write("missions/0/0.ghost", t.text);
        clear_ghost_table();
        ghost_positions[7][7] = {1, 2, 3, 4, 0};
        EXPECT_EQ(load_ghost(), 0);
        EXPECT_EQ(ghost_positions[7][7].x, 1) << "the table is left as it was";
        EXPECT_EQ(ghost_positions[0][0].x, -1);
        EXPECT_EQ(ghost_player_name, "kept");
    }
    // Off the map, even with a check value that matches.
    folder.write("missions/0/0.ghost", far);
    EXPECT_EQ(load_ghost(), 0);
    folder.write("missions/0/0.ghost", with_matching_check(far));
    EXPECT_EQ(load_ghost(), 0);
    folder.write("missions/0/0.ghost", moved);
    EXPECT_EQ(load_ghost(), 0);
    folder.write("missions/0/0.ghost", with_matching_check(moved));
    EXPECT_EQ(load_ghost(), 1) << "a cell on the map, with its check value, is taken";
    EXPECT_EQ(ghost_positions[0][0].x, 11);
}
