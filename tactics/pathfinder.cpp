// The enemy's pathfinder: the hub search, the trace and flood of the step field, the descent
// that gives the steps, and the walking-distance flood used for sound volumes, reinforcements and
// the radio signal.
#include "tactics/pathfinder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/message_log.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/waypoint_tables.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/waypoints.h"

int noise_map[MAP_CELLS];
// The search's path, place by place: the hubs that led to the hub visited.
static int hub_path_stack[MAX_PATH_HUBS];
int walk_distance_best = 12;

constexpr int direction_dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int direction_dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

static MISSION &mission() {
    return current_mission_record();
}

// ---- The step field --------------------------------------------------------------------------
//
// Each plan starts the field afresh for its enemy. A cell the field has not written holds the
// value it starts with, made from the floor, and the cells a field writes are put back when the
// next one starts, so a plan costs what it walks and not the whole grid. The field has a border
// of wall cells around the map, so that a step off the map needs no test of its own.

constexpr int FIELD_STRIDE = MAP_SIZE + 2;
constexpr int FIELD_CELLS = FIELD_STRIDE * FIELD_STRIDE;

static int field_index(int x, int y) {
    return (x + 1) * FIELD_STRIDE + y + 1;
}

// The eight directions as steps of an index of a grid stored in rows of `stride`.
static constexpr std::array<int, 8> direction_steps(int stride) {
    std::array<int, 8> steps{};
    for (int d = 0; d < 8; d++)
        steps[d] = direction_dx[d] * stride + direction_dy[d];
    return steps;
}

// The eight directions as steps of a field index.
static constexpr std::array<int, 8> field_step = direction_steps(FIELD_STRIDE);

// What the field needs of the floor, made from the map once per plan (the board does not change
// while a plan is made) and once per field outside a plan. The border is none of these.
// Normal, vent or tunnel: the field's cost starts unreached.
constexpr unsigned char FLOOR_WALKED = 1;
constexpr unsigned char FLOOR_TUNNEL = 2;
constexpr unsigned char FLOOR_OPEN = 4; // the flood may enter unless something stands there
// Set through one flood on the goal's cell and its neighbours: the flood's moves from any other
// cell never meet the goal.
constexpr unsigned char FLOOR_BY_GOAL = 8;

// What the flood asks of a cell, can_enter_cell(x, y, 0, 0, -1), depends on the floor alone
// unless a soldier, a door, an object or an enemy record lies there. Those cells are marked once
// per plan (the board does not change while a plan is made) and once per field outside a plan,
// and each is asked once, of the kinds of record that lie there. A cell without a mark holds
// what its floor says, so that the flood reads one byte of the cell.
constexpr unsigned char MARK_NONE = 0;     // no mark: the floor lets the flood in
constexpr unsigned char MARK_OCCUPIED = 1; // not yet asked
constexpr unsigned char MARK_SHUT = 2;     // asked: cannot be entered
constexpr unsigned char MARK_ENTERED = 3;  // asked: can be entered
constexpr unsigned char MARK_CLOSED = 4;   // no mark: the floor shuts the flood out
constexpr unsigned char MARK_STATE = 7;    // the bits of the MARK_ above
constexpr int MARK_KINDS_SHIFT = 3;        // a marked cell's HELD_* kinds lie above them
static_assert((HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES) << MARK_KINDS_SHIFT <= 0xFF,
              "a mark holds the kinds on its cell");

// A cell of the field: its value, the floor below it and its occupancy mark, side by side since
// the flood reads them together.
struct FIELD_CELL {
    int cost;
    signed char direction;
    unsigned char floor;   // FLOOR_* of the floor last read
    unsigned char mark;    // MARK_*, and on a marked cell the kinds lying there
    unsigned char written; // the field in progress wrote the cell
};
static FIELD_CELL field[FIELD_CELLS];

// Before the first floor is read every cell is a wall, as the border stays.
static bool start_field() {
    for (FIELD_CELL &cell : field)
        cell = {STEP_NEVER, -1, 0, MARK_CLOSED, 0};
    return true;
}
static const bool field_started = start_field();

static int written_cells[FIELD_CELLS], written_count = 0;
static int marked_cells[FIELD_CELLS], marked_count = 0;
static bool floor_ready = false;

static int starting_cost(const FIELD_CELL &cell) {
    return (cell.floor & FLOOR_WALKED) ? STEP_UNREACHED : STEP_NEVER;
}

static bool is_marked(const FIELD_CELL &cell) {
    return cell.mark != MARK_NONE && cell.mark != MARK_CLOSED;
}

// The mark of a cell nothing stands on.
static unsigned char unmarked(const FIELD_CELL &cell) {
    return (cell.floor & FLOOR_OPEN) != 0 ? MARK_NONE : MARK_CLOSED;
}

static void reset_cell(FIELD_CELL &cell) {
    cell.cost = starting_cost(cell);
    cell.direction = -1;
    cell.written = 0;
}

// The logic grid and phase the floor was last made from.
static LOGIC_KEPT floor_logic;
static int floor_enemy_phase = -1;

static void read_floor() {
    const MISSION &m = current_mission_record();
    int enemy_phase = ai_turn != 0 ? 1 : 0;
    if (!logic_changed(floor_logic, m) && floor_enemy_phase == enemy_phase)
        return;
    floor_enemy_phase = enemy_phase;
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            int logic = m.logic[x * LOGIC_STRIDE + y];
            unsigned char kind = 0;
            if (logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT || logic == LOGIC_TUNNEL)
                kind |= FLOOR_WALKED;
            if (logic == LOGIC_TUNNEL)
                kind |= FLOOR_TUNNEL;
            if (logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR &&
                (logic != LOGIC_TUNNEL || ai_turn != 0))
                kind |= FLOOR_OPEN;
            FIELD_CELL &cell = field[field_index(x, y)];
            cell.floor = kind;
            if (!is_marked(cell))
                cell.mark = unmarked(cell);
            reset_cell(cell);
        }
}

static bool occupancy_ready = false;

// A record of kind HELD_* lies on (x, y).
static void mark_occupied(int x, int y, int kind) {
    if (!is_on_map(x, y))
        return;
    int i = field_index(x, y);
    if (!is_marked(field[i])) {
        field[i].mark = MARK_OCCUPIED;
        marked_cells[marked_count++] = i;
    }
    field[i].mark |= static_cast<unsigned char>(kind << MARK_KINDS_SHIFT);
}

// The kinds of record lying on a marked cell.
static int kinds_marked(const FIELD_CELL &cell) {
    return cell.mark >> MARK_KINDS_SHIFT;
}

static bool planning = false;

// What a plan makes once and keeps (`made` says it is made): true when it is to be made now, as
// it is each time outside a plan.
static bool remakes(bool &made) {
    const bool again = !planning || !made;
    made = planning;
    return again;
}

static void mark_board_occupancy() {
    for (int k = 0; k < marked_count; k++)
        field[marked_cells[k]].mark = unmarked(field[marked_cells[k]]);
    marked_count = 0;
    const MISSION &m = mission();
    if (current_chapter >= 0)
        for (int s = 0; s < SQUAD_SIZE; s++)
            mark_occupied(current_soldier(s).x, current_soldier(s).y, HELD_SOLDIERS);
    // A slot off the map (x -1) marks nothing, and a free item blocks nothing.
    for_slots_in_use<&DOOR::x, 16>(
        m.doors, [](const DOOR &door) { mark_occupied(door.x, door.y, HELD_DOORS); });
    for_items_in_use(m.items, [](const ITEM &item) { mark_occupied(item.x, item.y, HELD_ITEMS); });
    for_slots_in_use<&ENEMY::x, 16>(
        enemies, [](const ENEMY &enemy) { mark_occupied(enemy.x, enemy.y, HELD_ENEMIES); });
}

// No cell's noise is below zero (as the game keeps it); checked once per plan (the noise does
// not change while a plan is made) and once per trace and per flood outside a plan.
static bool noise_checked = false, noise_rising = false;

// The sign bits of all the noise at once, gathered in 32-byte lanes.
using NOISE_LANES = unsigned __attribute__((vector_size(32)));
constexpr int NOISE_LANE = int(sizeof(NOISE_LANES) / sizeof(int));
constexpr int NOISE_RUN = 10; // lanes a step
static_assert(MAP_CELLS % (NOISE_RUN * NOISE_LANE) == 0,
              "the noise is read in whole runs of lanes");

AS_WIDE_AS_THE_PROCESSOR static bool no_noise_below_zero() {
    NOISE_LANES signs{};
    for (int at = 0; at < MAP_CELLS; at += NOISE_RUN * NOISE_LANE)
        for (int lane = 0; lane < NOISE_RUN; lane++) {
            NOISE_LANES noise;
            std::memcpy(&noise, &noise_map[at + lane * NOISE_LANE], sizeof noise);
            signs |= noise;
        }
    unsigned any = 0;
    for (int k = 0; k < NOISE_LANE; k++)
        any |= signs[k];
    return (any >> 31) == 0;
}

static bool noise_never_below_zero() {
    if (remakes(noise_checked))
        noise_rising = no_noise_below_zero();
    return noise_rising;
}

// No cost the field holds is below zero (walls aside): so while the noise it was made over is
// never below zero and its floods start at costs not below zero.
static bool field_not_below_zero = true;

static void start_step_field() {
    for (int k = 0; k < written_count; k++)
        reset_cell(field[written_cells[k]]);
    written_count = 0;
    field_not_below_zero = true;
    if (remakes(floor_ready))
        read_floor();
    if (remakes(occupancy_ready))
        mark_board_occupancy();
}

// The field's cell at n = x * MAP_SIZE + y on the map. The board is asked of the kinds marked there
// (and of the soldiers too outside a chapter, where they are not marked).
static bool can_flood_enter(FIELD_CELL &cell, int n) {
    if (cell.mark == MARK_NONE)
        return true;
    if ((cell.mark & MARK_STATE) == MARK_OCCUPIED) {
        const int kinds = kinds_marked(cell) | (current_chapter >= 0 ? 0 : HELD_SOLDIERS);
        const bool enters = can_enter_cell_among(n / MAP_SIZE, n % MAP_SIZE, kinds, 0, 0) == 1;
        cell.mark = static_cast<unsigned char>((cell.mark & ~MARK_STATE) |
                                               (enters ? MARK_ENTERED : MARK_SHUT));
    }
    return (cell.mark & MARK_STATE) == MARK_ENTERED;
}

// Before the field writes a cell.
static void note_written(FIELD_CELL &cell, int i) {
    if (!cell.written) {
        cell.written = 1;
        written_cells[written_count++] = i;
    }
}

static void set_step_cell(int i, int cost, int direction) {
    FIELD_CELL &cell = field[i];
    note_written(cell, i);
    cell.cost = cost;
    cell.direction = static_cast<signed char>(direction);
}

// (x, y) on the map or on its border.
static const FIELD_CELL &step_cell(int x, int y) {
    return field[field_index(x, y)];
}

STEP_CELL get_step_cell(int x, int y) {
    if (!is_on_map(x, y))
        return {STEP_NEVER, -1};
    const FIELD_CELL &cell = step_cell(x, y);
    return {cell.cost, cell.direction};
}

// ---- The hub search
// ------------------------------------------------------------------------------

static bool is_soldier_on(const SOLDIER &soldier, const HUB &hub) {
    return soldier.x == hub.x && soldier.y == hub.y;
}

// A target reached at fewer than six cells from the start is near; at six cells it adds its
// penalty there, and beyond it adds the far one.
constexpr int NEAR_TARGET_DEPTH = 6;

// What a soldier on a target hub adds to the path's cost for his weapon and armour.
static int soldier_penalty(const SOLDIER &soldier) {
    if (soldier.weapon == WEAPON_BOLTER && soldier.overwatch != 0)
        return 2;
    if (soldier.weapon == WEAPON_FLAMER)
        return 0;
    if (soldier.weapon == WEAPON_CANNON && soldier.overwatch != 0)
        return soldier.ammo / 2;
    if (soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER)
        return 4;
    if (soldier.defence == DEFENCE_PS)
        return 2;
    return soldier.defence == DEFENCE_CF ? 4 : 0;
}

// What a target hub adds to the path's cost reached near the start (`near`) and at six cells
// (`six`; reached beyond six cells it adds three times that): the soldiers that stand on it and
// the objective. Every soldier record of the chapter counts by its cell alone, whatever his
// status.
static void find_target_penalties(const HUB &hub, int &near, int &six) {
    const MISSION &m = mission();
    int counted = 0, added = 0;
    if (hub.type == HUB_SOLDIER && current_chapter >= 0) {
        // In a recover mission a soldier without an item counts, whatever his weapon.
        const bool flame = m.objective_type == OBJECTIVE_FLAME,
                   recover = m.objective_type == OBJECTIVE_RECOVER;
        for (int s = 0; s < SQUAD_SIZE; s++) {
            const SOLDIER &soldier = current_soldier(s);
            if (!is_soldier_on(soldier, hub))
                continue;
            counted += (flame && soldier.weapon != WEAPON_FLAMER) ||
                       (recover && soldier.carried_item == -1);
            added += soldier_penalty(soldier);
        }
    }
    // Unguarded ground to protect adds its own instead of what the soldiers there count.
    const bool unguarded = (m.objective_type == OBJECTIVE_PROTECT_ITEMS ||
                            m.objective_type == OBJECTIVE_PROTECT_AREAS) &&
                           hub.type != HUB_PROTECT_MARKER && !hub.guarded;
    near = (unguarded ? 4 : 4 * counted) + added;
    six = (unguarded ? 16 : 32 * counted) + added;
}

static bool is_seen_by_squad(int x, int y) {
    return current_chapter >= 0 && squad_sees(x, y);
}

// Whether the enemy takes the target hub h reached at this cost and depth.
__attribute__((always_inline)) static inline bool takes_target(const ENEMY &enemy, int h, int score,
                                                               int depth) {
    bool far = depth >= NEAR_TARGET_DEPTH;
    switch (enemy.target_mode) {
    case 0:
        if (enemy.path_score != -1 && enemy.path_score < score)
            return false;
        break;
    case 1:
        // The draw is made only for a far target while one is held.
        if (far && enemy.target_hub != -1 && game_rand() % 3 != 0)
            return false;
        break;
    case 2:
        if (far && enemy.path_score != -1 && enemy.path_score > score)
            return false;
        break;
    default:
        break;
    }
    return enemy.previous_target_hub == -1 || !far || h == enemy.previous_target_hub;
}

// An entry point's search does not pass a sealed door of a seal-doors mission, nor a flame that
// never burns out.
static bool is_shut_for_entry(const HUB &hub) {
    const MISSION &m = mission();
    if (hub.type == HUB_DOOR && m.objective_type == OBJECTIVE_SEAL_DOORS &&
        find_marker_at(hub.x, hub.y) != -1) {
        int d = find_door_at(hub.x, hub.y, 1);
        if (d != -1 &&
            (m.doors[d].kind == DOOR_KIND_BULKHEAD || m.doors[d].kind == DOOR_KIND_SECURITY))
            return true;
    }
    return hub.type == HUB_FLAME && m.unlimited_flames == 1;
}

// The search runs on tables of its own: per hub the hubs linked to it in the order they are
// tried (from the highest index down, active ones only), each with its distance and what
// entering it costs before the enemy's aggressiveness, and per target hub what it adds to a
// path's cost. A plan makes them once for all its searches (the board does not change while it
// is made), as do the searches between hold_search_tables(1) and (0); any other search makes
// them for itself.
struct SEARCH_EDGE {
    int to, distance, enemy_cost, entry_cost;
};
constexpr int MAX_SEARCH_EDGES = 1 << 18;
static SEARCH_EDGE search_edges[MAX_SEARCH_EDGES];
// Where each hub's links start in the tables: they end where those of the hub after it start,
// and the slot after the last hub's holds the count of links.
static int edges_start[MAX_HUBS + 1];
static int search_best[MAX_HUBS + 1]; // and one slot that no path reaches, see ENEMY_END_HUB
static bool edges_ready = false;
static unsigned edges_generation = 0; // counts the builds of the tables
static bool tables_held = false;      // hold_search_tables: the network stays as it is
// A hub whose links do not fit in the tables is searched through its link flags instead.
static bool edges_overflow[MAX_HUBS];
static bool edges_overflowing = false; // for some hub
// target_penalty of each target hub at depths below 6, at 6 and beyond 6.
static int penalty_near[MAX_HUBS], penalty_six[MAX_HUBS], penalty_far[MAX_HUBS];

// The whole part of the distance between two cells of the map, by its square.
constexpr int MOST_SQUARED_DISTANCE = 2 * (MAP_SIZE - 1) * (MAP_SIZE - 1);
static unsigned char whole_distance[MOST_SQUARED_DISTANCE + 1];

static bool start_whole_distance() {
    for (int square = 0; square <= MOST_SQUARED_DISTANCE; square++)
        whole_distance[square] = static_cast<unsigned char>(std::sqrt(double(square)));
    return true;
}
static const bool whole_distance_started = start_whole_distance();

static int hub_distance(int dx, int dy) {
    unsigned square = unsigned(dx * dx + dy * dy);
    if (square <= unsigned(MOST_SQUARED_DISTANCE))
        return whole_distance[square];
    return int(std::sqrt(double(dx) * dx + double(dy) * dy));
}

__attribute__((always_inline)) static inline SEARCH_EDGE edge_to(int h, int j) {
    const HUB &from = hubs[h], &next = hubs[j];
    int d = hub_distance(next.x - from.x, next.y - from.y);
    int deterrence = next.exposure * d + next.recent_deaths + next.in_fire_arc + next.weight;
    return {j, d, deterrence, next.exposure * d + next.weight};
}

// An enemy's search walks enemy_steps, made with the tables: each hub's links in the order they
// are tried, with what the visit asks of the hub linked to and the cost before the enemy's
// aggressiveness, the last of them marked STEP_LAST, then a link of the kind STEP_END to a slot
// whose cost every path improves on (see ENEMY_END_HUB).
constexpr unsigned char STEP_END = 8;   // beside the search_kind of the hub linked to
constexpr unsigned char STEP_LAST = 16; // likewise
constexpr int ENEMY_END_HUB = MAX_HUBS; // its cost stays -1, which reads as the largest
static_assert(MAX_HUBS <= USHRT_MAX && SEARCH_DEPTH_LIMIT <= UCHAR_MAX, "enemy steps' fields");
struct ENEMY_STEP {
    unsigned short to;
    unsigned char distance, kind; // a link at least as long as the depth limit stays one
    int cost;
};
constexpr int MAX_ENEMY_STEPS = 1 + MAX_SEARCH_EDGES + MAX_HUBS;
static ENEMY_STEP enemy_steps[MAX_ENEMY_STEPS]; // slot 0 is no link
static int enemy_steps_used = 1;
static int enemy_links[MAX_HUBS]; // the slot before each hub's first link
// The least and the most that a link costs before the enemy's aggressiveness.
static int least_enemy_cost = INT_MAX, most_enemy_cost = INT_MIN;

// What a visit asks of a hub, kept beside the tables so that a visit need not read the record.
constexpr unsigned char SEARCH_TARGET = 1;      // a soldier or a protect marker
constexpr unsigned char SEARCH_LEADER_HOME = 2; // a target for the leader only
constexpr unsigned char SEARCH_SHUT = 4;        // an entry point's search stops here
static unsigned char search_kind[MAX_HUBS];

static void note_search_hub(int h) {
    const HUB &record = hubs[h];
    search_kind[h] = (record.type == HUB_SOLDIER || record.type == HUB_PROTECT_MARKER)
                         ? SEARCH_TARGET
                         : (record.type == HUB_LEADER_HOME ? SEARCH_LEADER_HOME : 0);
    if (is_shut_for_entry(record))
        search_kind[h] |= SEARCH_SHUT;
    if (search_kind[h] & (SEARCH_TARGET | SEARCH_LEADER_HOME)) {
        find_target_penalties(record, penalty_near[h], penalty_six[h]);
        penalty_far[h] = 3 * penalty_six[h];
    }
}

static bool floor_links_ready = false; // the floors below hold for the tables

// What the tables are made of, hub by hub: the hub's cell, what entering it costs (its exposure
// per cell of the link, then its weight for an entry point and the weight, recent deaths and fire
// arc together for an enemy), what a visit asks of it and what it adds to a path as a target
// (near the start and at six cells; beyond, three times that at six). The tables are the same for
// the same network, so a build that finds the network as the last build found it keeps the tables,
// and with them what was made from them (the floors, the scaled links and the entry points' links).
// Each build notes the network in the other of two records, the one the tables are made of staying
// as it was.
struct NETWORK_HUB {
    int x, y, exposure, weight, deterrence, kind, near, six;
};
static_assert(sizeof(NETWORK_HUB) == 8 * sizeof(int), "compared whole");
static NETWORK_HUB network_hubs[2][MAX_HUBS];
// The links of each hub to active hubs, its top word first.
static uint64_t network_links[2][MAX_HUBS * HUB_LINK_WORDS];
static int network_made = 0;       // the record the tables are made of
static int network_hub_count = -1; // its hubs, none before the first build

// Where the links backwards into each hub start (see find_target_floor). A build of the tables
// leaves in the slot after each hub the count of links into it, which find_target_floor sums.
static int floor_in_start[MAX_HUBS + 1];

__attribute__((noinline)) static void build_search_edges() {
    // The active hubs, as the links' words hold them, up to the last word that holds any.
    static uint64_t active[HUB_LINK_WORDS];
    int top = (hub_count - 1) >> 6;
    for (int word = 0; word <= top; word++)
        active[word] = 0;
    NETWORK_HUB *network = network_hubs[1 - network_made];
    for (int h = 0; h < hub_count; h++) {
        note_search_hub(h);
        const HUB &hub = hubs[h];
        if (hub.active == 1)
            active[h >> 6] |= uint64_t(1) << (h & 63);
        bool target = search_kind[h] & (SEARCH_TARGET | SEARCH_LEADER_HOME);
        network[h] = {hub.x,
                      hub.y,
                      hub.exposure,
                      hub.weight,
                      hub.recent_deaths + hub.in_fire_arc + hub.weight,
                      search_kind[h],
                      target ? penalty_near[h] : 0,
                      target ? penalty_six[h] : 0};
    }
    uint64_t *network_link = network_links[1 - network_made];
    for (int h = 0; h < hub_count; h++)
        for (int word = top; word >= 0; word--)
            *network_link++ = hubs[h].links[word] & active[word];
    edges_ready = true;
    size_t link_words = size_t(hub_count) * size_t(top + 1);
    if (hub_count == network_hub_count &&
        std::memcmp(network, network_hubs[network_made], sizeof(NETWORK_HUB) * size_t(hub_count)) ==
            0 &&
        std::memcmp(network_links[1 - network_made], network_links[network_made],
                    sizeof(uint64_t) * link_words) == 0)
        return;
    network_made = 1 - network_made;
    network_hub_count = hub_count;
    int count = 0;
    int least = INT_MAX, most = INT_MIN;
    edges_overflowing = false;
    const uint64_t *links = network_links[network_made];
    // The links into each hub, counted for the links backwards (see find_target_floor).
    std::fill(floor_in_start, floor_in_start + hub_count + 1, 0);
    const int words = top + 1;
    for (int h = 0; h < hub_count; h++, links += words) {
        edges_start[h] = count;
        enemy_links[h] = count + h; // the slot before its first link
        edges_overflow[h] = false;
        const NETWORK_HUB &from = network[h];
        // Only a hub that might not fit asks at each link whether the tables are full.
        const bool fits = count + 64 * words <= MAX_SEARCH_EDGES;
        SEARCH_EDGE *edge = search_edges + count;
        ENEMY_STEP *step = enemy_steps + count + h + 1;
        for (int word = top; word >= 0; word--) {
            uint64_t bits = links[top - word];
            while (bits) {
                int bit = 63 - __builtin_clzll(bits);
                bits &= ~(uint64_t(1) << bit);
                int j = word * 64 + bit;
                if (!fits && count == MAX_SEARCH_EDGES) {
                    edges_overflow[h] = edges_overflowing = true;
                    word = 0;
                    break;
                }
                // As edge_to makes it.
                const NETWORK_HUB &next = network[j];
                int d = hub_distance(next.x - from.x, next.y - from.y);
                int enemy_cost = next.exposure * d + next.deterrence;
                edge->to = j;
                edge->distance = d;
                edge->enemy_cost = enemy_cost;
                edge->entry_cost = next.exposure * d + next.weight;
                edge++;
                step->to = (unsigned short)j;
                step->distance = (unsigned char)std::min(d, 255);
                step->kind = (unsigned char)next.kind;
                step->cost = enemy_cost;
                step++;
                floor_in_start[j + 1]++;
                least = std::min(least, enemy_cost);
                most = std::max(most, enemy_cost);
                count++;
            }
        }
        if (step != enemy_steps + enemy_links[h] + 1)
            step[-1].kind |= STEP_LAST;
        *step = {ENEMY_END_HUB, 0, STEP_END, 0};
    }
    edges_start[hub_count] = count;
    enemy_steps_used = count + hub_count + 1;
    least_enemy_cost = least;
    most_enemy_cost = most;
    search_best[ENEMY_END_HUB] = -1;
    edges_generation++;
    floor_links_ready = false;
}

// The cheapest score that a path from each hub can still take a target at: a mode-0 search that
// holds a target cheaper than a hub's cost plus this floor cannot take a target beyond that hub;
// it stops there, as it stops where the cost alone is dearer. What it takes is the same (every
// hub it would have gone on to is as hopeless, and no hub still in reach is kept from being
// visited); only the best costs left in the hubs differ, which debug mode shows, so it does not
// stop early there. The floor is made from target_floor, the cheapest way from each hub to any
// target before the enemy's aggressiveness (a search of the links backwards from every target),
// and from the least that a target adds to a path's cost (see least_penalty).
constexpr long long NO_TARGET_FLOOR = 1LL << 40;
static long long target_floor[MAX_HUBS];
static unsigned target_floors_made = 0; // counts the target floors made
static bool floor_links_usable = false;
struct FLOOR_LINK {
    int from, cost;
};
static FLOOR_LINK floor_in[MAX_SEARCH_EDGES];
// The hubs that end a path of some searcher.
static int target_hubs[MAX_HUBS];
static int target_hub_count = 0;

// What target hub h adds to the cost of a path that reaches it at this depth.
static int penalty_at(int h, int depth) {
    if (depth < NEAR_TARGET_DEPTH)
        return penalty_near[h];
    return depth == NEAR_TARGET_DEPTH ? penalty_six[h] : penalty_far[h];
}

// The least that target hub h adds to the cost of a path that reaches it at least_depth cells
// or more, and never below nothing: a path dearer than the target held stops anyway.
static int least_penalty(int h, int least_depth) {
    int least = penalty_far[h];
    if (least_depth <= NEAR_TARGET_DEPTH)
        least = std::min(least, penalty_six[h]);
    if (least_depth < NEAR_TARGET_DEPTH)
        least = std::min(least, penalty_near[h]);
    return std::max(least, 0);
}

// The kinds of hub that end a path of the leader (1) and of any other enemy (0).
static unsigned char searcher_kinds(int leader) {
    return leader ? SEARCH_TARGET | SEARCH_LEADER_HOME : SEARCH_TARGET;
}

// For the targets of the leader (1) and of any other enemy (0): the least any adds to a path's
// cost, the least any adds far from the start, and the most any adds (NO_TARGET_FLOOR for the
// least where there is none).
struct TARGET_PENALTIES {
    long long least, least_far, most;
};
static TARGET_PENALTIES target_penalties[2];

// Spreads a floor, its least scores at the targets and NO_TARGET_FLOOR elsewhere, back along the
// links at `scale` times their cost: a Dijkstra search from the targets, which are among the
// `seeds`. Its heap holds each floor found with its hub in one number, floor above hub, so that
// the least comes first; a floor that a lower one replaced since is passed by when it comes.
// BOUNDED, the spread stops once the least floor on the heap is more than `beyond` above the
// floor of hub `watched`: every hub whose floor is at most that has then the floor it keeps, and
// every other hub one at least its own and more than that.
static_assert(MAX_HUBS <= 1 << 16, "a hub beside its floor");
template <bool BOUNDED>
static void spread_floor(long long *floor_of, long long scale, const int *seeds, int seed_count,
                         int watched = 0, long long beyond = 0) {
    // Every seed once at first, and one more for each link that lowers a floor, from slot 1 on.
    // Slot 0 comes before every key and the slot after the last one after every key, so that
    // neither the top nor a last child needs a test of its own.
    static unsigned long long heap[MAX_HUBS + MAX_SEARCH_EDGES + 2] = {0};
    int size = 0;
    auto push = [&](long long floor, int h) {
        unsigned long long key = (unsigned long long)floor << 16 | unsigned(h);
        int i = ++size;
        while (heap[i >> 1] > key) {
            heap[i] = heap[i >> 1];
            i >>= 1;
        }
        heap[i] = key;
    };
    auto pop = [&]() {
        unsigned long long least = heap[1], last = heap[size];
        heap[size--] = ~0ULL;
        int i = 1;
        for (;;) {
            int child = 2 * i;
            if (child > size)
                break;
            if (heap[child + 1] < heap[child])
                child++;
            if (heap[child] >= last)
                break;
            heap[i] = heap[child];
            i = child;
        }
        heap[i] = last;
        return least;
    };
    for (int k = 0; k < seed_count; k++)
        if (floor_of[seeds[k]] < NO_TARGET_FLOOR)
            push(floor_of[seeds[k]], seeds[k]);
    while (size > 0) {
        if (BOUNDED && (long long)(heap[1] >> 16) > floor_of[watched] + beyond)
            break;
        unsigned long long key = pop();
        int h = int(key & 0xffff);
        long long floor = (long long)(key >> 16);
        if (floor != floor_of[h])
            continue;
        for (const FLOOR_LINK *link = floor_in + floor_in_start[h],
                              *end = floor_in + floor_in_start[h + 1];
             link < end; link++) {
            int from = link->from;
            long long through = floor + scale * link->cost;
            // No link lowers a floor, so a hub taken off the heap is never lowered again.
            if (through < floor_of[from]) {
                floor_of[from] = through;
                push(through, from);
            }
        }
    }
}

// The links backwards and target_floor; they serve while every link fits in the tables and none
// lowers a path's cost.
static void find_target_floor() {
    target_floors_made++;
    floor_links_ready = true;
    floor_links_usable = false;
    int links = edges_start[hub_count];
    if (edges_overflowing || (links > 0 && least_enemy_cost < 0))
        return;
    // The tables counted the links into each hub, and hold each hub's links right after those of
    // the hub before.
    for (int h = 0; h < hub_count; h++)
        floor_in_start[h + 1] += floor_in_start[h];
    static int fill[MAX_HUBS];
    for (int h = 0; h < hub_count; h++)
        fill[h] = floor_in_start[h];
    for (int h = 0; h < hub_count; h++)
        for (int k = edges_start[h]; k < edges_start[h + 1]; k++) {
            int slot = fill[search_edges[k].to]++;
            floor_in[slot] = {h, search_edges[k].enemy_cost};
        }
    target_hub_count = 0;
    for (int h = 0; h < hub_count; h++) {
        bool target = search_kind[h] & (SEARCH_TARGET | SEARCH_LEADER_HOME);
        target_floor[h] = target ? 0 : NO_TARGET_FLOOR;
        if (target)
            target_hubs[target_hub_count++] = h;
    }
    spread_floor<false>(target_floor, 1, target_hubs, target_hub_count);
    for (int leader = 0; leader < 2; leader++) {
        TARGET_PENALTIES &penalties = target_penalties[leader];
        penalties = {NO_TARGET_FLOOR, NO_TARGET_FLOOR, 0};
        for (int i = 0; i < target_hub_count; i++) {
            int h = target_hubs[i];
            if (!(search_kind[h] & searcher_kinds(leader)))
                continue;
            penalties.least = std::min(penalties.least, (long long)least_penalty(h, 0));
            penalties.least_far = std::min(penalties.least_far, (long long)penalty_far[h]);
            penalties.most = std::max({penalties.most, (long long)penalty_near[h],
                                       (long long)penalty_six[h], (long long)penalty_far[h]});
        }
    }
    floor_links_usable = true;
}

// The floor of the search in progress: the enemy's aggressiveness, 0 when it does not stop early,
// and the floor of each hub (none where no target is within reach), which is cut_floor plus what
// it adds at every hub alike (floor_added).
static long long floor_scale = 0;
static const long long no_floor[MAX_HUBS] = {};
static long long search_floor[MAX_HUBS];
static const long long *cut_floor = no_floor;
static long long floor_added = 0;

// The least depth from the start of the search in progress of the hubs that some path reaches
// within NEAR_TARGET_DEPTH cells, and BEYOND_SIX for the others.
constexpr int BEYOND_SIX = NEAR_TARGET_DEPTH + 1;
static int near_depth[MAX_HUBS];

static void find_hubs_near(int start) {
    // A hub is queued once for each depth up to NEAR_TARGET_DEPTH that it is first reached at.
    static int queue[MAX_HUBS * BEYOND_SIX + 1];
    for (int h = 0; h < hub_count; h++)
        near_depth[h] = BEYOND_SIX;
    int head = 0, tail = 0;
    near_depth[start] = 0;
    queue[tail++] = start;
    while (head < tail) {
        int h = queue[head++];
        for (int k = edges_start[h]; k < edges_start[h + 1]; k++) {
            int to = search_edges[k].to, depth = near_depth[h] + search_edges[k].distance;
            if (depth >= near_depth[to])
                continue;
            near_depth[to] = depth;
            queue[tail++] = to;
        }
    }
}

// The floor of one search from `start` for a searcher whose paths end at hubs of the kinds
// `targets`: the cheapest way to any target, times the aggressiveness, plus the least that any
// of its targets adds at the depth a path from the start can reach it at. A searcher that held
// the target `previous` before takes no other far one: only that one and the targets within
// fewer than six cells of the start count for it (those only with their near penalty), and its
// floor is made by a search of its own from them. Also whether any target is within reach of the
// start and the most that a target may add beyond the least counted (floor_penalty_spread).
static bool floor_reaches_target = false;
static long long floor_penalty_spread = 0;
bool floors_spread_whole = false;

// target_floor times each aggressiveness from 2 to FLOOR_SCALES, made for each target floor when
// a search first needs it; at 1 the floor is target_floor itself.
constexpr int FLOOR_SCALES = 3;
static long long scaled_floors[FLOOR_SCALES - 1][MAX_HUBS];
static unsigned scaled_floors_made[FLOOR_SCALES - 1] = {}; // from target floor number

static const long long *scaled_target_floor(int scale) {
    if (scale == 1)
        return target_floor;
    long long *scaled = scaled_floors[scale - 2];
    if (scaled_floors_made[scale - 2] != target_floors_made) {
        for (int h = 0; h < hub_count; h++)
            scaled[h] = scale * target_floor[h];
        scaled_floors_made[scale - 2] = target_floors_made;
    }
    return scaled;
}

static void find_search_floor(unsigned char targets, int start, int previous, bool whole = false) {
    const TARGET_PENALTIES &penalties = target_penalties[(targets & SEARCH_LEADER_HOME) != 0];
    long long least = penalties.least;
    if (previous == -1) {
        if (least != penalties.least_far) {
            find_hubs_near(start);
            least = penalties.least_far;
            for (int i = 0; i < target_hub_count; i++) {
                int h = target_hubs[i];
                if ((search_kind[h] & targets) && near_depth[h] <= NEAR_TARGET_DEPTH)
                    least = std::min(least, (long long)least_penalty(h, near_depth[h]));
            }
        }
        // Where no target is within reach the floor is far beyond any path's cost.
        if (floor_scale >= 1 && floor_scale <= FLOOR_SCALES)
            cut_floor = scaled_target_floor(int(floor_scale));
        else {
            for (int h = 0; h < hub_count; h++)
                search_floor[h] = floor_scale * target_floor[h];
            cut_floor = search_floor;
        }
        floor_added = least;
        floor_reaches_target = target_floor[start] < NO_TARGET_FLOOR && least < NO_TARGET_FLOOR;
        floor_penalty_spread = penalties.most - least;
        return;
    }
    find_hubs_near(start);
    least = NO_TARGET_FLOOR;
    std::fill(search_floor, search_floor + hub_count, NO_TARGET_FLOOR);
    for (int i = 0; i < target_hub_count; i++) {
        const int h = target_hubs[i];
        if (!(search_kind[h] & targets))
            continue;
        if (h == previous)
            search_floor[h] = least_penalty(h, near_depth[h]);
        else if (near_depth[h] < NEAR_TARGET_DEPTH)
            search_floor[h] = std::max(penalty_near[h], 0);
        least = std::min(least, search_floor[h]);
    }
    floor_penalty_spread = penalties.most - least;
    // The searches that guess (see guess_mode_zero_search) hold no score above the start's floor
    // plus the spread, and a hub whose floor is above that stops them whatever it is: the floor is
    // spread that far, and in whole only for a search that does not guess.
    if (whole || floors_spread_whole)
        spread_floor<false>(search_floor, floor_scale, target_hubs, target_hub_count);
    else
        spread_floor<true>(search_floor, floor_scale, target_hubs, target_hub_count, start,
                           std::max(floor_penalty_spread, 0LL));
    cut_floor = search_floor;
    floor_added = 0;
    floor_reaches_target = search_floor[start] < NO_TARGET_FLOOR;
}

// The score a mode-0 search stops at, less floor_added: that of the target the searcher holds, or
// a guess below it (more than any path costs while there is neither).
constexpr long long NO_HELD_SCORE = 1LL << 62;
static long long held_score = NO_HELD_SCORE;

// The searcher of the search in progress.
static int searcher = 0;
static ENEMY *searcher_enemy = nullptr;
static unsigned char searcher_targets = SEARCH_TARGET; // the kinds of hub that end its paths
static bool searcher_cuts = false;                     // target mode 0: dearer paths stop
// Entries of the searcher's path_hubs from here on are -1.
static int path_hubs_filled = MAX_PATH_HUBS;
// The reach whose path the searcher takes when the search ends, or -1.
static int path_reach = -1;

// The targets an enemy's search reached, in order, with the hubs that led to each. In target
// modes 1 to 3 the way a search walks the network does not depend on what the enemy holds, only
// what it takes does; in mode 0 a path dearer than the one held stops at its hub. Every hub
// after a stop costs at least as much, so whatever such a path reaches or marks is dearer than
// any path the cut search still walks: the cut search reaches exactly the targets of the full
// walk that are not dearer than the path held when they come. So the mode-0 search that follows
// an enemy's search in another mode replays the reaches of that search.
// A reach writes down only the hubs of its path after those it shares with the reach before
// (`shared`): an enemy's walk notes how many of the path's first hubs stay as they are
// (path_kept), and any other search shares none.
struct SEARCH_REACH {
    int hub, cost, depth, n, shared, path; // path: where its hubs after the shared ones start
};
constexpr int MAX_SEARCH_REACHES = 1 << 16;
constexpr int MAX_REACH_PATH_HUBS = 1 << 20;
static SEARCH_REACH search_reaches[MAX_SEARCH_REACHES];
static int reach_paths[MAX_REACH_PATH_HUBS];
static int reach_count = 0, reach_path_count = 0;
static bool recording = false;    // the search in progress writes the reaches down
static bool reaches_kept = false; // the reaches hold a whole search of the enemy below
static int reaches_enemy = -1, reaches_hub = -1, reaches_aggressive = 0;
static bool paths_shared = false; // the search in progress keeps path_kept
static int path_kept = 0;

// Writes down a reach of target h on a path of n hubs, which the path stack holds, the first
// `shared` of them shared with the reach before; whether it fits (else nothing more is written).
__attribute__((always_inline)) static inline bool write_reach(int h, int cost, int depth, int n,
                                                              int shared) {
    if (reach_count == MAX_SEARCH_REACHES || reach_path_count + n - shared > MAX_REACH_PATH_HUBS) {
        recording = false;
        return false;
    }
    search_reaches[reach_count++] = {h, cost, depth, n, shared, reach_path_count};
    for (int i = shared; i < n; i++)
        reach_paths[reach_path_count++] = hub_path_stack[i];
    return true;
}

static void note_reach(int h, int cost, int depth, int n) {
    int shared = paths_shared ? std::min(path_kept, n) : 0;
    if (write_reach(h, cost, depth, n, shared))
        path_kept = n;
}

// The hubs before the target of reach r into path, each from the reach that wrote it down: the
// reaches before r, going back, hold its first hubs.
static void read_reach_path(int r, int *path) {
    for (int need = search_reaches[r].n; need > 0; r--) {
        const SEARCH_REACH &reach = search_reaches[r];
        for (int i = reach.shared; i < need; i++)
            path[i] = reach_paths[reach.path + i - reach.shared];
        need = std::min(need, reach.shared);
    }
}

// The aggressiveness of the enemy searching, which each link's cost is multiplied by.
static int searcher_aggressive = 0;

// Whether no link lowers a path's cost for an enemy of this aggressiveness.
static bool enemy_costs_rise(int aggressive) {
    if (aggressive == 0 || least_enemy_cost > most_enemy_cost)
        return true;
    return aggressive > 0 ? least_enemy_cost >= 0 : most_enemy_cost <= 0;
}

// enemy_steps with each cost times an aggressiveness other than 1 are made for aggressiveness 0
// to MOST_SCALED_AGGRESSIVE (see scaled_enemy_steps).
constexpr int MOST_SCALED_AGGRESSIVE = 3;
static bool has_scaled_steps(int aggressive) {
    return aggressive >= 0 && aggressive <= MOST_SCALED_AGGRESSIVE;
}

// Whether the searcher, an enemy, walks enemy_steps (see walk_from_enemy) from a start that
// costs nothing or more.
static bool searcher_walks = false;

// Makes e the searcher, an enemy or (below 0) an entry point; for an enemy, whether no link
// lowers a path's cost at its aggressiveness.
static bool start_searcher(int e) {
    searcher = e;
    searcher_walks = false;
    searcher_enemy = e < 0 ? nullptr : &enemies[e];
    searcher_targets = SEARCH_TARGET;
    searcher_cuts = false;
    path_hubs_filled = MAX_PATH_HUBS;
    if (e < 0)
        return false;
    if (searcher_enemy->kind == ENEMY_KIND_LEADER)
        searcher_targets |= SEARCH_LEADER_HOME;
    searcher_cuts = searcher_enemy->target_mode == 0;
    held_score = searcher_enemy->target_hub != -1 ? searcher_enemy->path_score : NO_HELD_SCORE;
    searcher_aggressive = searcher_enemy->aggressive;
    bool costs_rise = enemy_costs_rise(searcher_aggressive);
    searcher_walks = costs_rise && !edges_overflowing && has_scaled_steps(searcher_aggressive);
    return costs_rise;
}

// The costs of the search before are forgotten.
static void forget_search_costs() {
    for (int h = 0; h < hub_count; h++)
        search_best[h] = -1;
}

// Starts the searcher's search, the costs of the search before still held (see
// forget_search_costs), and returns the hub it starts from.
static int start_search(int e) {
    if (e < 0) {
        const ENEMY_SPAWN &spawn = mission().enemy_spawns[-1 - e];
        return find_hub_at(spawn.x, spawn.y, 0);
    }
    ENEMY &enemy = enemies[e];
    // The stack needs no clearing: a search writes each place of it before it reads it.
    for (int i = 0; i < MAX_PATH_HUBS; i++)
        enemy.path_hubs[i] = -1;
    path_hubs_filled = 0;
    path_reach = -1;
    enemy.target_hub = enemy.path_score = enemy.target_distance = -1;
    held_score = NO_HELD_SCORE;
    return find_hub_at(enemy.x, enemy.y, 1);
}

// The searcher's path: the n hubs before the target h, then the target, then -1 to the end.
__attribute__((noinline)) static void set_path_hubs(const int *before, int h, int n) {
    ENEMY &enemy = *searcher_enemy;
    for (int i = 0; i < n; i++)
        enemy.path_hubs[i] = before[i];
    enemy.path_hubs[n] = h;
    for (int i = n + 1; i < path_hubs_filled; i++)
        enemy.path_hubs[i] = -1;
    path_hubs_filled = n + 1;
}

// The leader's home h is no target while he is away from it and he or his home is seen.
__attribute__((noinline)) static bool leader_away_and_seen(const ENEMY &enemy, int h) {
    const HUB &hub = hubs[h];
    return mission().objective_type == OBJECTIVE_KILL_LEADER &&
           (enemies[0].x != hub.x || enemies[0].y != hub.y) &&
           (is_seen_by_squad(enemy.x, enemy.y) || is_seen_by_squad(enemy.home_x, enemy.home_y));
}

static bool leader_keeps_away(const ENEMY &enemy, int h) {
    return (search_kind[h] & SEARCH_LEADER_HOME) && leader_away_and_seen(enemy, h);
}

// The searcher holds target h, reached on a path of n hubs at this depth, at this score.
__attribute__((always_inline)) static inline void hold_target(ENEMY &enemy, int h, int score,
                                                              int depth, int n) {
    enemy.target_distance = depth;
    enemy.path_length = n;
    enemy.target_hub = h;
    enemy.path_score = score;
    held_score = std::min(held_score, score - floor_added);
}

// The searcher reaches target h on a path of n hubs at this cost and depth, and takes it or not.
// RECORDING: the reaches are written down, this one last. Kept in line in the walk's reaches.
template <bool RECORDING>
__attribute__((always_inline)) static inline void take_reached_target(int h, int cost, int depth,
                                                                      int n) {
    ENEMY &enemy = *searcher_enemy;
    if (leader_keeps_away(enemy, h))
        return;
    int score = cost + penalty_at(h, depth);
    if (!takes_target(enemy, h, score, depth))
        return;
    hold_target(enemy, h, score, depth, n);
    // While the reaches are written down its path waits there until the search ends.
    if (RECORDING)
        path_reach = reach_count - 1;
    else {
        path_reach = -1;
        set_path_hubs(hub_path_stack, h, n);
    }
}

__attribute__((noinline)) static void reach_enemy_target(int h, int cost, int depth, int n) {
    if (recording)
        take_reached_target<true>(h, cost, depth, n);
    else
        take_reached_target<false>(h, cost, depth, n);
}

// A plan's search whose path the search after it writes over leaves the path where it waits.
static bool path_written_over = false;

// The path of the target taken last, where it waits among the reaches.
static void set_waiting_path() {
    if (path_reach == -1)
        return;
    static int path[MAX_PATH_HUBS];
    const SEARCH_REACH &reach = search_reaches[path_reach];
    read_reach_path(path_reach, path);
    set_path_hubs(path, reach.hub, reach.n);
    path_reach = -1;
}

// An entry point's search keeps the depth and cost of the first path that reaches a target at
// the least depth it reaches one. No path reaches a target in fewer cells than the shortest way
// there, so once a path that short is found nothing the search would go on to find changes what
// it keeps: it is over (unless debug mode shows the costs that it leaves in the hubs).
static int entry_least_depth = -1; // -1 while the search is not over early
static bool search_over = false;

// The fewest cells from the start to a target on a way through hubs that an entry point's search
// goes on from, or -1 when no target is within the depth limit or a hub with links beyond the
// tables comes first. The hubs come by depth, from one stack for each; where such a hub and a
// target share the least depth, either may come first: the depth is the least either way, and -1
// only keeps the search from stopping early.
static int find_least_target_depth(int start) {
    static int least[MAX_HUBS];
    static int first_at[SEARCH_DEPTH_LIMIT];
    static int next_in[MAX_SEARCH_EDGES + 1], hub_in[MAX_SEARCH_EDGES + 1];
    for (int h = 0; h < hub_count; h++)
        least[h] = SEARCH_DEPTH_LIMIT;
    std::fill(first_at, first_at + SEARCH_DEPTH_LIMIT, -1);
    int used = 0;
    auto put = [&](int depth, int h) {
        least[h] = depth;
        hub_in[used] = h;
        next_in[used] = first_at[depth];
        first_at[depth] = used++;
    };
    put(0, start);
    for (int depth = 0; depth < SEARCH_DEPTH_LIMIT; depth++)
        while (first_at[depth] != -1) {
            const int i = first_at[depth], h = hub_in[i];
            first_at[depth] = next_in[i];
            if (depth != least[h])
                continue;
            if ((search_kind[h] & (SEARCH_TARGET | SEARCH_SHUT)) == SEARCH_TARGET)
                return depth;
            if (search_kind[h] & (SEARCH_TARGET | SEARCH_SHUT))
                continue;
            if (edges_overflow[h])
                return -1; // its links beyond the tables are not counted here
            for (int k = edges_start[h]; k < edges_start[h + 1]; k++) {
                const int to = search_edges[k].to, through = depth + search_edges[k].distance;
                if (through < least[to])
                    put(through, to);
            }
        }
    return -1;
}

static void reach_entry_target(int entry, int cost, int depth) {
    ENEMY_SPAWN &spawn = mission().enemy_spawns[entry];
    if (spawn.path_depth == -1 || spawn.path_depth > depth) {
        spawn.path_depth = depth;
        spawn.path_score = cost;
        search_over = depth == entry_least_depth;
    }
}

// Costs are never negative, so "no cost yet" (-1) reads as the largest unsigned value.
static bool improves(int best, int cost) {
    return unsigned(best) > unsigned(cost);
}

// An entry point's search runs on a table of its own, made once for each build of the tables:
// per hub its links in the order they are tried, each with what the search asks of the hub it
// leads to, then an end link to a slot whose cost every path improves on. So the loop asks
// whether it is at the end only of the links that pass on the cost, which few do. It serves
// while no link costs less than nothing and every link fits in the tables. Before the hubs'
// links come the way into the start and, after it, a link that ends the search: it too passes
// on the cost, and no path is short enough to take it.
//
// Each link also says where the links of the hub it leads to are read from when the walk comes
// by it. Where the table has room, that is a list of the hub's for each link into it, which
// leaves out the links that cannot pass there: say the walk visits hub p and goes on by its
// link to x. For every link of p before that one, the hub y it leads to holds at most p's cost
// and that link's, or else the link is too long to take from p: the walk tried it from p at the
// same cost (y took that cost or held less), or p's list left it out for the reason below, one
// hub before. The way back to p, and the way on to such a hub y that costs and measures no less
// than p's link to y, can then neither improve on y nor be short enough: the walk would pass
// them by and change nothing. A link whose list finds no room reads the hub's whole list.
//
// The last link of a list, where it goes on, is of the kind ENTRY_GOES_ON_LAST: the walk goes on
// from the hub it leads to without keeping the hub it comes from, since nothing would be left to
// try there.
//
// A list is made when the walk first comes by its link. Until then the link leads to a link of
// the kind ENTRY_MAKE, which passes on the cost and is too long to take, as the search's end is:
// the walk meets it only where it would take a link too long, and there it makes the list.
constexpr unsigned char ENTRY_GOES_ON = 0, ENTRY_SHUT = 1, ENTRY_TARGET = 2, ENTRY_END = 3,
                        ENTRY_OVER = 4, ENTRY_MAKE = 5, ENTRY_GOES_ON_LAST = 6;
constexpr int ENTRY_END_HUB = ENEMY_END_HUB; // the same spare slot of search_best
constexpr int ENTRY_INTO_START = 0, ENTRY_FIRST_HUB_LINK = 2;
// A link's way: its cost, then its distance in the bits above, so that one sum adds up both the
// cost and the depth of a path. The table serves only while no link costs less than nothing, and
// a path's cost stays far within 32 bits: each of its links, fewer than MAX_HUBS, adds a hub's
// weight (a bulkhead's 1001 at most) and its exposure (one and at most three per soldier)
// per cell. So the cost never carries into the depth.
using ENTRY_WAY = unsigned long long;
constexpr int WAY_DEPTH_SHIFT = 32;
constexpr ENTRY_WAY WAY_DEPTH_LIMIT = ENTRY_WAY(SEARCH_DEPTH_LIMIT) << WAY_DEPTH_SHIFT;
static ENTRY_WAY entry_way(int cost, int distance) {
    return ENTRY_WAY(unsigned(cost)) | ENTRY_WAY(distance) << WAY_DEPTH_SHIFT;
}
static int way_cost(ENTRY_WAY way) {
    return int(unsigned(way));
}
static int way_depth(ENTRY_WAY way) {
    return int(way >> WAY_DEPTH_SHIFT);
}
struct ENTRY_STEP {
    ENTRY_WAY way; // a link at least as long as the depth limit stays one
    // The slot before the links of `to` that the walk reads when it comes by this one; of a link
    // of the kind ENTRY_MAKE, the link of a hub's whole list whose list it stands for.
    ENTRY_STEP *next;
    unsigned short to;
    unsigned char kind;
};
// The hubs' whole lists; from MOST_WHOLE_STEPS on, as far from there as each of their links is
// from the start, a link of the kind ENTRY_MAKE for it; then room for the lists made for the
// links, which the lists of the data set's maps fit in and an open hall's do not.
constexpr int MOST_WHOLE_STEPS = ENTRY_FIRST_HUB_LINK + MAX_SEARCH_EDGES + MAX_HUBS;
constexpr int ENTRY_LIST_ROOM = 1 << 15;
constexpr int MAX_ENTRY_STEPS = 2 * MOST_WHOLE_STEPS + ENTRY_LIST_ROOM;
static ENTRY_STEP entry_steps[MAX_ENTRY_STEPS];
static int entry_steps_start[MAX_HUBS];
static unsigned short entry_step_hub[MOST_WHOLE_STEPS]; // the hub of each slot of a whole list
static int entry_steps_used = 0; // up to here the lists made for links since the tables
static unsigned entry_steps_generation = 0;
static bool entry_steps_usable = false;

static unsigned char entry_kind(int h) {
    if (search_kind[h] & SEARCH_SHUT)
        return ENTRY_SHUT;
    return search_kind[h] & SEARCH_TARGET ? ENTRY_TARGET : ENTRY_GOES_ON;
}

// The slot before the list that link k of a hub's whole list leads to while it is not made.
static ENTRY_STEP *unmade_list(int k) {
    return entry_steps + MOST_WHOLE_STEPS + k - 1;
}

// Marks the last link of the list from `first` to `end` where it goes on.
static void mark_last_link(ENTRY_STEP *first, ENTRY_STEP *end) {
    if (end > first && end[-1].kind == ENTRY_GOES_ON)
        end[-1].kind = ENTRY_GOES_ON_LAST;
}

// The slot before the list of the hub that link k of a hub's whole list leads to, for the walk
// that comes by k: made now where it is not yet.
__attribute__((noinline)) static ENTRY_STEP *entry_list_of(const ENTRY_STEP *whole) {
    const int k = int(whole - entry_steps);
    ENTRY_STEP &into = entry_steps[k];
    if (into.next != unmade_list(k))
        return into.next;
    const int p = entry_step_hub[k], x = into.to, first = entry_steps_start[x];
    const int links = edges_start[x + 1] - edges_start[x];
    if (entry_steps_used + links + 1 > MAX_ENTRY_STEPS)
        return into.next = entry_steps + first - 1;
    // Both lists lead to their hubs from the highest index down, so each link of x meets the
    // link of p before k to the same hub, if there is one, on one pass through p's.
    const ENTRY_STEP *earlier = entry_steps + entry_steps_start[p], *const earlier_end = &into;
    into.next = entry_steps + entry_steps_used - 1;
    ENTRY_STEP *out = entry_steps + entry_steps_used;
    for (const ENTRY_STEP *on = entry_steps + first, *end = on + links; on < end; on++) {
        const int y = on->to;
        while (earlier < earlier_end && earlier->to > y)
            earlier++;
        if (y == p ||
            (earlier < earlier_end && earlier->to == y &&
             (long long)way_cost(into.way) + way_cost(on->way) >= way_cost(earlier->way) &&
             way_depth(into.way) + way_depth(on->way) >= way_depth(earlier->way)))
            continue;
        *out++ = *on;
    }
    // Only the last link of x's whole list may be of the kind ENTRY_GOES_ON_LAST, and it stays
    // the last where it is kept.
    mark_last_link(into.next + 1, out);
    *out++ = {0, nullptr, ENTRY_END_HUB, ENTRY_END};
    entry_steps_used = int(out - entry_steps);
    return into.next;
}

static void make_entry_steps() {
    entry_steps_generation = edges_generation;
    entry_steps[ENTRY_INTO_START] = {0, nullptr, ENTRY_END_HUB, ENTRY_END};
    entry_steps[ENTRY_INTO_START + 1] = {entry_way(0, SEARCH_DEPTH_LIMIT), nullptr, ENTRY_END_HUB,
                                         ENTRY_OVER};
    int count = ENTRY_FIRST_HUB_LINK, costs = 0;
    bool overflow = false;
    for (int h = 0; h < hub_count; h++) {
        entry_steps_start[h] = count;
        overflow |= edges_overflow[h];
        for (int k = edges_start[h]; k < edges_start[h + 1]; k++, count++) {
            const SEARCH_EDGE &edge = search_edges[k];
            costs |= edge.entry_cost; // below zero once any is
            entry_step_hub[count] = (unsigned short)h;
            entry_steps[count] = {entry_way(edge.entry_cost, std::min(edge.distance, 255)),
                                  unmade_list(count), (unsigned short)edge.to, entry_kind(edge.to)};
            entry_steps[MOST_WHOLE_STEPS + count] = {
                entry_way(0, SEARCH_DEPTH_LIMIT), entry_steps + count, ENTRY_END_HUB, ENTRY_MAKE};
        }
        mark_last_link(entry_steps + entry_steps_start[h], entry_steps + count);
        entry_steps[count++] = {0, nullptr, ENTRY_END_HUB, ENTRY_END};
    }
    entry_steps_usable = !overflow && costs >= 0;
    entry_steps_used = 2 * MOST_WHOLE_STEPS;
}

// The hubs on the path to the hub being visited that have links left to try, from the way into
// the start on: the link each goes on from, with the hub's cost and depth. A hub is entered only
// cheaper than before and no link costs less than nothing, so no hub is on the path twice.
struct ENTRY_FRAME {
    ENTRY_STEP *step;
    ENTRY_WAY way;
};
static ENTRY_FRAME entry_path[MAX_HUBS + 2]; // and a slot above for the hub a fill starts at

// A part of the walk that reaches no target in fewer cells than the one held changes nothing the
// entry point keeps: it leaves only the costs it writes in the hubs, which steer the rest of the
// walk. Such a part is what the walk does from a hub on its path until it is back at a hub before
// it: it tries the links left of the hubs on the path from there on, each from the cost and depth
// its hub was visited at, and it visits the hubs they lower. The costs it leaves are the least
// costs those links lead to through lowered hubs: where the walk visits a hub at its least cost, it
// takes each link on along a least cost way, unless the way there is too long for the depth limit,
// and those links write lower costs than its dearer visits wrote. So a Dijkstra search from those
// links writes the same costs, each hub once, where the walk visits many hubs many times: it counts
// for each hub it lowers the most cells of a least cost way there, and it does not serve where one
// of those ways might be too long, or where one has a link that costs nothing (a hub could then
// come off its heap before its count is whole). Where it does not serve, it puts back the costs it
// wrote and the walk goes on. The walk tries a fill at one of each ENTRY_LONG_LINKS_BEFORE_FILL
// links too long to take, which it meets deep on its path, where such parts are long, and only
// from a hub at least ENTRY_FILL_PAST_HELD cells deeper than the target held; after a fill that
// did not serve, at one of each ENTRY_LONG_LINKS_AFTER_FAILED_FILL. The count goes on from one
// search to the next: where a fill is tried changes no cost and no result, only the time taken.
constexpr int ENTRY_LONG_LINKS_BEFORE_FILL = 16, ENTRY_LONG_LINKS_AFTER_FAILED_FILL = 1024;
constexpr int ENTRY_FILL_PAST_HELD = 80;
static int links_until_fill = ENTRY_LONG_LINKS_BEFORE_FILL;

struct ENTRY_FILL {
    // Cost above hub, the least first, from slot 1 on; slot 0 comes before every key and the slot
    // after the last one after every key. A fill whose heap is full does not serve.
    unsigned long long heap[1 << 14];
    int size;
    unsigned generation;
    unsigned lowered_in[MAX_HUBS + 1]; // the fill a hub was lowered in
    int most_cells[MAX_HUBS + 1];
    int lowered[MAX_HUBS + 1], cost_before[MAX_HUBS + 1], lowered_count;
    bool failed;
};
static ENTRY_FILL entry_fill;
constexpr int ENTRY_FILL_HEAP = int(sizeof(entry_fill.heap) / sizeof(entry_fill.heap[0]));

static void push_fill(unsigned cost, int h) {
    ENTRY_FILL &fill = entry_fill;
    if (fill.size + 1 == ENTRY_FILL_HEAP) {
        fill.failed = true;
        return;
    }
    unsigned long long key = (unsigned long long)cost << 16 | unsigned(h);
    int i = ++fill.size;
    while (fill.heap[i >> 1] > key) {
        fill.heap[i] = fill.heap[i >> 1];
        i >>= 1;
    }
    fill.heap[i] = key;
}

static unsigned long long pop_fill() {
    ENTRY_FILL &fill = entry_fill;
    unsigned long long least = fill.heap[1], last = fill.heap[fill.size];
    fill.heap[fill.size--] = ~0ULL;
    int i = 1;
    for (;;) {
        int child = 2 * i;
        if (child > fill.size)
            break;
        if (fill.heap[child + 1] < fill.heap[child])
            child++;
        if (fill.heap[child] >= last)
            break;
        fill.heap[i] = fill.heap[child];
        i = child;
    }
    fill.heap[i] = last;
    return least;
}

// The fill tries link s from a hub at this cost and depth.
__attribute__((always_inline)) static inline void fill_link(const ENTRY_STEP &s, unsigned cost,
                                                            int depth) {
    ENTRY_FILL &fill = entry_fill;
    const int y = s.to;
    const unsigned through = cost + unsigned(way_cost(s.way)), best = unsigned(search_best[y]);
    const int cells = depth + way_depth(s.way);
    if (through > best)
        return;
    const bool lowered = fill.lowered_in[y] == fill.generation;
    // A least cost way to a hub the fill lowers that might be too long for the walk to take, or
    // that a link costing nothing ends, and the fill does not serve.
    if ((cells >= SEARCH_DEPTH_LIMIT || way_cost(s.way) == 0) && (through < best || lowered)) {
        fill.failed = true;
        return;
    }
    if (through == best) {
        if (lowered)
            fill.most_cells[y] = std::max(fill.most_cells[y], cells);
        return;
    }
    if (!lowered) {
        fill.lowered_in[y] = fill.generation;
        fill.lowered[fill.lowered_count] = y;
        fill.cost_before[fill.lowered_count++] = int(best);
    }
    search_best[y] = int(through);
    fill.most_cells[y] = cells;
    if (s.kind == ENTRY_GOES_ON || s.kind == ENTRY_GOES_ON_LAST)
        push_fill(through, y);
}

// The links of the list after s, from a hub at this way, if none reaches a target below the held
// depth.
static bool rest_reaches_nothing(const ENTRY_STEP *s, ENTRY_WAY way, int held_depth) {
    for (s++; s->kind != ENTRY_END; s++)
        if (way_depth(way + s->way) < held_depth)
            return false;
    return true;
}

// The links of the list after s from a hub on the path at this way, which the walk would try at
// that very cost and depth: as it does, the fill passes by those too long to take.
static void fill_rest(const ENTRY_STEP *s, ENTRY_WAY way) {
    for (s++; s->kind != ENTRY_END; s++)
        if (way + s->way < WAY_DEPTH_LIMIT)
            fill_link(*s, unsigned(way_cost(way)), way_depth(way));
}

// The walk is at link `step` of a hub at `way`, which is too long to take, and `top` is above the
// path's last hub with links left. Where the hub's links left reach no target below the held
// depth, fills the part of the walk from there: those links and the links left of the hubs before
// it on the path as far as they too reach nothing. Where it serves, the frame the walk goes on
// from; else nullptr, and the costs are as they were.
__attribute__((noinline)) static ENTRY_FRAME *
fill_unreaching_part(ENTRY_FRAME *top, ENTRY_STEP *step, ENTRY_WAY way, ENTRY_WAY held) {
    ENTRY_FILL &fill = entry_fill;
    if (held == ~ENTRY_WAY(0))
        return nullptr;
    const int held_depth = way_depth(held);
    if (way_depth(way) < held_depth + ENTRY_FILL_PAST_HELD)
        return nullptr;
    if (!rest_reaches_nothing(step, way, held_depth))
        return nullptr;
    if (++fill.generation == 0) {
        std::fill(fill.lowered_in, fill.lowered_in + MAX_HUBS + 1, 0u);
        fill.generation = 1;
    }
    fill.size = 0;
    fill.lowered_count = 0;
    fill.failed = false;
    ENTRY_FRAME *from = top;
    *top = {step, way};
    do {
        fill_rest(from->step, from->way);
        from--;
    } while (from > entry_path && rest_reaches_nothing(from->step, from->way, held_depth));
    while (fill.size > 0 && !fill.failed) {
        const unsigned long long key = pop_fill();
        const int h = int(key & 0xffff);
        const unsigned cost = unsigned(key >> 16);
        if (cost != unsigned(search_best[h]))
            continue;
        const int depth = fill.most_cells[h];
        for (const ENTRY_STEP *s = entry_steps + entry_steps_start[h]; s->kind != ENTRY_END; s++)
            fill_link(*s, cost, depth);
    }
    if (fill.failed) {
        for (int i = 0; i < fill.lowered_count; i++)
            search_best[fill.lowered[i]] = fill.cost_before[i];
        links_until_fill = ENTRY_LONG_LINKS_AFTER_FAILED_FILL;
        return nullptr;
    }
    return from;
}

// The depth-first walk from hub h, which the search goes on from, with the path kept in
// entry_path. Each hub it goes on from is visited on a path within the depth limit and cheaper
// than any that reached the hub before; a hub that the search does not go on from takes its cost
// (and a target is reached) without a visit of its own. `step` is the link tried last; the cost
// and depth of the hub visited (its way) are kept beside it, and `came` is the link the walk went
// on by last: a link of the kind ENTRY_MAKE comes first in its list, so it is met only right
// after, and the list it stands for is the list of `came`. Among the links too long to take, it
// fills now and then the part of the walk that reaches nothing (see fill_unreaching_part). (Not
// inlined into the search, so that its values stay in registers.)
__attribute__((noinline)) static void walk_from_entry(int h, int entry) {
    ENTRY_FRAME *top = entry_path;
    *top++ = {entry_steps + ENTRY_INTO_START, 0};
    ENTRY_STEP *step = entry_steps + entry_steps_start[h] - 1, *came = nullptr;
    ENTRY_WAY way = 0;
    // Only a target reached in fewer cells than the one held changes what the entry point keeps:
    // one whose way is below the held depth's.
    const int held_depth = mission().enemy_spawns[entry].path_depth;
    ENTRY_WAY held = held_depth == -1 ? ~ENTRY_WAY(0) : entry_way(0, held_depth);
    search_best[h] = 0;
    for (;;) {
        // Most links fail on the cost: the loop passes them by first, four at a time.
        for (step++;; step += 4) {
            if (improves(search_best[step[0].to], way_cost(way + step[0].way)))
                break;
            if (improves(search_best[step[1].to], way_cost(way + step[1].way))) {
                step += 1;
                break;
            }
            if (improves(search_best[step[2].to], way_cost(way + step[2].way))) {
                step += 2;
                break;
            }
            if (improves(search_best[step[3].to], way_cost(way + step[3].way))) {
                step += 3;
                break;
            }
        }
        if (step->kind == ENTRY_END) {
            // Back to the last hub on the path with links left, with its next link.
            --top;
            step = top->step;
            way = top->way;
            continue;
        }
        const ENTRY_WAY next = way + step->way;
        if (next >= WAY_DEPTH_LIMIT) {
            if (step->kind == ENTRY_OVER)
                return;
            if (step->kind == ENTRY_MAKE) {
                // The list of the link come by is not made yet.
                step = came->next = entry_list_of(step->next);
            } else if (--links_until_fill == 0) {
                links_until_fill = ENTRY_LONG_LINKS_BEFORE_FILL;
                if (ENTRY_FRAME *from = fill_unreaching_part(top, step, way, held)) {
                    top = from;
                    step = top->step;
                    way = top->way;
                }
            }
            continue;
        }
        search_best[step->to] = way_cost(next);
        if (step->kind == ENTRY_GOES_ON || step->kind == ENTRY_GOES_ON_LAST) {
            if (step->kind == ENTRY_GOES_ON)
                *top++ = {step, way};
            came = step;
            step = step->next;
            way = next;
        } else if (step->kind == ENTRY_TARGET && next < held) {
            held = entry_way(0, way_depth(next));
            reach_entry_target(entry, way_cost(next), way_depth(next));
            if (search_over)
                return;
        }
    }
}

// The search of an entry point from hub h on its own table, where it serves.
static bool search_from_entry(int h) {
    if (entry_steps_generation != edges_generation)
        make_entry_steps();
    if (!entry_steps_usable)
        return false;
    unsigned char kind = entry_kind(h);
    if (kind == ENTRY_GOES_ON)
        walk_from_entry(h, -1 - searcher);
    else {
        search_best[h] = 0;
        if (kind == ENTRY_TARGET)
            reach_entry_target(-1 - searcher, 0, 0);
    }
    return true;
}

template <bool ENTRY, bool CUTS> static void visit_hub(int h, int cost, int depth, int n);

// The links beyond the tables, still from the highest index down.
template <bool ENTRY, bool CUTS>
static void visit_overflow_links(int h, int cost, int depth, int n) {
    int last =
        edges_start[h + 1] > edges_start[h] ? search_edges[edges_start[h + 1] - 1].to : hub_count;
    for (int j = last - 1; j >= 0; j--) {
        if (!hub_linked(hubs[h], j) || hubs[j].active != 1)
            continue;
        SEARCH_EDGE edge = edge_to(h, j);
        int next_cost = (ENTRY ? edge.entry_cost : edge.enemy_cost * searcher_aggressive) + cost;
        int next_depth = depth + edge.distance;
        if (next_depth < SEARCH_DEPTH_LIMIT && improves(search_best[j], next_cost))
            visit_hub<ENTRY, CUTS>(j, next_cost, next_depth, ENTRY ? 0 : n + 1);
    }
}

// The hubs on the path to the hub being visited in an enemy's walk that have links left to try,
// each with the cost and depth it was visited at, the link it goes on from and its place on the
// path (in hub_path_stack), after a first record that ends the walk.
struct ENEMY_VISIT {
    const ENEMY_STEP *link;
    int cost, depth;
    int *at;
};
static ENEMY_VISIT enemy_path[MAX_PATH_HUBS + 1];

// An enemy's walk reaches the target at place `at` of the path at this cost and depth, after
// which the path's hubs before it are kept. Out of the walk's loop. While the reaches are
// written down, the path's hubs from `kept` on go there: the reach written before shares those
// before.
__attribute__((noinline)) static void reach_walked_target(const int *at, int cost, int depth,
                                                          const int *kept) {
    const int h = *at, n = int(at - hub_path_stack);
    if (recording && write_reach(h, cost, depth, n, int(std::min(kept, at) - hub_path_stack))) {
        take_reached_target<true>(h, cost, depth, n);
        return;
    }
    take_reached_target<false>(h, cost, depth, n);
}

// What a visit of hub h, which the search reached on a path of n hubs before it at this cost
// and depth, does before it goes on: the hub takes the cost and its place on the path; a mode-0
// search stops at a hopeless hub, and every search at a target, which it takes or not. Whether
// the search goes on from h.
// `kept` stands for path_kept, which the walk keeps in a register.
template <bool CUTS>
__attribute__((always_inline)) static inline bool
enter_enemy_hub(int h, unsigned char kind, int cost, int depth, int n, int &kept) {
    search_best[h] = cost;
    hub_path_stack[n] = h;
    if (CUTS && held_score < cost + cut_floor[h])
        return false;
    if (kind & searcher_targets) {
        if (recording) {
            path_kept = kept;
            note_reach(h, cost, depth, n);
            kept = path_kept;
        }
        reach_enemy_target(h, cost, depth, n);
        return false;
    }
    return n + 1 < MAX_PATH_HUBS;
}

// A visit of hub h on a path of n hubs before it; the caller made sure that the path is within
// the depth limit and cheaper than any that reached h before.
template <bool ENTRY, bool CUTS> static void visit_hub(int h, int cost, int depth, int n) {
    if (ENTRY) {
        search_best[h] = cost;
        unsigned char kind = search_kind[h];
        if (kind & SEARCH_SHUT)
            return;
        if (kind & searcher_targets) {
            reach_entry_target(-1 - searcher, cost, depth);
            return;
        }
        // Where its own table does not serve, an entry point's search reads the tables.
        for (const SEARCH_EDGE *edge = search_edges + edges_start[h],
                               *end = search_edges + edges_start[h + 1];
             edge < end; edge++) {
            int next_cost = cost + edge->entry_cost, next_depth = depth + edge->distance;
            int to = edge->to;
            // Most links fail on the cost, so it is asked first.
            if (!improves(search_best[to], next_cost) || next_depth >= SEARCH_DEPTH_LIMIT)
                continue;
            // A hub that shuts the way takes the cost here and goes no further.
            if (search_kind[to] & SEARCH_SHUT)
                search_best[to] = next_cost;
            else
                visit_hub<ENTRY, CUTS>(to, next_cost, next_depth, 0);
            if (search_over)
                return;
        }
    } else {
        if (!enter_enemy_hub<CUTS>(h, search_kind[h], cost, depth, n, path_kept))
            return;
        for (const ENEMY_STEP *step = enemy_steps + enemy_links[h] + 1; !(step->kind & STEP_END);
             step++) {
            int next_cost = cost + step->cost * searcher_aggressive;
            int next_depth = depth + step->distance;
            int to = step->to;
            if (!improves(search_best[to], next_cost) || next_depth >= SEARCH_DEPTH_LIMIT)
                continue;
            // A visit that would stop at once is done here: the hub takes the cost (no reach
            // reads its place on the path).
            if (CUTS && held_score < next_cost + cut_floor[to]) {
                search_best[to] = next_cost;
                continue;
            }
            visit_hub<ENTRY, CUTS>(to, next_cost, next_depth, n + 1);
        }
    }
    if (edges_overflow[h])
        visit_overflow_links<ENTRY, CUTS>(h, cost, depth, n);
}

// enemy_steps with each cost times an aggressiveness other than 1, made for each build of the
// tables when a walk first needs them.
static ENEMY_STEP scaled_steps[MOST_SCALED_AGGRESSIVE][MAX_ENEMY_STEPS];
static unsigned scaled_steps_generation[MOST_SCALED_AGGRESSIVE] = {};

// The links of an enemy's walk with their costs for this aggressiveness (has_scaled_steps).
static const ENEMY_STEP *scaled_enemy_steps(int aggressive) {
    if (aggressive == 1)
        return enemy_steps;
    int t = aggressive == 0 ? 0 : aggressive - 1;
    if (scaled_steps_generation[t] != edges_generation) {
        for (int k = 0; k < enemy_steps_used; k++) {
            scaled_steps[t][k] = enemy_steps[k];
            scaled_steps[t][k].cost = enemy_steps[k].cost * aggressive;
        }
        scaled_steps_generation[t] = edges_generation;
    }
    return scaled_steps[t];
}

// Where an enemy's walk goes back to when it has tried every link of its first hub: the link
// after it ends the walk.
constexpr unsigned char STEP_STOP = 32; // beside STEP_END
static const ENEMY_STEP walk_stop[2] = {{ENEMY_END_HUB, 0, STEP_END, 0},
                                        {ENEMY_END_HUB, 0, STEP_END | STEP_STOP, 0}};

// An enemy's search as visit_hub makes it, in the same order, with the hubs left to go back to
// kept in enemy_path instead of calls: the walk from hub h reached on a path of n hubs at this
// cost and depth. It serves while no path costs less than nothing and every link fits in the
// tables, so that each hub's end link passes the test on the cost, and the aggressiveness has
// scaled links. `step` is the link tried last and `at` the hub's place on the path. A hub left by
// its last link is not kept: back there, the walk would meet its end link and go back again.
template <bool CUTS> static void walk_from_enemy(int h, int cost, int depth, int n) {
    int kept = std::min(path_kept, n + 1);
    if (!enter_enemy_hub<CUTS>(h, search_kind[h], cost, depth, n, kept)) {
        path_kept = kept;
        return;
    }
    const ENEMY_STEP *const steps = scaled_enemy_steps(searcher_aggressive);
    int *at = hub_path_stack + n, *kept_at = hub_path_stack + kept;
    int *const no_further = hub_path_stack + MAX_PATH_HUBS - 1; // a hub here goes on nowhere
    ENEMY_VISIT *top = enemy_path;
    *top++ = {walk_stop, 0, 0, at};
    const ENEMY_STEP *step = steps + enemy_links[h];
    for (;;) {
        // Most links fail on the cost: the loop passes them by first, four at a time.
        for (step++;; step += 4) {
            if (improves(search_best[step[0].to], cost + step[0].cost))
                break;
            if (improves(search_best[step[1].to], cost + step[1].cost)) {
                step++;
                break;
            }
            if (improves(search_best[step[2].to], cost + step[2].cost)) {
                step += 2;
                break;
            }
            if (improves(search_best[step[3].to], cost + step[3].cost)) {
                step += 3;
                break;
            }
        }
        const unsigned char kind = step->kind;
        if (kind & STEP_END) {
            if (kind & STEP_STOP)
                break;
            // Back to the last hub on the path with links left, with its next link.
            --top;
            step = top->link;
            cost = top->cost;
            depth = top->depth;
            at = top->at;
            kept_at = std::min(kept_at, at + 1);
            continue;
        }
        int next_cost = cost + step->cost, next_depth = depth + step->distance;
        if (next_depth >= SEARCH_DEPTH_LIMIT)
            continue;
        const int to = step->to;
        search_best[to] = next_cost;
        at[1] = to;
        if (CUTS && held_score < next_cost + cut_floor[to])
            continue;
        if (kind & searcher_targets) {
            reach_walked_target(at + 1, next_cost, next_depth, kept_at);
            kept_at = at + 1;
            continue;
        }
        if (at + 1 == no_further)
            continue;
        if (!(kind & STEP_LAST))
            *top++ = {step, cost, depth, at};
        step = steps + enemy_links[to];
        cost = next_cost;
        depth = next_depth;
        at++;
    }
    path_kept = int(kept_at - hub_path_stack);
}

static void visit_first_hub(int e, int h, int cost, int depth, int n) {
    if (depth >= SEARCH_DEPTH_LIMIT || !improves(search_best[h], cost))
        return;
    bool walks = searcher_walks && cost >= 0;
    paths_shared = walks;
    if (e < 0)
        visit_hub<true, false>(h, cost, depth, n);
    else if (walks && searcher_cuts)
        walk_from_enemy<true>(h, cost, depth, n);
    else if (walks)
        walk_from_enemy<false>(h, cost, depth, n);
    else if (searcher_cuts)
        visit_hub<false, true>(h, cost, depth, n);
    else
        visit_hub<false, false>(h, cost, depth, n);
}

// The mode-0 search of enemy e replayed from the reaches of its search just made: it takes what
// reach_enemy_target would take of them one after the other, and the last one taken leaves its
// path, as a search that does not write the reaches down leaves it.
static void replay_in_mode_zero() {
    ENEMY &enemy = *searcher_enemy;
    int held_hub = enemy.target_hub, held = enemy.path_score, taken = -1;
    const int previous = enemy.previous_target_hub;
    for (int r = 0; r < reach_count; r++) {
        const SEARCH_REACH &reach = search_reaches[r];
        if (held_hub != -1 && held < reach.cost)
            continue;
        const int h = reach.hub;
        if (leader_keeps_away(enemy, h))
            continue;
        // As takes_target decides in target mode 0.
        const int score = reach.cost + penalty_at(h, reach.depth);
        if ((held != -1 && held < score) ||
            (previous != -1 && reach.depth >= NEAR_TARGET_DEPTH && h != previous))
            continue;
        held_hub = h;
        held = score;
        taken = r;
    }
    if (taken == -1)
        return;
    const SEARCH_REACH &reach = search_reaches[taken];
    hold_target(enemy, reach.hub, held, reach.depth, reach.n);
    path_reach = taken;
    set_waiting_path();
}

static bool replays(int e, int h, bool costs_rise) {
    return planning && reaches_kept && costs_rise && !debug_mode && searcher_cuts &&
           reaches_enemy == e && reaches_hub == h && reaches_aggressive == enemies[e].aggressive;
}

// What a mode-0 search takes is the last of the targets it reaches at the least score it reaches
// one at (a target reached at a lower score is taken whatever is held, and one reached later at
// the same score takes its place). Say the search stopped at a guessed score from the start, as
// it stops at the score held: every hub it would go on to beyond that score costs more than the
// guess, and so does every target reached from there. So the two searches walk alike wherever
// the cost stays within the guess, and reach alike every target that scores no more than it;
// when the guessing search takes one of those, the plain search takes the same target, on the
// same path. The first guess is the floor of the start, the least score any target can be taken
// at; the second adds the most a target may add beyond the least counted there; failing both,
// the search stops at the score held alone. Where no target is within reach at all, nothing is
// taken and the search walks nowhere.
static void guess_mode_zero_search(int e, int h) {
    if (!floor_reaches_target)
        return;
    ENEMY &enemy = enemies[e];
    int path_length = enemy.path_length;
    const long long floor = cut_floor[h] + floor_added;
    long long guesses[] = {floor, floor + floor_penalty_spread};
    for (int g = 0; g < 2; g++) {
        if (g > 0) {
            if (guesses[g] <= guesses[g - 1])
                continue;
            forget_search_costs();
            start_search(e);
            enemy.path_length = path_length;
        }
        held_score = guesses[g] - floor_added;
        visit_first_hub(e, h, 0, 0, 0);
        if (enemy.target_hub != -1 && enemy.path_score <= guesses[g])
            return;
    }
    // Around a target held before, the guesses had the floor spread only as far as they read it.
    if (enemy.previous_target_hub != -1)
        find_search_floor(searcher_targets, h, enemy.previous_target_hub, true);
    forget_search_costs();
    start_search(e);
    enemy.path_length = path_length;
    visit_first_hub(e, h, 0, 0, 0);
}

int last_search_cost(int h) {
    return search_best[h];
}

void hold_search_tables(int hold) {
    tables_held = hold != 0;
    edges_ready = false;
}

void search_best_hub_path(int e, int h, int cost, int depth, int n) {
    if (!(planning || tables_held) || !edges_ready) {
        build_search_edges();
        reaches_kept = false;
    }
    bool costs_rise = start_searcher(e);
    if (depth == 0) {
        // Without a hub on its cell the searcher has no way into the network: no target.
        h = start_search(e);
        if (h != -1 && replays(e, h, costs_rise)) {
            // The costs stay those of the search replayed.
            replay_in_mode_zero();
            return;
        }
        forget_search_costs();
        recording = planning && costs_rise && e >= 0 && !searcher_cuts;
        reach_count = reach_path_count = path_kept = 0;
        floor_scale = 0;
        cut_floor = no_floor;
        if (h != -1 && searcher_cuts && costs_rise && !debug_mode) {
            if (!floor_links_ready)
                find_target_floor();
            if (floor_links_usable)
                floor_scale = enemies[e].aggressive;
        }
        if (floor_scale != 0)
            find_search_floor(searcher_targets, h, enemies[e].previous_target_hub);
        search_over = false;
        entry_least_depth = h != -1 && e < 0 && !debug_mode ? find_least_target_depth(h) : -1;
        if (h != -1 && searcher_cuts && floor_scale != 0)
            guess_mode_zero_search(e, h);
        else if (h != -1 && !(e < 0 && search_from_entry(h))) {
            visit_first_hub(e, h, 0, 0, 0);
            if (!path_written_over)
                set_waiting_path();
        }
        floor_scale = 0;
        cut_floor = no_floor;
        floor_added = 0;
        reaches_kept = recording && h != -1;
        recording = false;
        reaches_enemy = e;
        reaches_hub = h;
        reaches_aggressive = e >= 0 ? enemies[e].aggressive : 0;
    } else {
        // A search carried on from outside: it goes on from the costs the hubs hold in debug
        // mode, and from those the search before left outside it.
        reaches_kept = false;
        if (debug_mode)
            for (int i = 0; i < hub_count; i++)
                search_best[i] = hubs[i].best_cost;
        search_over = false;
        entry_least_depth = -1;
        visit_first_hub(e, h, cost, depth, n);
    }
    // Only debug mode shows the costs, and outside it a search that stops early leaves other
    // costs than the plain search anyway: the hubs are given them there alone.
    if (debug_mode)
        for (int i = 0; i < hub_count; i++)
            hubs[i].best_cost = search_best[i];
}

// ---- Trace, flood and descent
// --------------------------------------------------------------------

static int direction_of(double sx, double sy) {
    int ix = sx > 0 ? 1 : (sx < 0 ? -1 : 0), iy = sy > 0 ? 1 : (sy < 0 ? -1 : 0);
    for (int d = 0; d < 8; d++)
        if (direction_dx[d] == ix && direction_dy[d] == iy)
            return d;
    return -1;
}

// A trace never runs longer than a chain of the longest hub lines there can be.
constexpr int TRACE_STEP_LIMIT = MAX_PATH_HUBS * 2 * MAP_SIZE;

void trace_path_along_hubs(int e) {
    ENEMY &enemy = enemies[e];
    start_step_field();
    field_not_below_zero = noise_never_below_zero();
    double px = enemy.x + 0.5, py = enemy.y + 0.5, sx = 0, sy = 0;
    int k = 1, c = 0, direction = -1;
    // The k-th hub of the chain (none past its end), and the cell of the one walked to next.
    auto chain_hub = [&](int i) { return i - 1 < MAX_PATH_HUBS ? enemy.path_hubs[i - 1] : -1; };
    const int first = chain_hub(k);
    int reached_x = first != -1 ? hubs[first].x : -1, reached_y = first != -1 ? hubs[first].y : -1;
    bool on_map = px >= 0 && py >= 0 && px < MAP_SIZE && py < MAP_SIZE;
    for (int walked = 0; walked < TRACE_STEP_LIMIT; walked++) {
        if (!on_map) {
            if (debug_mode)
                add_log_message("ERROR: Pathfinder failed to make path along hub network: X or Y "
                                "is outside map!",
                                LOG_KIND_ERROR);
            return;
        }
        int x = int(px), y = int(py);
        if (x == enemy.target_x && y == enemy.target_y) {
            set_step_cell(field_index(x, y), c, STEP_GOAL);
            return;
        }
        if (x == reached_x && y == reached_y) {
            k++;
            int next = chain_hub(k);
            // The chain ends before the goal only when the goal is off its last hub.
            if (next == -1)
                return;
            reached_x = hubs[next].x;
            reached_y = hubs[next].y;
            sx = hubs[next].x + 0.5 - px;
            sy = hubs[next].y + 0.5 - py;
            double longer = std::fabs(sx) > std::fabs(sy) ? std::fabs(sx) : std::fabs(sy);
            if (longer > 0) {
                sx /= longer;
                sy /= longer;
                direction = direction_of(sx, sy);
            }
        }
        if (direction < 0 || direction > 7)
            return;
        set_step_cell(field_index(x, y), c, direction);
        px += sx;
        py += sy;
        c += 1;
        on_map = px >= 0 && py >= 0 && px < MAP_SIZE && py < MAP_SIZE;
        if (on_map)
            c += noise_map[int(px) * MAP_SIZE + int(py)];
    }
}

// A direction as a base of the turns.
static constexpr int base_of(int direction) {
    return direction >= 0 && direction <= 6 ? direction : 7;
}

static constexpr int turned_direction(int direction, int choice) {
    const int b = base_of(direction);
    switch (choice) {
    case 0:
        return b;
    case 1:
        return (b + 7) % 8;
    case 2:
        return (b + 1) % 8;
    case 3:
        return b <= 2 ? (b + 6) % 8 : -1;
    case 4:
        return b <= 2 ? b + 2 : -1;
    default:
        return -1;
    }
}

int get_turned_direction(int direction, int choice) {
    return turned_direction(direction, choice);
}

// The turn table's two-step turns are tried too: five moves fan out around directions 0 to 2,
// three around the others, where choices 3 and 4 give no direction.
constexpr int TURN_CHOICES = 5;

// The turns by base direction and choice.
static constexpr std::array<std::array<int, TURN_CHOICES>, 8> make_turn_table() {
    std::array<std::array<int, TURN_CHOICES>, 8> table{};
    for (int b = 0; b < 8; b++)
        for (int choice = 0; choice < TURN_CHOICES; choice++)
            table[b][choice] = turned_direction(b, choice);
    return table;
}
static constexpr std::array<std::array<int, TURN_CHOICES>, 8> turn_table = make_turn_table();

// What stays the same through one flood: its enemy, the goal's cell (none off the map) and
// the bound, which is the chain's length until the flood reaches the goal and the goal's mark
// after (or less, see bound_by_goal); a plan without a length is bounded as if marked.
static ENEMY *flood_enemy = nullptr;
static FIELD_CELL *flood_goal = nullptr;
static int flood_bound = FLOOD_GOAL_MARKED;
// The flood rises (see flood_on) and has marked the goal.
static bool flood_rises = false, flood_marked = false;

// The least cost of the goal's four straight neighbours that are not walls.
static int least_beside_goal() {
    int least = STEP_UNREACHED;
    for (int d = 0; d < 8; d += 2) {
        const int cost = flood_goal[field_step[d]].cost;
        if (cost != STEP_NEVER && cost < least)
            least = cost;
    }
    return least;
}

// What the descent reads of the field after a rising flood marked the goal: its first step
// takes the cheapest of the goal's straight neighbours, and every later step only a cell cheaper
// than that (by one more beside a door). A move from a cell dearer than the least of those
// neighbours, L, only writes costs of at least L + 2, and rewrites the goal only where its cost
// is at least L + 1 (the goal staying marked): such a cost is never taken, the flood stays as it
// was for every cost it compares below that, and so its moves are not made. As L only falls, the
// bound becomes L + 2 once the goal is marked (the costs below it are those a plain flood leaves,
// the goal's but at L + 1) and falls with L.
static void bound_by_goal(int least) {
    if (least + 2 < flood_bound)
        flood_bound = least + 2;
}

// The flood reaches the goal; only a branch facing straight (or not facing) marks it.
static void reach_flood_goal(int facing, int c) {
    if (facing % 2 == 0 || facing < 0) {
        set_step_cell(int(flood_goal - field), c, STEP_GOAL);
        flood_enemy->target_distance = FLOOD_GOAL_MARKED;
        flood_bound = FLOOD_GOAL_MARKED;
        if (flood_rises) {
            flood_marked = true;
            bound_by_goal(least_beside_goal());
        }
    }
}

// A rising flood entered `here`, by the goal, at cost c.
static void note_by_goal(const FIELD_CELL *here, int c) {
    const long away = here - flood_goal;
    if (flood_marked && (away == 1 || away == -1 || away == FIELD_STRIDE || away == -FIELD_STRIDE))
        bound_by_goal(c);
}

// Where no cell's noise is below zero and the flood starts at a cost not below zero, every cost
// the flood carries is above zero and above the cost it came from (RISING), which spares it tests.
// A branch that TURNED keeps its facing from then on.
template <bool RISING, bool TURNED>
static void flood_on(int facing, FIELD_CELL *here, const int *noise, int c);
template <bool RISING, bool TURNED, int B, bool TUNNEL>
static void flood_from(int facing, FIELD_CELL *here, const int *noise, int c);
template <bool TURNED, int B, bool TUNNEL>
static void flood_away(int facing, FIELD_CELL *here, const int *noise, int c);
template <bool TURNED, int B>
static void flood_away_facing(FIELD_CELL *here, const int *noise, int step);

// The flood goes on from `next`, which it entered by the move in direction D (straight when
// STRAIGHT) of a branch with `facing`. Off the traced way and out of tunnels the branch's facing
// gives the moves: the first turn's direction, or the facing this cell took its moves from.
// Rising, a cell away from the goal makes the moves that need no test of the goal. `bound` is
// the flood's bound as last read, and is read again after the flood went on.
template <bool RISING, bool TURNED, int B, int D, bool STRAIGHT>
__attribute__((always_inline)) static inline void
flood_onward(int facing, FIELD_CELL *next, const int *next_noise, int next_cost, int &bound) {
    const int next_facing = STRAIGHT || TURNED ? facing : D;
    constexpr bool NEXT_TURNED = STRAIGHT ? TURNED : true;
    constexpr unsigned char OWN_MOVES = RISING ? FLOOR_TUNNEL | FLOOR_BY_GOAL : FLOOR_TUNNEL;
    const bool own_moves = next->direction != -1 || (next->floor & OWN_MOVES) != 0;
    // The first move the flood may make would end it there: the bound holds until a branch
    // reaches the goal. Rising, a cell away from the goal makes no move within a step of it.
    if (next_cost + (RISING && !own_moves ? 1 : 0) >= bound)
        return;
    if (own_moves) {
        flood_on<RISING, NEXT_TURNED>(next_facing, next, next_noise, next_cost);
    } else if constexpr (RISING) {
        // A branch that faces the base direction of the moves takes them with its facing known;
        // any other, one that faces no direction (base 7) among them, through flood_on.
        if (!STRAIGHT && !TURNED)
            flood_away_facing<true, base_of(D)>(next, next_noise, next_cost + 1);
        else if (facing == B)
            flood_away_facing<NEXT_TURNED, B>(next, next_noise, next_cost + 1);
        else
            flood_on<RISING, NEXT_TURNED>(next_facing, next, next_noise, next_cost);
    } else {
        if (!STRAIGHT && !TURNED)
            flood_from<RISING, true, base_of(D), false>(D, next, next_noise, next_cost);
        else if (B < 7 ? facing == B : base_of(facing) == 7)
            flood_from<RISING, NEXT_TURNED, B, false>(facing, next, next_noise, next_cost);
        else
            flood_on<RISING, NEXT_TURNED>(next_facing, next, next_noise, next_cost);
    }
    bound = flood_bound;
}

// The move of the flood from `here` (`noise` its cell's noise, c its cost) in direction D, the
// straight one when STRAIGHT; `bound` is the flood's bound as last read. False when the flood
// makes no further move from `here`. The flood enters the next cell only when that lowers it,
// so the cell's entry needs no test of its cost.
template <bool RISING, bool TURNED, int B, int D, bool STRAIGHT>
__attribute__((always_inline)) static inline bool flood_move(int facing, FIELD_CELL *here,
                                                             const int *noise, int c, int &bound) {
    FIELD_CELL *next = here + (direction_dx[D] * FIELD_STRIDE + direction_dy[D]);
    // A diagonal never enters a tunnel.
    if (D % 2 == 1 && (next->floor & FLOOR_TUNNEL) != 0)
        return true;
    const int m_cost = next->cost;
    if (m_cost == STEP_NEVER)
        return true;
    if (c + 1 >= bound && (c >= bound || next != flood_goal))
        return false;
    // Rising, a cell already reached at the least cost a step can have is left at once, unless
    // it is the goal.
    if (RISING && m_cost <= c + 1 && next != flood_goal)
        return true;
    const int *next_noise = noise + (direction_dx[D] * MAP_SIZE + direction_dy[D]);
    const int next_cost = c + 1 + *next_noise;
    // A cell already reached as cheaply is left at once, unless it is the goal.
    if (m_cost <= next_cost && (RISING || next_cost > 0) && next != flood_goal)
        return true;
    // Rising, a cell left so far is dearer than this one's cost unless it is the goal.
    if ((!RISING || next == flood_goal) && m_cost != STEP_UNREACHED && m_cost < c)
        return true;
    if (!can_flood_enter(*next, int(next_noise - noise_map)))
        return true;
    const int next_facing = STRAIGHT || TURNED ? facing : D;
    if (next == flood_goal) {
        reach_flood_goal(next_facing, next_cost);
        bound = flood_bound;
        return true;
    }
    if (RISING || next_cost > 0) {
        // A cell the field has not written still holds its starting cost.
        if (m_cost == STEP_UNREACHED)
            note_written(*next, int(next - field));
        next->cost = next_cost;
    }
    flood_onward<RISING, TURNED, B, D, STRAIGHT>(facing, next, next_noise, next_cost, bound);
    return true;
}

// Rising, the move in direction D from a cell away from the goal while the cell's cost lies more
// than a step below the bound, `step` being one more than that cost: a wall's cost (below zero)
// and a cost a step cannot lower are both at most `step`, and the move never meets the goal nor
// the bound. False when the bound came within a step of the cell's cost while the flood went on
// from the next cell: from a cell away from the goal the flood then makes no further move, as the
// first move that meets no wall ends it. The bound is read where it is needed, not kept.
template <bool TURNED, int B, int D, bool STRAIGHT>
__attribute__((always_inline)) static inline bool flood_move_away(int facing, FIELD_CELL *here,
                                                                  const int *noise, int step) {
    FIELD_CELL *next = here + (direction_dx[D] * FIELD_STRIDE + direction_dy[D]);
    // Both tests pass the move by, so the one that passes more comes first.
    const int m_cost = next->cost;
    if (m_cost <= step)
        return true;
    if (D % 2 == 1 && (next->floor & FLOOR_TUNNEL) != 0)
        return true;
    const int *next_noise = noise + (direction_dx[D] * MAP_SIZE + direction_dy[D]);
    const int next_cost = step + *next_noise;
    if (m_cost <= next_cost)
        return true;
    if (!can_flood_enter(*next, int(next_noise - noise_map)))
        return true;
    note_written(*next, int(next - field));
    next->cost = next_cost;
    int bound = flood_bound;
    flood_onward<true, TURNED, B, D, STRAIGHT>(facing, next, next_noise, next_cost, bound);
    return step < flood_bound;
}

// The move of turn CHOICE around base direction B, none where the turn gives no direction or
// would leave a tunnel by a diagonal; AWAY for a rising flood's move from a cell away from the
// goal.
template <bool RISING, bool TURNED, int B, bool TUNNEL, bool AWAY, int CHOICE>
__attribute__((always_inline)) static inline bool flood_turn(int facing, FIELD_CELL *here,
                                                             const int *noise, int c, int &bound) {
    constexpr int d = turn_table[B][CHOICE];
    if constexpr (d == -1 || (TUNNEL && d % 2 == 1))
        return true;
    else if constexpr (AWAY)
        return flood_move_away<TURNED, B, d, CHOICE == 0>(facing, here, noise, c);
    else
        return flood_move<RISING, TURNED, B, d, CHOICE == 0>(facing, here, noise, c, bound);
}

// The moves from a cell of base direction B in the turn table's order, until one ends them. AWAY
// passes one more than the cell's cost as c and reads the bound itself (see flood_move_away).
template <bool RISING, bool TURNED, int B, bool TUNNEL, bool AWAY>
__attribute__((always_inline)) static inline void flood_turns(int facing, FIELD_CELL *here,
                                                              const int *noise, int c, int bound) {
    static_assert(TURN_CHOICES == 5, "the flood tries five turns");
    (void)(flood_turn<RISING, TURNED, B, TUNNEL, AWAY, 0>(facing, here, noise, c, bound) &&
           flood_turn<RISING, TURNED, B, TUNNEL, AWAY, 1>(facing, here, noise, c, bound) &&
           flood_turn<RISING, TURNED, B, TUNNEL, AWAY, 2>(facing, here, noise, c, bound) &&
           flood_turn<RISING, TURNED, B, TUNNEL, AWAY, 3>(facing, here, noise, c, bound) &&
           flood_turn<RISING, TURNED, B, TUNNEL, AWAY, 4>(facing, here, noise, c, bound));
}

// The flood's moves from a cell of base direction B.
template <bool RISING, bool TURNED, int B, bool TUNNEL>
static void flood_from(int facing, FIELD_CELL *here, const int *noise, int c) {
    flood_turns<RISING, TURNED, B, TUNNEL, false>(facing, here, noise, c, flood_bound);
}

// Rising, the flood's moves from a cell of base direction B away from the goal, as flood_from's.
// A cell within a step of the bound makes none (see flood_move_away).
template <bool TURNED, int B, bool TUNNEL>
static void flood_away(int facing, FIELD_CELL *here, const int *noise, int c) {
    const int bound = flood_bound;
    if (c + 1 < bound)
        flood_turns<true, TURNED, B, TUNNEL, true>(facing, here, noise, c + 1, bound);
}

// The same for a branch that faces B, out of a tunnel, from a cell whose cost lies more than a
// step below the bound, `step` being one more than that cost. flood_onward calls it where all of
// that is known, the facing at compile time, so the moves take the facing as a constant; the
// table calls flood_away with any facing, and that one tests the bound.
template <bool TURNED, int B>
static void flood_away_facing(FIELD_CELL *here, const int *noise, int step) {
    flood_turns<true, TURNED, B, false, true>(B, here, noise, step, flood_bound);
}

using FLOOD_FROM = void (*)(int facing, FIELD_CELL *here, const int *noise, int c);

// By whether the flood stands in a tunnel (which it leaves by no diagonal) and by base direction;
// AWAY for the moves of a rising flood from a cell away from the goal.
template <bool RISING, bool TURNED, bool AWAY> struct FLOOD_FROM_TABLE {
    template <bool TUNNEL, int B>
    static constexpr FLOOD_FROM at =
        AWAY ? flood_away<TURNED, B, TUNNEL> : flood_from<RISING, TURNED, B, TUNNEL>;
    static constexpr FLOOD_FROM from[2][8] = {{at<false, 0>, at<false, 1>, at<false, 2>,
                                               at<false, 3>, at<false, 4>, at<false, 5>,
                                               at<false, 6>, at<false, 7>},
                                              {at<true, 0>, at<true, 1>, at<true, 2>, at<true, 3>,
                                               at<true, 4>, at<true, 5>, at<true, 6>, at<true, 7>}};
};

// The flood's moves from a cell it has entered: the traced way's direction leads where there is
// one, else the branch's facing.
template <bool RISING, bool TURNED>
static void flood_on(int facing, FIELD_CELL *here, const int *noise, int c) {
    const int base = base_of(here->direction != -1 ? here->direction : facing);
    const int tunnel = (here->floor & FLOOR_TUNNEL) != 0 ? 1 : 0;
    if (RISING && (here->floor & FLOOR_BY_GOAL) == 0) {
        FLOOD_FROM_TABLE<RISING, TURNED, true>::from[tunnel][base](facing, here, noise, c);
    } else {
        if (RISING)
            note_by_goal(here, c);
        FLOOD_FROM_TABLE<RISING, TURNED, false>::from[tunnel][base](facing, here, noise, c);
    }
}

// Sets or clears FLOOR_BY_GOAL on the goal's cell and its neighbours (on the map or its border).
static void mark_by_goal(unsigned char mark) {
    if (flood_goal == nullptr)
        return;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++) {
            unsigned char &floor = flood_goal[dx * FIELD_STRIDE + dy].floor;
            floor = static_cast<unsigned char>((floor & ~FLOOR_BY_GOAL) | mark);
        }
}

// The flood entering a cell of the field; RISING as flood_on's.
static void flood_cell(int facing, FIELD_CELL *here, const int *noise, int c, int turned,
                       bool rising) {
    if (here == flood_goal) {
        reach_flood_goal(facing, c);
        return;
    }
    if (c > 0) {
        if (here->cost <= c)
            return;
        note_written(*here, int(here - field));
        here->cost = c;
    }
    if (c >= flood_bound)
        return;
    if (rising && turned)
        flood_on<true, true>(facing, here, noise, c);
    else if (rising)
        flood_on<true, false>(facing, here, noise, c);
    else if (turned)
        flood_on<false, true>(facing, here, noise, c);
    else
        flood_on<false, false>(facing, here, noise, c);
}

void flood_step_field(int e, int facing, int x, int y, int c, int turned) {
    if (!is_on_map(x, y))
        return;
    ENEMY &enemy = enemies[e];
    flood_enemy = &enemy;
    flood_goal = is_on_map(enemy.target_x, enemy.target_y)
                     ? &field[field_index(enemy.target_x, enemy.target_y)]
                     : nullptr;
    flood_bound = enemy.target_distance > 0 ? enemy.target_distance : FLOOD_GOAL_MARKED;
    const bool rising = c >= 0 && noise_never_below_zero();
    field_not_below_zero = field_not_below_zero && rising;
    flood_rises = rising;
    flood_marked = false;
    mark_by_goal(FLOOR_BY_GOAL);
    flood_cell(facing, &field[field_index(x, y)], &noise_map[x * MAP_SIZE + y], c, turned, rising);
    mark_by_goal(0);
}

constexpr int DESCENT_STEP_LIMIT = 100000;

static void clear_steps(ENEMY &enemy) {
    for (auto &step : enemy.steps)
        step[0] = step[1] = 0;
    enemy.target_distance = 0;
}

// The map cell of a field cell on the map.
static int field_x(const FIELD_CELL *cell) {
    return int(cell - field) / FIELD_STRIDE - 1;
}
static int field_y(const FIELD_CELL *cell) {
    return int(cell - field) % FIELD_STRIDE - 1;
}

// A closed door on the field cell, which is on the map. While a plan is made the occupancy marks
// hold, and a cell without a door's mark has no door.
static bool descent_meets_door(const FIELD_CELL &cell) {
    if (planning && (kinds_marked(cell) & HELD_DOORS) == 0)
        return false;
    return find_door_at(field_x(&cell), field_y(&cell), 1) != -1;
}

// A tunnel on the field cell, which is on the map or on its border (which is none). While a plan
// is made the floor holds the map's tunnels.
static bool descent_meets_tunnel(const FIELD_CELL &cell) {
    if (planning)
        return (cell.floor & FLOOR_TUNNEL) != 0;
    return cell_logic(field_x(&cell), field_y(&cell)) == LOGIC_TUNNEL;
}

// A cost below `limit`, which is not below zero, and not a wall's. Where the field holds no
// cost below zero a wall's reads as the dearest of all.
template <bool NOT_BELOW_ZERO> static bool cheaper(int cost, int limit) {
    if (NOT_BELOW_ZERO)
        return static_cast<unsigned>(cost) < static_cast<unsigned>(limit);
    return cost != STEP_NEVER && cost < limit;
}

// The descent from field cell `here` looks at the neighbour in direction D: taken when it is
// cheaper than the best so far (by `slack` more).
template <bool NOT_BELOW_ZERO, int D>
static void descend_toward(const FIELD_CELL *here, int slack, int &best, int &taken) {
    const int cost = here[field_step[D]].cost;
    if (cheaper<NOT_BELOW_ZERO>(cost, best + slack)) {
        best = cost;
        taken = D;
    }
}

// The same for a diagonal, which never enters a tunnel.
template <bool NOT_BELOW_ZERO, int D>
static void descend_across(const FIELD_CELL *here, int &best, int &taken) {
    const FIELD_CELL &next = here[field_step[D]];
    if (cheaper<NOT_BELOW_ZERO>(next.cost, best) && !descent_meets_tunnel(next)) {
        best = next.cost;
        taken = D;
    }
}

template <bool NOT_BELOW_ZERO> static void descend(ENEMY &enemy) {
    // The steps are taken from the goal back to the enemy; the last ENEMY_STEP_COUNT taken are
    // its next steps, the last one first.
    int taken_steps[ENEMY_STEP_COUNT];
    int count = 0;
    // A cell the descent takes has a cost a wall has not, so it lies on the map, as the goal does
    // when the descent starts from it; the enemy's cell is met only on the map.
    if (enemy.x == enemy.target_x && enemy.y == enemy.target_y) {
        enemy.target_distance = 0;
        return;
    }
    if (!is_on_map(enemy.target_x, enemy.target_y)) {
        clear_steps(enemy);
        return;
    }
    const FIELD_CELL *here = &field[field_index(enemy.target_x, enemy.target_y)];
    const FIELD_CELL *enemy_cell =
        is_on_map(enemy.x, enemy.y) ? &field[field_index(enemy.x, enemy.y)] : nullptr;
    int best = STEP_UNREACHED;
    for (int walked = 0; walked < DESCENT_STEP_LIMIT; walked++) {
        if (here == enemy_cell) {
            for (int k = 0; k < ENEMY_STEP_COUNT && k < count; k++) {
                int d = taken_steps[(count - 1 - k) % ENEMY_STEP_COUNT];
                enemy.steps[k][0] = -direction_dx[d];
                enemy.steps[k][1] = -direction_dy[d];
            }
            enemy.target_distance = count;
            return;
        }
        // The cell is on the map, so its neighbours lie on the map or on the field's border. The
        // orthogonal neighbours are looked at first (N, E, S, W), then the diagonal ones.
        const int door = descent_meets_door(*here) ? 1 : 0;
        int taken = -1;
        descend_toward<NOT_BELOW_ZERO, 0>(here, door, best, taken);
        descend_toward<NOT_BELOW_ZERO, 2>(here, door, best, taken);
        descend_toward<NOT_BELOW_ZERO, 4>(here, door, best, taken);
        descend_toward<NOT_BELOW_ZERO, 6>(here, door, best, taken);
        if (walked > 0 && !door && !descent_meets_tunnel(*here)) {
            descend_across<NOT_BELOW_ZERO, 1>(here, best, taken);
            descend_across<NOT_BELOW_ZERO, 3>(here, best, taken);
            descend_across<NOT_BELOW_ZERO, 5>(here, best, taken);
            descend_across<NOT_BELOW_ZERO, 7>(here, best, taken);
        }
        if (taken == -1)
            break;
        taken_steps[count % ENEMY_STEP_COUNT] = taken;
        count++;
        here += field_step[taken];
    }
    clear_steps(enemy);
}

void follow_step_field(int e, int stop) {
    ENEMY &enemy = enemies[e];
    clear_steps(enemy);
    if (stop)
        return;
    if (field_not_below_zero)
        descend<true>(enemy);
    else
        descend<false>(enemy);
}

// ---- Planning
// ------------------------------------------------------------------------------------

static void search_in_mode_zero(int e) {
    ENEMY &enemy = enemies[e];
    int mode = enemy.target_mode;
    enemy.target_mode = 0;
    search_best_hub_path(e, -1, 0, 0, 0);
    enemy.target_mode = mode;
}

static void choose_target(int e) {
    ENEMY &enemy = enemies[e];
    if (enemy.target_mode == 0) {
        enemy.target_hub = -1;
    } else if (is_seen_by_squad(enemy.x, enemy.y)) {
        enemy.target_mode = 0;
        enemy.aggressive = 1;
        enemy.target_hub = -1;
    } else if (enemy.target_hub != -1) {
        enemy.previous_target_hub = enemy.target_hub;
        search_in_mode_zero(e);
    }
    if (enemy.target_hub != -1)
        return;
    enemy.previous_target_hub = -1;
    // In a target mode other than 0 the search in mode 0 follows where a target is taken, and
    // writes the path anew.
    path_written_over = enemy.target_mode != 0;
    search_best_hub_path(e, -1, 0, 0, 0);
    path_written_over = false;
    if (enemy.target_hub != -1 && enemy.target_mode != 0) {
        enemy.previous_target_hub = enemy.target_hub;
        search_in_mode_zero(e);
    }
}

static void plan_enemy(int e) {
    ENEMY &enemy = enemies[e];
    if (enemy.ap < 0)
        enemy.ap = -enemy.ap;
    choose_target(e);
    if (enemy.target_hub == -1) {
        follow_step_field(e, 1);
        return;
    }
    const HUB &target = hubs[enemy.target_hub];
    const MISSION &m = mission();
    enemy.replanned = 1;
    enemy.target_x = target.x;
    enemy.target_y = target.y;
    if (target.type == HUB_SOLDIER)
        enemy.target_id = find_soldier_at(target.x, target.y, -1);
    else if (m.objective_type == OBJECTIVE_PROTECT_ITEMS)
        enemy.target_id = ENEMY_TARGET_ITEM;
    else if (m.objective_type == OBJECTIVE_PROTECT_AREAS)
        enemy.target_id = ENEMY_TARGET_AREA;
    enemy.path_length += 1;
    trace_path_along_hubs(e);
    flood_step_field(e, step_cell(enemy.x, enemy.y).direction, enemy.x, enemy.y, 0, 0);
    follow_step_field(e, 0);
}

// Plans the enemies on the map from slot first to slot last that `chosen` picks, in slot order.
template <typename CHOSEN> static void plan_enemies(int first, int last, const CHOSEN &chosen) {
    // The network, the board and the noise stay as they are while the plan is made, so its
    // searches share one table and its fields one floor, one set of marks and one noise check.
    planning = true;
    edges_ready = floor_ready = occupancy_ready = noise_checked = false;
    for (int i = first; i <= last && i < MAX_ENEMIES; i++) {
        if (i < 0 || enemies[i].x == -1 || !is_on_map(enemies[i].x, enemies[i].y))
            continue;
        if (chosen(i))
            plan_enemy(i);
    }
    planning = false;
}

void plan_enemy_moves(int e, int skip_rebuild, int only_without_target) {
    if (!skip_rebuild) {
        rebuild_dynamic_hubs();
        link_hubs();
    }
    int first = e == -1 ? 0 : e, last = e == -1 ? enemy_last_index : e;
    plan_enemies(first, last,
                 [&](int i) { return !only_without_target || enemies[i].target_id == -1; });
}

void plan_chosen_enemies(bool (*chosen)(int e)) {
    plan_enemies(0, enemy_last_index, chosen);
}

// The walking distance is a breadth-first flood out to WALK_FAR - 1 steps. Cells carry stamps
// rather than being cleared, so a flood costs the cells it reaches and not the whole map; the
// flood is laid out as the step field, border and all, and the border is never walked: its
// stamp is above every flood's.
namespace walk {
constexpr unsigned BORDER = ~0u;
unsigned reached[FIELD_CELLS]; // stamp: reached or never to be walked
unsigned sought[FIELD_CELLS];  // stamp: a soldier looked for stands there
unsigned stamp = 0;
int queue[FIELD_CELLS], logic_queue[FIELD_CELLS];
// The eight directions as steps of an index of the logic grid.
const std::array<int, 8> logic_step = direction_steps(LOGIC_STRIDE);

// A fresh stamp; when the counter wraps (and at the first flood) every old stamp is cleared
// first and the border marked.
void next_stamp() {
    if (++stamp == 1 || stamp == BORDER) {
        std::fill(std::begin(reached), std::end(reached), 0u);
        std::fill(std::begin(sought), std::end(sought), 0u);
        for (int i = 0; i < FIELD_STRIDE; i++) {
            reached[i] = reached[(FIELD_STRIDE - 1) * FIELD_STRIDE + i] = BORDER;
            reached[i * FIELD_STRIDE] = reached[i * FIELD_STRIDE + FIELD_STRIDE - 1] = BORDER;
        }
        stamp = 1;
    }
}

// Reached by this flood, or never walked.
bool is_reached(int i) {
    return reached[i] >= stamp;
}

// Closed doors (unless kept) are never walked; the soldiers sought are marked.
void mark_board(int s, int keep_doors) {
    const MISSION &m = mission();
    if (!keep_doors)
        for (int d = 0; d < door_count && d < MAX_DOORS; d++) {
            const DOOR &door = m.doors[d];
            if (door.state == DOOR_CLOSED && is_on_map(door.x, door.y))
                reached[field_index(door.x, door.y)] = stamp;
        }
    if (s != -1) {
        const SOLDIER &soldier = current_soldier(s);
        if (is_on_map(soldier.x, soldier.y))
            sought[field_index(soldier.x, soldier.y)] = stamp;
        return;
    }
    if (current_chapter < 0)
        return;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP && is_on_map(soldier.x, soldier.y))
            sought[field_index(soldier.x, soldier.y)] = stamp;
    }
}
} // namespace walk

static bool soldier_sought_at(int x, int y, int s) {
    if (s == -1)
        return find_soldier_at(x, y, -1) != -1;
    const SOLDIER &soldier = current_soldier(s);
    return soldier.x == x && soldier.y == y;
}

int get_walk_distance_to_soldier(int x, int y, int s, int depth, int keep_doors) {
    walk_distance_best = WALK_FAR;
    if (!is_on_map(x, y) || depth >= WALK_FAR)
        return WALK_FAR;
    if (s != -1 && soldier_sought_at(x, y, s))
        return walk_distance_best = depth;
    walk::next_stamp();
    walk::mark_board(s, keep_doors);
    const int *logic = mission().logic;
    // The start cell is never walked again, so a soldier standing on it is not found. The queue
    // holds a cell's field index and its index of the logic grid, which the border never needs.
    int head = 0, tail = 0;
    walk::reached[field_index(x, y)] = walk::stamp;
    walk::queue[tail] = field_index(x, y);
    walk::logic_queue[tail++] = x * LOGIC_STRIDE + y;
    for (int d = depth + 1; d < WALK_FAR && head < tail; d++) {
        const int ring_end = tail;
        for (; head < ring_end; head++) {
            const int from = walk::queue[head], logic_from = walk::logic_queue[head];
            for (int k = 0; k < 8; k++) {
                const int to = from + field_step[k];
                if (walk::is_reached(to))
                    continue;
                walk::reached[to] = walk::stamp;
                const int logic_to = logic_from + walk::logic_step[k];
                if (logic[logic_to] == LOGIC_VOID || logic[logic_to] == LOGIC_TUNNEL)
                    continue;
                if (walk::sought[to] == walk::stamp)
                    return walk_distance_best = d;
                walk::queue[tail] = to;
                walk::logic_queue[tail++] = logic_to;
            }
        }
    }
    return walk_distance_best;
}
