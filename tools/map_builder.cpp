// Carving rooms and corridors into a mission map, placing what stands on it, and laying floor
// tiles that show floor exactly where the cells can be walked.
#include "tools/map_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/program.h"
#include "tactics/waypoints.h"

namespace {

int build_campaign = 0;
int build_mission = 0;
// The deck picture each carved cell asks for; -1 for corridors, which take the plain deck where
// a whole tile of floor fits.
int deck_grid[MAP_SIZE][MAP_SIZE];

// A broken map is a fault of the generator itself: say where and stop, so it is never shipped.
void map_fault(const char *what, int x, int y) {
    fprintf(stderr, "make_data_set: mission %i/%i: %s at (%i, %i)\n", build_campaign, build_mission,
            what, x, y);
    abort();
}

int logic_at(int x, int y) {
    return get_logic_cell(map_mission(), x, y);
}

bool enemy_walkable(int value) {
    return value == LOGIC_NORMAL || value == LOGIC_AIR_VENT || value == LOGIC_TUNNEL;
}

void carve_run(int x0, int y0, int x1, int y1, int width, int value, int material) {
    if (x0 != x1 && y0 != y1)
        map_fault("a run that is not straight", x0, y0);
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    bool across_x = y0 == y1 && x0 != x1; // an east-west run widens toward larger y
    MISSION &mission = map_mission();
    for (int x = x0; x <= x1 + (across_x ? 0 : width - 1); x++)
        for (int y = y0; y <= y1 + (across_x ? width - 1 : 0); y++) {
            if (!is_on_map(x, y))
                map_fault("a run off the map", x, y);
            set_logic_cell(mission, x, y, value);
            mission.sound_material[x * MAP_SIZE + y] = material;
            deck_grid[x][y] = -1;
        }
}

// ---- Floor tiles -----------------------------------------------------------------------------

bool needs_floor(int value) {
    return value == LOGIC_NORMAL || value == LOGIC_AIR_VENT;
}

// Counts of floor cells, so that "is this rectangle all floor" costs four look-ups.
struct FLOOR_SUMS {
    int sum[MAP_SIZE + 1][MAP_SIZE + 1];
    void build() {
        for (int x = 0; x <= MAP_SIZE; x++)
            for (int y = 0; y <= MAP_SIZE; y++) {
                if (x == 0 || y == 0) {
                    sum[x][y] = 0;
                    continue;
                }
                int floor = needs_floor(logic_at(x - 1, y - 1)) ? 1 : 0;
                sum[x][y] = floor + sum[x - 1][y] + sum[x][y - 1] - sum[x - 1][y - 1];
            }
    }
    bool all_floor(const CELL_RECT &r) const {
        int cells = (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
        return sum[r.x1 + 1][r.y1 + 1] - sum[r.x0][r.y1 + 1] - sum[r.x1 + 1][r.y0] +
                   sum[r.x0][r.y0] ==
               cells;
    }
};

struct TILE_CHOICE {
    int layer;
    FLOOR_TILE tile;
    CELL_RECT cells;
};

int deck_picture(const CELL_RECT &r) {
    int deck = deck_grid[r.x0 + 3][r.y0 + 3];
    return deck < 0 ? TILE_PLATES_PLAIN : deck;
}

// The piece that covers (x, y) and the most cells still bare, or false when none fits.
bool best_piece(const FLOOR_SUMS &sums, bool covered[MAP_SIZE][MAP_SIZE], int x, int y,
                TILE_CHOICE &best) {
    int best_gain = 0;
    for (const TILE_SHAPE &shape : tile_shapes) {
        int turns = shape.tile_id == TILE_DECK ? 1 : 4;
        for (int rotation = 0; rotation < turns; rotation++)
            for (int left = x - 6; left <= x; left++)
                for (int top = y - 6; top <= y; top++) {
                    if (left < 0 || top < 0 || left > MAP_SIZE - FLOOR_TILE_CELLS ||
                        top > MAP_SIZE - FLOOR_TILE_CELLS)
                        continue;
                    CELL_RECT r = shape_cells(shape, rotation, left, top);
                    if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1 || !sums.all_floor(r))
                        continue;
                    int gain = 0;
                    for (int cx = r.x0; cx <= r.x1; cx++)
                        for (int cy = r.y0; cy <= r.y1; cy++)
                            gain += covered[cx][cy] ? 0 : 1;
                    if (gain <= best_gain)
                        continue;
                    best_gain = gain;
                    int id = shape.tile_id == TILE_DECK ? deck_picture(r) : shape.tile_id;
                    // Decks are turned from tile to tile so that a large room does not repeat.
                    int turn = shape.tile_id == TILE_DECK ? (left / 7 + top / 7) % 4 : rotation;
                    best = {tile_layer(shape.tile_id), {id, left + 3, top + 3, turn}, r};
                }
    }
    return best_gain > 0;
}

void mark_covered(const CELL_RECT &r, bool covered[MAP_SIZE][MAP_SIZE]) {
    for (int cx = r.x0; cx <= r.x1; cx++)
        for (int cy = r.y0; cy <= r.y1; cy++)
            covered[cx][cy] = true;
}

void lay_floor_tiles() {
    static FLOOR_SUMS sums;
    static bool covered[MAP_SIZE][MAP_SIZE];
    sums.build();
    for (auto &column : covered)
        std::fill(std::begin(column), std::end(column), false);
    std::vector<TILE_CHOICE> choices;
    for (int y = 0; y < MAP_SIZE; y++)
        for (int x = 0; x < MAP_SIZE; x++) {
            if (!needs_floor(logic_at(x, y)) || covered[x][y])
                continue;
            TILE_CHOICE choice;
            if (!best_piece(sums, covered, x, y, choice))
                map_fault("floor that no tile fits", x, y);
            mark_covered(choice.cells, covered);
            choices.push_back(choice);
        }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const TILE_CHOICE &a, const TILE_CHOICE &b) { return a.layer < b.layer; });
    if (choices.size() > size_t(MAX_FLOOR_TILES))
        map_fault("more floor tiles than a map holds", 0, 0);
    MISSION &mission = map_mission();
    for (size_t i = 0; i < choices.size(); i++)
        mission.floor_tiles[i] = choices[i].tile;
}

// ---- Roof props ------------------------------------------------------------------------------

// Props hang only over hull and vents, never over a cell the squad walks: wall pieces line the
// hull cells beside the deck, so that rooms and corridors have edges, and grilles roof the vents.
// A long wall piece reaches 8 pixels into the cells before and after it, so one on every other
// cell of a run closes the wall; where a run meets an open cell a short piece stands instead.

bool is_normal(int x, int y) {
    return logic_at(x, y) == LOGIC_NORMAL;
}

bool is_vent(int x, int y) {
    return logic_at(x, y) == LOGIC_AIR_VENT;
}

// What a wall faces: the deck and the vents, which both show floor.
bool shows_floor(int x, int y) {
    return needs_floor(logic_at(x, y));
}

bool has_door_beside(int x, int y) {
    for (const DOOR &door : map_mission().doors)
        if (door.kind != -1 && std::abs(door.x - x) + std::abs(door.y - y) <= 1)
            return true;
    return false;
}

// The side (0 north .. 3 west) a hull cell's wall faces, or -1 when no floor is beside it.
int wall_face(int x, int y) {
    if (logic_at(x, y) != LOGIC_VOID)
        return -1;
    for (int f : {1, 3, 2, 0})
        if (shows_floor(x + FACING_DX[f], y + FACING_DY[f]))
            return f;
    return -1;
}

// A wall piece unturned faces east; turned r quarters clockwise it faces side 1 + r.
int face_rotation(int face) {
    return (face + 3) % 4;
}

// A wall cell's run continues to the cells before and after it across its face; a long piece
// fits when both are hull.
bool long_piece_fits(int x, int y, int face) {
    int ax = FACING_DY[face] != 0 ? 1 : 0, ay = 1 - ax;
    return logic_at(x - ax, y - ay) == LOGIC_VOID && logic_at(x + ax, y + ay) == LOGIC_VOID;
}

bool gets_long_piece(int x, int y, int face) {
    return (x + y) % 2 == 0 && wall_face(x, y) == face && long_piece_fits(x, y, face) &&
           !has_door_beside(x, y);
}

// The design of a wall piece: mostly plain slabs in long stretches, a feature now and then.
int wall_design(int x, int y) {
    const int features[] = {PROP_WALL_CONSOLE, PROP_WALL_PIPES, PROP_WALL_LAMP,  PROP_WALL_CABLES,
                            PROP_WALL_STRIPES, PROP_WALL_LIT,   PROP_WALL_BROKEN};
    unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    hash ^= hash >> 13;
    if (hash % 9 == 0)
        return features[(hash / 9) % (sizeof features / sizeof features[0])];
    return (x / 12 + y / 12) % 3 == 0 ? PROP_WALL_RIBBED : PROP_WALL_PLAIN;
}

// Grey steel in most of the ship, bronze in some of its parts.
int prop_metal(int x, int y) {
    return (x / 25 + y / 25 + build_mission) % 3 == 0 ? ROOF_PROP_DESIGNS : 0;
}

ROOF_PROP vent_cover(int x, int y) {
    // A prop unturned runs north to south; turned once, east to west.
    int rotation = is_vent(x - 1, y) || is_vent(x + 1, y) ? 1 : 0;
    bool mouth = false;
    for (int f = 0; f < 4; f++)
        mouth = mouth || is_normal(x + FACING_DX[f], y + FACING_DY[f]);
    return ROOF_PROP{mouth ? PROP_VENT_FAN : PROP_AIR_DUCT, x, y, rotation};
}

// The wall piece of a hull cell beside the deck, or false when its neighbours' pieces cover it
// or a door's frame stands there.
bool wall_piece(int x, int y, ROOF_PROP &prop) {
    int face = wall_face(x, y);
    if (face < 0 || has_door_beside(x, y))
        return false;
    int back = (face + 2) % 4;
    int metal = prop_metal(x, y);
    if (!long_piece_fits(x, y, face)) {
        prop = {metal + PROP_WALL_END, x, y, face_rotation(face)};
        return true;
    }
    if (shows_floor(x + FACING_DX[back], y + FACING_DY[back])) {
        prop = {metal + PROP_WALL_DOUBLE, x, y, face_rotation(face) % 2};
        return true;
    }
    int ax = FACING_DY[face] != 0 ? 1 : 0, ay = 1 - ax;
    // Between two long pieces, or beside one at a corner, the cell is covered but for a joint.
    if ((x + y) % 2 != 0 &&
        (gets_long_piece(x - ax, y - ay, face) || gets_long_piece(x + ax, y + ay, face)))
        return false;
    prop = {metal + wall_design(x, y), x, y, face_rotation(face)};
    return true;
}

void hang_roof_props() {
    MISSION &mission = map_mission();
    int n = 0;
    auto hang = [&](const ROOF_PROP &prop) {
        if (n == MAX_ROOF_PROPS)
            map_fault("more roof props than a map holds", prop.x, prop.y);
        mission.roof_props[n++] = prop;
    };
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            if (is_vent(x, y))
                hang(vent_cover(x, y));
    // Walls are the look of the place: as many as the map holds room for.
    for (int x = 0; x < MAP_SIZE && n < MAX_ROOF_PROPS; x++)
        for (int y = 0; y < MAP_SIZE && n < MAX_ROOF_PROPS; y++) {
            ROOF_PROP prop;
            if (wall_piece(x, y, prop))
                hang(prop);
        }
}

template <typename T, size_t N> T &free_record(T (&records)[N], bool (*is_free)(const T &)) {
    for (T &record : records)
        if (is_free(record))
            return record;
    map_fault("a full table", 0, 0);
    return records[0];
}

// Weapon and close-combat kit of each squad slot.
struct SLOT_KIT {
    int weapon, defence;
};
const SLOT_KIT standard_kit[SQUAD_SIZE] = {
    {WEAPON_BOLTER, DEFENCE_PS}, {WEAPON_BOLTER, DEFENCE_PG}, {WEAPON_FLAMER, DEFENCE_PG},
    {WEAPON_BOLTER, DEFENCE_PG}, {WEAPON_CANNON, DEFENCE_PG}, {WEAPON_BOLTER, DEFENCE_PS},
    {WEAPON_HAMMER, DEFENCE_SS}, {WEAPON_FLAMER, DEFENCE_PG}, {WEAPON_BOLTER, DEFENCE_PG},
    {WEAPON_CANNON, DEFENCE_PG},
};
const int burner_slots[] = {1, 8};

} // namespace

MISSION &map_mission() {
    return mission_at(build_campaign, build_mission);
}

void begin_map(int c, int m) {
    build_campaign = c;
    build_mission = m;
    // Hubs on tunnel cells know themselves by the mission in play.
    current_campaign = c;
    current_mission = m;
    reset_mission(c, m);
    for (auto &column : deck_grid)
        std::fill(std::begin(column), std::end(column), -1);
}

// A waypoint placed by hand, as a designer places them in the editor where the network's own
// rules find no hub: inside rooms and at the mouths of wide corridors, whose corners are not
// corners of a one-cell passage.
void place_waypoint(int x, int y) {
    for (MANUAL_HUB &hub : manual_hubs)
        if (hub.x == x && hub.y == y)
            return;
    for (MANUAL_HUB &hub : manual_hubs)
        if (hub.x == -1) {
            hub = {x, y};
            return;
        }
}

// A block nobody walks inside a room, with the enemy's waypoints at its outer corners.
static void carve_block(int x, int y, int w, int h, int logic) {
    carve_run(x, y, x + w - 1, y, h, logic, STEP_DECK);
    for (int cx : {x - 1, x + w})
        for (int cy : {y - 1, y + h})
            place_waypoint(cx, cy);
}

void fill_hull(int x, int y, int w, int h) {
    carve_block(x, y, w, h, LOGIC_VOID);
}

void carve_pit(int x, int y, int w, int h) {
    carve_block(x, y, w, h, LOGIC_NO_FLOOR);
}

void carve_room(int x, int y, int w, int h, DECK_STYLE deck, FOOTSTEP_MATERIAL material) {
    carve_run(x, y, x + w - 1, y, h, LOGIC_NORMAL, material);
    place_waypoint(x + w / 2, y + h / 2);
    for (int cx = x; cx < x + w; cx++)
        for (int cy = y; cy < y + h; cy++)
            deck_grid[cx][cy] = deck;
}

void carve_corridor(int x0, int y0, int x1, int y1, int width) {
    carve_run(x0, y0, x1, y1, width, LOGIC_NORMAL, STEP_DECK);
    if (width < 2)
        return;
    bool across_x = y0 == y1 && x0 != x1; // an east-west run widens toward larger y
    place_waypoint(x0 + (across_x ? 0 : width / 2), y0 + (across_x ? width / 2 : 0));
    place_waypoint(x1 + (across_x ? 0 : width / 2), y1 + (across_x ? width / 2 : 0));
}

void carve_vent(int x0, int y0, int x1, int y1) {
    carve_run(x0, y0, x1, y1, 1, LOGIC_AIR_VENT, STEP_GRATING);
}

void carve_tunnel(int x0, int y0, int x1, int y1) {
    carve_run(x0, y0, x1, y1, 1, LOGIC_TUNNEL, STEP_SLIME);
}

int add_door(int x, int y, int kind, int state) {
    MISSION &mission = map_mission();
    bool north_south = logic_at(x, y - 1) != LOGIC_VOID && logic_at(x, y + 1) != LOGIC_VOID;
    bool east_west = logic_at(x - 1, y) != LOGIC_VOID && logic_at(x + 1, y) != LOGIC_VOID;
    if (logic_at(x, y) != LOGIC_NORMAL || north_south == east_west)
        map_fault("a door that does not close a corridor", x, y);
    DOOR &door = free_record(
        mission.doors, +[](const DOOR &d) { return d.kind == -1; });
    door = DOOR{kind, x, y, north_south ? DOOR_NORTH_SOUTH : DOOR_EAST_WEST, state};
    return int(&door - mission.doors);
}

void deploy_squad(int x, int y, int facing, int spacing, SQUAD_KIT kit) {
    MISSION &mission = map_mission();
    int right = (facing + 1) % 4;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        int rank = slot % TEAM_SIZE, file = slot / TEAM_SIZE;
        int sx = x - rank * FACING_DX[facing] + file * spacing * FACING_DX[right];
        int sy = y - rank * FACING_DY[facing] + file * spacing * FACING_DY[right];
        if (logic_at(sx, sy) != LOGIC_NORMAL)
            map_fault("a deployment point off the deck", sx, sy);
        SLOT_KIT gear = standard_kit[slot];
        if (kit == KIT_BURNERS &&
            std::count(std::begin(burner_slots), std::end(burner_slots), slot))
            gear = {WEAPON_FLAMER, DEFENCE_PG};
        mission.marine_spawns[slot] = MARINE_SPAWN{sx, sy, facing, gear.weapon, gear.defence, 0};
    }
}

int add_entry_point(int x, int y, int first_round, int last_round) {
    MISSION &mission = map_mission();
    int side = open_side_of(mission, x, y);
    if (!enemy_walkable(logic_at(x, y)) || side == SPAWN_LURKING)
        map_fault("an entry point that is no dead end", x, y);
    ENEMY_SPAWN &spawn = free_record(
        mission.enemy_spawns, +[](const ENEMY_SPAWN &s) { return s.x == -1; });
    spawn.x = x;
    spawn.y = y;
    spawn.direction = side;
    spawn.is_entry_point = 1;
    spawn.show_gradient = 1;
    spawn.first_round = first_round;
    spawn.last_round = last_round;
    return int(&spawn - mission.enemy_spawns);
}

int add_lurking_blip(int x, int y, int first_round) {
    MISSION &mission = map_mission();
    if (!enemy_walkable(logic_at(x, y)))
        map_fault("a blip in the hull", x, y);
    ENEMY_SPAWN &spawn = free_record(
        mission.enemy_spawns, +[](const ENEMY_SPAWN &s) { return s.x == -1; });
    spawn.x = x;
    spawn.y = y;
    spawn.direction = SPAWN_LURKING;
    spawn.is_entry_point = 0;
    spawn.show_gradient = 1;
    spawn.first_round = first_round;
    spawn.last_round = 0;
    return int(&spawn - mission.enemy_spawns);
}

int add_marker(int x, int y) {
    MISSION &mission = map_mission();
    if (!is_on_map(x, y))
        map_fault("a marker off the map", x, y);
    OBJECTIVE_MARKER &marker = free_record(
        mission.objective_markers, +[](const OBJECTIVE_MARKER &o) { return o.x == -1; });
    marker = OBJECTIVE_MARKER{x, y, MARKER_OPEN};
    return int(&marker - mission.objective_markers);
}

int add_item(int type, int x, int y, int facing) {
    MISSION &mission = map_mission();
    if (logic_at(x, y) != LOGIC_NORMAL)
        map_fault("an item off the deck", x, y);
    ITEM &item = free_record(
        mission.items, +[](const ITEM &i) { return i.type == -1; });
    item.type = type;
    item.x = x;
    item.y = y;
    item.frame = 0;
    item.facing = facing;
    return int(&item - mission.items);
}

// Waypoints set where a later block or shaft closed the deck again are dropped.
static void drop_closed_waypoints() {
    for (MANUAL_HUB &hub : manual_hubs)
        if (hub.x != -1 && !enemy_walkable(logic_at(hub.x, hub.y)))
            hub = {-1, -1};
}

void finish_map() {
    drop_closed_waypoints();
    lay_floor_tiles();
    hang_roof_props();
    // The network as the mission editor builds it before every save: from the map itself.
    int mode = program_mode;
    program_mode = PROGRAM_MODE_EDITOR;
    build_static_hubs(MAP_FILE_VERSION);
    link_hubs();
    program_mode = mode;
}
