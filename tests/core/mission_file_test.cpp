/*
 * Checks that missions survive being written to and read from map files, turned and mirrored, and
 * loaded at start-up. Most tests work in a temporary folder: they fill a mission directly or build
 * a file's text by hand with lines and repeated, call load_mission_file or save_mission_file, and
 * compare fields or whole saved files. A map is a sequence of numbers without field names, so one
 * value too many or too few shifts what follows. Missions, hub tables, program_mode, debug_mode,
 * OPTIONS and campaigns are global, so a test has to set up whatever it depends on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/waypoint_tables.h"
#include "tests/support/test_support.h"

namespace {

// Runs a test in the editor's view of maps (tiles at their stored centre) and restores the mode.
struct ProgramModeScope {
    // The default initialiser runs before the constructor body, so it captures the old mode before
    // that is overwritten.
    int saved = program_mode;
    explicit ProgramModeScope(int mode) { program_mode = mode; }
    ~ProgramModeScope() { program_mode = saved; }
};

// A mission with something in every section, gaps in the tables included.
void build_sample_mission(int c, int m, bool with_hubs = true) {
    // Entries go straight into chosen slots and no counts are set, so the save has to find the
    // used slots by itself.
    reset_mission(c, m);
    MISSION &mission = mission_at(c, m);
    // Two cells checked after loading: (11, 5) has sum 16, not a multiple of 7, and holds 55 % 4 =
    // 3; (14, 7) has sum 21 and is void.
    for (int x = 10; x < 40; x++)
        for (int y = 5; y < 60; y++)
            set_logic_cell(mission, x, y, (x + y) % 7 == 0 ? LOGIC_VOID : (x * y) % 4);
    for (int y = 5; y < 30; y++)
        mission.sound_material[12 * MAP_SIZE + y] = y % 4;
    // Hubs are added without naming a mission, so they belong to shared tables. A test that builds
    // several missions leaves them out.
    if (with_hubs) {
        add_hub(11, 6, HUB_PLAIN);
        add_hub(30, 50, HUB_PLAIN);
        manual_hubs[3] = MANUAL_HUB{20, 21};
    }
    mission.roof_props[2] = ROOF_PROP{25, 14, 15, 3};
    mission.floor_tiles[0] = FLOOR_TILE{0, 13, 8, 0};
    mission.floor_tiles[7] = FLOOR_TILE{999, 30, 40, 2};
    mission.marine_spawns[0] = MARINE_SPAWN{11, 7, FACING_EAST, WEAPON_BOLTER, DEFENCE_PS, 2};
    mission.marine_spawns[1] = MARINE_SPAWN{12, 7, FACING_SOUTH, WEAPON_HAMMER, DEFENCE_SS, 0};
    mission.enemy_spawns[4] = ENEMY_SPAWN{};
    mission.enemy_spawns[4].x = 35;
    mission.enemy_spawns[4].y = 55;
    mission.enemy_spawns[4].direction = FACING_WEST;
    mission.enemy_spawns[4].first_round = 2;
    mission.enemy_spawns[4].last_round = 9;
    mission.enemy_spawns[4].show_gradient = 0;
    mission.enemy_spawns[5] = mission.enemy_spawns[4];
    // The lurking direction is what makes this second spawn read back with is_entry_point 0, while
    // its copy facing west gets 1.
    mission.enemy_spawns[5].direction = SPAWN_LURKING;
    mission.doors[1] = DOOR{DOOR_KIND_BULKHEAD, 20, 30, DOOR_NORTH_SOUTH, DOOR_CLOSED};
    mission.doors[6] = DOOR{DOOR_KIND_NORMAL, 21, 31, DOOR_EAST_WEST, DOOR_OPEN};
    mission.objective_type = OBJECTIVE_KILL_ALIENS;
    mission.objective_value = 12;
    mission.objective_markers[9] = OBJECTIVE_MARKER{22, 33, MARKER_OPEN};
    mission.items[3].type = 8;
    mission.items[3].x = 25;
    mission.items[3].y = 26;
    mission.items[3].frame = 2;
    mission.items[3].facing = 1;
    mission.items[4] = mission.items[3];
    mission.items[4].type = 3;
    mission.items[4].facing = 2;
    mission.round_limit = 30;
    mission.halo_radius = 150;
    mission.default_ambient_sounds = 1;
}

std::string map_file(int c, int m) {
    std::ostringstream name;
    name << "missions/" << c << "/" << m << ".map";
    // A missing file gives an empty string, the same as an empty file.
    FILE *file = fopen(name.str().c_str(), "r");
    std::string text;
    if (!file)
        return text;
    // ch is an int so that EOF stays distinct from every byte value.
    for (int ch; (ch = fgetc(file)) != EOF;)
        text += static_cast<char>(ch);
    fclose(file);
    return text;
}

std::string saved_bytes(int c, int m) {
    // EXPECT is used because an ASSERT returns without a value and cannot stand in a function that
    // returns a string. After a failed save the text returned is whatever the path held before.
    EXPECT_EQ(save_mission_file(c, m, 0), 1);
    return map_file(c, m);
}

// Map files hold one number per line, so a list here reads like the records of a section.
std::string lines(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text += std::to_string(v) + "\n";
    return text;
}

// Much used for empty grids: 1234 alone on a line stands for a whole void column, so
// repeated(1234, 100) is one empty grid and 200 of them fill both grids.
std::string repeated(int value, int times) {
    std::string text;
    for (int i = 0; i < times; i++)
        text += std::to_string(value) + "\n";
    return text;
}

} // namespace

TEST(MissionFile, RoundTripGivesTheSameBytesAndClosesGaps) {
    TempGameFolder folder;
    // Saving does not create the campaign folder; writing any file into it does.
    folder.write("missions/0/keep", "");
    ProgramModeScope editor(PROGRAM_MODE_EDITOR);
    build_sample_mission(0, 0);
    std::string first = saved_bytes(0, 0);
    // The save leaves the number of entries it found in these globals: doors in slots 1 and 6
    // count as two.
    EXPECT_EQ(door_count, 2);
    EXPECT_EQ(enemy_spawn_count, 2);
    EXPECT_EQ(objective_marker_count, 1);
    EXPECT_EQ(item_count, 2);
    EXPECT_EQ(static_hub_count, 2);

    ASSERT_EQ(load_mission_file("missions/0/0.map", 0, 0), 1);
    const MISSION &mission = mission_at(0, 0);
    EXPECT_EQ(mission.file_version, 15);
    EXPECT_EQ(mission.n_doors, 2);
    EXPECT_EQ(mission.doors[1].x, 21); // the gap before it closed up
    EXPECT_EQ(mission.doors[1].state, DOOR_OPEN);
    EXPECT_EQ(mission.n_floor_tiles, 2);
    EXPECT_EQ(mission.floor_tiles[1].tile_id, 999);
    EXPECT_EQ(mission.floor_tiles[1].x, 30); // the editor keeps the stored centre
    EXPECT_EQ(mission.roof_props[0].prop_id, 25);
    EXPECT_EQ(mission.marine_spawns[0].start_item, 0);
    EXPECT_EQ(mission.enemy_spawns[0].show_gradient, 0);
    EXPECT_EQ(mission.enemy_spawns[0].is_entry_point, 1);
    EXPECT_EQ(mission.enemy_spawns[1].is_entry_point, 0);
    EXPECT_EQ(mission.objective_markers[0].x, 22);
    EXPECT_EQ(mission.items[0].facing, 1);
    EXPECT_EQ(mission.halo_radius, 150);
    // This hub was placed in slot 3, so the manual hubs close up as well.
    EXPECT_EQ(manual_hubs[0].x, 20);
    EXPECT_EQ(hub_count, 2);
    EXPECT_EQ(get_logic_cell(mission, 11, 5), (11 * 5) % 4);
    EXPECT_EQ(get_logic_cell(mission, 14, 7), LOGIC_VOID);

    // The first file was saved with start item 2, and loading sets it to 0. The second file
    // therefore differs from the first, and a freshly built mission with only that field set to 0
    // must save to exactly the second file.
    std::string second = saved_bytes(0, 0);
    // The start item is never stored, so the one difference is the first spawn's sixth value.
    build_sample_mission(0, 0);
    mission_at(0, 0).marine_spawns[0].start_item = 0;
    EXPECT_EQ(saved_bytes(0, 0), second);
    ASSERT_EQ(load_mission_file("missions/0/0.map", 0, 0), 1);
    EXPECT_EQ(saved_bytes(0, 0), second);
    EXPECT_NE(first, second);
}

TEST(MissionFile, VoidColumnsAreOneLineAndCellsAreRaisedByOne) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    reset_mission(0, 0);
    set_logic_cell(mission_at(0, 0), 1, 3, LOGIC_TUNNEL);
    std::string text = saved_bytes(0, 0);
    std::string expected = "15\n1234\n0\n0\n0\n4\n" + repeated(0, 96) + repeated(1234, 98);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(MissionFile, GameModeMovesFloorTilesToTheirTopLeftCell) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    ProgramModeScope game(PROGRAM_MODE_GAME);
    reset_mission(0, 0);
    // The file keeps the centre of a 7 by 7 tile. In game mode the load subtracts 3, so 10 becomes
    // 7.
    mission_at(0, 0).floor_tiles[0] = FLOOR_TILE{4, 10, 10, 1};
    save_mission_file(0, 0, 0);
    load_mission_file("missions/0/0.map", 0, 0);
    EXPECT_EQ(mission_at(0, 0).floor_tiles[0].x, 7);
    EXPECT_EQ(mission_at(0, 0).floor_tiles[0].y, 7);
}

// An old map: version, the extra block of version 13, a void map, one soldier spawn in slot 0
// and one in slot 2, one entry point, one item, and the settings that version stored.
std::string old_map(int version, int weapon_slot_2) {
    // The pieces below must stay in file order, each guarded by the version that introduced it. A
    // wrong guard would shift all later numbers and show up as failures in unrelated fields.
    std::string text = lines({version});
    // An exact match, not "from 13 on": version 14 has no such block, and the reader has to skip
    // it for 13 alone.
    if (version == 13)
        text += repeated(77, 32);
    text += repeated(1234, 100);
    if (version >= 7)
        text += repeated(1234, 100);
    if (version >= 8)
        text += lines({0});
    if (version >= 5)
        text += lines({0, 0});
    text += lines({0, 0}); // roof props, floor tiles
    text += lines({3});
    // Each spawn is x, y, facing, weapon, then the defence from version 4 on, then the start item.
    // The 5 stored as start item must read back as 0.
    for (int slot = 0; slot < 3; slot++) {
        text += lines({slot, 1, 0, slot == 2 ? weapon_slot_2 : 0});
        if (version >= 4)
            text += lines({2});
        text += lines({5});
    }
    // One entry: position 50, 50, direction 0, then first round -1 and last round 2, which older
    // versions read differently.
    text += lines({1, 50, 50, 0, -1, 2});
    if (version >= 11)
        text += lines({0});
    text += lines({0});          // doors
    text += lines({1, 0, 0});    // escape, value 0, no markers
    text += lines({1, 4, 5, 6}); // one item
    if (version >= 9)
        text += lines({2, 3});
    text += lines({1, 0, 2, 1, 0, 1, 5}); // spawn change round 0 is raised to 1
    // The optional settings from here on differ from the defaults, such as fog 41 against 40 or
    // alien blips 0 against 1, so the test can tell a value read from one filled in.
    if (version >= 2)
        text += lines({1, 41, 126, 76});
    if (version >= 3)
        text += lines({2});
    if (version >= 6)
        text += lines({1});
    if (version >= 10)
        text += lines({0, 1});
    if (version >= 14)
        text += lines({1});
    return text;
}

TEST(MissionFile, OlderVersionsReadWithTheirDefaults) {
    struct Case {
        int version;
        int defence_0, defence_1, defence_2; // slot 2 carries claws
        int first_round, last_round, gradient;
        int frame, facing;
        int fog, halo, ambient, armoury, flamer_reload, alien_blips, hybrid_blips, ambient_sounds;
    };
    // Each row changes where a version starts storing a field. Before 4 the defence comes from the
    // slot and weapon; from 4 on it is the stored 2. Rounds -1 and 2 read as 1 and 3 before
    // version 12 and unchanged from then on. The gradient is 1 until version 11 stores its 0, and
    // item frame and facing are 0 until version 9.
    const Case cases[] = {
        {1, DEFENCE_PS, DEFENCE_PG, DEFENCE_NONE, 1, 3, 1, 0, 0, 40, 200, 65, 0, 0, 1, 0, 0},
        {2, DEFENCE_PS, DEFENCE_PG, DEFENCE_NONE, 1, 3, 1, 0, 0, 41, 126, 76, 0, 0, 1, 0, 0},
        {3, DEFENCE_PS, DEFENCE_PG, DEFENCE_NONE, 1, 3, 1, 0, 0, 41, 126, 76, 2, 0, 1, 0, 0},
        {4, 2, 2, 2, 1, 3, 1, 0, 0, 41, 126, 76, 2, 0, 1, 0, 0},
        {5, 2, 2, 2, 1, 3, 1, 0, 0, 41, 126, 76, 2, 0, 1, 0, 0},
        {6, 2, 2, 2, 1, 3, 1, 0, 0, 41, 126, 76, 2, 1, 1, 0, 0},
        {8, 2, 2, 2, 1, 3, 1, 0, 0, 41, 126, 76, 2, 1, 1, 0, 0},
        {9, 2, 2, 2, 1, 3, 1, 2, 3, 41, 126, 76, 2, 1, 1, 0, 0},
        {10, 2, 2, 2, 1, 3, 1, 2, 3, 41, 126, 76, 2, 1, 0, 1, 0},
        {11, 2, 2, 2, 1, 3, 0, 2, 3, 41, 126, 76, 2, 1, 0, 1, 0},
        {12, 2, 2, 2, -1, 2, 0, 2, 3, 41, 126, 76, 2, 1, 0, 1, 0},
        {13, 2, 2, 2, -1, 2, 0, 2, 3, 41, 126, 76, 2, 1, 0, 1, 0},
        {14, 2, 2, 2, -1, 2, 0, 2, 3, 41, 126, 76, 2, 1, 0, 1, 1},
    };
    TempGameFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        folder.write("old.map", old_map(c.version, WEAPON_CLAWS));
        ASSERT_EQ(load_mission_file("old.map", 0, 0), 1);
        const MISSION &mission = mission_at(0, 0);
        EXPECT_EQ(mission.file_version, c.version);
        EXPECT_EQ(mission.n_marine_spawns, 3);
        EXPECT_EQ(mission.marine_spawns[0].defence, c.defence_0);
        EXPECT_EQ(mission.marine_spawns[1].defence, c.defence_1);
        EXPECT_EQ(mission.marine_spawns[2].defence, c.defence_2);
        EXPECT_EQ(mission.marine_spawns[2].start_item, 0);
        EXPECT_EQ(mission.enemy_spawns[0].first_round, c.first_round);
        EXPECT_EQ(mission.enemy_spawns[0].last_round, c.last_round);
        EXPECT_EQ(mission.enemy_spawns[0].show_gradient, c.gradient);
        EXPECT_EQ(mission.objective_value, 3); // escape with 0: all three spawns must get out
        EXPECT_EQ(mission.items[0].frame, c.frame);
        EXPECT_EQ(mission.items[0].facing, c.facing);
        EXPECT_EQ(mission.spawn_change_round, 1);
        EXPECT_EQ(mission.blip_size_max, 5);
        EXPECT_EQ(mission.fog_distance, c.fog);
        EXPECT_EQ(mission.halo_radius, c.halo);
        EXPECT_EQ(mission.ambient_light, c.ambient);
        EXPECT_EQ(mission.armoury, c.armoury);
        EXPECT_EQ(mission.flamer_reload, c.flamer_reload);
        EXPECT_EQ(mission.allow_alien_blips, c.alien_blips);
        EXPECT_EQ(mission.allow_hybrid_blips, c.hybrid_blips);
        EXPECT_EQ(mission.default_ambient_sounds, c.ambient_sounds);
        EXPECT_EQ(hub_count, 0);
    }
    // Before version 4 only claws go without a kit, whatever the slot.
    folder.write("old.map", old_map(3, WEAPON_BOLTER));
    load_mission_file("old.map", 0, 0);
    EXPECT_EQ(mission_at(0, 0).marine_spawns[2].defence, DEFENCE_PG);
}

TEST(MissionFile, OversizedCountsAreDroppedWithoutOverflow) {
    TempGameFolder folder;
    // Every table gets more records than it has slots. The reader must store what fits yet consume
    // the rest, at 9 values a light, 2 a hub or marker, 4 a prop or tile, 6 a spawn and 5 a door
    // or item.
    std::string text = lines({15}) + repeated(1234, 200) + lines({150});
    text += repeated(1, 150 * 9); // 150 lights for 100 slots
    text += lines({0, 2100});     // no hubs, 2100 manual hubs
    text += repeated(5, 2100 * 2);
    text += lines({600}) + repeated(3, 600 * 4); // roof props
    text += lines({1100}) + repeated(4, 1100 * 4);
    text += lines({12}) + repeated(1, 12 * 6);
    text += lines({120}) + repeated(2, 120 * 6);
    text += lines({210}) + repeated(1, 210 * 5);
    // Objective type 3 and value 0, then 110 markers.
    text += lines({3, 0, 110}) + repeated(6, 110 * 2);
    text += lines({510}) + repeated(2, 510 * 5);
    // The 3 in second place and the 6 in seventh are the spawn change round and the largest blip
    // size. They come after all surplus records, so a miscounted section would put other numbers
    // there.
    text += lines({0, 3, 0, 1, 0, 0, 6, 0, 40, 125, 75, 0, 0, 1, 0, 0});
    folder.write("big.map", text);
    ASSERT_EQ(load_mission_file("big.map", 0, 0), 1);
    const MISSION &mission = mission_at(0, 0);
    EXPECT_EQ(mission.lights[99].state, LIGHT_ON);
    EXPECT_EQ(manual_hubs[MAX_HUBS - 1].x, 5);
    EXPECT_EQ(mission.n_roof_props, MAX_ROOF_PROPS);
    EXPECT_EQ(mission.n_floor_tiles, MAX_FLOOR_TILES);
    EXPECT_EQ(mission.n_marine_spawns, MAX_MARINE_SPAWNS);
    EXPECT_EQ(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS);
    EXPECT_EQ(mission.n_doors, MAX_DOORS);
    EXPECT_EQ(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS);
    EXPECT_EQ(mission.n_items, MAX_ITEMS);
    // The sections after the surplus are still read in their places.
    EXPECT_EQ(mission.objective_type, OBJECTIVE_KILL_ALIENS);
    EXPECT_EQ(mission.spawn_change_round, 3);
    EXPECT_EQ(mission.blip_size_max, 6);
}

TEST(MissionFile, BadCountsAndIndicesAreDropped) {
    TempGameFolder folder;
    // A negative count is none; a huge count in a cut-off file ends with the file.
    std::string text = lines({15}) + repeated(1234, 200) + lines({-5, 0, 0});
    text += lines({3, 26, 1, 1, 0, -1, 1, 1, 0, 7, 1, 1, 0});  // prop ids 26 and -1 are no props
    text += lines({2, 1000, 0, 5, 5, 12, 0, 5, 5});            // tile 1000 does not exist
    text += lines({2, 150, 3, 0, 0, 0, 0, 4, 4, 9, 7, -4, 0}); // off-map spawn; bad kit codes
    // Two numbers are too few for one spawn, so none is kept, and the load must finish at the end
    // of the file instead of looping two billion times.
    text += lines({2000000000, 1, 2});
    folder.write("bad.map", text);
    ASSERT_EQ(load_mission_file("bad.map", 0, 0), 1);
    // A reference to the slot itself, so after the second load below it shows the new contents.
    const MISSION &mission = mission_at(0, 0);
    // State -1 marks an unused light slot.
    EXPECT_EQ(mission.lights[0].state, -1);
    EXPECT_EQ(mission.n_roof_props, 1);
    EXPECT_EQ(mission.roof_props[0].prop_id, 7);
    EXPECT_EQ(mission.n_floor_tiles, 1);
    EXPECT_EQ(mission.floor_tiles[0].tile_id, 12);
    EXPECT_EQ(mission.n_marine_spawns, 1);
    EXPECT_EQ(mission.marine_spawns[0].x, 4);
    EXPECT_EQ(mission.marine_spawns[0].facing, FACING_NORTH);
    EXPECT_EQ(mission.marine_spawns[0].weapon, WEAPON_BOLTER);
    EXPECT_EQ(mission.marine_spawns[0].defence, DEFENCE_NONE);
    EXPECT_EQ(mission.n_enemy_spawns, 0);

    // A light off the map is dropped; an item's picture frame and facing stay within their four.
    text = lines({15}) + repeated(1234, 200);
    // Each light has nine values, with colour, x and y in second to fourth place. The first has x
    // 150 and is dropped, so the second, colour 6 at 4, 4, moves into slot 0.
    text += lines({2, 0, 5, 150, 3, 0, 0, 0, 20, 0, 0, 6, 4, 4, 0, 0, 0, 20, 0});
    text += lines({0, 0, 0, 0, 0, 0, 0});              // hubs to doors: none
    text += lines({0, 0, 0});                          // objective, no markers
    // An item is type, x, y, frame and facing. Frame 9 and facing -2 fall back to 0 and north
    // without losing the item; 2 and 3 are kept.
    text += lines({2, 3, 5, 5, 9, -2, 8, 6, 6, 2, 3}); // two items
    text += repeated(1, MISSION_SETTING_COUNT);
    folder.write("bad.map", text);
    ASSERT_EQ(load_mission_file("bad.map", 0, 0), 1);
    EXPECT_EQ(mission.lights[0].colour, 6);
    EXPECT_EQ(mission.lights[0].x, 4);
    EXPECT_EQ(mission.lights[1].state, -1);
    EXPECT_EQ(mission.n_items, 2);
    EXPECT_EQ(mission.items[0].frame, 0);
    EXPECT_EQ(mission.items[0].facing, FACING_NORTH);
    EXPECT_EQ(mission.items[1].frame, 2);
    EXPECT_EQ(mission.items[1].facing, FACING_WEST);
}

// Positions and turns at the ends of the int range: what is off the map is dropped, and what is
// kept can be turned and mirrored at start-up without overflowing.
TEST(MissionFile, ExtremeValuesAreDroppedOrHeldInRange) {
    TempGameFolder folder;
    ProgramModeScope game(PROGRAM_MODE_GAME);
    // kept says whether the entry is expected to survive the load.
    struct Placed {
        int x, y, kept;
    };
    const int LOW = INT_MIN, HIGH = INT_MAX;
    // A prop is judged by its own cell: 0 and 99 stay, -1 and 100 go.
    const Placed props[] = {{0, 0, 1},  {99, 99, 1}, {-1, 5, 0},  {100, 5, 0},
                            {5, -1, 0}, {5, 100, 0}, {LOW, 5, 0}, {5, HIGH, 0}};
    // A tile is kept while its 7 by 7 cells reach onto the map.
    const Placed tiles[] = {{-3, 50, 1},  {102, 50, 1}, {50, -3, 1}, {50, 102, 1},
                            {-4, 50, 0},  {103, 50, 0}, {50, -4, 0}, {50, 103, 0},
                            {LOW, 50, 0}, {50, LOW, 0}, {HIGH, 0, 0}};
    // Cells are stored one higher than their value, so lowering INT_MIN by one would overflow; it
    // must read as void. The 1 beside it is a normal cell. These two and 98 zeros make the first
    // column, and void columns fill the rest of the grid.
    std::string text = lines({15, LOW, 1}) + repeated(0, 98) + repeated(1234, 99);
    text += repeated(1234, 100) + lines({0, 0, 0});
    text += lines({int(std::size(props))});
    for (const Placed &p : props)
        text += lines({1, p.x, p.y, HIGH});
    // A tile's record has the rotation before the position, while a prop's has it last, so the
    // extreme value sits in a different place in each.
    text += lines({int(std::size(tiles))});
    for (const Placed &t : tiles)
        text += lines({2, LOW, t.x, t.y});
    // No marine spawns, enemy spawns or doors, objective type and value 0, no markers and no
    // items.
    text += lines({0, 0, 0, 0, 0, 0, 0});
    text += repeated(1, MISSION_SETTING_COUNT);
    folder.write("extreme.map", text);
    ASSERT_EQ(load_mission_file("extreme.map", 0, 0), 1);
    MISSION &mission = mission_at(0, 0);
    EXPECT_EQ(get_logic_cell(mission, 0, 0), LOGIC_VOID);
    EXPECT_EQ(get_logic_cell(mission, 0, 1), LOGIC_NORMAL);
    // Dropped entries leave no gap, so the next survivor is expected at index kept, whatever its
    // place in the file.
    int kept = 0;
    for (const Placed &p : props)
        if (p.kept) {
            EXPECT_EQ(mission.roof_props[kept].x, p.x);
            EXPECT_EQ(mission.roof_props[kept].y, p.y);
            EXPECT_EQ(mission.roof_props[kept].rotation, 0);
            kept++;
        }
    EXPECT_EQ(mission.n_roof_props, kept);
    kept = 0;
    for (const Placed &t : tiles)
        if (t.kept) {
            // Game mode moves centres to corners even off the map: the tile at -3 lands on -6 and
            // the one at 102 on 99, each with one row of cells still on the map.
            EXPECT_EQ(mission.floor_tiles[kept].x, t.x - 3);
            EXPECT_EQ(mission.floor_tiles[kept].y, t.y - 3);
            EXPECT_EQ(mission.floor_tiles[kept].rotation, 0);
            kept++;
        }
    EXPECT_EQ(mission.n_floor_tiles, kept);
    // Three quarter turns, then a mirror in x. A 7-wide tile mirrors its corner as 93 - x, so 47
    // becomes 46 and y stays 99.
    transform_mission(0, 0, 3, 1, 0);
    EXPECT_EQ(mission.floor_tiles[0].x, 46); // (-6, 47) turned three times is (47, 99)
    EXPECT_EQ(mission.floor_tiles[0].y, 99);
}

TEST(MissionFile, OldEntryRoundsAtTheEndOfTheRangeStayThere) {
    TempGameFolder folder;
    std::string text = lines({11}) + repeated(1234, 200) + lines({0, 0, 0, 0, 0, 0});
    // In version 11 a stored last round of 2 reads as 3. The same step up from INT_MAX would
    // overflow, so these rounds must stay where they are.
    text += lines({1, 50, 50, 0, INT_MAX, INT_MAX, 1});
    text += lines({0, 0, 0, 0, 0}) + repeated(1, MISSION_SETTING_COUNT);
    folder.write("old.map", text);
    ASSERT_EQ(load_mission_file("old.map", 0, 0), 1);
    EXPECT_EQ(mission_at(0, 0).enemy_spawns[0].first_round, INT_MAX);
    EXPECT_EQ(mission_at(0, 0).enemy_spawns[0].last_round, INT_MAX);
}

TEST(MissionFile, BackupRules) {
    TempGameFolder folder;
    folder.write("missions/2/keep", "");
    reset_mission(2, 4);
    mission_at(2, 4).round_limit = 8;
    // The last argument picks the file: 1 writes only the .bak, and 0 writes the .map and then
    // removes the backup.
    EXPECT_EQ(save_mission_file(2, 4, 1), 1);
    EXPECT_TRUE(folder.exists("missions/2/4.bak"));
    EXPECT_FALSE(folder.exists("missions/2/4.map"));
    EXPECT_EQ(save_mission_file(2, 4, 0), 1);
    EXPECT_TRUE(folder.exists("missions/2/4.map"));
    EXPECT_FALSE(folder.exists("missions/2/4.bak"));

    // A map that cannot be written keeps the backup.
    EXPECT_EQ(save_mission_file(2, 4, 1), 1);
    // The file has to go first, since a folder of the same name is put in its place.
    std::filesystem::remove("missions/2/4.map");
    folder.write("missions/2/4.map/blocker", ""); // the new map cannot be renamed into place
    EXPECT_EQ(save_mission_file(2, 4, 0), 0);
    EXPECT_TRUE(folder.exists("missions/2/4.bak"));
    // What exists here is the blocking folder, which the failed save must leave alone.
    EXPECT_TRUE(folder.exists("missions/2/4.map"));

    // No campaign folder: nothing written, nothing fails.
    EXPECT_EQ(save_mission_file(7, 0, 0), 0);
    EXPECT_EQ(load_mission_file("missions/7/0.map", 7, 0), 0);
}

TEST(MissionTransform, QuarterTurnsAndMirrors) {
    reset_mission(0, 0);
    MISSION &mission = mission_at(0, 0);
    set_logic_cell(mission, 10, 20, LOGIC_TUNNEL);
    mission.floor_tiles[0] = FLOOR_TILE{1, 10, 20, 3};
    // No load has filled the packed counts, so they are set by hand next to their entries.
    mission.n_floor_tiles = 1;
    mission.marine_spawns[0] = MARINE_SPAWN{10, 20, FACING_WEST, 0, 0, 0};
    mission.n_marine_spawns = 1;
    mission.doors[0] = DOOR{0, 10, 20, DOOR_NORTH_SOUTH, DOOR_CLOSED};
    mission.n_doors = 1;
    // Two quarter turns send a cell to (99 - x, 99 - y), so (10, 20) becomes (89, 79). A tile's
    // corner uses 93 because the tile is 7 wide, giving (83, 73). Its rotation goes from 3 to 5,
    // which wraps to 1, and a door keeps its orientation after a half turn.
    transform_mission(0, 0, 2, 0, 0);
    EXPECT_EQ(get_logic_cell(mission, 89, 79), LOGIC_TUNNEL);
    EXPECT_EQ(get_logic_cell(mission, 10, 20), LOGIC_VOID);
    EXPECT_EQ(mission.floor_tiles[0].x, 83);
    EXPECT_EQ(mission.floor_tiles[0].y, 73);
    EXPECT_EQ(mission.floor_tiles[0].rotation, 1);
    EXPECT_EQ(mission.marine_spawns[0].x, 89);
    EXPECT_EQ(mission.marine_spawns[0].facing, FACING_EAST);
    EXPECT_EQ(mission.doors[0].orientation, DOOR_NORTH_SOUTH);

    // Both mirror flags: only x is mirrored.
    transform_mission(0, 0, 0, 1, 1);
    EXPECT_EQ(mission.marine_spawns[0].x, 10);
    EXPECT_EQ(mission.marine_spawns[0].y, 79);
    EXPECT_EQ(mission.marine_spawns[0].facing, FACING_WEST);
    EXPECT_EQ(mission.floor_tiles[0].x, 10);
    EXPECT_EQ(mission.doors[0].orientation, DOOR_NORTH_SOUTH);
    // The y flag works when it stands alone: 99 - 79 = 20 for the spawn and 93 - 73 = 20 for the
    // tile.
    transform_mission(0, 0, 0, 0, 1);
    EXPECT_EQ(mission.marine_spawns[0].y, 20);
    EXPECT_EQ(mission.floor_tiles[0].y, 20);
}

TEST(MissionTransform, EveryTransformUndoneGivesTheIdentity) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    ProgramModeScope editor(PROGRAM_MODE_EDITOR);
    build_sample_mission(0, 0);
    save_mission_file(0, 0, 0);
    load_mission_file("missions/0/0.map", 0, 0); // packed, as the game transforms them
    std::string original = saved_bytes(0, 0);
    for (int rotations = 0; rotations < 4; rotations++)
        for (int mirrored = 0; mirrored < 2; mirrored++) {
            // The trace number reads as turns then mirror: 31 is three turns with a mirror.
            SCOPED_TRACE(rotations * 10 + mirrored);
            transform_mission(0, 0, rotations, mirrored, 0);
            // No turn and no mirror is the one combination that must leave the file unchanged.
            if (rotations != 0 || mirrored) {
                EXPECT_NE(saved_bytes(0, 0), original);
            }
            // The transform turns first and mirrors second, so undoing it takes the mirror first
            // and then the remaining turns. With rotations 0 that is four turns, a full circle.
            // Each pass ends on the original, which the next one starts from.
            transform_mission(0, 0, 0, mirrored, 0);
            transform_mission(0, 0, 4 - rotations, 0, 0);
            EXPECT_EQ(saved_bytes(0, 0), original);
        }
    transform_mission(0, 0, 0, 0, 1);
    EXPECT_NE(saved_bytes(0, 0), original);
    transform_mission(0, 0, 0, 0, 1);
    EXPECT_EQ(saved_bytes(0, 0), original);
}

TEST(MissionLoading, StartUpLoadTransformsCampaignMissionsOnly) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    // Saves go to the folder numbered like the campaign, so this one has to match
    // SINGLE_MISSIONS_CAMPAIGN.
    folder.write("missions/29/keep", "");
    ProgramModeScope editor(PROGRAM_MODE_EDITOR);
    for (int c : {0, SINGLE_MISSIONS_CAMPAIGN}) {
        build_sample_mission(c, 0, false);
        save_mission_file(c, 0, 0);
    }
    campaign_count = 1;
    campaigns[0].mission_count = 2; // mission 1 has no map
    campaigns[0].random_rotation = 1;
    campaigns[0].random_mirror = 1;
    campaigns[SINGLE_MISSIONS_CAMPAIGN].mission_count = 1;
    OPTIONS.rotation = 0;
    // A fixed seed makes the drawn turns and mirrors the same on each run of the test.
    game_srand(5);
    int turned = 0;
    // A single draw may come out as no turn and no mirror, so the sum over eight loads is what has
    // to be above zero.
    for (int run = 0; run < 8; run++) {
        load_all_missions(0);
        // Start-up leaves missions closed and fills only their catalogue entries, so cells are
        // read through get_entry_logic_cell until reload_mission opens one.
        EXPECT_FALSE(is_mission_open(0, 0));
        EXPECT_FALSE(is_mission_open(SINGLE_MISSIONS_CAMPAIGN, 0));
        const MISSION_ENTRY &entry = mission_entry(0, 0);
        turned += entry.rotation + entry.mirror_x + entry.mirror_y;
        EXPECT_EQ(mission_entry(SINGLE_MISSIONS_CAMPAIGN, 0).rotation, 0);
        // An unturned cell shows that single missions are left as stored.
        EXPECT_EQ(get_entry_logic_cell(SINGLE_MISSIONS_CAMPAIGN, 0, 11, 5), (11 * 5) % 4);

        // Opened later, the mission is turned as drawn at start-up: as the catalogue shows it.
        int shown[MAP_SIZE][MAP_SIZE];
        for (int x = 0; x < MAP_SIZE; x++)
            for (int y = 0; y < MAP_SIZE; y++)
                shown[x][y] = get_entry_logic_cell(0, 0, x, y);
        ASSERT_EQ(reload_mission(0, 0), 1);
        EXPECT_TRUE(is_mission_open(0, 0));
        for (int x = 0; x < MAP_SIZE; x++)
            for (int y = 0; y < MAP_SIZE; y++)
                ASSERT_EQ(get_logic_cell(mission_at(0, 0), x, y), shown[x][y]) << x << "," << y;
    }
    EXPECT_GT(turned, 0);

    // Option value 1 switches random turning off even though the campaign still asks for it.
    OPTIONS.rotation = 1;
    load_all_missions(0);
    EXPECT_EQ(mission_entry(0, 0).rotation + mission_entry(0, 0).mirror_x, 0);
    // The opposite case: the option allows turning but the campaign does not ask for it.
    OPTIONS.rotation = 0;
    campaigns[0].random_rotation = 0;
    campaigns[0].random_mirror = 0;
    load_all_missions(0);
    const MISSION_ENTRY &plain = mission_entry(0, 0);
    EXPECT_EQ(plain.rotation + plain.mirror_x + plain.mirror_y, 0);
    // The campaign count is global, so it is set back for the tests that follow.
    campaign_count = 0;
}

TEST(MissionFile, DebugCommentsAreSkippedByTheReader) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    ProgramModeScope editor(PROGRAM_MODE_EDITOR);
    build_sample_mission(0, 0);
    std::string plain = saved_bytes(0, 0);
    debug_mode = 1;
    std::string commented = saved_bytes(0, 0);
    debug_mode = 0;
    // rfind from position 0 can match only at the start, so this checks how the file begins.
    EXPECT_EQ(commented.rfind("15\n//Map array\n", 0), 0u);
    EXPECT_NE(commented.find("\n//Hub network - manually placed hubs\n"), std::string::npos);
    EXPECT_NE(commented.find("\n//Mission values\n"), std::string::npos);
    ASSERT_EQ(load_mission_file("missions/0/0.map", 0, 0), 1);
    folder.write("missions/0/plain.map", plain);
    // Both files read back the same mission.
    std::string from_commented = saved_bytes(0, 0);
    // The two loads are compared through their saves. The text in plain itself would not match,
    // since it was saved with start item 2 and a load makes that 0.
    ASSERT_EQ(load_mission_file("missions/0/plain.map", 0, 0), 1);
    EXPECT_EQ(saved_bytes(0, 0), from_commented);
}

// Users of the logic grid look at its stamp only; every way the grid is written must move it,
// and a grid written back to what a user last saw must not read as new.
TEST(LogicStamp, EveryWriterIsNoticedAndTheSameGridIsNot) {
    TempGameFolder folder;
    folder.write("missions/0/keep", "");
    ProgramModeScope editor(PROGRAM_MODE_EDITOR);
    build_sample_mission(0, 0, false);
    ASSERT_EQ(save_mission_file(0, 0, 0), 1);
    MISSION &mission = mission_at(0, 0);
    static LOGIC_KEPT kept;
    // Static, because the steps below are stored as plain function pointers, and a lambda that
    // captured a local could not be turned into one.
    static MISSION copied;
    // kept remembers the grid its owner last saw, so one change is reported once and the second
    // question gets no.
    EXPECT_TRUE(logic_changed(kept, mission)); // the first look
    EXPECT_FALSE(logic_changed(kept, mission));

    // The order matters, as each writing step must leave a grid unlike the one before. The copy is
    // taken while (50, 61) is still void, so copying it back undoes the later change there, and
    // reading the map then removes the tunnel at (50, 60).
    const struct {
        const char *writer;
        void (*write)(MISSION &);
        bool writes; // whether the grid is written
    } writers[] = {
        {"cell set", [](MISSION &m) { set_logic_cell(m, 50, 60, LOGIC_TUNNEL); }, true},
        {"record copied out", [](MISSION &m) { copied = m; }, false},
        {"cell set again", [](MISSION &m) { set_logic_cell(m, 50, 61, LOGIC_NO_FLOOR); }, true},
        {"record copied in", [](MISSION &m) { m = copied; }, true},
        {"map read", [](MISSION &) { load_mission_file("missions/0/0.map", 0, 0); }, true},
        {"transform", [](MISSION &) { transform_mission(0, 0, 1, 0, 0); }, true},
        {"mission reset", [](MISSION &) { reset_mission(0, 0); }, true},
    };
    for (const auto &step : writers) {
        SCOPED_TRACE(step.writer);
        step.write(mission);
        EXPECT_EQ(logic_changed(kept, mission), step.writes);
        EXPECT_FALSE(logic_changed(kept, mission));
    }

    // A door's cell closed and opened again between two looks: the stamp moved, the grid did not.
    set_logic_cell(mission, 20, 30, LOGIC_VOID);
    // The reset already left this cell void, so of these two calls only this one changes the grid.
    set_logic_cell(mission, 20, 30, LOGIC_NORMAL);
    EXPECT_TRUE(logic_changed(kept, mission));
    const uint64_t stamp = mission.logic_stamp;
    set_logic_cell(mission, 20, 30, LOGIC_NORMAL); // the same value is no write
    EXPECT_EQ(mission.logic_stamp, stamp);
    // Two real writes move the stamp but end on the same grid, so a moved stamp alone must not
    // count as a change; the cells decide.
    set_logic_cell(mission, 20, 30, LOGIC_VOID);
    set_logic_cell(mission, 20, 30, LOGIC_NORMAL);
    EXPECT_NE(mission.logic_stamp, stamp);
    EXPECT_FALSE(logic_changed(kept, mission));
}
