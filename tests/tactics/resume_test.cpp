// The mission in progress: a mission played into every section of the file, saved, and resumed
// from a fresh start through the mission setup as the game resumes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/recording.h"
#include "core/records.h"
#include "core/waypoint_tables.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/resume.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/resume_support.h"

namespace {

// A deck with two doors, three markers, a data case, a terminal, a cryo chamber and a crate,
// an entry point and a lurking blip, three hubs and four deployment points, written as the
// map of campaign 0, mission 0 and set up as a new mission in round 1.
void start_saved_deck(int objective_type = OBJECTIVE_RECOVER, int objective_value = 1) {
    start_fixture(21);
    fixture_map({
        "##########################",
        "#X......................X#",
        "#........................#",
        "#######D########O#########",
        "#........................#",
        "#..........X.............#",
        "#........................#",
        "##########################",
    });
    for (int x : {3, 6, 9, 12})
        fixture_deployment(x, 6, FACING_NORTH);
    fixture_item(ITEM_DATA_CASE, 20, 2);
    fixture_item(ITEM_TERMINAL, 22, 5);
    fixture_item(ITEM_CRYO, 2, 4);
    fixture_item(ITEM_CRATE, 14, 1);
    fixture_entry_point(24, 2, FACING_WEST);
    fixture_entry_point(18, 5, SPAWN_LURKING);
    MISSION &mission = fixture_mission();
    mission.objective_type = objective_type;
    mission.objective_value = objective_value;
    add_hub(5, 5, HUB_PLAIN);
    add_hub(10, 2, HUB_PLAIN);
    add_hub(20, 4, HUB_PLAIN);
    start_saved_campaign();
    ASSERT_EQ(save_mission_file(0, 0, 0), 1);
    OPTIONS.roundtimer = 1;
    set_fake_clock(100000);
    setup_mission();
    start_round();
}

// Play as it might have gone by round 7: every section of the file holds something, and the
// tables hold gaps (an erased decal, a freed enemy slot, a flame in a crate's old slot).
void play_into_every_section() {
    MISSION &mission = fixture_mission();
    round_number = 7;
    squad_command_points = 3;
    enemies_killed = 5;
    ghost_record = 1;
    turn_time_ms = 60000;
    turn_start_clock = now_ms() - 12345;
    hubs[1].recent_deaths = 4;
    SOLDIER &leader = current_soldier(0);
    leader.x = 8;
    leader.y = 4;
    leader.facing = FACING_EAST;
    leader.ap = 2;
    leader.kills = 11;
    leader.mission_kills = 3;
    leader.overwatch = 1;
    leader.overwatch_ap_paid = 2;
    leader.scars[3] = 1;
    leader.bullet_holes[5] = 2;
    leader.addons[7] = 3;
    leader.awards[2] = 1;
    leader.award_count = 1;
    current_soldier(1).status = SOLDIER_DEAD;
    current_soldier(1).kills = 2;
    current_soldier(1).activity = 9;
    current_soldier(2).status = SOLDIER_ESCAPED;
    SOLDIER &carrier = current_soldier(3);
    carrier.x = 20;
    carrier.y = 2;
    pick_up_item(3, 0);
    mission.doors[0].state = DOOR_OPEN;
    mission.doors[1].state = 3; // a destroyed door's stage
    mission.objective_markers[2].state = MARKER_DONE;
    for (int i = 0; i < 5; i++)
        add_floor_decal(DECAL_SPRAY, 4 + i, 4, i % 4);
    floor_decals[2].type = -1; // erased by a soot mark
    add_soot_mark(15, 5);
    add_soot_mark(16, 5);
    soot_marks[0].age = SOOT_PERMANENT;
    add_tunnel_opening(10, 5);
    mission.items[3].type = -1; // the crate was blown up and a flame took its slot
    mission.items[3] = {ITEM_FLAME, 14, 1, 2, 0, 1, 0, 1, -1, 0, 1};
    add_item(ITEM_FLAME, 13, 1, 3, 0);
    add_item(ITEM_FLAME, 12, 2, 3, 0);
    mission.items[1].frame = ITEM_WRECKED_FRAME;
    mission.items[1].animated = 0;
    for (int e : {fixture_enemy(23, 1), fixture_enemy(22, 2, 3), fixture_enemy(21, 6)})
        enemies[e].target_id = e == 1 ? 1000 : 2;
    enemies[2].wakeup_round = 4;
    enemies[2].home_x = 21;
    enemies[2].home_y = 6;
    remove_enemy(0, 0);
    mission.enemy_spawns[0].pending_blips = 3;
    mission.enemy_spawns[1].discovered = 1;
    for (int x = 0; x < MAP_SIZE; x++)
        explored_cells[x * MAP_SIZE + 1] = 1; // a whole row explored, void cells included
    explored_cells[5 * MAP_SIZE + 2] = 1;
    add_light(8, 4, 1, -1, 6, 0x00ffaa33, 2, 12, 1, 1, 0, 2);
    update_squad_los(); // as after every move: the resumed squad sees no more than this one
}

} // namespace

// Everything the file holds comes back: the state set up afresh from the map and laid over
// with the saved mission gives the file that was saved, value for value.
TEST(Resume, AResumedMissionHoldsEveryValueTheFileHeld) {
    TempGameFolder folder;
    start_saved_deck();
    play_into_every_section();
    int enemies_in_use = 0;
    for (const ENEMY &enemy : enemies)
        enemies_in_use += enemy.x != -1;
    ASSERT_LT(enemies_in_use, enemy_last_index + 1) << "the table has a gap";
    save_game_in_progress(0);
    ASSERT_TRUE(folder.exists("data/ingame.dat"));
    EXPECT_FALSE(folder.exists("data/ingame.new")) << "renamed into place";
    std::string saved = folder.read("data/ingame.dat");

    resume_from_fresh_start();
    std::string resumed = saved_text_of_running_mission();
    EXPECT_EQ(first_difference(without_check_value(resumed), without_check_value(saved)), "");

    // The file's values landed where the rules read them.
    EXPECT_EQ(round_number, 7) << "the round start counted the saved round again";
    EXPECT_EQ(squad_command_points, 3) << "a resumed round keeps its points";
    EXPECT_EQ(turn_time_ms, 60000 - 12345);
    EXPECT_EQ(enemies_killed, 5);
    EXPECT_EQ(ghost_record, 1);
    EXPECT_EQ(hubs[1].recent_deaths, 4);
    EXPECT_EQ(alive_soldiers, 2);
    EXPECT_EQ(current_soldier(0).scars[3], 1);
    EXPECT_EQ(current_soldier(0).kills, 11);
    EXPECT_EQ(current_soldier(1).kills, 2);
    EXPECT_EQ(current_soldier(3).carried_item, 0);
    EXPECT_EQ(fixture_mission().items[0].carrier, 3);
    EXPECT_EQ(enemy_last_index, enemies_in_use - 1) << "enemies fill the table from the first slot";
    for (int e = 0; e < enemies_in_use; e++)
        EXPECT_NE(enemies[e].x, -1);
    EXPECT_EQ(fixture_mission().items[3].type, ITEM_FLAME) << "the flame is back in its slot";
    int flames = 0;
    for (const ITEM &item : fixture_mission().items)
        flames += item.type == ITEM_FLAME;
    EXPECT_EQ(flames, 3) << "each flame once";
    EXPECT_EQ(floor_decals[2].type, -1);
    EXPECT_EQ(floor_decals[3].x, 7) << "later decals keep their own slots";
    EXPECT_EQ(explored_cells[40 * MAP_SIZE + 1], 1);
    EXPECT_EQ(deployed_slots[1], 1) << "the dead took part";
    EXPECT_EQ(resumed_game, 0);
}

// The explored grid's short rows, the escape count and the fallback to data/ingame.new.
TEST(Resume, RowsEscapesAndTheNewFile) {
    TempGameFolder folder;
    start_saved_deck(OBJECTIVE_ESCAPE, 4);
    current_soldier(2).status = SOLDIER_ESCAPED;
    for (int x = 0; x < MAP_SIZE; x++) {
        explored_cells[x * MAP_SIZE + 10] = 1;                            // all explored
        explored_cells[x * MAP_SIZE + 11] = x < 10 ? -1 : x < 20 ? 1 : 0; // void, seen, unseen
        explored_cells[x * MAP_SIZE + 12] = 0;                            // all unexplored
    }
    save_game_in_progress(0);
    std::string text = folder.read("data/ingame.dat");
    size_t all_explored = text.find("\n2468\n");
    size_t all_unexplored = text.find("\n1234\n", all_explored);
    ASSERT_NE(all_unexplored, std::string::npos);
    EXPECT_EQ(std::count(text.begin() + all_explored + 6, text.begin() + all_unexplored + 1, '\n'),
              100)
        << "rows 10 and 12 as single markers around row 11 in full";
    // The program ended between writing and renaming.
    std::filesystem::rename("data/ingame.dat", "data/ingame.new");
    resume_from_fresh_start();
    EXPECT_EQ(fixture_mission().objective_value, 3) << "the soldier who got out counts";
    for (int x = 0; x < MAP_SIZE; x++) {
        ASSERT_EQ(explored_cells[x * MAP_SIZE + 10], 1);
        ASSERT_EQ(explored_cells[x * MAP_SIZE + 11], x < 10 ? -1 : x < 20 ? 1 : 0);
        ASSERT_EQ(explored_cells[x * MAP_SIZE + 12], 0);
    }
}

// A damaged, truncated, hand-edited or out-of-range file is no mission in progress, and it
// changes nothing: not the squad's careers, not the mission, not the selections.
TEST(Resume, ADamagedFileChangesNothing) {
    TempGameFolder folder;
    start_saved_deck();
    play_into_every_section();
    save_game_in_progress(1); // nothing without -debug
    EXPECT_FALSE(folder.exists("data/ingame.7"));
    debug_mode = 1;
    save_game_in_progress(0);
    save_game_in_progress(1);
    debug_mode = 0;
    EXPECT_TRUE(folder.exists("data/ingame.7")) << "the round's debug copy";
    const std::string good = folder.read("data/ingame.dat");
    ASSERT_NE(good.find("// Enemies"), std::string::npos) << "-debug writes the section names";

    struct DAMAGE {
        const char *what;
        std::string text;
    };
    const DAMAGE damages[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut before its check value", good.substr(0, good.find("// Checksum"))},
        {"a value changed", with_value_after(good, "// Kills", 1, "6", false)},
        {"empty", ""},
        {"no mission", "-1\n"},
        {"a chapter that does not exist", with_value_after(good, "// Campaign data", 1, "7")},
        {"a mission beyond the campaign", with_value_after(good, "// Campaign data", 3, "5")},
        {"a turn of the map past three", with_value_after(good, "// Campaign data", 6, "4")},
        {"more hubs than the table", with_value_after(good, "// Hubs", 1, "2001")},
        {"a soldier off the map", with_value_after(good, "// Marine 0", 3, "180")},
        {"a carried item past the table", with_value_after(good, "// Marine 3", 14, "700")},
        {"more decals than the ring", with_value_after(good, "// Gore", 1, "250")},
        {"a tunnel table of another size", with_value_after(good, "// Tunnels", 1, "99")},
        {"more enemies than the table", with_value_after(good, "// Enemies", 1, "101")},
        {"an enemy after soldier 12", with_value_after(good, "// Enemy 0", 14, "12")},
        {"an item carried by soldier 12", with_value_after(good, "// Items", 4, "12")},
        {"an explored cell of 5", with_value_after(good, "// Map discover", 1, "5")},
        {"a light of radius 5000", with_value_after(good, "// Lights", 12, "5000")},
    };
    // The running game as it stood before each attempt, the mission's record as read from its
    // map (the reader takes the counts of doors, markers and items from it).
    current_soldier(0).kills = 99;
    current_soldier(1).status = SOLDIER_OFF_MAP;
    round_number = 2;
    fixture_mission().doors[0].state = DOOR_CLOSED;
    remove_enemy(1, 0);
    const std::string before = saved_text_of_running_mission();
    for (const DAMAGE &damage : damages) {
        SCOPED_TRACE(damage.what);
        folder.write("data/ingame.dat", damage.text);
        EXPECT_EQ(load_game_in_progress(), 0);
        EXPECT_EQ(first_difference(without_check_value(saved_text_of_running_mission()),
                                   without_check_value(before)),
                  "");
        EXPECT_EQ(current_soldier(0).kills, 99);
        EXPECT_EQ(current_chapter, 0);
    }
    // The marker stands for no mission and is left alone.
    folder.write("data/ingame.dat", std::to_string(NO_MISSION_MARKER) + "\n");
    EXPECT_EQ(load_game_in_progress(), 2);
    EXPECT_TRUE(folder.exists("data/ingame.dat"));
    // A good file of a campaign the chapter no longer plays is removed.
    folder.write("data/ingame.dat", good);
    chapter_campaign[0] = -1;
    EXPECT_EQ(load_game_in_progress(), 0);
    EXPECT_FALSE(folder.exists("data/ingame.dat"));
    EXPECT_EQ(current_soldier(0).kills, 99);
    // A value edited in range with its check value made to match is taken: the files above
    // were refused for their values, not for a check value the edit spoilt.
    chapter_campaign[0] = 0;
    folder.write("data/ingame.dat", with_value_after(good, "// Kills", 1, "6"));
    EXPECT_EQ(load_game_in_progress(), 1);
    EXPECT_EQ(enemies_killed, 6);
    EXPECT_EQ(current_soldier(0).kills, 11);
}

// A recording made on a turned map goes on after the mission was resumed: the rounds recorded
// before the interruption stay on the map file's cells beside the rounds recorded after it.
TEST(Resume, ARecordingGoesOnAfterTheResumeOnTheSameCells) {
    TempGameFolder folder;
    start_saved_deck();
    OPTIONS.ghostactivate = 1;
    mission_entry(0, 0).rotation = 1;
    mission_entry(0, 0).mirror_x = 1;
    setup_mission(); // the map read again and turned
    start_round();
    ghost_record = 1;
    save_ghost(1, -1);
    round_number = 2;
    save_ghost(2, -1);
    save_game_in_progress(0);
    resume_from_fresh_start(true);
    ASSERT_EQ(ghost_record, 1);
    save_ghost(round_number, -1);

    // Replayed on the unturned map, both rounds stand on the deployment points of the file.
    mission_entry(0, 0).rotation = mission_entry(0, 0).mirror_x = 0;
    ASSERT_EQ(load_ghost(), 1);
    for (int round : {0, 1})
        for (int slot = 0; slot < 4; slot++) {
            SCOPED_TRACE(testing::Message() << "round " << round + 1 << " slot " << slot);
            EXPECT_EQ(ghost_positions[round][slot].x, 3 + 3 * slot);
            EXPECT_EQ(ghost_positions[round][slot].y, 6);
            EXPECT_EQ(ghost_positions[round][slot].facing, FACING_NORTH);
        }
}

// The start-up load draws another turn for every campaign mission and opens none; the saved
// mission is opened by its resume, turned as it was when saved.
TEST(Resume, AFreshStartOpensTheSavedMissionTurnedAsSaved) {
    TempGameFolder folder;
    start_saved_deck();
    mission_entry(0, 0).rotation = 1;
    mission_entry(0, 0).mirror_y = 1;
    setup_mission();
    start_round();
    save_game_in_progress(0);
    std::vector<int> cells;
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            cells.push_back(get_logic_cell(fixture_mission(), x, y));
    const DOOR door = fixture_mission().doors[0];

    MISSION_ENTRY &entry = mission_entry(0, 0);
    entry.rotation = 3;
    entry.mirror_y = 0;
    close_mission();
    current_campaign = current_mission = -1;
    ASSERT_EQ(load_game_in_progress(), 1);
    ASSERT_TRUE(is_mission_open(0, 0));
    EXPECT_EQ(entry.rotation, 1);
    EXPECT_EQ(entry.mirror_y, 1);
    EXPECT_EQ(fixture_mission().doors[0].x, door.x);
    EXPECT_EQ(fixture_mission().doors[0].y, door.y);
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            ASSERT_EQ(get_logic_cell(fixture_mission(), x, y), cells[x * MAP_SIZE + y])
                << x << "," << y;
}
