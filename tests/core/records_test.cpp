/*
 * Exercises the global record tables: how indices map to soldiers and map cells, what a reset
 * empties or leaves, and which mission the single full record holds. Tests work directly on shared
 * globals, so a chapter or campaign selected by one of them is put back at its end. The mission
 * tests follow one order: reset_mission opens a mission and empties the record, mission_at then
 * gives access to it, and close_mission ends that access. Grid and counts outlive closing only
 * through note_mission_entry, which puts them in the catalogue entry. The waypoint tables lie
 * outside the mission record but are emptied by the same reset.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "core/waypoint_tables.h"

TEST(SoldierIndex, ChapterAndSlotAddressOneRecord) {
    // Chapters follow one another in blocks of ten slots, so chapter 3, slot 7 is 3 * 10 + 7 = 37.
    EXPECT_EQ(soldier_index(3, 7), 37);
    EXPECT_EQ(soldier_index(0, 0), 0);
    EXPECT_EQ(soldier_index(MAX_CHAPTERS - 1, SQUAD_SIZE - 1), MAX_SOLDIERS - 1);

    struct SlotCase {
        int slot, team, sergeant;
    };
    // Slots 4 and 5 straddle the team boundary. A sergeant holds the first slot of a team, so 0
    // and 5 answer yes while their neighbours 4 and 6 answer no.
    const SlotCase cases[] = {{0, TEAM_ALPHA, 1},
                              {4, TEAM_ALPHA, 0},
                              {5, TEAM_BRAVO, 1},
                              {6, TEAM_BRAVO, 0},
                              {9, TEAM_BRAVO, 0}};
    for (const SlotCase &c : cases) {
        EXPECT_EQ(soldier_team(c.slot), c.team) << c.slot;
        EXPECT_EQ(is_sergeant_slot(c.slot), c.sergeant == 1) << c.slot;
    }

    current_chapter = 3;
    EXPECT_EQ(&current_soldier(7), &soldiers[37]);
    // The global outlives this test, so chapter 3 must not stay selected for the tests that run
    // after it.
    current_chapter = -1;
}

TEST(ChapterTables, FreshChapterHasEmptyRecentTables) {
    // The last chapter slot is one no other test plays with.
    EXPECT_EQ(recent_names[MAX_CHAPTERS - 1][RECENT_NAME_COUNT - 1], "No name");
    // No reset is called on this slot here, so these are the values the tables have from start-up.
    EXPECT_EQ(recent_portraits[MAX_CHAPTERS - 1][0], -1);
    EXPECT_EQ(chapter_campaign[MAX_CHAPTERS - 1], -1);
    recent_names[4][0] = "Vasquez";
    recent_portraits[4][3] = 7;
    // One name and one portrait were dirtied, but the loops read the whole rows: every entry must
    // be back at its empty value.
    reset_chapter_tables(4);
    for (const std::string &name : recent_names[4])
        EXPECT_EQ(name, "No name");
    for (int portrait : recent_portraits[4])
        EXPECT_EQ(portrait, -1);
}

TEST(StoreText, CutsToTheLimit) {
    std::string field = "old";
    // 300 characters go in and 255 stay. The shorter store afterwards must replace the text whole,
    // with no tail of the long one left.
    store_text(field, std::string(300, 'a'), SOLDIER_NAME_LIMIT);
    EXPECT_EQ(field.size(), 255u);
    store_text(field, "Hicks", SOLDIER_NAME_LIMIT);
    EXPECT_EQ(field, "Hicks");
}

TEST(LogicCell, OffTheMapReadsVoidAndIgnoresWrites) {
    reset_mission(0, 0);
    MISSION &mission = mission_at(0, 0);
    set_logic_cell(mission, 0, 0, LOGIC_NORMAL);
    // Unequal coordinates at the far edge reveal a swap of x and y, which a cell such as 99,99
    // would hide.
    set_logic_cell(mission, 99, 98, LOGIC_TUNNEL);
    EXPECT_EQ(get_logic_cell(mission, 0, 0), LOGIC_NORMAL);
    EXPECT_EQ(get_logic_cell(mission, 99, 98), LOGIC_TUNNEL);
    // Rows run along x: the index is x * LOGIC_STRIDE + y, and the stride is wider than the map,
    // which leaves the margin used below.
    EXPECT_EQ(mission.logic[99 * LOGIC_STRIDE + 98], LOGIC_TUNNEL);

    // The unused margin of the stored rows must never show through as map.
    mission.logic[100 * LOGIC_STRIDE + 5] = LOGIC_NORMAL;
    // The margin has to be filled through the array itself, because set_logic_cell ignores these
    // coordinates.
    mission.logic[5 * LOGIC_STRIDE + 100] = LOGIC_NORMAL;
    // Covers both signs and both axes. Cells 100,5 and 5,100 are just past the edge and now hold
    // LOGIC_NORMAL in storage, so a check against the stride instead of the map size would return
    // that.
    const int off_map[][2] = {{-1, 0}, {0, -1}, {100, 5}, {5, 100}, {-5, 200}, {109, 109}};
    for (const auto &cell : off_map) {
        EXPECT_EQ(get_logic_cell(mission, cell[0], cell[1]), LOGIC_VOID)
            << cell[0] << "," << cell[1];
        set_logic_cell(mission, cell[0], cell[1], LOGIC_NO_FLOOR);
    }
    EXPECT_EQ(mission.logic[109 * LOGIC_STRIDE + 109], 0); // never written
    EXPECT_EQ(mission.logic[5 * LOGIC_STRIDE + 100], LOGIC_NORMAL);
}

// Fills a mission and the waypoint tables with leftovers of an earlier map.
static void dirty_mission(MISSION &mission) {
    // These two counts are set so that the reset test can show they survive; most of what follows
    // must be wiped.
    mission.n_doors = 3;
    mission.file_version = 12;
    set_logic_cell(mission, 50, 50, LOGIC_NORMAL);
    // Unlike the logic grid, this one has no margin: its stride is MAP_SIZE.
    mission.sound_material[7 * MAP_SIZE + 3] = 2;
    mission.doors[0] = {DOOR_KIND_BULKHEAD, 4, 5, DOOR_NORTH_SOUTH, DOOR_OPEN};
    // High indices, here 499 and further down hub 1999, catch a reset that stops before the end of
    // its table.
    mission.items[499] = {ITEM_FLAME, 1, 2, 3, 0, 1, 2, 1, 4, 0, 0};
    mission.marine_spawns[5] = {10, 11, FACING_EAST, WEAPON_HAMMER, DEFENCE_SS, 0};
    mission.enemy_spawns[0] = {20, 21, FACING_WEST, 1, 0, 5, 6, 2, 4, 9, 1, 1, 0};
    mission.objective_type = OBJECTIVE_SECURE;
    mission.objective_value = 4;
    mission.objective_markers[99] = {1, 1, MARKER_DONE};
    mission.floor_tiles[0] = {3, 10, 10, 1};
    mission.roof_props[0] = {25, 1, 1, 1};
    mission.opened_tunnels[0] = {2, 3, 4, 1, 1};
    mission.lights[0].state = LIGHT_ON;
    mission.lights[0].countdown = 9;
    mission.lights[0].radius = 40;
    mission.blip_size_max = 2;
    mission.spawn_change_round = 7;
    mission.fog_distance = 1;
    hub_count = 12;
    static_hub_count = 8;
    hubs[1999] = HUB{};
    hubs[1999].x = 3;
    hubs[1999].weight = 250;
    // Links are set from a high hub and from hub 0, so both ends of the link storage have
    // something to clear.
    set_hub_link(hubs[1999], 1998, 1);
    set_hub_link(hubs[0], 1999, 1);
    hubs[0].type = HUB_DOOR;
    manual_hubs[1999] = {5, 6};
}

TEST(ResetMission, EmptiesTheMapAndGivesSettingDefaults) {
    // The first reset only opens the mission, which mission_at needs. The second one, after the
    // dirtying, is the one under test, and the reference stays good because the record is emptied
    // in place.
    reset_mission(SINGLE_MISSIONS_CAMPAIGN, 29);
    MISSION &mission = mission_at(SINGLE_MISSIONS_CAMPAIGN, 29);
    dirty_mission(mission);
    MISSION_ENTRY &entry = mission_entry(SINGLE_MISSIONS_CAMPAIGN, 29);
    entry.name = "Kept";
    entry.rotation = 2;
    reset_mission(SINGLE_MISSIONS_CAMPAIGN, 29);

    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            // ASSERT stops at the first bad cell instead of printing a failure for the whole grid.
            ASSERT_EQ(get_logic_cell(mission, x, y), LOGIC_VOID) << x << "," << y;
            ASSERT_EQ(mission.sound_material[x * MAP_SIZE + y], 0);
        }
    for (const DOOR &door : mission.doors)
        ASSERT_EQ(door.kind, -1);
    EXPECT_EQ(mission.doors[0].x, -1);
    EXPECT_EQ(mission.doors[0].state, DOOR_OPEN); // left for the reader to set
    for (const ITEM &item : mission.items)
        ASSERT_EQ(item.type, -1);
    EXPECT_EQ(mission.items[499].frame, -1);
    EXPECT_EQ(mission.items[499].facing, -1);
    for (const MARINE_SPAWN &spawn : mission.marine_spawns)
        ASSERT_EQ(spawn.x, -1);
    EXPECT_EQ(mission.marine_spawns[5].facing, -1);
    for (const ENEMY_SPAWN &spawn : mission.enemy_spawns) {
        ASSERT_EQ(spawn.x, -1);
        ASSERT_EQ(spawn.direction, -1);
        // Emptying is not one fill value for the whole record: first_round and show_gradient start
        // at 1, other fields at 0 or -1.
        ASSERT_EQ(spawn.first_round, 1);
        ASSERT_EQ(spawn.last_round, 0);
        ASSERT_EQ(spawn.discovered, 0);
        ASSERT_EQ(spawn.show_gradient, 1);
    }
    EXPECT_EQ(mission.objective_type, 0);
    EXPECT_EQ(mission.objective_value, 0);
    EXPECT_EQ(mission.objective_markers[99].state, -1);
    EXPECT_EQ(mission.floor_tiles[0].rotation, -1);
    EXPECT_EQ(mission.roof_props[0].prop_id, -1);
    EXPECT_EQ(mission.opened_tunnels[0].rotation, -1);
    EXPECT_EQ(mission.opened_tunnels[0].revealed, 0);
    EXPECT_EQ(mission.lights[0].state, -1);
    EXPECT_EQ(mission.lights[0].countdown, 0);

    // dirty_mission left 2 and 7 in these settings, so 6 and 1 can only come from the reset.
    EXPECT_EQ(mission.blip_size_max, 6);
    EXPECT_EQ(mission.spawn_change_round, 1);
    // The order must match expected below, entry by entry: index 8 is fog_distance with 40, index
    // 13 is allow_alien_blips with 1. A failure prints this index.
    const int defaults[MISSION_SETTING_COUNT] = {
        mission.scanner_mode,          mission.round_limit,       mission.spawn_rate_before,
        mission.spawn_change_round,    mission.spawn_rate_after,  mission.blip_size_min,
        mission.blip_size_max,         mission.unlimited_flames,  mission.fog_distance,
        mission.halo_radius,           mission.ambient_light,     mission.armoury,
        mission.flamer_reload,         mission.allow_alien_blips, mission.allow_hybrid_blips,
        mission.default_ambient_sounds};
    const int expected[MISSION_SETTING_COUNT] = {0,  0,   0,  1, 0, 0, 6, 0,
                                                 40, 125, 75, 0, 0, 1, 0, 0};
    for (int i = 0; i < MISSION_SETTING_COUNT; i++)
        EXPECT_EQ(defaults[i], expected[i]) << "setting " << i;

    // What the map reader sets itself survives, and the catalogue entry is not touched.
    EXPECT_EQ(entry.name, "Kept");
    EXPECT_EQ(entry.rotation, 2);
    EXPECT_EQ(mission.n_doors, 3);
    EXPECT_EQ(mission.file_version, 12);
}

TEST(ResetMission, EmptiesTheWaypointNetwork) {
    reset_mission(0, 1);
    dirty_mission(mission_at(0, 1));
    reset_mission(0, 1);
    EXPECT_EQ(hub_count, 0);
    EXPECT_EQ(static_hub_count, 0);
    for (const HUB &hub : hubs) {
        ASSERT_EQ(hub.x, -1);
        ASSERT_EQ(hub.y, -1);
        ASSERT_EQ(hub.type, -1);
        ASSERT_EQ(hub.active, -1);
        ASSERT_EQ(hub.weight, 0);
    }
    // These are the two links dirty_mission made; clearing the hub fields alone would leave them
    // standing.
    EXPECT_EQ(hub_linked(hubs[0], 1999), 0);
    EXPECT_EQ(hub_linked(hubs[1999], 1998), 0);
    for (const MANUAL_HUB &manual : manual_hubs) {
        ASSERT_EQ(manual.x, -1);
        ASSERT_EQ(manual.y, -1);
    }
}

TEST(Campaigns, SingleMissionsHaveTheLastSlot) {
    EXPECT_EQ(SINGLE_MISSIONS_CAMPAIGN, MAX_CAMPAIGNS - 1);
    // Comparing addresses proves that the accessor returns the table's own entry and not a copy.
    EXPECT_EQ(&mission_entry(SINGLE_MISSIONS_CAMPAIGN, 3), &campaigns[29].missions[3]);
    current_campaign = SINGLE_MISSIONS_CAMPAIGN;
    current_mission = 3;
    EXPECT_EQ(&current_mission_entry(), &campaigns[29].missions[3]);
    current_campaign = 0;
    current_mission = 0;
}

// One full record serves the mission open in play or in the editor; opening another one starts
// it from nothing, and only the mission named is ever opened.
TEST(OpenMission, AnotherMissionStartsFromAnEmptyRecord) {
    reset_mission(0, 2);
    MISSION &first = mission_at(0, 2);
    first.items[7] = {ITEM_CRATE, 1, 2, 3, 4, 0, 1, 1, 5, 1, 1};
    first.enemy_spawns[3].path_score = 9;
    first.n_items = 8;
    EXPECT_TRUE(is_mission_open(0, 2));

    reset_mission(SINGLE_MISSIONS_CAMPAIGN, 1);
    EXPECT_FALSE(is_mission_open(0, 2));
    EXPECT_TRUE(is_mission_open(SINGLE_MISSIONS_CAMPAIGN, 1));
    const MISSION &second = mission_at(SINGLE_MISSIONS_CAMPAIGN, 1);
    // Since first and second name one record, the checks below read the very fields that were
    // filled through first.
    EXPECT_EQ(&second, &first); // the same storage, emptied
    EXPECT_EQ(second.items[7].type, -1);
    EXPECT_EQ(second.items[7].timer, 0);
    EXPECT_EQ(second.items[7].carrier, 0);
    EXPECT_EQ(second.enemy_spawns[3].path_score, 0);
    EXPECT_EQ(second.n_items, 0);

    close_mission();
    EXPECT_FALSE(is_mission_open(SINGLE_MISSIONS_CAMPAIGN, 1));
    // The death is demanded only in builds without NDEBUG, where the access stops with this
    // message.
    EXPECT_DEBUG_DEATH(mission_at(SINGLE_MISSIONS_CAMPAIGN, 1), "not open");
}

TEST(OpenMission, TheEntryKeepsTheGridCountsAndScannerMode) {
    reset_mission(3, 4);
    MISSION &mission = mission_at(3, 4);
    set_logic_cell(mission, 0, 99, LOGIC_TUNNEL);
    set_logic_cell(mission, 99, 0, LOGIC_AIR_VENT);
    set_logic_cell(mission, 50, 51, LOGIC_NORMAL);
    mission.scanner_mode = 2;
    mission.n_doors = 5;
    mission.n_items = 6;
    mission.n_enemy_spawns = 7;
    mission.n_objective_markers = 8;
    // Must run before close_mission: it takes the values from the open record, and the checks
    // below read only the entry.
    note_mission_entry();
    close_mission();

    const MISSION_ENTRY &entry = mission_entry(3, 4);
    EXPECT_EQ(entry.scanner_mode, 2);
    // Two counts are checked in one number: 5 doors + 10 * 6 items = 65, and below 7 + 10 * 8 =
    // 87.
    EXPECT_EQ(entry.n_doors + 10 * entry.n_items, 65);
    EXPECT_EQ(entry.n_enemy_spawns + 10 * entry.n_objective_markers, 87);
    // Columns are x, y and the expected cell. 51,50 mirrors the filled 50,51 and must stay void,
    // so swapped axes fail; the last three lie off the map.
    const int cells[][3] = {{0, 99, LOGIC_TUNNEL}, {99, 0, LOGIC_AIR_VENT}, {50, 51, LOGIC_NORMAL},
                            {51, 50, LOGIC_VOID},  {-1, 0, LOGIC_VOID},     {0, 100, LOGIC_VOID},
                            {100, 99, LOGIC_VOID}};
    for (const auto &cell : cells)
        EXPECT_EQ(get_entry_logic_cell(3, 4, cell[0], cell[1]), cell[2])
            << cell[0] << "," << cell[1];
}
