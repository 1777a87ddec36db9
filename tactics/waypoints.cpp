// The enemy's waypoint network: building the static and dynamic hubs and linking them.
#include "tactics/waypoints.h"

#include <cmath>
#include <cstdlib>

#include "core/program.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"

static const int side_dx[4] = {0, 1, 0, -1}; // north, east, south, west
static const int side_dy[4] = {-1, 0, 1, 0};

static MISSION &mission() {
    return current_mission_record();
}

// Open for the network's rules: neither void nor without floor (off the map reads as void).
static bool is_open_cell(int x, int y) {
    int logic = cell_logic(x, y);
    return logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR;
}

int is_hub_cell(int x, int y) {
    auto open = [&](int dx, int dy) { return is_open_cell(x + dx, y + dy); };
    bool n = open(0, -1), e = open(1, 0), s = open(0, 1), w = open(-1, 0);
    bool ne = open(1, -1), se = open(1, 1), sw = open(-1, 1), nw = open(-1, -1);
    if ((n && !nw && !ne && (w || e)) || (e && !ne && !se && (n || s)) ||
        (s && !sw && !se && (w || e)) || (w && !nw && !sw && (n || s)))
        return 1;
    if (int(n) + int(e) + int(s) + int(w) == 1)
        return 1;
    if (cell_logic(x, y) == LOGIC_TUNNEL)
        for (int f = 0; f < 4; f++) {
            int logic = cell_logic(x + side_dx[f], y + side_dy[f]);
            if (logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT)
                return 1;
        }
    return 0;
}

// A soldier or the first object on the cell closes the corners of a line's last step; a flame
// does so only when flames never burn out.
static bool blocks_line_end_corner(int x, int y) {
    if (find_soldier_at(x, y, -1) != -1)
        return true;
    int i = find_item_at(x, y, 0);
    if (i == -1 || mission().items[i].blocks != 1)
        return false;
    return mission().items[i].type != ITEM_FLAME || mission().unlimited_flames == 1;
}

int is_cell_open_for_hub_line(int x, int y, int mode) {
    if (!is_open_cell(x, y))
        return 0;
    if (mode == HUB_LINE_END_CORNER)
        return blocks_line_end_corner(x, y) ? 0 : 1;
    for (int h = newest_hub_on_cell(x, y); h != -1; h = next_hub_on_cell(h))
        if (hubs[h].active == 1 && h != mode)
            return 0;
    return 1;
}

void get_hub_line_step(int dx, int dy, double &step_x, double &step_y) {
    // When both distances are as long the x axis counts as the longer one.
    if (std::abs(dx) >= std::abs(dy)) {
        step_x = dx < 0 ? -1.0 : 1.0;
        step_y = dx == 0 ? 0.0 : double(dy) / std::abs(dx);
    } else {
        step_y = dy < 0 ? -1.0 : 1.0;
        step_x = double(dx) / std::abs(dy);
    }
}

// The walk of a line, with the cell test given: the game's own asks the hub table, link_hubs a
// grid made for the pass. Positions are doubles, p = start + k * step, as the points are written.
template <typename OPEN>
static int walk_hub_line(const OPEN &open, int end_hub, int end_x, int end_y, int start_x,
                         int start_y, double step_x, double step_y, int length, int k) {
    for (; k <= length; k++) {
        double px = start_x + k * step_x, py = start_y + k * step_y;
        int cx = int(px + 0.5), cy = int(py + 0.5);
        bool at_end = cx == end_x && cy == end_y;
        int mode = at_end ? end_hub : -1;
        if (!open(int(px - 0.4 * step_x + 0.5), int(py - 0.4 * step_y + 0.5), mode) ||
            !open(cx, cy, mode) ||
            !open(int(px + 0.4 * step_x + 0.5), int(py + 0.4 * step_y + 0.5), mode))
            return 0;
        int corner_mode = at_end ? HUB_LINE_END_CORNER : -1;
        if (!open(int(cx - step_x), cy, corner_mode) && !open(cx, int(cy - step_y), corner_mode))
            return 0;
        if (at_end)
            return 1;
    }
    // The end cell comes at the latest after as many steps as the longer distance; hubs on one
    // cell have no line between them.
    return 0;
}

static int line_length(int dx, int dy) {
    return std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
}

int is_hub_line_clear(int end_hub, int end_x, int end_y, int start_x, int start_y, double step_x,
                      double step_y, int dx, int dy, int k) {
    return walk_hub_line(is_cell_open_for_hub_line, end_hub, end_x, end_y, start_x, start_y, step_x,
                         step_y, line_length(dx, dy), k);
}

int is_hub_linkable(int h) {
    const HUB &hub = hubs[h];
    return hub.active == 1 && is_on_map(hub.x, hub.y) && hub.type != HUB_DISABLED;
}

int is_straight_line_hub(int h) {
    int type = hubs[h].type;
    return type == HUB_SOLDIER || type == HUB_PROTECT_MARKER || type == HUB_DOOR ||
           type == HUB_TUNNEL;
}

// ---- Linking
// -------------------------------------------------------------------------------------
//
// Read literally, linking walks a line for every ordered pair and asks every hub at every cell of
// it. Here the cells are read from a grid made once per pass, and only pairs that can see each
// other at all are walked: every cell a line passes between its ends is open and free of hubs,
// and these cells run 8-connected from a neighbour of one hub to a neighbour of the other. So a
// pair is walked only when the hubs are neighbours or touch one region of such free cells.
//
// The pairs are taken in the literal loop's order, in which the pair (i, j) sets both entries
// when the line from hub j to hub i is clear and clears entry i of row j otherwise. For i < j
// that leaves row i holding "either line is clear" and row j holding "the line from i is clear".

constexpr int LINE_FREE = -1;    // open, no active hub
constexpr int LINE_CLOSED = -2;  // void or without floor
constexpr int LINE_CROWDED = -3; // more than one active hub

static int line_grid[MAP_CELLS];     // LINE_ values, or the one active hub on the cell
static bool corner_open[MAP_CELLS];  // what HUB_LINE_END_CORNER asks of the cell
static int free_region[MAP_CELLS];   // union-find parent of a free cell, -1 otherwise
static int hub_regions[MAX_HUBS][8]; // the free regions touching each linkable hub
static int hub_region_count[MAX_HUBS];
static int region_start[MAP_CELLS + 1]; // linkable hubs touching each region, by root cell
static int region_hubs[MAX_HUBS * 8];
static int linkable[MAX_HUBS];          // the linkable hubs in table order
static int linkable_position[MAX_HUBS]; // a hub's place in it, -1 when not linkable
static int candidate_stamp[MAX_HUBS];

static int find_region(int cell) {
    while (free_region[cell] != cell) {
        free_region[cell] = free_region[free_region[cell]];
        cell = free_region[cell];
    }
    return cell;
}

static void join_regions(int a, int b) {
    a = find_region(a);
    b = find_region(b);
    if (a != b)
        free_region[a < b ? b : a] = a < b ? a : b;
}

static void fill_line_grids() {
    const MISSION &m = mission();
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            int logic = m.logic[x * LOGIC_STRIDE + y];
            bool open = logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR;
            line_grid[x * MAP_SIZE + y] = open ? LINE_FREE : LINE_CLOSED;
            corner_open[x * MAP_SIZE + y] = open;
        }
    for (int h = 0; h < hub_count; h++) {
        const HUB &hub = hubs[h];
        if (hub.active != 1 || !is_on_map(hub.x, hub.y))
            continue;
        int &cell = line_grid[hub.x * MAP_SIZE + hub.y];
        if (cell == LINE_FREE)
            cell = h;
        else if (cell >= 0)
            cell = LINE_CROWDED;
    }
    if (current_chapter >= 0)
        for (int s = 0; s < SQUAD_SIZE; s++) {
            const SOLDIER &soldier = current_soldier(s);
            if (soldier.status == SOLDIER_ON_MAP && is_on_map(soldier.x, soldier.y))
                corner_open[soldier.x * MAP_SIZE + soldier.y] = false;
        }
    // The first object on a cell decides, so the objects are laid from the last slot down.
    for (int i = MAX_ITEMS - 1; i >= 0; i--) {
        const ITEM &item = m.items[i];
        if (item.type == -1 || !is_on_map(item.x, item.y))
            continue;
        int cell = item.x * MAP_SIZE + item.y;
        bool soldier = find_soldier_at(item.x, item.y, -1) != -1;
        bool blocks = item.blocks == 1 && (item.type != ITEM_FLAME || m.unlimited_flames == 1);
        corner_open[cell] = line_grid[cell] != LINE_CLOSED && !soldier && !blocks;
    }
}

static bool is_grid_open(int x, int y, int mode) {
    if (!is_on_map(x, y))
        return false;
    int cell = x * MAP_SIZE + y;
    if (mode == HUB_LINE_END_CORNER)
        return corner_open[cell];
    int value = line_grid[cell];
    return value == LINE_FREE || (value >= 0 && value == mode);
}

// Labels the 8-connected regions of free cells and lists, per region, the hubs that touch it.
static void find_free_regions(int count) {
    for (int cell = 0; cell < MAP_CELLS; cell++)
        free_region[cell] = line_grid[cell] == LINE_FREE ? cell : -1;
    static const int back_dx[4] = {-1, -1, -1, 0}, back_dy[4] = {-1, 0, 1, -1};
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            if (free_region[x * MAP_SIZE + y] == -1)
                continue;
            for (int d = 0; d < 4; d++) {
                int nx = x + back_dx[d], ny = y + back_dy[d];
                if (is_on_map(nx, ny) && free_region[nx * MAP_SIZE + ny] != -1)
                    join_regions(x * MAP_SIZE + y, nx * MAP_SIZE + ny);
            }
        }
    for (int cell = 0; cell <= MAP_CELLS; cell++)
        region_start[cell] = 0;
    for (int n = 0; n < count; n++) {
        const HUB &hub = hubs[linkable[n]];
        int found = 0;
        for (int nx = hub.x - 1; nx <= hub.x + 1; nx++)
            for (int ny = hub.y - 1; ny <= hub.y + 1; ny++) {
                if (!is_on_map(nx, ny) || free_region[nx * MAP_SIZE + ny] == -1)
                    continue;
                int root = find_region(nx * MAP_SIZE + ny);
                bool known = false;
                for (int r = 0; r < found; r++)
                    known = known || hub_regions[n][r] == root;
                if (!known) {
                    hub_regions[n][found++] = root;
                    region_start[root + 1]++;
                }
            }
        hub_region_count[n] = found;
    }
    for (int cell = 0; cell < MAP_CELLS; cell++)
        region_start[cell + 1] += region_start[cell];
    static int filled[MAP_CELLS];
    for (int cell = 0; cell < MAP_CELLS; cell++)
        filled[cell] = region_start[cell];
    for (int n = 0; n < count; n++)
        for (int r = 0; r < hub_region_count[n]; r++)
            region_hubs[filled[hub_regions[n][r]]++] = n;
}

// The line from hub `from` to hub `to`, ending at hub `to`.
static int is_line_clear_between(int to, int from) {
    const HUB &end = hubs[to], &start = hubs[from];
    int dx = end.x - start.x, dy = end.y - start.y;
    double step_x, step_y;
    get_hub_line_step(dx, dy, step_x, step_y);
    return walk_hub_line(is_grid_open, to, end.x, end.y, start.x, start.y, step_x, step_y,
                         line_length(dx, dy), 1);
}

static void link_pair(int i, int j) {
    if ((is_straight_line_hub(i) || is_straight_line_hub(j)) && hubs[i].x != hubs[j].x &&
        hubs[i].y != hubs[j].y)
        return;
    if (is_line_clear_between(j, i)) {
        set_hub_link(hubs[i], j, 1);
        set_hub_link(hubs[j], i, 1);
    } else if (is_line_clear_between(i, j)) {
        set_hub_link(hubs[i], j, 1);
    }
}

void link_hubs() {
    index_hub_cells();
    for (int h = 0; h < hub_slots_used; h++)
        clear_hub_links(hubs[h]);
    if (hub_count == 0)
        return;
    int count = 0;
    for (int h = 0; h < hub_count; h++) {
        linkable_position[h] = is_hub_linkable(h) ? count : -1;
        if (linkable_position[h] != -1)
            linkable[count++] = h;
    }
    fill_line_grids();
    find_free_regions(count);
    for (int n = 0; n < count; n++)
        candidate_stamp[n] = -1;
    for (int a = 0; a < count; a++) {
        const HUB &hub = hubs[linkable[a]];
        auto consider = [&](int b) {
            if (b > a && candidate_stamp[b] != a) {
                candidate_stamp[b] = a;
                link_pair(linkable[a], linkable[b]);
            }
        };
        for (int r = 0; r < hub_region_count[a]; r++) {
            int root = hub_regions[a][r];
            for (int k = region_start[root]; k < region_start[root + 1]; k++)
                consider(region_hubs[k]);
        }
        for (int nx = hub.x - 1; nx <= hub.x + 1; nx++)
            for (int ny = hub.y - 1; ny <= hub.y + 1; ny++)
                for (int h = newest_hub_on_cell(nx, ny); h != -1; h = next_hub_on_cell(h))
                    if (h < hub_count && linkable_position[h] != -1)
                        consider(linkable_position[h]);
    }
}

// ---- Building
// ------------------------------------------------------------------------------------

void add_neighbour_hubs(int x, int y, int type) {
    for (int f = 0; f < 4; f++) {
        int nx = x + side_dx[f], ny = y + side_dy[f];
        if (is_on_map(nx, ny) && cell_logic(nx, ny) != LOGIC_VOID && find_hub_at(nx, ny, 1) == -1)
            add_hub(nx, ny, type);
    }
}

static void empty_network() {
    for (int h = 0; h < hub_slots_used; h++)
        clear_hub_slot(h);
    hub_count = 0;
    static_hub_count = 0;
    hub_slots_used = 0;
    index_hub_cells();
}

void build_static_hubs(int map_version) {
    bool editing = program_mode != PROGRAM_MODE_GAME;
    index_hub_cells();
    if (editing) {
        empty_network();
        for (const MANUAL_HUB &manual : manual_hubs)
            if (manual.x != -1)
                add_hub(manual.x, manual.y, HUB_PLAIN);
    }
    // The scan runs column by column, so hubs are numbered down each column in turn.
    if (map_version < 5 || editing)
        for (int x = 1; x < MAP_SIZE - 1; x++)
            for (int y = 1; y < MAP_SIZE - 1; y++)
                if (is_open_cell(x, y) && is_hub_cell(x, y))
                    add_hub(x, y, HUB_PLAIN);
    for (const ENEMY_SPAWN &spawn : mission().enemy_spawns)
        if (spawn.direction != SPAWN_LURKING && is_on_map(spawn.x, spawn.y) &&
            find_hub_at(spawn.x, spawn.y, 0) == -1)
            add_hub(spawn.x, spawn.y, HUB_PLAIN);
    // The hubs added here are plain hubs on open floor, never tunnel hubs themselves.
    for (int h = 0; h < hub_count; h++) {
        if (hubs[h].type != HUB_TUNNEL)
            continue;
        for (int f = 0; f < 4; f++) {
            int x = hubs[h].x + side_dx[f], y = hubs[h].y + side_dy[f];
            int logic = cell_logic(x, y);
            if ((logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT) && find_hub_at(x, y, 1) == -1)
                add_hub(x, y, HUB_PLAIN);
        }
    }
    static_hub_count = hub_count;
}

// The hub just appended by add_hub.
static HUB &newest_hub() {
    return hubs[hub_count - 1];
}

static void add_soldier_hubs() {
    if (current_chapter < 0)
        return;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status == SOLDIER_ON_MAP)
            add_hub(soldier.x, soldier.y, HUB_SOLDIER);
    }
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status == SOLDIER_ON_MAP)
            add_neighbour_hubs(soldier.x, soldier.y, HUB_PLAIN);
    }
}

static void add_enemy_hubs() {
    const MISSION &m = mission();
    if (m.objective_type == OBJECTIVE_KILL_LEADER) {
        const ENEMY &leader = enemies[0];
        if (leader.x != leader.home_x || leader.y != leader.home_y)
            add_hub(leader.home_x, leader.home_y, HUB_LEADER_HOME);
    }
    for (int e = 0; e <= enemy_last_index && e < MAX_ENEMIES; e++) {
        const ENEMY &enemy = enemies[e];
        if (enemy.x != -1 && find_hub_at(enemy.x, enemy.y, 1) == -1 &&
            add_hub(enemy.x, enemy.y, HUB_ENEMY) == 1)
            newest_hub().weight += HUB_WEIGHT_ENEMY;
    }
}

static void add_door_hubs() {
    const MISSION &m = mission();
    for (int d = 0; d < MAX_DOORS; d++) {
        const DOOR &door = m.doors[d];
        if (door.kind == -1 || door.state != DOOR_CLOSED || add_hub(door.x, door.y, HUB_DOOR) != 1)
            continue;
        if (door.kind == DOOR_KIND_BULKHEAD)
            newest_hub().weight += HUB_WEIGHT_BULKHEAD;
        else if (door.kind == DOOR_KIND_SECURITY)
            newest_hub().weight += HUB_WEIGHT_SECURITY_DOOR;
        add_neighbour_hubs(door.x, door.y, HUB_PLAIN);
    }
}

static void add_marker_hubs() {
    const MISSION &m = mission();
    if (m.objective_type != OBJECTIVE_PROTECT_AREAS && m.objective_type != OBJECTIVE_PROTECT_ITEMS)
        return;
    for (int i = 0; i < objective_marker_count && i < MAX_OBJECTIVE_MARKERS; i++) {
        const OBJECTIVE_MARKER &marker = m.objective_markers[i];
        if (marker.state != MARKER_OPEN || !is_on_map(marker.x, marker.y))
            continue;
        if (find_soldier_at(marker.x, marker.y, -1) == -1) {
            add_hub(marker.x, marker.y, HUB_PROTECT_MARKER);
            add_neighbour_hubs(marker.x, marker.y, HUB_PLAIN);
        } else {
            int h = find_hub_at(marker.x, marker.y, 1);
            if (h != -1)
                hubs[h].guarded = 1;
        }
    }
}

static bool is_guarded_object(const ITEM &item) {
    return item.type >= 3 && item.type <= 6;
}

static void add_item_hubs() {
    const MISSION &m = mission();
    for (const ITEM &item : m.items) {
        if (!is_on_map(item.x, item.y))
            continue;
        if (item.type == ITEM_FLAME) {
            // Only a hub of the flame's own is weighed or disabled: a hub that stood there
            // before (a static one would keep the change for good) stays as it is.
            if (find_hub_at(item.x, item.y, 1) != -1 || add_hub(item.x, item.y, HUB_FLAME) != 1)
                continue;
            if (m.unlimited_flames == 1)
                newest_hub().type = HUB_DISABLED;
            else
                newest_hub().weight += HUB_WEIGHT_FLAME;
        } else if (is_guarded_object(item) && find_hub_at(item.x, item.y, 1) == -1 &&
                   add_hub(item.x, item.y, HUB_PLAIN) == 1) {
            newest_hub().weight += HUB_WEIGHT_OBJECT;
        }
    }
    for (const ITEM &item : m.items)
        if (is_on_map(item.x, item.y) && (item.type == ITEM_FLAME || is_guarded_object(item)))
            add_neighbour_hubs(item.x, item.y, HUB_PLAIN);
}

// A closed door's hub is not weighed by sight: its exposure stays 1.
static void measure_hub_exposure() {
    for (int h = 0; h < hub_count; h++) {
        HUB &hub = hubs[h];
        hub.exposure = 1;
        hub.in_fire_arc = 0;
        if (hub.type == HUB_DOOR || current_chapter < 0 || !is_on_map(hub.x, hub.y))
            continue;
        for (int s = 0; s < SQUAD_SIZE; s++) {
            int seen = get_squad_visibility(hub.x, hub.y, 1, s, 1);
            hub.exposure += seen;
            if (seen == VISION_OVERWATCH)
                hub.in_fire_arc = 1;
        }
    }
}

void rebuild_dynamic_hubs() {
    for (int h = static_hub_count; h < hub_slots_used; h++)
        clear_hub_slot(h);
    hub_count = static_hub_count;
    hub_slots_used = static_hub_count;
    // A static hub is guarded only while a soldier stands on its marker, so it is asked anew.
    for (int h = 0; h < static_hub_count; h++) {
        hubs[h].active = 1;
        hubs[h].guarded = 0;
    }
    index_hub_cells();
    add_soldier_hubs();
    add_enemy_hubs();
    add_door_hubs();
    add_marker_hubs();
    add_item_hubs();
    measure_hub_exposure();
}

void mark_hubs_near_death(int x, int y) {
    for (int h = 0; h < static_hub_count; h++) {
        double dx = hubs[h].x - x, dy = hubs[h].y - y;
        if (std::sqrt(dx * dx + dy * dy) < HUB_DEATH_RADIUS)
            hubs[h].recent_deaths += 1;
    }
}

void decay_hub_deaths() {
    for (int h = 0; h < hub_count; h++)
        if (hubs[h].recent_deaths > 0)
            hubs[h].recent_deaths -= 1;
}
