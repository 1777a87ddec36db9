// The missions of the plan, drawn as deck plans of 7 x 7 blocks and written with the game's own
// map writer.
#include <string>
#include <vector>

#include "core/mission_file.h"
#include "core/records.h"
#include "tactics/waypoints.h"
#include "tools/content.h"
#include "tools/graphics.h"

namespace {

// A deck plan is a grid of blocks, each 7 x 7 cells and one floor tile. The grid starts at
// cell 1, so the outermost cells stay void.
constexpr int BLOCK = 7;
constexpr int GRID_ORIGIN = 1;
constexpr int GRID_BLOCKS = 14;

// Block kinds in a plan: '.' void; 'A' to 'F' a room floor (tiles TILE_PLATES_PLAIN onward;
// neighbouring room blocks form one room); '+' a corridor, 'v' an air vent and 't' a tunnel, each
// running from the block's centre to every neighbouring block that is not void.
bool is_room_block(char c) {
    return c >= 'A' && c <= 'F';
}
bool is_corridor_block(char c) {
    return c == '+' || c == 'v' || c == 't';
}

// Sides of a block, as facings: north, east, south, west.
constexpr int SIDE_DX[4] = {0, 1, 0, -1};
constexpr int SIDE_DY[4] = {-1, 0, 1, 0};

// A cell given by its block and its place inside it (0..6).
struct SPOT {
    int bx, by, dx, dy;
    int x() const { return GRID_ORIGIN + bx * BLOCK + dx; }
    int y() const { return GRID_ORIGIN + by * BLOCK + dy; }
};
SPOT centre(int bx, int by) {
    return {bx, by, 3, 3};
}

// A door at the end of a corridor block's arm toward `side`, where the corridor meets its
// neighbour.
struct DOOR_SPEC {
    int bx, by, side, kind, state;
    bool is_marker; // a seal-doors mission marks it
    SPOT spot() const { return {bx, by, 3 + 3 * SIDE_DX[side], 3 + 3 * SIDE_DY[side]}; }
};

struct ENTRY_SPEC {
    SPOT at;
    int facing; // the way the enemy comes in
    int first_round, last_round;
};

struct LURKER_SPEC {
    SPOT at;
    int first_round;
};

struct ITEM_SPEC {
    int type;
    SPOT at;
    bool is_marker; // the objective marker of this item lies on its cell
};

struct MAP_SPEC {
    int folder, mission;
    std::vector<const char *> rows;
    SPOT deployment; // block of the squad's room; the ten points fill two rows of it
    int deployment_facing;
    std::vector<DOOR_SPEC> doors;
    std::vector<ENTRY_SPEC> entries;
    std::vector<LURKER_SPEC> lurkers;
    std::vector<SPOT> markers; // besides the door and item markers; the leader's cell first
    std::vector<ITEM_SPEC> items;
    int spawn_rate_before, spawn_change_round, spawn_rate_after;
    int blip_size_min, blip_size_max;
    int flamer_reload;
};

// Item kinds as the board treats them.
constexpr int ITEM_RECORDER = 1; // an object to recover
constexpr int ITEM_CONSOLE = 3;  // a computer: operated, destroyed or protected
constexpr int ITEM_CRYO_POD = 6;

constexpr int NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3;

// The squad's kit on the ten deployment points: sergeants in slots 0 and 5 with sabres, one
// incinerator and one rotary cannon in Alpha, talons and a hammer with its bulwark in Bravo.
struct LOADOUT {
    int weapon, defence;
};
constexpr LOADOUT default_loadout[10] = {
    {0, 1}, {1, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 1}, {0, 0}, {3, -1}, {4, 3}, {0, 0},
};

const std::vector<MAP_SPEC> &map_specs() {
    static const std::vector<MAP_SPEC> specs = {
        // Foothold: a cargo bay with side holds; vents and a tunnel feed it.
        {0,
         0,
         {"..v..v..", "..+..+..", "AAAA+BB.", "AAAA..B.", "AAAA.++.", "..+..t..", ".CC..t..",
          "........"},
         {0, 3, 0, 0},
         EAST,
         {{4, 2, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 5, SOUTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 1, SOUTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(2, 0), SOUTH, 1, 0}, {centre(5, 0), SOUTH, 2, 0}, {centre(5, 6), NORTH, 3, 0}},
         {{{6, 2, 3, 3}, 1}, {{1, 6, 3, 3}, 1}, {{6, 3, 3, 5}, 2}},
         {},
         {},
         1,
         8,
         0,
         1,
         3,
         0},
        // Dead Current: two relay rooms off a junction, the squad's room to the south.
        {0,
         1,
         {"....v...", "EE..+.EE", "EE++++EE", "...+....", ".AAA..t.", ".AAA++t.", "........"},
         {1, 4, 0, 0},
         EAST,
         {{2, 2, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {5, 2, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {3, 3, SOUTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(4, 0), SOUTH, 1, 0}, {centre(6, 4), SOUTH, 2, 0}},
         {{{0, 2, 4, 4}, 1}, {{6, 1, 3, 3}, 1}},
         {},
         {{ITEM_CONSOLE, {0, 1, 1, 1}, true}, {ITEM_CONSOLE, {7, 2, 5, 5}, true}},
         1,
         10,
         1,
         1,
         3,
         0},
        // Bulkhead Run: a hub room with three bulkheads to close, tunnels behind each.
        {0,
         2,
         {"...t....", "t..+...t", "+..+...+", "+++BB+++", "...BB...", "...++...", "...AA...",
          "...AA..."},
         {3, 6, 0, 0},
         NORTH,
         {{2, 3, EAST, DOOR_KIND_BULKHEAD, DOOR_OPEN, true},
          {5, 3, WEST, DOOR_KIND_BULKHEAD, DOOR_OPEN, true},
          {3, 2, SOUTH, DOOR_KIND_BULKHEAD, DOOR_OPEN, true}},
         {{centre(0, 1), SOUTH, 2, 0}, {centre(3, 0), SOUTH, 2, 0}, {centre(7, 1), SOUTH, 3, 0}},
         {{{4, 3, 4, 2}, 1}},
         {},
         {},
         2,
         12,
         1,
         1,
         3,
         0},
        // The Black Box: the bridge to the north, the squad's room and a store to the south.
        {0,
         3,
         {"..CCC...", "..CCC...", "...+....", "v.+++.v.", "+++.+++.", "..+...+.", "..AA..BB",
          "..AA..BB"},
         {2, 6, 0, 0},
         NORTH,
         {{3, 2, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 5, SOUTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {6, 5, SOUTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(0, 3), SOUTH, 1, 0}, {centre(6, 3), SOUTH, 2, 0}},
         {{{2, 1, 3, 3}, 1}, {{6, 6, 3, 3}, 1}},
         {{3, 7, 2, 2}, {3, 7, 3, 2}, {3, 7, 2, 3}, {3, 7, 3, 3}},
         {{ITEM_RECORDER, {3, 0, 3, 3}, false}},
         1,
         10,
         1,
         1,
         3,
         0},
        // Hold the Spine: a long hall to keep clear, fed from both ends and a tunnel.
        {0,
         4,
         {"v......v", "+......+", "+CCCCCC+", "...+..t.", "..AAA.t."},
         {3, 4, 0, 0},
         NORTH,
         {{0, 2, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {7, 2, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(0, 0), SOUTH, 1, 0}, {centre(7, 0), SOUTH, 1, 0}, {centre(6, 4), NORTH, 3, 0}},
         {},
         {{2, 2, 3, 3}, {3, 2, 3, 1}, {4, 2, 3, 5}, {5, 2, 3, 3}},
         {},
         2,
         11,
         2,
         1,
         3,
         0},
        // Heart of the Hive: the nest to the north, reached by a winding junction.
        {0,
         5,
         {"...BBB..", "...BBB..", "t...+..t", "+..+++.+", "++++.+++", "...+....", "..AAA..."},
         {3, 6, 0, 0},
         NORTH,
         {{4, 2, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(0, 2), SOUTH, 1, 0}, {centre(7, 2), SOUTH, 2, 0}},
         {{{3, 1, 3, 3}, 1}, {{5, 1, 3, 3}, 1}},
         {{4, 0, 3, 3}},
         {},
         1,
         8,
         1,
         1,
         4,
         0},
        // Cleansing Fire: egg clusters in two holds.
        {SINGLE_MISSIONS_FOLDER,
         0,
         {"..CC.....", "..CC+t...", "...+.....", "..AA+EE..", "..AA..E.."},
         {2, 3, 0, 0},
         NORTH,
         {{3, 2, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {4, 3, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(5, 1), WEST, 1, 0}},
         {{{3, 0, 3, 3}, 1}, {{6, 3, 3, 3}, 1}},
         {{2, 0, 3, 3},
          {2, 0, 4, 3},
          {2, 0, 3, 4},
          {3, 1, 2, 2},
          {3, 1, 3, 2},
          {6, 4, 3, 3},
          {6, 4, 4, 3}},
         {},
         1,
         8,
         0,
         1,
         3,
         1},
        // Lifeboat: a long corridor from the squad's room to the dock.
        {SINGLE_MISSIONS_FOLDER,
         1,
         {"...v......", "AA++++++BB", "AA...+..BB", ".....+....", "....CCC...", "......t..."},
         {0, 1, 0, 0},
         EAST,
         {{2, 1, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(3, 0), SOUTH, 1, 0}, {centre(6, 5), NORTH, 1, 0}},
         {{{5, 4, 3, 3}, 1}, {{8, 2, 3, 3}, 3}},
         {{9, 2, 2, 2}, {9, 2, 3, 2}, {9, 2, 2, 3}, {9, 2, 3, 3}},
         {},
         1,
         16,
         1,
         1,
         3,
         0},
        // Cold Storage: the cryo hall between two vents.
        {SINGLE_MISSIONS_FOLDER,
         2,
         {"v.....v", "+.....+", "++FFF++", "..FFF..", "...+...", "..AAA.."},
         {3, 5, 0, 0},
         NORTH,
         {{1, 2, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {5, 2, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(0, 0), SOUTH, 1, 0}, {centre(6, 0), SOUTH, 2, 0}},
         {},
         {},
         {{ITEM_CRYO_POD, {3, 2, 2, 3}, true},
          {ITEM_CRYO_POD, {3, 2, 4, 3}, true},
          {ITEM_CRYO_POD, {3, 3, 2, 3}, true},
          {ITEM_CRYO_POD, {3, 3, 4, 3}, true}},
         1,
         5,
         2,
         1,
         3,
         0},
        // Scuttle: fuel cells in the engine room.
        {SINGLE_MISSIONS_FOLDER,
         3,
         {"..EE..", "..EE+v", "...+..", "t++AA.", "...AA."},
         {4, 4, 0, 0},
         NORTH,
         {{3, 2, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 3, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(5, 1), WEST, 1, 0}, {centre(0, 3), EAST, 2, 0}},
         {{{2, 0, 5, 5}, 1}, {{3, 1, 5, 5}, 1}},
         {},
         {{ITEM_CONSOLE, {2, 0, 3, 3}, true},
          {ITEM_CONSOLE, {3, 1, 3, 3}, true},
          {ITEM_CONSOLE, {2, 1, 2, 2}, true}},
         1,
         8,
         0,
         1,
         3,
         0},
        // Last Stand: one room with four ways in.
        {SINGLE_MISSIONS_FOLDER,
         4,
         {"t....t", "+....+", "++AA++", "..AA..", "..++..", "..vv.."},
         {2, 2, 0, 0},
         SOUTH,
         {{1, 2, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {4, 2, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 4, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {3, 4, NORTH, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(0, 0), SOUTH, 1, 0}, {centre(5, 0), SOUTH, 1, 0}, {centre(2, 5), NORTH, 2, 0}},
         {},
         {},
         {},
         2,
         4,
         3,
         1,
         3,
         0},
        // Beachhead: three landing rooms around the squad's hold.
        {SINGLE_MISSIONS_FOLDER,
         5,
         {"BB+++CC", "BB.+.CC", ".v.+..t", "DD+AA..", "DD.AA.."},
         {4, 3, 0, 0},
         NORTH,
         {{2, 0, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {4, 0, EAST, DOOR_KIND_NORMAL, DOOR_CLOSED, false},
          {2, 3, WEST, DOOR_KIND_NORMAL, DOOR_CLOSED, false}},
         {{centre(1, 2), SOUTH, 1, 0}, {centre(6, 2), NORTH, 2, 0}},
         {{{0, 1, 3, 3}, 1}, {{6, 1, 3, 3}, 1}, {{1, 4, 3, 3}, 2}},
         {{0, 0, 3, 3}, {6, 0, 3, 3}, {0, 4, 3, 3}, {3, 4, 3, 3}},
         {},
         1,
         10,
         1,
         1,
         3,
         0},
    };
    return specs;
}

char block_at(const MAP_SPEC &spec, int bx, int by) {
    if (by < 0 || by >= int(spec.rows.size()) || bx < 0)
        return '.';
    const char *row = spec.rows[by];
    return bx < int(std::char_traits<char>::length(row)) ? row[bx] : '.';
}

int block_logic(char c) {
    if (c == 'v')
        return LOGIC_AIR_VENT;
    if (c == 't')
        return LOGIC_TUNNEL;
    return LOGIC_NORMAL;
}

void add_floor_tile(MISSION &mission, int tile, int bx, int by, int rotation) {
    FLOOR_TILE &entry = mission.floor_tiles[mission.n_floor_tiles++];
    // The file holds a tile's centre cell.
    entry = {tile, GRID_ORIGIN + bx * BLOCK + 3, GRID_ORIGIN + by * BLOCK + 3, rotation};
}

// Floors and their tiles: a room block fills its 7 x 7 cells, a corridor block its centre and
// an arm toward each neighbour that is not void.
void lay_blocks(const MAP_SPEC &spec, MISSION &mission) {
    for (int by = 0; by < GRID_BLOCKS; by++) {
        for (int bx = 0; bx < GRID_BLOCKS; bx++) {
            char c = block_at(spec, bx, by);
            SPOT corner = {bx, by, 0, 0};
            if (is_room_block(c)) {
                for (int dy = 0; dy < BLOCK; dy++)
                    for (int dx = 0; dx < BLOCK; dx++)
                        set_logic_cell(mission, corner.x() + dx, corner.y() + dy, LOGIC_NORMAL);
                add_floor_tile(mission, TILE_PLATES_PLAIN + (c - 'A'), bx, by, 0);
                continue;
            }
            if (!is_corridor_block(c))
                continue;
            bool arm[4];
            for (int side = 0; side < 4; side++)
                arm[side] = block_at(spec, bx + SIDE_DX[side], by + SIDE_DY[side]) != '.';
            SPOT middle = centre(bx, by);
            set_logic_cell(mission, middle.x(), middle.y(), block_logic(c));
            for (int side = 0; side < 4; side++)
                for (int step = 1; arm[side] && step <= 3; step++)
                    set_logic_cell(mission, middle.x() + SIDE_DX[side] * step,
                                   middle.y() + SIDE_DY[side] * step, block_logic(c));
            if (c == 't')
                continue; // tunnels are bare rock
            if (arm[EAST] && arm[WEST] && !arm[NORTH] && !arm[SOUTH]) {
                add_floor_tile(mission, TILE_CORRIDOR, bx, by, 0);
            } else if (arm[NORTH] && arm[SOUTH] && !arm[EAST] && !arm[WEST]) {
                add_floor_tile(mission, TILE_CORRIDOR, bx, by, 1);
            } else {
                // Half pieces point east unturned; each quarter turn clockwise: south, west,
                // north.
                const int rotation_of_side[4] = {3, 0, 1, 2};
                for (int side = 0; side < 4; side++)
                    if (arm[side])
                        add_floor_tile(mission, TILE_CORRIDOR_HALF, bx, by, rotation_of_side[side]);
            }
        }
    }
}

void add_marker(MISSION &mission, int x, int y) {
    mission.objective_markers[mission.n_objective_markers++] = {x, y, MARKER_OPEN};
}

void place_things(const MAP_SPEC &spec, MISSION &mission) {
    for (int slot = 0; slot < 10; slot++) {
        // Alpha on the block's second row, Bravo on its fifth.
        SPOT at = {spec.deployment.bx, spec.deployment.by, 1 + slot % 5, slot < 5 ? 2 : 4};
        mission.marine_spawns[slot] = {at.x(),
                                       at.y(),
                                       spec.deployment_facing,
                                       default_loadout[slot].weapon,
                                       default_loadout[slot].defence,
                                       0};
    }
    mission.n_marine_spawns = 10;
    for (const ENTRY_SPEC &entry : spec.entries) {
        ENEMY_SPAWN &spawn = mission.enemy_spawns[mission.n_enemy_spawns++];
        spawn.x = entry.at.x();
        spawn.y = entry.at.y();
        spawn.direction = entry.facing;
        spawn.is_entry_point = 1;
        spawn.first_round = entry.first_round;
        spawn.last_round = entry.last_round;
        spawn.show_gradient = 1;
    }
    for (const LURKER_SPEC &lurker : spec.lurkers) {
        ENEMY_SPAWN &spawn = mission.enemy_spawns[mission.n_enemy_spawns++];
        spawn.x = lurker.at.x();
        spawn.y = lurker.at.y();
        spawn.direction = SPAWN_LURKING;
        spawn.is_entry_point = 0;
        spawn.first_round = lurker.first_round;
        spawn.last_round = 0;
        spawn.show_gradient = 1;
    }
    for (const SPOT &marker : spec.markers)
        add_marker(mission, marker.x(), marker.y());
    for (const DOOR_SPEC &door : spec.doors) {
        SPOT at = door.spot();
        int orientation =
            door.side == EAST || door.side == WEST ? DOOR_EAST_WEST : DOOR_NORTH_SOUTH;
        mission.doors[mission.n_doors++] = {door.kind, at.x(), at.y(), orientation, door.state};
        if (door.is_marker)
            add_marker(mission, at.x(), at.y());
    }
    for (const ITEM_SPEC &item : spec.items) {
        ITEM &entry = mission.items[mission.n_items++];
        entry.type = item.type;
        entry.x = item.at.x();
        entry.y = item.at.y();
        entry.frame = 0;
        entry.facing = 0;
        if (item.is_marker)
            add_marker(mission, item.at.x(), item.at.y());
    }
}

bool is_open_cell(const MISSION &mission, int x, int y) {
    int logic = get_logic_cell(mission, x, y);
    return logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR;
}

// The waypoints the enemy walks between: corridor corners, side entrances and dead ends, tunnel
// mouths, entry points, and the cells beside every tunnel hub.
bool is_hub_cell(const MISSION &mission, int x, int y) {
    auto open = [&](int dx, int dy) { return is_open_cell(mission, x + dx, y + dy); };
    bool n = open(0, -1), e = open(1, 0), s = open(0, 1), w = open(-1, 0);
    bool ne = open(1, -1), se = open(1, 1), sw = open(-1, 1), nw = open(-1, -1);
    if ((n && !nw && !ne && (w || e)) || (e && !ne && !se && (n || s)) ||
        (s && !sw && !se && (w || e)) || (w && !nw && !sw && (n || s)))
        return true;
    if (int(n) + int(e) + int(s) + int(w) == 1)
        return true;
    if (get_logic_cell(mission, x, y) == LOGIC_TUNNEL) {
        const int beside[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const auto &d : beside) {
            int logic = get_logic_cell(mission, x + d[0], y + d[1]);
            if (logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT)
                return true;
        }
    }
    return false;
}

bool has_active_hub(int x, int y) {
    for (int h = 0; h < hub_count; h++)
        if (hubs[h].x == x && hubs[h].y == y && hubs[h].active == 1)
            return true;
    return false;
}

void build_hub_network(const MISSION &mission) {
    for (int x = 1; x <= 98; x++)
        for (int y = 1; y <= 98; y++)
            if (is_open_cell(mission, x, y) && is_hub_cell(mission, x, y))
                add_hub(x, y, HUB_PLAIN);
    for (int i = 0; i < mission.n_enemy_spawns; i++) {
        const ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
        if (spawn.direction != SPAWN_LURKING && !has_active_hub(spawn.x, spawn.y))
            add_hub(spawn.x, spawn.y, HUB_PLAIN);
    }
    int tunnel_hubs = hub_count;
    for (int h = 0; h < tunnel_hubs; h++) {
        if (hubs[h].type != HUB_TUNNEL)
            continue;
        const int beside[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const auto &d : beside) {
            int x = hubs[h].x + d[0], y = hubs[h].y + d[1];
            int logic = get_logic_cell(mission, x, y);
            if ((logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT) && !has_active_hub(x, y))
                add_hub(x, y, HUB_PLAIN);
        }
    }
    static_hub_count = hub_count;
}

const MISSION_PLAN *find_plan(int folder, int mission) {
    for (const MISSION_PLAN &plan : mission_plan)
        if (plan.folder == folder && plan.mission == mission)
            return &plan;
    return nullptr;
}

bool write_map(const MAP_SPEC &spec) {
    const MISSION_PLAN *plan = find_plan(spec.folder, spec.mission);
    if (!plan)
        return false;
    reset_mission(spec.folder, spec.mission);
    current_campaign = spec.folder;
    current_mission = spec.mission;
    MISSION &mission = mission_at(spec.folder, spec.mission);
    mission.n_floor_tiles = mission.n_marine_spawns = mission.n_enemy_spawns = 0;
    mission.n_doors = mission.n_objective_markers = mission.n_items = mission.n_roof_props = 0;
    lay_blocks(spec, mission);
    place_things(spec, mission);
    mission.objective_type = plan->objective_type;
    mission.objective_value = plan->objective_value;
    mission.round_limit = plan->round_limit;
    mission.spawn_rate_before = spec.spawn_rate_before;
    mission.spawn_change_round = spec.spawn_change_round;
    mission.spawn_rate_after = spec.spawn_rate_after;
    mission.blip_size_min = spec.blip_size_min;
    mission.blip_size_max = spec.blip_size_max;
    mission.flamer_reload = spec.flamer_reload;
    mission.armoury = 2;
    build_hub_network(mission);
    int written = save_mission_file(spec.folder, spec.mission, 0);
    current_campaign = current_mission = -1;
    return written == 1;
}

} // namespace

bool write_mission_maps() {
    if (int(map_specs().size()) != mission_plan_count)
        return false;
    for (const MAP_SPEC &spec : map_specs())
        if (!write_map(spec))
            return false;
    return true;
}
