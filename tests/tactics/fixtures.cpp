// Mission boards built in code for the tactical tests.
#include "tests/tactics/fixtures.h"

#include <cstdio>
#include <cstdlib>

#include "core/options.h"
#include "core/platform.h"
#include "core/text.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/setup.h"
#include "tactics/view.h"

// Builds small tactical boards straight in the live game state, so a test needs no map file.
// Everything goes into one mission slot, reached through fixture_mission, plus the globals the
// running game reads. start_fixture must come first: it resets that state and empties the record
// counters, and the builders then add to it. The map-object builders append a record to the
// mission, copy the new count to the matching running counter and return the record's index.
// Soldiers and enemies bypass the mission's spawn lists and are written directly into their live
// records.
MISSION &fixture_mission() {
    return mission_at(0, 0);
}

// The texts the mission screen asks for; each reads as its own key, so tests see which came.
static const char *const fixture_text_keys[] = {"COMMANDER_ENTRYPOINT",
                                                "COMMANDER_FOREVER_FLAMES",
                                                "COMMANDER_LURKING",
                                                "COMMANDER_NOMOREENEMIES",
                                                "COMMANDER_O_DESTROY_1",
                                                "COMMANDER_O_DESTROY_2",
                                                "COMMANDER_O_DESTROY_3",
                                                "COMMANDER_O_ESCAPE_0",
                                                "COMMANDER_O_ESCAPE_1",
                                                "COMMANDER_O_ESCAPE_2",
                                                "COMMANDER_O_ESCAPE_3",
                                                "COMMANDER_O_FLAME",
                                                "COMMANDER_O_OPERATE_1",
                                                "COMMANDER_O_OPERATE_2",
                                                "COMMANDER_O_OPERATE_3",
                                                "COMMANDER_O_PATRIARCH",
                                                "COMMANDER_O_PROTECTAREA_1",
                                                "COMMANDER_O_PROTECTAREA_2",
                                                "COMMANDER_O_PROTECTOBJECT_1",
                                                "COMMANDER_O_PROTECTOBJECT_2",
                                                "COMMANDER_O_PROTECTOBJECT_3",
                                                "COMMANDER_O_PROTECTOBJECT_4",
                                                "COMMANDER_O_RECOVER_EXIT",
                                                "COMMANDER_O_RECOVER_EXIT2",
                                                "COMMANDER_O_RECOVER_EXIT3",
                                                "COMMANDER_O_SEAL",
                                                "COMMANDER_O_SECURE_1",
                                                "COMMANDER_O_SECURE_2",
                                                "COMMANDER_O_SECURE_3",
                                                "COMMANDER_O_SURVIVE_1",
                                                "COMMANDER_O_SURVIVE_2",
                                                "COMMANDER_O_SURVIVE_3",
                                                "COMMANDER_O_SURVIVE_4",
                                                "COMMANDER_O_TERMINATE_1",
                                                "COMMANDER_O_TERMINATE_2",
                                                "COMMANDER_O_TERMINATE_3",
                                                "COMMANDER_O_TERMINATE_ALL",
                                                "COMMANDER_ROUNDLIMIT_1",
                                                "COMMANDER_ROUNDLIMIT_2",
                                                "COMMANDER_ROUNDLIMIT_3",
                                                "COMMANDER_ROUNDLIMIT_4",
                                                "COMMANDER_ROUNDLIMIT_5",
                                                "COMMANDER_ROUNDLIMIT_6",
                                                "IG_MINIMIZE_MAP",
                                                "IG_POPUP_MISSIONACC",
                                                "IG_POPUP_MISSIONFAIL",
                                                "MAP_OBJ_0",
                                                "MAP_OBJ_1",
                                                "MAP_OBJ_4",
                                                "MAP_OBJ_5",
                                                "MAP_OBJ_6",
                                                "MAP_OBJ_7",
                                                "POPUP_GHOSTRECORD",
                                                "POPUP_GHOSTREPLAY",
                                                "SGT",
                                                "BUTTON_ENDMISSION",
                                                "BUTTON_NO",
                                                "BUTTON_YES"};

// Empties the table first, then fills it from index 0 in array order. The entries point at string
// literals, which live as long as the program, so nothing is copied here.
static void load_fixture_texts() {
    unload_language();
    int i = 0;
    for (const char *key : fixture_text_keys) {
        text_table[i].key = key;
        text_table[i].text[0] = key;
        i++;
    }
}

// Every soldier of chapter 0 a fresh record off the map, with nothing left of an earlier
// test's mission (his facing, his sight, his kills).
static void clear_soldiers() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        SOLDIER &soldier = current_soldier(s);
        // The wipe comes before the assignments because zero is a real value for some fields: 0, 0
        // is a map cell and 0 is the index of the first item. Those fields therefore get -1
        // afterwards.
        soldier = SOLDIER{};
        soldier.status = SOLDIER_OFF_MAP;
        soldier.x = soldier.y = -1;
        soldier.carried_item = -1;
    }
}

// Only the counters of the mission's lists are reset; the old records stay in their arrays beyond
// the count. A builder must therefore write the whole record when it reuses a slot.
static void clear_board() {
    MISSION &mission = fixture_mission();
    mission.n_marine_spawns = mission.n_enemy_spawns = mission.n_doors = 0;
    mission.n_objective_markers = mission.n_items = mission.n_roof_props = 0;
    mission.n_floor_tiles = 0;
    // A board has read no map: without a file version the mission setup builds the board's own
    // waypoint network rather than keeping none, as after a map read into this slot before.
    mission.file_version = 0;
    for (LIGHT &light : mission.lights)
        light.permanent = light.timer = 0;
    // The running game keeps its own counters beside the mission's. Both sets must agree, so they
    // are zeroed together here and raised together by the builders.
    marine_spawn_count = enemy_spawn_count = door_count = objective_marker_count = 0;
    item_count = roof_prop_count = floor_tile_count = 0;
    for (int &cell : explored_cells)
        cell = 0;
    for (int e = 0; e < MAX_ENEMIES; e++) {
        enemies[e] = ENEMY{};
        // fixture_enemy recognises a free slot by x == -1, so each slot has to leave this loop in
        // that state.
        remove_enemy(e, 0);
    }
    // With no enemy on the board the highest used slot is -1, so the first one placed, in slot 0,
    // raises it to 0.
    enemy_last_index = -1;
}

void start_fixture(unsigned seed) {
    game_srand(seed);
    set_option_defaults();
    // These overrides have to follow set_option_defaults, which would otherwise overwrite them.
    OPTIONS.framerate = 1;
    OPTIONS.arrowmove = 0;
    OPTIONS.actionbar = 2;
    OPTIONS.expert_ap = 0;
    OPTIONS.movement_animations = 3;
    // The current indices must name the same mission that fixture_mission returns, or the game
    // would run one mission while the builders fill another.
    current_chapter = 0;
    current_campaign = 0;
    current_mission = 0;
    reset_mission(0, 0);
    MISSION_ENTRY &entry = mission_entry(0, 0);
    entry.rotation = entry.mirror_x = entry.mirror_y = 0; // the board as laid
    reset_mission_state();
    // Runs after both resets so that its empty lists and zero file version are what the builders
    // start from.
    clear_board();
    clear_soldiers();
    // This loadout is separate from the soldier records: fixture_soldier sets weapon and defence
    // itself and does not read it.
    for (int s = 0; s < SQUAD_SIZE; s++)
        armoury_loadout[s] = {WEAPON_BOLTER, DEFENCE_PG};
    teams_swapped = 0;
    resumed_game = 0;
    round_number = 1;
    view_x = view_y = 0;
    load_fixture_texts();
}

// Both corners are included: 2, 2 to 4, 3 sets 3 by 2, six cells. A second corner smaller than the
// first sets nothing. The explored state is left as it was, unlike in fixture_map.
void fixture_room(int x0, int y0, int x1, int y1, int logic) {
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++)
            set_logic_cell(fixture_mission(), x, y, logic);
}

// Works in two passes, cells first and objects second, because a door's orientation depends on the
// cells on both sides of it. In a single pass the cell to the east would not be laid yet and would
// still read as void on a fresh board.
void fixture_map(const std::vector<std::string> &rows) {
    MISSION &mission = fixture_mission();
    for (int y = 0; y < int(rows.size()) && y < MAP_SIZE; ++y) {
        const std::string &row = rows[y];
        for (int x = 0; x < int(row.size()) && x < MAP_SIZE; ++x) {
            char c = row[x];
            // The letters for doors and markers fall through to normal floor, so each object
            // stands on a walkable cell.
            int logic = c == '#'   ? LOGIC_VOID
                        : c == 'v' ? LOGIC_AIR_VENT
                        : c == 'n' ? LOGIC_NO_FLOOR
                        : c == 't' ? LOGIC_TUNNEL
                                   : LOGIC_NORMAL;
            set_logic_cell(mission, x, y, logic);
            // The explored cells are stored column by column: x = 2, y = 3 is at 2 * MAP_SIZE + 3.
            // Void is marked -1 and the rest 0, not yet explored.
            explored_cells[x * MAP_SIZE + y] = logic == LOGIC_VOID ? -1 : 0;
        }
    }
    // Objects are appended row by row from the top, left to right within a row, so on a fresh
    // board a test can tell a door's or marker's index from its place in the text.
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            char c = rows[y][x];
            // Both neighbours must be void: "#D#" gives a north-south door, while ".D." and "#D."
            // give an east-west one.
            bool across_north_south = get_logic_cell(mission, x - 1, y) == LOGIC_VOID &&
                                      get_logic_cell(mission, x + 1, y) == LOGIC_VOID;
            int orientation = across_north_south ? DOOR_NORTH_SOUTH : DOOR_EAST_WEST;
            if (c == 'D')
                fixture_door(DOOR_KIND_NORMAL, x, y, DOOR_CLOSED, orientation);
            else if (c == 'B')
                fixture_door(DOOR_KIND_BULKHEAD, x, y, DOOR_CLOSED, orientation);
            else if (c == 'O')
                fixture_door(DOOR_KIND_NORMAL, x, y, DOOR_OPEN, orientation);
            else if (c == 'X')
                fixture_marker(x, y);
        }
}

// Fills in the live record and returns a reference to it, so a test can change further fields
// afterwards. Fields not set here keep their values, which is why start_fixture clears the
// soldiers first.
SOLDIER &fixture_soldier(int slot, int x, int y, int facing, int weapon) {
    SOLDIER &soldier = current_soldier(slot);
    soldier.status = SOLDIER_ON_MAP;
    soldier.in_mission = 1;
    soldier.x = x;
    soldier.y = y;
    soldier.facing = facing;
    soldier.weapon = weapon;
    soldier.defence = weapon == WEAPON_HAMMER ? DEFENCE_SS : DEFENCE_NONE;
    soldier.ap = 4;
    // A weapon not named here, such as the hammer, gets 0 ammunition.
    soldier.ammo = weapon == WEAPON_BOLTER   ? AMMO_UNLIMITED
                   : weapon == WEAPON_FLAMER ? 6
                   : weapon == WEAPON_CANNON ? 10
                                             : 0;
    soldier.reload_available = weapon == WEAPON_CANNON ? 1 : 0;
    soldier.carried_item = -1;
    soldier.last_target_x = soldier.last_target_y = -1;
    soldier.show_los = soldier.show_lof = soldier.show_ow_range = 0;
    // Counted afresh rather than incremented, so moving a soldier by placing his slot again does
    // not count him twice: slots 0, 1 and then 0 again give 2.
    alive_soldiers = 0;
    for (int s = 0; s < SQUAD_SIZE; ++s)
        alive_soldiers += current_soldier(s).status == SOLDIER_ON_MAP;
    return soldier;
}

// A board that asks for more records than the mission holds is a fault of the test itself.
static void require_fixture_room(int count, int limit, const char *what) {
    // The count is the one before adding, and so also the index about to be written; limit - 1 is
    // the last that passes.
    if (count < limit)
        return;
    // The benchmarks build boards too, so this stops loudly rather than through the test library.
    fprintf(stderr, "The test board has no room for another %s.\n", what);
    abort();
}

int fixture_door(int kind, int x, int y, int state, int orientation) {
    MISSION &mission = fixture_mission();
    require_fixture_room(mission.n_doors, MAX_DOORS, "door");
    int d = mission.n_doors++;
    // The record is filled by position and holds the orientation before the state, the reverse of
    // this function's parameters.
    mission.doors[d] = {kind, x, y, orientation, state};
    door_count = mission.n_doors;
    return d;
}

int fixture_item(int type, int x, int y, int blocks) {
    MISSION &mission = fixture_mission();
    require_fixture_room(mission.n_items, MAX_ITEMS, "item");
    int i = mission.n_items++;
    mission.items[i] = {type, x, y, -1, 0, 0, 0, 0, -1, 0, 0};
    // Any value but -1 is taken as given. The default tests a range, so it depends on the order of
    // the item types: one inserted between ITEM_TERMINAL and ITEM_CRYO would block too.
    mission.items[i].blocks =
        blocks != -1 ? blocks : (type >= ITEM_TERMINAL && type <= ITEM_CRYO) || type == ITEM_FLAME;
    item_count = mission.n_items;
    return i;
}

int fixture_marker(int x, int y) {
    MISSION &mission = fixture_mission();
    require_fixture_room(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS, "marker");
    int m = mission.n_objective_markers++;
    mission.objective_markers[m] = {x, y, MARKER_OPEN};
    objective_marker_count = mission.n_objective_markers;
    return m;
}

// Adds only a starting place to the mission, with the same weapon and defence as the armoury
// loadout; no soldier is put on the map.
int fixture_deployment(int x, int y, int facing) {
    MISSION &mission = fixture_mission();
    int i = mission.n_marine_spawns++;
    mission.marine_spawns[i] = {x, y, facing, WEAPON_BOLTER, DEFENCE_PG, 0};
    marine_spawn_count = mission.n_marine_spawns;
    return i;
}

int fixture_entry_point(int x, int y, int direction, int first_round, int last_round) {
    MISSION &mission = fixture_mission();
    int i = mission.n_enemy_spawns++;
    ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
    // clear_board resets only the count, so the slot may still hold an earlier test's spawn and is
    // emptied before its fields are set.
    spawn = {};
    spawn.x = x;
    spawn.y = y;
    spawn.direction = direction;
    // A lurking spawn shares the list with the entry points and is told apart by this flag.
    spawn.is_entry_point = direction == SPAWN_LURKING ? 0 : 1;
    spawn.first_round = first_round;
    spawn.last_round = last_round;
    enemy_spawn_count = mission.n_enemy_spawns;
    return i;
}

// Takes the lowest free slot and returns its index, which is also the enemy's id.
int fixture_enemy(int x, int y, int amount, int facing) {
    for (int e = 0; e < MAX_ENEMIES; e++) {
        ENEMY &enemy = enemies[e];
        if (enemy.x != -1)
            continue;
        enemy.id = e;
        enemy.x = x;
        enemy.y = y;
        enemy.facing = facing;
        enemy.amount = amount;
        enemy.active = 1;
        enemy.kind = 0;
        enemy.in_flames = 0;
        // Only ever raised: filling slot 1 while slot 2 is in use leaves it at 2.
        if (e > enemy_last_index)
            enemy_last_index = e;
        return e;
    }
    // With every slot taken nothing is placed and the caller gets -1, whereas a full door, item or
    // marker list aborts.
    return -1;
}
