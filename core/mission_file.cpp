// Mission maps: the value-file format in all its versions, the start-up load and the transform.
#include "core/mission_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "core/files.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/waypoint_tables.h"

namespace {

constexpr int MAX_TILE_ID = 999;
constexpr int MAX_ITEM_TYPE = 8;
constexpr int ITEM_LAST_FRAME = 3;
constexpr int DOOR_STATE_LAST = 4;   // the last stage of a destroyed door
constexpr int BLIP_SIZE_LAST = 7;    // a hybrid
constexpr int TILE_LAST_CELL = 93;   // a tile's top-left cell, so that its 7 cells stay on the map
constexpr int TILE_CENTRE_SHIFT = 3; // stored centre cell to top-left cell
constexpr int VERSION_13_EXTRA_VALUES = 32;
constexpr int LAST_CELL = MAP_SIZE - 1;
constexpr size_t MAP_TEXT_RESERVE = 1 << 17; // a full map of two grids is about 90 KB

// A setting in file order, with the version that brought it and the value older files imply.
struct MAP_SETTING {
    int MISSION::*field;
    int since_version;
    int older_value;
};

const MAP_SETTING map_settings[MISSION_SETTING_COUNT] = {
    {&MISSION::spawn_rate_before, 0, 0},   {&MISSION::spawn_change_round, 0, 1},
    {&MISSION::spawn_rate_after, 0, 0},    {&MISSION::scanner_mode, 0, 0},
    {&MISSION::round_limit, 0, 0},         {&MISSION::blip_size_min, 0, 0},
    {&MISSION::blip_size_max, 0, 6},       {&MISSION::unlimited_flames, 2, 0},
    {&MISSION::fog_distance, 2, 40},       {&MISSION::halo_radius, 2, 200},
    {&MISSION::ambient_light, 2, 65},      {&MISSION::armoury, 3, 0},
    {&MISSION::flamer_reload, 6, 0},       {&MISSION::allow_alien_blips, 10, 1},
    {&MISSION::allow_hybrid_blips, 10, 0}, {&MISSION::default_ambient_sounds, 14, 0},
};

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}
int or_fallback(int value, int low, int high, int fallback) {
    return in_range(value, low, high) ? value : fallback;
}

// ---- Reading ------------------------------------------------------------------------------------

// Maps are the largest value files, read at every mission start and by the fuzzer for every
// input: they are read whole and parsed in memory.
struct MAP_READER {
    VALUE_TEXT text;
    int version;
    int next() { return next_value(text); }
    void next_values(int *values, int n) {
        for (int i = 0; i < n; i++)
            values[i] = next();
    }
    // A count of records: a negative one is none. The caller stops at the end of the file, so a
    // huge count in a cut-off file costs nothing.
    int count() {
        int n = next();
        return n < 0 ? 0 : n;
    }
    bool ended() const { return text.ended; }
};

// A grid is stored column by column; a column that is all one value (void cells, material 0) is
// the single value 1234 and keeps what reset_mission put there.
template <typename Convert>
void read_grid(MAP_READER &in, int *cells, int column_stride, Convert convert) {
    for (int x = 0; x < MAP_SIZE; x++) {
        int value = in.next();
        if (value == MAP_VOID_COLUMN)
            continue;
        int *column = cells + x * column_stride;
        column[0] = convert(value);
        for (int y = 1; y < MAP_SIZE; y++)
            column[y] = convert(in.next());
    }
}

void read_map_grid(MAP_READER &in, MISSION &mission) {
    // Stored one up, so that a void cell is 0; checked before the step down, which could
    // overflow.
    read_grid(in, mission.logic, LOGIC_STRIDE, [](int value) {
        return or_fallback(value, LOGIC_VOID + 1, LOGIC_TUNNEL + 1, LOGIC_VOID + 1) - 1;
    });
    stamp_logic(mission);
}

void read_sound_material(MAP_READER &in, MISSION &mission) {
    read_grid(in, mission.sound_material, MAP_SIZE,
              [](int value) { return or_fallback(value, 0, 3, 0); });
}

void read_lights(MAP_READER &in, MISSION &mission) {
    // Fields the file does not hold start at 0 at every load, so a mission read again after
    // play has the same steady lights as at its first load.
    for (LIGHT &light : mission.lights) {
        light.timer = 0;
        light.flame_flicker = 0;
        light.permanent = 0;
    }
    if (in.version < 8)
        return;
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int v[9];
        in.next_values(v, 9);
        if (kept == MAX_LIGHTS || in.ended() || !is_on_map(v[2], v[3]))
            continue;
        LIGHT &light = mission.lights[kept++];
        light.extra_a = v[0];
        light.colour = v[1];
        light.x = v[2];
        light.y = v[3];
        light.extra_b = v[4];
        light.dx = v[5];
        light.dy = v[6];
        light.radius = v[7];
        light.flicker_mode = v[8];
        light.state = LIGHT_ON;
    }
}

void read_hubs(MAP_READER &in) {
    // Maps before version 5 carry no network; the mission setup builds it from the map.
    if (in.version < 5)
        return;
    int n = in.count();
    for (int i = 0; i < n && !in.ended(); i++) {
        int x = in.next();
        int y = in.next();
        if (!in.ended() && add_hub(x, y, HUB_PLAIN) == 1)
            static_hub_count++;
    }
    n = in.count();
    for (int i = 0; i < n && !in.ended(); i++) {
        int x = in.next();
        int y = in.next();
        if (i >= MAX_HUBS || in.ended())
            continue;
        bool on_map = is_on_map(x, y);
        manual_hubs[i].x = on_map ? x : -1;
        manual_hubs[i].y = on_map ? y : -1;
    }
}

void read_roof_props(MAP_READER &in, MISSION &mission) {
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int v[4];
        in.next_values(v, 4);
        if (kept == MAX_ROOF_PROPS || in.ended() || !in_range(v[0], 0, ROOF_PROP_KINDS - 1) ||
            !is_on_map(v[1], v[2]))
            continue;
        mission.roof_props[kept++] = ROOF_PROP{v[0], v[1], v[2], or_fallback(v[3], 0, 3, 0)};
    }
    mission.n_roof_props = kept;
}

void read_floor_tiles(MAP_READER &in, MISSION &mission) {
    // The file keeps a tile's centre cell, which the editor works with; the game draws from the
    // top-left cell.
    // A tile is kept while it covers a cell of the map: its centre may lie three cells off it.
    int shift = program_mode == PROGRAM_MODE_GAME ? TILE_CENTRE_SHIFT : 0;
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int v[4]; // id, rotation, x, y
        in.next_values(v, 4);
        if (kept == MAX_FLOOR_TILES || in.ended() || !in_range(v[0], 0, MAX_TILE_ID) ||
            !in_range(v[2], -TILE_CENTRE_SHIFT, LAST_CELL + TILE_CENTRE_SHIFT) ||
            !in_range(v[3], -TILE_CENTRE_SHIFT, LAST_CELL + TILE_CENTRE_SHIFT))
            continue;
        mission.floor_tiles[kept++] =
            FLOOR_TILE{v[0], v[2] - shift, v[3] - shift, or_fallback(v[1], 0, 3, 0)};
    }
    mission.n_floor_tiles = kept;
}

void read_marine_spawns(MAP_READER &in, MISSION &mission) {
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int x = in.next(), y = in.next(), facing = in.next(), weapon = in.next();
        int defence;
        if (in.version >= 4)
            defence = in.next();
        else if (weapon == WEAPON_CLAWS)
            defence = DEFENCE_NONE;
        else
            defence = is_sergeant_slot(kept) ? DEFENCE_PS : DEFENCE_PG;
        in.next(); // the start item is always chosen again in the armoury
        if (kept == MAX_MARINE_SPAWNS || in.ended() || !is_on_map(x, y))
            continue;
        MARINE_SPAWN &spawn = mission.marine_spawns[kept++];
        spawn.x = x;
        spawn.y = y;
        spawn.facing = or_fallback(facing, FACING_NORTH, FACING_WEST, FACING_NORTH);
        spawn.weapon = or_fallback(weapon, 0, WEAPON_COUNT - 1, WEAPON_BOLTER);
        spawn.defence = or_fallback(defence, DEFENCE_NONE, DEFENCE_COUNT - 1, DEFENCE_NONE);
        spawn.start_item = 0;
    }
    mission.n_marine_spawns = kept;
}

// Before version 12 the rounds were counted from 0, with -1 for "from the start" and "never ends".
void convert_old_rounds(int &first, int &last) {
    auto next = [](int round) { return round < INT_MAX ? round + 1 : round; };
    first = first == -1 ? 1 : next(first);
    last = last == -1 ? 0 : next(last);
}

void read_enemy_spawns(MAP_READER &in, MISSION &mission) {
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int x = in.next(), y = in.next(), direction = in.next();
        int first = in.next(), last = in.next();
        int gradient = in.version >= 11 ? in.next() : 1;
        if (kept == MAX_ENEMY_SPAWNS || in.ended() || !is_on_map(x, y))
            continue;
        if (in.version < 12)
            convert_old_rounds(first, last);
        if (direction != SPAWN_LURKING)
            direction = or_fallback(direction, FACING_NORTH, FACING_WEST, FACING_NORTH);
        ENEMY_SPAWN &spawn = mission.enemy_spawns[kept++];
        spawn.x = x;
        spawn.y = y;
        spawn.direction = direction;
        spawn.is_entry_point = direction != SPAWN_LURKING;
        spawn.first_round = first;
        spawn.last_round = last;
        spawn.show_gradient = gradient;
        spawn.pending_blips = 0;
    }
    mission.n_enemy_spawns = kept;
}

void read_doors(MAP_READER &in, MISSION &mission) {
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int v[5]; // kind, x, y, state, orientation
        in.next_values(v, 5);
        if (kept == MAX_DOORS || in.ended() ||
            !in_range(v[0], DOOR_KIND_NORMAL, DOOR_KIND_SECURITY) || !is_on_map(v[1], v[2]))
            continue;
        DOOR &door = mission.doors[kept++];
        door.kind = v[0];
        door.x = v[1];
        door.y = v[2];
        door.state = or_fallback(v[3], DOOR_CLOSED, DOOR_STATE_LAST, DOOR_CLOSED);
        door.orientation = or_fallback(v[4], DOOR_EAST_WEST, DOOR_NORTH_SOUTH, DOOR_EAST_WEST);
    }
    mission.n_doors = kept;
}

void read_objective(MAP_READER &in, MISSION &mission) {
    mission.objective_type = or_fallback(in.next(), 0, OBJECTIVE_TYPE_COUNT - 1, OBJECTIVE_FLAME);
    mission.objective_value = in.next();
    // An escape mission that names no number means the whole squad must get out.
    if (mission.objective_type == OBJECTIVE_ESCAPE && mission.objective_value == 0)
        mission.objective_value = mission.n_marine_spawns;
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int x = in.next(), y = in.next();
        if (kept == MAX_OBJECTIVE_MARKERS || in.ended() || !is_on_map(x, y))
            continue;
        mission.objective_markers[kept++] = OBJECTIVE_MARKER{x, y, MARKER_OPEN};
    }
    mission.n_objective_markers = kept;
}

void read_items(MAP_READER &in, MISSION &mission) {
    int n = in.count();
    int kept = 0;
    for (int i = 0; i < n && !in.ended(); i++) {
        int type = in.next(), x = in.next(), y = in.next();
        int frame = 0, facing = 0;
        if (in.version >= 9) {
            frame = in.next();
            facing = in.next();
        }
        if (kept == MAX_ITEMS || in.ended() || !in_range(type, ITEM_FLAME, MAX_ITEM_TYPE) ||
            !is_on_map(x, y))
            continue;
        ITEM &item = mission.items[kept++];
        item.type = type;
        item.x = x;
        item.y = y;
        // The frame picks the item's picture (four to a type), the facing is one of the four.
        item.frame = or_fallback(frame, 0, ITEM_LAST_FRAME, 0);
        item.facing = or_fallback(facing, FACING_NORTH, FACING_WEST, FACING_NORTH);
    }
    mission.n_items = kept;
}

void read_settings(MAP_READER &in, MISSION &mission) {
    for (const MAP_SETTING &setting : map_settings)
        mission.*setting.field =
            in.version >= setting.since_version ? in.next() : setting.older_value;
    if (mission.spawn_change_round < 1)
        mission.spawn_change_round = 1;
    mission.blip_size_min = or_fallback(mission.blip_size_min, 0, BLIP_SIZE_LAST, 0);
    mission.blip_size_max = or_fallback(mission.blip_size_max, 0, BLIP_SIZE_LAST, BLIP_SIZE_LAST);
}

// ---- Writing ------------------------------------------------------------------------------------

// Composed in memory and written at once.
struct MAP_WRITER {
    std::string text;
    void value(int v) { append_value(text, v); }
    // Section headings help whoever reads a map by hand; every reader skips them.
    void comment(const char *heading) {
        if (debug_mode)
            append_value(text, VALUE_TEXT_LINE, heading);
    }
};

template <typename T, size_t N, typename Used> int count_used(const T (&records)[N], Used used) {
    int n = 0;
    for (const T &record : records)
        n += used(record) ? 1 : 0;
    return n;
}

// A column whose cells all hold `empty` is the one value 1234; otherwise its cells follow,
// each raised by `raise`.
void write_grid(MAP_WRITER &out, const int *cells, int column_stride, int empty, int raise) {
    for (int x = 0; x < MAP_SIZE; x++) {
        const int *column = cells + x * column_stride;
        if (std::all_of(column, column + MAP_SIZE, [empty](int cell) { return cell == empty; })) {
            out.value(MAP_VOID_COLUMN);
            continue;
        }
        for (int y = 0; y < MAP_SIZE; y++)
            out.value(column[y] + raise);
    }
}

// Writes the count of the records in use and then their values, in table order, so that the
// gaps of the table close up; returns the count.
template <typename T, size_t N, typename Used, typename Values>
int write_records(MAP_WRITER &out, const T (&records)[N], Used used, Values values) {
    int n = count_used(records, used);
    out.value(n);
    for (const T &record : records)
        if (used(record))
            for (int v : values(record))
                out.value(v);
    return n;
}

// Hubs off the map are free slots; the count written is the map's static network.
int write_hubs(MAP_WRITER &out) {
    int written = write_records(
        out, hubs, [](const HUB &h) { return is_on_map(h.x, h.y); },
        [](const HUB &h) {
            return std::array<int, 2>{h.x, h.y};
        });
    out.comment("//Hub network - manually placed hubs");
    write_records(
        out, manual_hubs, [](const MANUAL_HUB &h) { return is_on_map(h.x, h.y); },
        [](const MANUAL_HUB &h) {
            return std::array<int, 2>{h.x, h.y};
        });
    return written;
}

void write_placed_records(MAP_WRITER &out, const MISSION &mission) {
    out.comment("//Roof props");
    write_records(
        out, mission.roof_props, [](const ROOF_PROP &p) { return p.prop_id != -1; },
        [](const ROOF_PROP &p) {
            return std::array<int, 4>{p.prop_id, p.x, p.y, p.rotation};
        });
    out.comment("//Floor");
    write_records(
        out, mission.floor_tiles, [](const FLOOR_TILE &t) { return t.tile_id != -1; },
        [](const FLOOR_TILE &t) {
            return std::array<int, 4>{t.tile_id, t.rotation, t.x, t.y};
        });
    out.comment("//Marine spawn points");
    write_records(
        out, mission.marine_spawns, [](const MARINE_SPAWN &s) { return s.x != -1; },
        [](const MARINE_SPAWN &s) {
            return std::array<int, 6>{s.x, s.y, s.facing, s.weapon, s.defence, s.start_item};
        });
    out.comment("//Enemy entry points");
    enemy_spawn_count = write_records(
        out, mission.enemy_spawns, [](const ENEMY_SPAWN &s) { return s.x != -1; },
        [](const ENEMY_SPAWN &s) {
            return std::array<int, 6>{s.x,           s.y,          s.direction,
                                      s.first_round, s.last_round, s.show_gradient};
        });
    out.comment("//Doors");
    door_count = write_records(
        out, mission.doors, [](const DOOR &d) { return d.kind != -1; },
        [](const DOOR &d) {
            return std::array<int, 5>{d.kind, d.x, d.y, d.state, d.orientation};
        });
    out.comment("//Objectives");
    out.value(mission.objective_type);
    out.value(mission.objective_value);
    objective_marker_count = write_records(
        out, mission.objective_markers, [](const OBJECTIVE_MARKER &o) { return o.x != -1; },
        [](const OBJECTIVE_MARKER &o) {
            return std::array<int, 2>{o.x, o.y};
        });
    out.comment("//Items");
    item_count = write_records(
        out, mission.items, [](const ITEM &i) { return i.type != -1; },
        [](const ITEM &i) {
            return std::array<int, 5>{i.type, i.x, i.y, i.frame, i.facing};
        });
}

void write_mission(MAP_WRITER &out, const MISSION &mission) {
    out.value(MAP_FILE_VERSION);
    out.comment("//Map array");
    write_grid(out, mission.logic, LOGIC_STRIDE, LOGIC_VOID, 1);
    out.comment("//Sound material array");
    write_grid(out, mission.sound_material, MAP_SIZE, 0, 0);
    out.comment("//Lights");
    out.value(0); // lights are placed by the game, never stored with the map
    out.comment("//Hub network - hubs");
    static_hub_count = write_hubs(out);
    write_placed_records(out, mission);
    out.comment("//Mission values");
    for (const MAP_SETTING &setting : map_settings)
        out.value(mission.*setting.field);
}

// ---- Transform ----------------------------------------------------------------------------------

// Moves every cell of both grids to where `move` sends it.
template <typename Move> void move_grids(MISSION &mission, Move move) {
    // Copies of the grids as they were; kept between calls, so a transform allocates nothing.
    static int logic[LOGIC_CELLS];
    static int material[MAP_CELLS];
    std::copy(mission.logic, mission.logic + LOGIC_CELLS, logic);
    std::copy(mission.sound_material, mission.sound_material + MAP_CELLS, material);
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            int nx = x, ny = y;
            move(nx, ny);
            mission.logic[nx * LOGIC_STRIDE + ny] = logic[x * LOGIC_STRIDE + y];
            mission.sound_material[nx * MAP_SIZE + ny] = material[x * MAP_SIZE + y];
        }
    stamp_logic(mission);
}

int clamped_count(int n, int size) {
    return n < 0 ? 0 : (n > size ? size : n);
}

// Applies `move` to the position of everything placed on the map and `tile_move` to the floor
// tiles, whose position is their top-left cell; `turn` then adjusts the directions.
template <typename Move, typename TileMove>
void move_placed(MISSION &mission, Move move, TileMove tile_move) {
    for (LIGHT &light : mission.lights)
        if (light.state != -1)
            move(light.x, light.y);
    for (HUB &hub : hubs)
        if (hub.x != -1)
            move(hub.x, hub.y);
    for (MANUAL_HUB &hub : manual_hubs)
        if (hub.x != -1)
            move(hub.x, hub.y);
    for (int i = 0; i < clamped_count(mission.n_roof_props, MAX_ROOF_PROPS); i++)
        move(mission.roof_props[i].x, mission.roof_props[i].y);
    for (int i = 0; i < clamped_count(mission.n_floor_tiles, MAX_FLOOR_TILES); i++)
        tile_move(mission.floor_tiles[i].x, mission.floor_tiles[i].y);
    for (int i = 0; i < clamped_count(mission.n_marine_spawns, MAX_MARINE_SPAWNS); i++)
        move(mission.marine_spawns[i].x, mission.marine_spawns[i].y);
    for (int i = 0; i < clamped_count(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS); i++)
        move(mission.enemy_spawns[i].x, mission.enemy_spawns[i].y);
    for (int i = 0; i < clamped_count(mission.n_doors, MAX_DOORS); i++)
        move(mission.doors[i].x, mission.doors[i].y);
    for (int i = 0; i < clamped_count(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS); i++)
        move(mission.objective_markers[i].x, mission.objective_markers[i].y);
    for (int i = 0; i < clamped_count(mission.n_items, MAX_ITEMS); i++)
        move(mission.items[i].x, mission.items[i].y);
}

int swap_pair(int value, int a, int b) {
    return value == a ? b : (value == b ? a : value);
}

void turn_quarter(MISSION &mission) {
    auto turn = [](int &x, int &y) {
        int old_x = x;
        x = LAST_CELL - y;
        y = old_x;
    };
    auto turn_tile = [](int &x, int &y) {
        int old_x = x;
        x = TILE_LAST_CELL - y;
        y = old_x;
    };
    move_grids(mission, turn);
    move_placed(mission, turn, turn_tile);
    for (int i = 0; i < clamped_count(mission.n_roof_props, MAX_ROOF_PROPS); i++)
        mission.roof_props[i].rotation = (mission.roof_props[i].rotation + 1) % 4;
    for (int i = 0; i < clamped_count(mission.n_floor_tiles, MAX_FLOOR_TILES); i++)
        mission.floor_tiles[i].rotation = (mission.floor_tiles[i].rotation + 1) % 4;
    for (int i = 0; i < clamped_count(mission.n_marine_spawns, MAX_MARINE_SPAWNS); i++)
        mission.marine_spawns[i].facing = (mission.marine_spawns[i].facing + 1) % 4;
    for (int i = 0; i < clamped_count(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS); i++) {
        int &direction = mission.enemy_spawns[i].direction;
        if (direction != SPAWN_LURKING)
            direction = (direction + 1) % 4;
    }
    for (int i = 0; i < clamped_count(mission.n_doors, MAX_DOORS); i++)
        mission.doors[i].orientation = (mission.doors[i].orientation + 1) % 2;
    for (int i = 0; i < clamped_count(mission.n_items, MAX_ITEMS); i++) {
        ITEM &item = mission.items[i];
        if (item.type == ITEM_FUEL_DRUM)
            item.facing = item.facing + 1 > 3 ? 0 : item.facing + 1;
    }
}

// Mirrors x (axis 0) or y (axis 1). Facings across the axis swap; an item's facing counts from
// a different side, so its pair is the other one.
void mirror(MISSION &mission, int axis) {
    auto flip = [axis](int &x, int &y) { (axis == 0 ? x : y) = LAST_CELL - (axis == 0 ? x : y); };
    auto flip_tile = [axis](int &x, int &y) {
        (axis == 0 ? x : y) = TILE_LAST_CELL - (axis == 0 ? x : y);
    };
    move_grids(mission, flip);
    move_placed(mission, flip, flip_tile);
    int a = axis == 0 ? FACING_EAST : FACING_NORTH;
    int b = axis == 0 ? FACING_WEST : FACING_SOUTH;
    for (int i = 0; i < clamped_count(mission.n_marine_spawns, MAX_MARINE_SPAWNS); i++)
        mission.marine_spawns[i].facing = swap_pair(mission.marine_spawns[i].facing, a, b);
    for (int i = 0; i < clamped_count(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS); i++)
        mission.enemy_spawns[i].direction = swap_pair(mission.enemy_spawns[i].direction, a, b);
    int item_a = axis == 0 ? 0 : 1;
    for (int i = 0; i < clamped_count(mission.n_items, MAX_ITEMS); i++) {
        ITEM &item = mission.items[i];
        if (item.type == ITEM_FUEL_DRUM)
            item.facing = swap_pair(item.facing, item_a, item_a + 2);
    }
}

// Every mission slot of every campaign: the start-up load's progress bar counts against it.
constexpr int ALL_MISSION_SLOTS = MAX_CAMPAIGNS * MAX_MISSIONS;

void show_loading_progress(void (*show_progress)(int percent), int percent) {
    if (show_progress)
        show_progress(percent);
}

void randomize_transform(const CAMPAIGN &campaign, MISSION_ENTRY &entry) {
    if (campaign.random_mirror == 1)
        entry.mirror_x = game_rand() % 2;
    if (campaign.random_rotation == 1)
        entry.rotation = game_rand() % 4;
    if (campaign.random_mirror == 1)
        entry.mirror_y = game_rand() % 2;
}

void transform_with_entry(int c, int m) {
    const MISSION_ENTRY &entry = mission_entry(c, m);
    transform_mission(c, m, entry.rotation, entry.mirror_x, entry.mirror_y);
}

} // namespace

std::string make_mission_map_path(int c, int m) {
    return make_path("map", "missions", make_int_string(c).c_str(), make_int_string(m).c_str());
}

int load_mission_file(const char *path, int c, int m) {
    MAP_READER in{};
    if (!load_value_file(path, in.text))
        return 0;
    reset_mission(c, m);
    MISSION &mission = mission_at(c, m);
    in.version = in.next();
    mission.file_version = in.version;
    if (in.version == 13)
        for (int i = 0; i < VERSION_13_EXTRA_VALUES; i++)
            in.next();
    read_map_grid(in, mission);
    if (in.version >= 7)
        read_sound_material(in, mission);
    read_lights(in, mission);
    read_hubs(in);
    read_roof_props(in, mission);
    read_floor_tiles(in, mission);
    read_marine_spawns(in, mission);
    read_enemy_spawns(in, mission);
    read_doors(in, mission);
    read_objective(in, mission);
    read_items(in, mission);
    read_settings(in, mission);
    in.next();
    return 1;
}

int save_mission_file(int c, int m, int backup) {
    std::string c_text = make_int_string(c), m_text = make_int_string(m);
    std::string map_path = make_path("map", "missions", c_text.c_str(), m_text.c_str());
    std::string bak_path = make_path("bak", "missions", c_text.c_str(), m_text.c_str());
    SAVE_FILE save;
    if (!begin_save(save, backup ? bak_path.c_str() : map_path.c_str()))
        return 0;
    MAP_WRITER out;
    out.text.reserve(MAP_TEXT_RESERVE);
    write_mission(out, mission_at(c, m));
    fwrite(out.text.data(), 1, out.text.size(), save.file);
    if (!finish_save(save))
        return 0;
    if (!backup) {
        note_mission_entry(); // the catalogue shows the map as now stored
        // The backup goes only once the new map is safely in place.
        remove(bak_path.c_str());
    }
    return 1;
}

void transform_mission(int c, int m, int rotations, int mirror_x, int mirror_y) {
    MISSION &mission = mission_at(c, m);
    for (int i = 0; i < ((rotations % 4) + 4) % 4; i++)
        turn_quarter(mission);
    if (mirror_x == 1)
        mirror(mission, 0);
    else if (mirror_y == 1)
        mirror(mission, 1);
    index_hub_cells(); // the hubs stand on other cells now
}

void load_all_missions(void (*show_progress)(int percent)) {
    // Each map passes through the one full record; its entry keeps what the catalogue shows.
    int loaded = 0;
    for (int c = 0; c < campaign_count; c++) {
        CAMPAIGN &campaign = campaigns[c];
        for (int m = 0; m < campaign.mission_count; m++) {
            if (!load_mission_file(make_mission_map_path(c, m).c_str(), c, m))
                break;
            MISSION_ENTRY &entry = campaign.missions[m];
            entry.rotation = entry.mirror_x = entry.mirror_y = 0;
            if (OPTIONS.rotation == 0) {
                randomize_transform(campaign, entry);
                transform_with_entry(c, m);
            }
            note_mission_entry();
            show_loading_progress(show_progress, 100 * ++loaded / ALL_MISSION_SLOTS);
        }
    }
    CAMPAIGN &singles = campaigns[SINGLE_MISSIONS_CAMPAIGN];
    for (int m = 0; m < singles.mission_count; m++) {
        if (!load_mission_file(make_mission_map_path(SINGLE_MISSIONS_CAMPAIGN, m).c_str(),
                               SINGLE_MISSIONS_CAMPAIGN, m))
            break;
        MISSION_ENTRY &entry = singles.missions[m];
        entry.rotation = entry.mirror_x = entry.mirror_y = 0;
        note_mission_entry();
        show_loading_progress(show_progress, 100 * ++loaded / ALL_MISSION_SLOTS);
    }
    // The record held each map only to sum it up; a mission is opened when it is played.
    close_mission();
    show_loading_progress(show_progress, 100);
}

int reload_mission(int c, int m) {
    if (!load_mission_file(make_mission_map_path(c, m).c_str(), c, m)) {
        // Whatever asked for the mission gets it open, as an empty map.
        if (!is_mission_open(c, m))
            reset_mission(c, m);
        return 0;
    }
    transform_with_entry(c, m);
    note_mission_entry();
    return 1;
}
