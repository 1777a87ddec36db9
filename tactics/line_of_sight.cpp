// The squad's line of sight: each soldier's grid is rebuilt by tracing a ray from every cell
// of the half plane in front of him back to his own cell, ring by ring outward.
//
// Tracing every ray step by step costs a walk of up to a hundred steps per cell. The pass
// settles most cells without one: a slanted ray ends only on arrival, so it is blocked exactly
// when one of its steps meets an obstacle, and the steps that meet a given obstacle are those of
// the rays whose slope lies in an interval behind it (its shadow). The samples of a step are
// rounded positions on the line from the soldier, whose cells exact integer arithmetic gives
// except at exact half-way ties, where the float walk may round either way; those rays, and the
// few whose outcome depends on what was seen earlier in their own ring, are walked.
#include "tactics/line_of_sight.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/platform.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/presentation.h"

int explored_cells[MAP_CELLS];
int new_cells_explored = 0;
int los_shortcuts = 1;
int los_reuse_traces = 1;
int los_kept_traces = 0;
int los_kept_past_mates = 0;
int los_partly_kept_traces = 0;

namespace {

// What stands on each cell while a pass runs, so that a ray's samples need no walk over the
// door, item, soldier and enemy tables. Nothing of it moves during a pass. What the logic grid
// gives is kept from pass to pass and rebuilt only when the grid's cells differ from the copy
// taken then (the editor and the tests write the grid directly); what the records give is
// redone on the cells they stood on in the last pass and stand on now.
struct SIGHT_INDEX {
    // STATE_ bits per cell: a closed door or a first item that blocks, an enemy record (blip
    // or revealed), and a bit per slot of the soldiers on the map.
    uint32_t state[MAP_CELLS];
    // A soldier's grid before any ray: 0 void or tunnel, else -1 (in bytes: a pass reads it for
    // every grid it keeps or resets).
    VISION_CELL fresh_grid[MAP_CELLS];
    // Any cell but a soldier's own: OBSTACLE_WALL when it blocks him whatever the squad sees,
    // OBSTACLE_ENEMY when an enemy stands there.
    uint8_t obstacle[MAP_CELLS];
    // The same with a border of free cells around the map, at (x + 1) * PADDED + y + 1.
    uint8_t padded_obstacle[(MAP_SIZE + 2) * (MAP_SIZE + 2)];
    // Down each column x, at x * SKIP_STRIDE + y for y in 0..MAP_SIZE: the first y' >= y whose
    // cell is not inside the void (see find_inside_void; MAP_SIZE when none). Along each row y
    // the same by x, at y * SKIP_STRIDE + x.
    uint8_t next_in_column[MAP_SIZE * (MAP_SIZE + 1)], next_in_row[MAP_SIZE * (MAP_SIZE + 1)];
    // The soldier being traced: his grid, and the STATE_ bits that block him (doors, items and
    // the other soldiers).
    const VISION_CELL *vision;
    uint32_t blocking;
};

constexpr int PADDED = MAP_SIZE + 2;
constexpr int SKIP_STRIDE = MAP_SIZE + 1;

// A cell of the map in a grid with a border of one cell around the map; and the column and the
// row of the map cell at a padded cell.
inline int padded_cell(int x, int y) {
    return (x + 1) * PADDED + y + 1;
}
inline int padded_x(int padded) {
    return padded / PADDED - 1;
}
inline int padded_y(int padded) {
    return padded % PADDED - 1;
}

SIGHT_INDEX sight_index;

constexpr uint8_t OBSTACLE_WALL = 1, OBSTACLE_ENEMY = 2;
constexpr uint32_t STATE_BLOCKS = 1, STATE_ENEMY = 2, STATE_SOLDIERS = 0xffcu;

inline uint32_t soldier_state_bit(int slot) {
    return 4u << slot;
}

// The STATE_ bits that block the soldier: doors, items and the other soldiers.
inline uint32_t blocking_state(int slot) {
    return (STATE_BLOCKS | STATE_SOLDIERS) & ~soldier_state_bit(slot);
}

// The logic grid the index was built from (none before the first pass), and the wall each cell
// gives.
LOGIC_KEPT indexed_logic;
uint8_t logic_wall[MAP_CELLS];

// How far from where the soldiers stand a trace looks for the cells they may come or go on
// without changing it: one who walks farther may have it traced again.
constexpr int NEAR_WALKER = 2;

// Doors, items, enemies and soldiers stand on at most this many cells.
constexpr int MAX_RECORD_CELLS = MAX_DOORS + MAX_ITEMS + MAX_ENEMIES + SQUAD_SIZE;

// A cell whose record state differs from the last pass's.
struct STATE_CHANGE {
    int cell;
    uint32_t before, now;
    int x, y; // of the cell
};

// The cells whose state is not 0, in the order first set; what changed since the last pass;
// stamps for the cells already listed or compared in this pass.
struct RECORD_CELLS {
    int count, previous_count;
    int cells[MAX_RECORD_CELLS], previous[MAX_RECORD_CELLS];
    uint32_t previous_state[MAX_RECORD_CELLS];
    int change_count;
    STATE_CHANGE changes[2 * MAX_RECORD_CELLS];
    uint32_t stamp;
    uint32_t listed[MAP_CELLS], first_item[MAP_CELLS], compared[MAP_CELLS];
    // The cells a soldier may reach while a trace of this pass is kept: those within NEAR_WALKER
    // of where each stands (see settle_shadowed_cell); and the aliens' cells. By cell, and the
    // columns and rows that hold any.
    uint32_t near_walker[MAP_CELLS];
    uint32_t near_walker_column[MAP_SIZE], near_walker_row[MAP_SIZE];
    // The enemy cells, each once; and the closed doors the flamer does not aim at.
    int enemy_count;
    int enemy_cells[MAX_ENEMIES];
    int door_count, previous_door_count;
    int doors[MAX_DOORS], previous_doors[MAX_DOORS];
    int doors_changed;
};

RECORD_CELLS record_cells;

// The cells inside the void: void or tunnel cells whose eight neighbours are all void or tunnel
// on the map. Such a wall casts nothing of its own: a ray that samples it samples, nearer its
// start, a wall at the void's edge, whose shadow and corners settle it. (The soldier's own cell
// may be void in the logic grid but never is for him; it only neighbours ring 1, which is cast
// whole.) The rings skip them by the index's runs.
void find_inside_void() {
    static uint8_t padded_void[PADDED * PADDED]; // the border stays 0: off the map is not void
    static uint8_t inside_void[MAP_CELLS];
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            padded_void[padded_cell(x, y)] =
                sight_index.fresh_grid[x * MAP_SIZE + y] == VISION_BLOCKED;
    for (int x = 0; x < MAP_SIZE; ++x) {
        const uint8_t *west = &padded_void[x * PADDED], *here = west + PADDED,
                      *east = here + PADDED;
        for (int y = 0; y < MAP_SIZE; ++y)
            inside_void[x * MAP_SIZE + y] = west[y] & west[y + 1] & west[y + 2] & here[y] &
                                            here[y + 1] & here[y + 2] & east[y] & east[y + 1] &
                                            east[y + 2];
    }
    SIGHT_INDEX &index = sight_index;
    for (int line = 0; line < MAP_SIZE; ++line) {
        uint8_t *column = &index.next_in_column[line * SKIP_STRIDE];
        uint8_t *row = &index.next_in_row[line * SKIP_STRIDE];
        column[MAP_SIZE] = row[MAP_SIZE] = uint8_t(MAP_SIZE);
        for (int at = MAP_SIZE - 1; at >= 0; --at) {
            column[at] = inside_void[line * MAP_SIZE + at] ? column[at + 1] : uint8_t(at);
            row[at] = inside_void[at * MAP_SIZE + line] ? row[at + 1] : uint8_t(at);
        }
    }
}

void index_obstacle(int cell) {
    const uint32_t state = sight_index.state[cell];
    const uint8_t obstacle = uint8_t(
        (logic_wall[cell] || (state & (STATE_BLOCKS | STATE_SOLDIERS)) ? OBSTACLE_WALL : 0) |
        (state & STATE_ENEMY ? OBSTACLE_ENEMY : 0));
    sight_index.obstacle[cell] = obstacle;
    sight_index.padded_obstacle[padded_cell(cell / MAP_SIZE, cell % MAP_SIZE)] = obstacle;
}

// A soldier's grid compared with what his kept trace left: the kept grid's cells first up to end,
// the fresh grid's elsewhere. first is a multiple of COMPARE_RUN; so is end, or it is MAP_CELLS.
// In runs of 32-byte lanes, the differences gathered into one value a lane: a pass compares
// every kept grid whole, so the comparison runs as wide as the processor allows.
using LANES = uint64_t __attribute__((vector_size(32)));
constexpr int LANE_BYTES = int(sizeof(LANES));
constexpr int COMPARE_RUN = 16 * LANE_BYTES;
constexpr int WHOLE_RUNS = MAP_CELLS / COMPARE_RUN * COMPARE_RUN; // the cells in whole runs

AS_WIDE_AS_THE_PROCESSOR bool grid_matches(const VISION_CELL *grid, const VISION_CELL *kept,
                                           const VISION_CELL *fresh, int first, int end) {
    LANES differ{};
    auto compare_lanes = [&](int from, int to, const VISION_CELL *other) {
        for (int at = from; at < to; at += LANE_BYTES) {
            LANES a, b;
            std::memcpy(&a, grid + at, sizeof a);
            std::memcpy(&b, other + at, sizeof b);
            differ |= a ^ b;
        }
    };
    auto compare_runs = [&](int from, int to, const VISION_CELL *other) {
        for (int at = from; at < to; at += COMPARE_RUN)
            compare_lanes(at, at + COMPARE_RUN, other);
    };
    const int kept_end = std::min(end, WHOLE_RUNS);
    compare_runs(0, first, fresh);
    compare_runs(first, kept_end, kept);
    compare_runs(kept_end, WHOLE_RUNS, fresh);
    // The cells past the whole runs.
    const VISION_CELL *other = end == MAP_CELLS ? kept : fresh;
    constexpr int LANES_END = MAP_CELLS / LANE_BYTES * LANE_BYTES;
    compare_lanes(WHOLE_RUNS, LANES_END, other);
    uint64_t any = differ[0] | differ[1] | differ[2] | differ[3];
    for (int at = LANES_END; at < MAP_CELLS; ++at)
        any |= uint8_t(grid[at] ^ other[at]);
    return any == 0;
}

// 1 when the logic grid differs from the one the walls were built from: walls, fresh grid and
// the void's inside are built anew, and every obstacle with them.
int index_logic_walls() {
    const MISSION &mission = current_mission_record();
    if (!logic_changed(indexed_logic, mission))
        return 0;
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            int cell = x * MAP_SIZE + y;
            int logic = mission.logic[x * LOGIC_STRIDE + y];
            logic_wall[cell] = logic == LOGIC_VOID || logic == LOGIC_TUNNEL;
            sight_index.fresh_grid[cell] =
                VISION_CELL(logic_wall[cell] ? VISION_BLOCKED : VISION_UNSEEN);
        }
    find_inside_void();
    return 1;
}

void set_cell_state(int cell, uint32_t bit) {
    RECORD_CELLS &records = record_cells;
    if (records.listed[cell] != records.stamp) {
        records.listed[cell] = records.stamp;
        records.cells[records.count++] = cell;
    }
    if (bit == STATE_ENEMY && (sight_index.state[cell] & STATE_ENEMY) == 0)
        records.enemy_cells[records.enemy_count++] = cell;
    sight_index.state[cell] |= bit;
}

// A cell near a soldier, or an alien's: by cell, and its column and row.
inline void mark_near_cell(int x, int y) {
    RECORD_CELLS &records = record_cells;
    records.near_walker[x * MAP_SIZE + y] = records.stamp;
    records.near_walker_column[x] = records.near_walker_row[y] = records.stamp;
}

// The cells around one who may walk while a trace is kept.
void mark_near(int cx, int cy) {
    RECORD_CELLS &records = record_cells;
    constexpr int SPAN = 2 * NEAR_WALKER + 1;
    if (cx >= NEAR_WALKER && cx < MAP_SIZE - NEAR_WALKER && cy >= NEAR_WALKER &&
        cy < MAP_SIZE - NEAR_WALKER) {
        // Away from the map's edges: the square's rows, each of a fixed length.
        for (int x = cx - NEAR_WALKER; x <= cx + NEAR_WALKER; ++x)
            std::fill_n(&records.near_walker[x * MAP_SIZE + cy - NEAR_WALKER], SPAN, records.stamp);
        std::fill_n(&records.near_walker_column[cx - NEAR_WALKER], SPAN, records.stamp);
        std::fill_n(&records.near_walker_row[cy - NEAR_WALKER], SPAN, records.stamp);
        return;
    }
    for (int x = std::max(cx - NEAR_WALKER, 0); x <= std::min(cx + NEAR_WALKER, MAP_SIZE - 1); ++x)
        for (int y = std::max(cy - NEAR_WALKER, 0); y <= std::min(cy + NEAR_WALKER, MAP_SIZE - 1);
             ++y)
            mark_near_cell(x, y);
}

// Sets the state of the cells the records stand on, after clearing those of the last pass, and
// lists the cells whose state changed. 1 when the walls were built anew.
int build_sight_index() {
    const MISSION &mission = current_mission_record();
    RECORD_CELLS &records = record_cells;
    const int walls_rebuilt = index_logic_walls();
    if (++records.stamp == 0) { // after four billion passes: the stamps start again
        std::memset(records.listed, 0, sizeof records.listed);
        std::memset(records.first_item, 0, sizeof records.first_item);
        std::memset(records.compared, 0, sizeof records.compared);
        std::memset(records.near_walker, 0, sizeof records.near_walker);
        std::memset(records.near_walker_column, 0, sizeof records.near_walker_column);
        std::memset(records.near_walker_row, 0, sizeof records.near_walker_row);
        records.stamp = 1;
    }
    std::copy_n(records.cells, records.count, records.previous);
    records.previous_count = records.count;
    for (int i = 0; i < records.previous_count; ++i) {
        int cell = records.previous[i];
        records.previous_state[i] = sight_index.state[cell];
        sight_index.state[cell] = 0;
    }
    records.count = records.enemy_count = 0;
    for (int d = 0; d < door_count && d < MAX_DOORS; ++d) {
        const DOOR &door = mission.doors[d];
        if (door.state == DOOR_CLOSED && is_on_map(door.x, door.y))
            set_cell_state(door.x * MAP_SIZE + door.y, STATE_BLOCKS);
    }
    // Only the first item of a cell counts, so a cell is decided by its lowest slot.
    for_slots_in_use<&ITEM::type, 16>(mission.items, [&](const ITEM &item) {
        if (!is_on_map(item.x, item.y))
            return;
        int cell = item.x * MAP_SIZE + item.y;
        if (records.first_item[cell] == records.stamp)
            return;
        records.first_item[cell] = records.stamp;
        if (item.blocks == 1)
            set_cell_state(cell, STATE_BLOCKS);
    });
    // An alien's cell too is settled where it can be: whether the squad sees the alien there then
    // leaves the traces kept.
    for_slots_in_use<&ENEMY::x, 16>(enemies, [&](const ENEMY &enemy) {
        if (is_on_map(enemy.x, enemy.y)) {
            set_cell_state(enemy.x * MAP_SIZE + enemy.y, STATE_ENEMY);
            mark_near_cell(enemy.x, enemy.y);
        }
    });
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status != SOLDIER_ON_MAP || !is_on_map(soldier.x, soldier.y))
            continue;
        set_cell_state(soldier.x * MAP_SIZE + soldier.y, soldier_state_bit(slot));
        mark_near(soldier.x, soldier.y);
    }
    // What changed: the cells of the last pass (the ones listed again are compared there), then
    // the cells new to the list.
    records.change_count = 0;
    for (int i = 0; i < records.previous_count; ++i) {
        int cell = records.previous[i];
        uint32_t now = sight_index.state[cell];
        if (now != records.previous_state[i])
            records.changes[records.change_count++] = STATE_CHANGE{
                cell, records.previous_state[i], now, cell / MAP_SIZE, cell % MAP_SIZE};
        records.compared[cell] = records.stamp;
    }
    for (int i = 0; i < records.count; ++i) {
        int cell = records.cells[i];
        if (records.compared[cell] != records.stamp)
            records.changes[records.change_count++] =
                STATE_CHANGE{cell, 0u, sight_index.state[cell], cell / MAP_SIZE, cell % MAP_SIZE};
    }
    if (walls_rebuilt) {
        for (int cell = 0; cell < MAP_CELLS; ++cell)
            index_obstacle(cell);
    } else {
        for (int i = 0; i < records.change_count; ++i)
            index_obstacle(records.changes[i].cell);
    }
    // The closed doors the flamer's grading passes over.
    std::copy_n(records.doors, records.door_count, records.previous_doors);
    records.previous_door_count = records.door_count;
    records.door_count = 0;
    for_slots_in_use<&DOOR::kind, 16>(mission.doors, [&](const DOOR &door) {
        if (door.state == DOOR_CLOSED && is_on_map(door.x, door.y))
            records.doors[records.door_count++] = door.x * MAP_SIZE + door.y;
    });
    records.doors_changed =
        records.door_count != records.previous_door_count ||
        !std::equal(records.doors, records.doors + records.door_count, records.previous_doors);
    return walls_rebuilt;
}

// A cell that blocks the soldier being traced whatever the squad sees: his grid's 0, a closed
// door, a blocking item, another soldier.
inline bool is_wall(int cell) {
    return sight_index.vision[cell] == VISION_BLOCKED ||
           (sight_index.state[cell] & sight_index.blocking);
}

// get_cell_sight_state on the index of the soldier being traced; cells off the map block.
int indexed_sight_state(int x, int y, int enemies_block) {
    if (!is_on_map(x, y))
        return 0;
    int cell = x * MAP_SIZE + y;
    if (is_wall(cell))
        return 0;
    if ((sight_index.state[cell] & STATE_ENEMY) && (enemies_block == 1 || squad_sees(x, y)))
        return 0;
    return sight_index.vision[cell] != VISION_UNSEEN ? 1 : -1;
}

// The same question asked of the board's own tables, for callers outside a pass.
int board_sight_state(int soldier, int x, int y, int enemies_block) {
    if (!is_on_map(x, y))
        return 0;
    const int value = current_soldier(soldier).vision[x * MAP_SIZE + y];
    if (value == VISION_BLOCKED || find_soldier_at(x, y, soldier) != -1)
        return 0;
    if (find_enemy_at(x, y) != -1 && (enemies_block == 1 || squad_sees(x, y)))
        return 0;
    if (find_door_at(x, y, 1) != -1)
        return 0;
    int item = find_item_at(x, y, 0);
    if (item != -1 && current_mission_record().items[item].blocks == 1)
        return 0;
    return value != VISION_UNSEEN ? 1 : -1;
}

// How a ray asks whether sight passes a cell: the pass's index, or the board's tables.
struct INDEXED_STATE {
    int operator()(int x, int y, int enemies_block) const {
        return indexed_sight_state(x, y, enemies_block);
    }
};
struct BOARD_STATE {
    int soldier;
    int operator()(int x, int y, int enemies_block) const {
        return board_sight_state(soldier, x, y, enemies_block);
    }
};

inline int cell_of(double position) {
    return int(position + 0.5);
}

// One ray from a start cell back to the soldier.
struct RAY {
    int soldier_x, soldier_y;
    float start_x, start_y, step_x, step_y;
    double offset_x, offset_y; // from the centre sample to the two samples beside it
    int start_cell_x, start_cell_y;
    int first_step, last_step;
    bool straight;
};

RAY make_ray(int soldier_x, int soldier_y, float start_x, float start_y, float step_x, float step_y,
             float delta_x, float delta_y, int first_step, int previous_x, int previous_y) {
    RAY ray;
    ray.soldier_x = soldier_x;
    ray.soldier_y = soldier_y;
    ray.start_x = start_x;
    ray.start_y = start_y;
    ray.step_x = step_x;
    ray.step_y = step_y;
    if (std::abs(delta_y) <= std::abs(delta_x)) {
        ray.offset_x = 0.4;
        ray.offset_y = 0.4 * delta_y / delta_x;
    } else {
        ray.offset_x = 0.4 * delta_x / delta_y;
        ray.offset_y = 0.4;
    }
    ray.start_cell_x = previous_x;
    ray.start_cell_y = previous_y;
    ray.first_step = first_step;
    // A ray from a cell inside the map reaches the soldier after max(|dx|, |dy|) steps; the
    // walk is cut off one step later whatever the arguments say.
    ray.last_step = int(std::max(std::abs(delta_x), std::abs(delta_y))) + 1;
    ray.straight = delta_x == 0.0f || delta_y == 0.0f;
    return ray;
}

inline void centre_cell(const RAY &ray, int n, int &cx, int &cy) {
    cx = cell_of(ray.start_x + n * ray.step_x);
    cy = cell_of(ray.start_y + n * ray.step_y);
}

constexpr int RAY_GOES_ON = 2;

// Step n of a ray: 0 blocked, 1 arrived and seen, RAY_GOES_ON otherwise. (px, py) is the
// centre cell of the step before.
template <typename STATE>
int ray_step_state(const RAY &ray, int n, int px, int py, STATE state_at) {
    float centre_x = ray.start_x + n * ray.step_x;
    float centre_y = ray.start_y + n * ray.step_y;
    int ccx = cell_of(centre_x), ccy = cell_of(centre_y);
    if (ccx == ray.soldier_x && ccy == ray.soldier_y) {
        // Right beside him even an unseen enemy stands in the way.
        int side_x = int(centre_x + 0.5 - ray.step_x);
        int side_y = int(centre_y + 0.5 - ray.step_y);
        return state_at(side_x, ccy, 1) != 0 || state_at(ccx, side_y, 1) != 0;
    }
    if (ray.straight) {
        int state = state_at(ccx, ccy, 0);
        return state == -1 ? RAY_GOES_ON : state;
    }
    float before_x = float(centre_x - ray.offset_x), before_y = float(centre_y - ray.offset_y);
    float after_x = float(centre_x + ray.offset_x), after_y = float(centre_y + ray.offset_y);
    int cax = cell_of(before_x), cay = cell_of(before_y);
    int cbx = cell_of(after_x), cby = cell_of(after_y);
    // Sight does not squeeze diagonally between two blocking cells.
    if (cax == ccx && cbx == ccx && cay == ccy && cby == ccy && ccx != px && ccy != py &&
        state_at(ccx, py, 0) == 0 && state_at(px, ccy, 0) == 0)
        return 0;
    if (state_at(cax, cay, 0) == 0 || state_at(ccx, ccy, 0) == 0 || state_at(cbx, cby, 0) == 0)
        return 0;
    return RAY_GOES_ON;
}

template <typename STATE> int walk_ray(const RAY &ray, STATE state_at) {
    int px = ray.start_cell_x, py = ray.start_cell_y;
    for (int n = ray.first_step; n <= ray.last_step; ++n) {
        int state = ray_step_state(ray, n, px, py, state_at);
        if (state != RAY_GOES_ON)
            return state;
        centre_cell(ray, n, px, py);
    }
    return 0;
}

// ---- Shadows -----------------------------------------------------------------------------------
//
// The rays of a soldier fall into four sides by their longer axis and its direction: a start
// cell u cells ahead along that axis and b across has the slope b / u. Its step k cells from
// the soldier samples the line at k - 0.4, k and k + 0.4 cells: the cells of those samples lie k
// cells ahead and round(slope * (k + offset)) across. An obstacle k ahead and c across therefore
// blocks every ray of a slope in an open interval; so do two obstacles touching at a corner
// that a ray would squeeze between. Slopes exactly on an interval's end are ties.

struct SLOPE {
    int num, den; // den above 0
};

inline bool slope_less(SLOPE a, SLOPE b) {
    return a.num * b.den < b.num * a.den;
}

// The slope at which position (k + tenths / 10) lands on the edge half_cells / 2 across.
inline SLOPE edge_slope(int half_cells, int k, int tenths) {
    return SLOPE{5 * half_cells, 2 * (5 * k) + tenths};
}

struct SHADOW {
    SLOPE low, high; // open interval of the slopes it blocks
};

constexpr int MAX_SHADOWS = 1024;
constexpr int SIDES = 4; // the longer axis x ahead, x behind, y ahead, y behind

struct SHADOW_SIDE {
    int count;
    int full; // an interval was dropped: a slope outside the list is not known to be free
    // The first interval whose high end is not below the slope last asked, and its ends in the
    // ring being traced, in cells across (see aim_shadow_cursor): the rays of that ring strictly
    // between low_b and high_b are blocked, those at low_tie or high_tie are ties, and the
    // cursor moves on past last_b.
    int cursor, low_b, high_b, low_tie, high_tie, last_b;
    // Where the last interval added went: the shadows of neighbouring obstacles mostly fall
    // in the same interval.
    int hint;
    SHADOW shadows[MAX_SHADOWS];
};

SHADOW_SIDE shadow_sides[SIDES];

// The interval at the hint holds [low, high], and so the side's shadows already do. The cheap
// question settles most obstacles, whose shadows fall in those of the obstacles beside them.
inline bool hint_holds(const SHADOW_SIDE &side, SLOPE low, SLOPE high) {
    return side.hint < side.count && !slope_less(low, side.shadows[side.hint].low) &&
           !slope_less(side.shadows[side.hint].high, high);
}

// merge_shadow of an interval that does not overlap the interval at the hint alone.
[[gnu::noinline]] void insert_shadow(SHADOW_SIDE &side, SLOPE low, SLOPE high) {
    const int hint = side.hint;
    // The first interval whose high end lies above the new low end: mostly the hint's or the
    // one after it, as an obstacle's neighbours along the ring cast next to each other.
    int first = 0, beyond = side.count;
    if (hint < side.count && !slope_less(low, side.shadows[hint].high))
        first = hint + 1;
    else if (hint < side.count && (hint == 0 || !slope_less(low, side.shadows[hint - 1].high)))
        first = beyond = hint;
    if (first < beyond && slope_less(low, side.shadows[first].high))
        beyond = first;
    while (first < beyond) {
        int middle = (first + beyond) / 2;
        if (slope_less(low, side.shadows[middle].high))
            beyond = middle;
        else
            first = middle + 1;
    }
    side.hint = first;
    if (hint_holds(side, low, high))
        return; // already in its shadow
    int last = first;
    while (last < side.count && slope_less(side.shadows[last].low, high))
        ++last;
    if (last > first) {
        if (slope_less(side.shadows[first].low, low))
            low = side.shadows[first].low;
        if (slope_less(high, side.shadows[last - 1].high))
            high = side.shadows[last - 1].high;
    } else if (side.count == MAX_SHADOWS) {
        side.full = 1;
        return;
    }
    int removed = last - first;
    std::memmove(&side.shadows[first + 1], &side.shadows[last],
                 sizeof(SHADOW) * (side.count - last));
    side.count += 1 - removed;
    side.shadows[first] = SHADOW{low, high};
}

// add_shadow of an interval the hint does not hold.
inline void merge_shadow(SHADOW_SIDE &side, SLOPE low, SLOPE high) {
    // Mostly it overlaps the interval at the hint and no other: that one grows.
    const int hint = side.hint;
    if (hint < side.count) {
        SHADOW &at = side.shadows[hint];
        if (slope_less(low, at.high) && slope_less(at.low, high) &&
            (hint == 0 || !slope_less(low, side.shadows[hint - 1].high)) &&
            (hint + 1 == side.count || !slope_less(side.shadows[hint + 1].low, high))) {
            if (slope_less(low, at.low))
                at.low = low;
            if (slope_less(at.high, high))
                at.high = high;
            return;
        }
    }
    insert_shadow(side, low, high);
}

// Adds an open interval of blocked slopes, merging it with those it overlaps. Touching intervals
// stay apart: the slope they share is a tie.
inline void add_shadow(SHADOW_SIDE &side, SLOPE low, SLOPE high) {
    if (slope_less(low, high) && !hint_holds(side, low, high))
        merge_shadow(side, low, high);
}

// The largest integer not above a / b, b above 0.
inline int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

constexpr int NO_TIE = -2 * MAP_SIZE; // lies outside every ring

// Sets the ends of the cursor's interval in the ring u ahead.
void aim_shadow_cursor(SHADOW_SIDE &side, int u) {
    if (side.cursor == side.count) {
        side.low_b = side.last_b = MAP_SIZE; // nothing is blocked; past every ray of the ring
        side.high_b = -MAP_SIZE;
        side.low_tie = side.high_tie = NO_TIE;
        return;
    }
    const SHADOW &shadow = side.shadows[side.cursor];
    const int low = shadow.low.num * u, high = shadow.high.num * u;
    side.low_b = floor_div(low, shadow.low.den);
    side.low_tie = side.low_b * shadow.low.den == low ? side.low_b : NO_TIE;
    side.last_b = floor_div(high, shadow.high.den);
    const bool high_exact = side.last_b * shadow.high.den == high;
    side.high_b = high_exact ? side.last_b : side.last_b + 1;
    side.high_tie = high_exact ? side.last_b : NO_TIE;
}

// Points the side's cursor just before its first interval, for a new ring: the first ray asked
// moves it on, so a side the ring does not ask costs nothing.
inline void start_shadow_cursor(SHADOW_SIDE &side) {
    side.cursor = -1;
    side.last_b = NO_TIE; // below every ray
}

// Moves the cursor to the first interval whose high end is not below the ray b across.
inline void move_shadow_cursor(SHADOW_SIDE &side, int b, int u) {
    while (b > side.last_b) {
        ++side.cursor;
        aim_shadow_cursor(side, u);
    }
}

// The ray b across lies strictly inside the cursor's interval.
inline bool in_shadow(const SHADOW_SIDE &side, int b) {
    return b > side.low_b && b < side.high_b;
}

// An obstacle k ahead and c across blocks the rays one of whose samples k ahead falls on it.
inline void add_obstacle_shadow(SHADOW_SIDE &side, int k, int c) {
    if (k < 1 || std::abs(c) > k)
        return;
    // The samples lie at k - 0.4 .. k + 0.4; the outermost slopes come from the nearest or the
    // farthest sample by the sign of the edge.
    // The interval is never empty: for c = 0 its ends lie on either side of his axis; for c
    // above it the low end is the lower edge taken at the farther sample (c below mirrors it).
    SLOPE low = edge_slope(2 * c - 1, k, c >= 1 ? 4 : -4);
    SLOPE high = edge_slope(2 * c + 1, k, c >= 0 ? -4 : 4);
    if (!hint_holds(side, low, high))
        merge_shadow(side, low, high);
}

// Obstacles at (k, c_near) and (k + 1, c_far), c_far = c_near -+ 1, block the rays whose three
// samples k ahead all fall on (k, c_far) and whose centre k + 1 ahead falls on (k + 1, c_near):
// such a ray would pass between them diagonally.
void add_corner_shadow(SHADOW_SIDE &side, int k, int c_near, int c_far) {
    if (k < 1)
        return;
    SLOPE low = edge_slope(2 * c_near - 1, k + 1, 0);
    SLOPE high = edge_slope(2 * c_near + 1, k + 1, 0);
    for (int tenths : {-4, 0, 4}) {
        SLOPE a = edge_slope(2 * c_far - 1, k, tenths);
        SLOPE b = edge_slope(2 * c_far + 1, k, tenths);
        if (slope_less(low, a))
            low = a;
        if (slope_less(b, high))
            high = b;
    }
    add_shadow(side, low, high);
}

// The shadows an obstacle at (qx, qy) relative to the soldier casts on both sides it lies in.
inline void cast_obstacle(int qx, int qy) {
    if (qx != 0)
        add_obstacle_shadow(shadow_sides[qx > 0 ? 0 : 1], std::abs(qx), qy);
    if (qy != 0)
        add_obstacle_shadow(shadow_sides[qy > 0 ? 2 : 3], std::abs(qy), qx);
}

// Two obstacles touching at a corner, relative to the soldier, along one axis (a) and across (c).
void cast_corner_along(int side, int a1, int c1, int a2, int c2) {
    if (a1 == 0 || a2 == 0 || (a1 > 0) != (a2 > 0))
        return;
    if (std::abs(a1) < std::abs(a2))
        add_corner_shadow(shadow_sides[side], std::abs(a1), c1, c2);
    else
        add_corner_shadow(shadow_sides[side], std::abs(a2), c2, c1);
}

void cast_corner(int qx, int qy, int nx, int ny) {
    cast_corner_along(qx > 0 || nx > 0 ? 0 : 1, qx, qy, nx, ny);
    cast_corner_along(qy > 0 || ny > 0 ? 2 : 3, qy, qx, ny, nx);
}

// ---- Tracing a soldier ---------------------------------------------------------------------

// How many rows ahead his weapon grades.
int cone_reach(const SOLDIER &soldier) {
    const int weapon = soldier.weapon;
    if (weapon == WEAPON_CLAWS || weapon == WEAPON_HAMMER)
        return 1;
    if ((weapon == WEAPON_CANNON || weapon == WEAPON_FLAMER) && soldier.ammo == 0)
        return 1;
    return weapon == WEAPON_FLAMER ? OVERWATCH_RANGE : MAP_SIZE;
}

inline int cone_value(const SOLDIER &soldier, int r) {
    const bool overwatch_weapon =
        soldier.weapon == WEAPON_BOLTER || soldier.weapon == WEAPON_CANNON;
    return (r <= OVERWATCH_RANGE && overwatch_weapon) ? VISION_OVERWATCH : VISION_IN_CONE;
}

constexpr int SETTLED_WORDS = (MAP_CELLS + 63) / 64;

// What a trace leaves besides his grid, ring by ring, so that a later trace can take its first
// rings as they are: the cells he saw, his own first, in the order seen; the cells settled (see
// settle_shadowed_cell), as a bit per cell and in the order settled; the obstacles cast (by padded
// cell), in the order cast. Each list goes ring by ring outward.
struct TRACE_RINGS {
    int seen_count, settled_count, cast_count;
    uint16_t seen_cells[MAP_CELLS];
    uint16_t settled_cells[MAP_CELLS];
    uint16_t cast_cells[MAP_CELLS];
    uint64_t settled[SETTLED_WORDS];
};

// How many of the list's cells lie in the rings before `ring`.
template <typename RING_OF_CELL>
int cells_before_ring(const uint16_t *cells, int count, int ring, RING_OF_CELL ring_of_cell) {
    return int(std::partition_point(cells, cells + count,
                                    [&](uint16_t cell) { return ring_of_cell(cell) < ring; }) -
               cells);
}

// The soldier being traced: the cells of the ring just traced that may block later rings, and the
// ring at which each cell of the map was cast as an obstacle (0 not cast).
struct RING_WORK {
    uint16_t candidates[8 * MAP_SIZE];
    int candidate_count;
    // By padded cell, (x + 1) * PADDED + y + 1: the border is never cast.
    uint8_t cast_ring[PADDED * PADDED];
    // Where his trace keeps its lists.
    TRACE_RINGS *rings;
    // His view cone: the way he faces, the rows his weapon grades and the value of a cell
    // graded within overwatch range. A cell is graded as soon as he sees it, as grading once
    // the rings are done would: a ray asks only whether a cell was seen.
    int ahead_x, ahead_y, reach, near_value;
    // Whether a ray of each side that arrives passing the cell beside him across -1, 0 or +1
    // sees: one of the two cells it passes at arrival lets sight through, enemies blocking.
    int arrives[SIDES][3];
};

RING_WORK ring_work;

// Anything that may block there: a wall, or an enemy whether seen or not. x and y in -1..100.
inline bool may_block(int x, int y) {
    return sight_index.padded_obstacle[padded_cell(x, y)];
}

RAY ray_from(const SOLDIER &soldier, int x, int y) {
    int dx = soldier.x - x, dy = soldier.y - y;
    float step_x, step_y;
    los_step_vector(dx, dy, step_x, step_y);
    return make_ray(soldier.x, soldier.y, float(x), float(y), step_x, step_y, float(dx), float(dy),
                    1, x, y);
}

// The last step (u) of the ray from (x, y), half-way across at arrival: the float walk decides
// which cell lies beside him. That step reads only where the ray starts and its step, unless
// its centre misses his cell; then it is walked as any step.
[[gnu::noinline]] int half_way_arrival(const SOLDIER &soldier, int x, int y, int u) {
    RAY ray{};
    ray.soldier_x = soldier.x;
    ray.soldier_y = soldier.y;
    ray.start_x = float(x);
    ray.start_y = float(y);
    los_step_vector(soldier.x - x, soldier.y - y, ray.step_x, ray.step_y);
    int cx, cy;
    centre_cell(ray, u, cx, cy);
    if (cx == soldier.x && cy == soldier.y)
        return ray_step_state(ray, u, cx, cy, INDEXED_STATE());
    const RAY walked = ray_from(soldier, x, y);
    centre_cell(walked, u - 1, cx, cy);
    return ray_step_state(walked, u, cx, cy, INDEXED_STATE());
}

// A slanted ray that no shadow covers, u cells ahead on its side and b across, that arrives near
// the edge of his side: 2|b| >= u. (One well inside it arrives passing the cell beside him
// across 0, and the ring reads that at once.) Only its first step (squeezing between cells of
// its own ring, whose enemies may have been seen a moment ago) and its arrival remain.
inline int trace_unshaded_ray(const SOLDIER &soldier, int x, int y, int side, int u, int b) {
    const bool long_x = side < 2;
    const int ahead = side % 2 == 0 ? 1 : -1;
    bool corner_near = long_x ? may_block(x - ahead, y) : may_block(x, y - ahead);
    bool corner_beside = long_x ? may_block(x, y - 1) || may_block(x, y + 1)
                                : may_block(x - 1, y) || may_block(x + 1, y);
    if (corner_near && corner_beside &&
        ray_step_state(ray_from(soldier, x, y), 1, x, y, INDEXED_STATE()) == 0)
        return 0;
    if (2 * std::abs(b) == u)
        return half_way_arrival(soldier, x, y, u);
    return ring_work.arrives[side][b > 0 ? 2 : 0];
}

// A soldier may step to the cell while a trace of this pass is kept.
inline bool near_walker_cell(int cell) {
    return record_cells.near_walker[cell] == record_cells.stamp;
}
// The same of any cell of the column, of the row.
inline bool near_walker_column(int x) {
    return record_cells.near_walker_column[x] == record_cells.stamp;
}
inline bool near_walker_row(int y) {
    return record_cells.near_walker_row[y] == record_cells.stamp;
}

// The rays that can read the cell d ahead on a side and b across, with 0 <= |b| <= d - 2, have
// their slopes inside the interval this gives; it asks whether the shadow holds that interval
// strictly. For b above 0 (b below 0 mirrors it) a walk reads the cell in three kinds of rays:
// - those with a sample on it: slopes from (b - 1/2) / (d + 0.4) up to (b + 1/2) / (d - 0.4);
// - those squeezing diagonally between it and (d + 1, b - 1), their centre in ring d + 1 on
//   column b and their samples in ring d on b - 1: from (b - 1/2) / (d + 1) up to
//   (b - 1/2) / (d + 0.4);
// - those squeezing between it and (d - 1, b + 1), their samples in ring d - 1 on b and their
//   centre in ring d on b + 1 (how a ray of its own ring reads it): from (b + 1/2) / d up to
//   (b + 1/2) / (d - 0.6), d - 0.6 being the farthest sample of ring d - 1.
// A ray draws away from his axis as it goes out (never back), so it squeezes past no other
// corner of the cell. The union runs from (b - 1/2) / (d + 1) up to (b + 1/2) / (d - 0.6). On his
// axis (b = 0) the second kind cannot be, and the third reads it past both its nearer corners:
// the interval runs from -(1/2) / (d - 0.6) up to (1/2) / (d - 0.6), and holds the first kind.
// Rays of the other axis never read a cell two or more across beyond their own cone.
inline bool shadow_covers_readers(const SHADOW &shadow, int d, int b) {
    const SLOPE low = b > 0 ? edge_slope(2 * b - 1, d + 1, 0) : edge_slope(2 * b - 1, d, -6);
    const SLOPE high = b >= 0 ? edge_slope(2 * b + 1, d, -6) : edge_slope(2 * b + 1, d + 1, 0);
    return slope_less(shadow.low, low) && slope_less(high, shadow.high);
}

// His trace lists the cell as settled (see settle_shadowed_cell).
[[gnu::noinline]] void settle_cell(int cell) {
    TRACE_RINGS &rings = *ring_work.rings;
    rings.settled[cell >> 6] |= uint64_t(1) << (cell & 63);
    rings.settled_cells[rings.settled_count++] = uint16_t(cell);
}

// A cell whose ray lies in the shadow is settled when nothing that blocks there (a squad mate,
// an alien, a door) could change his sight: every ray that can read it (shadow_covers_readers)
// lies strictly inside the one shadow that covers it (the side's cursor), cast by obstacles
// nearer than its ring, so is blocked by those obstacles whatever stands there (and where one of
// them is a settled cell too, by the ones nearer still that cover it). The cells next to him are
// read at arrival and never settled (d - 2 >= |b| keeps them out). Asked only of the cells near
// the soldiers (near_walker_cell), so the trace's own path stays short.
void settle_shadowed_cell(const SHADOW_SIDE &side, int cell, int d, int b) {
    if (std::abs(b) <= d - 2 && shadow_covers_readers(side.shadows[side.cursor], d, b))
        settle_cell(cell);
}

// An obstacle of ring d, b across on the side, casts nothing that the shadows do not hold
// already, when the shadow that covers it holds every ray that can read it
// (shadow_covers_readers): its own shadow is the first kind of those rays; of the pairs it forms
// with the obstacles touching it at a corner, the two past which rays squeeze are the other two
// kinds, and the other two (for b above 0, toward his axis one ring nearer and away from it one
// ring beyond; on his axis both one ring beyond) block no slope at all. Shadows only grow as
// rings are cast, so an interval held now is held later, and adding it would change nothing.
// (Of the other axis it is two cells or more beyond the cone, where nothing it casts reaches a
// ray of that side.) Such an obstacle is not cast at all, nor paired with any at its corners.
inline bool casts_nothing_new(int side, int d, int b) {
    if (std::abs(b) > d - 2)
        return false;
    SHADOW_SIDE &shadows = shadow_sides[side];
    move_shadow_cursor(shadows, b, d);
    return in_shadow(shadows, b) && shadow_covers_readers(shadows.shadows[shadows.cursor], d, b);
}

// The same for a cell on his axis that he does not see: a straight ray is blocked by a shadow
// as any other (only obstacles on the axis cover its slope, and nothing beyond them on it is
// seen).
[[gnu::noinline]] void settle_straight_cell(int side, int cell, int d) {
    SHADOW_SIDE &shadows = shadow_sides[side];
    move_shadow_cursor(shadows, 0, d);
    if (in_shadow(shadows, 0))
        settle_shadowed_cell(shadows, cell, d, 0);
}

// A straight ray goes on only over unseen cells, so it sees exactly when the cell in front of
// the start cell has been seen.
inline int straight_ray_sees(int x, int y, int side) {
    if (side < 2)
        x -= side == 0 ? 1 : -1;
    else
        y -= side == 2 ? 1 : -1;
    return indexed_sight_state(x, y, 0) == 1;
}

// The counts of ring_work's lists while a ring is traced; and, when the cells he sees are graded
// at once (with the shortcuts), the line of his cone in the ring and what a cell he sees on it
// holds (else VISION_SEEN).
struct RING_COUNTS {
    int candidates, seen;
    int cone_line;
    VISION_CELL cone_value;
};

// Of ring d, his cone holds the row (or column) d ahead of him while his weapon reaches it: the
// ring's cells fewer rows ahead lie d cells across, outside the cone.
RING_COUNTS start_ring_counts(const SOLDIER &soldier, int d) {
    const RING_WORK &work = ring_work;
    RING_COUNTS counts{0, work.rings->seen_count, 0, VISION_SEEN};
    if (los_shortcuts && d <= work.reach) {
        counts.cone_line =
            work.ahead_x != 0 ? soldier.x + d * work.ahead_x : soldier.y + d * work.ahead_y;
        counts.cone_value = VISION_CELL(d <= OVERWATCH_RANGE ? work.near_value : VISION_IN_CONE);
    }
    return counts;
}

inline void mark_cell_seen(SOLDIER &soldier, RING_COUNTS &counts, int x, int y) {
    const int cell = x * MAP_SIZE + y;
    soldier.vision[cell] =
        (ring_work.ahead_x != 0 ? x : y) == counts.cone_line ? counts.cone_value : VISION_SEEN;
    ring_work.rings->seen_cells[counts.seen++] = uint16_t(cell);
    if (explored_cells[cell] == 0) {
        explored_cells[cell] = 1;
        new_cells_explored = 1;
    }
}

// Whether he sees a cell of the ring that lets sight through, its ray walked step by step: in
// ring 1, without the shortcuts, or on the end of a shadow.
int sees_by_walking(const SOLDIER &soldier, int x, int y) {
    return walk_ray(ray_from(soldier, x, y), INDEXED_STATE());
}

// A line of the ring being traced (a column, or a row): where the loop stands on it, the last
// place it visits, the skip over the void's inside along it (see SIGHT_INDEX), the step from one
// cell of it to the next, and whether any cell of it is near a soldier (near_walker_cell).
struct RING_LINE {
    int at, last;
    const uint8_t *next;
    int step;
    bool near;
};

// The last ray across that the shadow still holds with every ray that can read it
// (shadow_covers_readers), from a ray b across on the same side of his axis that it holds so;
// at most d - 2 away from the axis, and never on it. The rays that can read a cell go out with
// b on both ends, so those from b to this one are all held.
inline int last_covered_ray(const SHADOW &shadow, int d, int b) {
    // The highest readers lie below the shadow's high end: (2b + 1) * 5 high.den below
    // high.num * (10 d - 6) for b above 0, high.num * 10 (d + 1) below it.
    const int high = shadow.high.num * (b > 0 ? 10 * d - 6 : 10 * (d + 1));
    const int last = floor_div(floor_div(high - 1, 5 * shadow.high.den) - 1, 2);
    return std::min(last, b > 0 ? d - 2 : -1);
}

// A cell of ring d (b across, not on his axis) whose ray lies in the shadow at the side's
// cursor: he does not see it. When the shadow holds every ray that can read it, it casts
// nothing new (casts_nothing_new) and only a cell near a soldier is settled; the same holds for
// the cells after it along the line up to last_covered_ray, so the loop passes them at once,
// settling those near a soldier (but not a cell of his grid's 0: the cells are settled as
// tracing them one by one would, which decides such a cell before it asks the shadows). Else an
// obstacle there is listed to be cast.
[[gnu::always_inline]] inline void pass_shadowed_cells(const SOLDIER &soldier, RING_COUNTS &counts,
                                                       const SHADOW_SIDE &side, int cell, int d,
                                                       int b, RING_LINE &line) {
    const SHADOW &shadow = side.shadows[side.cursor];
    if (std::abs(b) > d - 2 || !shadow_covers_readers(shadow, d, b)) {
        if (sight_index.obstacle[cell])
            ring_work.candidates[counts.candidates++] = uint16_t(cell);
        return;
    }
    const int end = std::min(line.last, line.at + last_covered_ray(shadow, d, b) - b);
    if (!line.near) {
        line.at = end;
        return;
    }
    auto settle = [&](int at) {
        const int held = cell + (at - line.at) * line.step;
        if (near_walker_cell(held) && soldier.vision[held] != VISION_BLOCKED)
            settle_cell(held);
    };
    settle(line.at);
    for (int at = line.next[line.at + 1]; at <= end; at = line.next[at + 1])
        settle(at);
    line.at = end;
}

// Traces one cell of ring d, on the given side of him and b cells across; 1 when he sees it.
// WALK: its ray is walked step by step. Else most cells are decided at once: his grid's 0
// (always an obstacle too), the cells in shadow and the rays that arrive well inside his side.
// The cell lies at line.at, and a run of cells in shadow after it may move that on.
template <bool WALK>
[[gnu::always_inline]] inline int trace_ring_cell(SOLDIER &soldier, RING_COUNTS &counts, int x,
                                                  int y, int d, int side, int b, RING_LINE &line) {
    const int cell = x * MAP_SIZE + y;
    if (!WALK && b != 0) {
        SHADOW_SIDE &shadows = shadow_sides[side];
        move_shadow_cursor(shadows, b, d);
        if (in_shadow(shadows, b)) {
            pass_shadowed_cells(soldier, counts, shadows, cell, d, b, line);
            return 0;
        }
        // No shadow covers the cell wholly (so an obstacle there casts more): a ray on the end
        // of a shadow (or with the list of shadows full) is walked; else it arrives well inside
        // his side or near its edge.
        if (sight_index.obstacle[cell]) {
            ring_work.candidates[counts.candidates++] = uint16_t(cell);
            if (soldier.vision[cell] == VISION_BLOCKED)
                return 0;
        }
        int seen;
        if (b == shadows.low_tie || b == shadows.high_tie || shadows.full)
            seen = sees_by_walking(soldier, x, y);
        else if (2 * std::abs(b) < d)
            seen = ring_work.arrives[side][1];
        else
            seen = trace_unshaded_ray(soldier, x, y, side, d, b);
        if (!seen)
            return 0;
        mark_cell_seen(soldier, counts, x, y);
        return 1;
    }
    if (sight_index.obstacle[cell]) {
        if (WALK || !casts_nothing_new(side, d, b))
            ring_work.candidates[counts.candidates++] = uint16_t(cell);
        if (soldier.vision[cell] == VISION_BLOCKED)
            return 0;
    }
    int seen;
    if (WALK) {
        seen = sees_by_walking(soldier, x, y);
    } else {
        seen = straight_ray_sees(x, y, side);
        if (!seen && line.near && near_walker_cell(cell))
            settle_straight_cell(side, cell, d);
    }
    if (!seen)
        return 0;
    mark_cell_seen(soldier, counts, x, y);
    return 1;
}

// The obstacles of ring d listed from first to end (by padded cell, their cast_ring set) cast
// their shadows with the obstacles they touch at a corner.
[[gnu::always_inline]] inline void cast_ring_corners(const SOLDIER &soldier, int d, int first,
                                                     int end) {
    const RING_WORK &work = ring_work;
    const uint16_t *cells = work.rings->cast_cells;
    const uint8_t *obstacles = sight_index.padded_obstacle;
    const uint8_t *cast = work.cast_ring;
    for (int i = first; i < end; ++i) {
        const int padded = cells[i];
        // Mostly no obstacle cast touches it at a corner.
        if ((cast[padded - PADDED - 1] | cast[padded - PADDED + 1] | cast[padded + PADDED - 1] |
             cast[padded + PADDED + 1]) == 0)
            continue;
        // The obstacle at a corner of it, one column over (ox) and one row (oy).
        auto cast_pair = [&](int ox, int oy) {
            const int ring = cast[padded + ox * PADDED + oy];
            // A pair within the ring is cast once, from its later cell.
            if (ring == 0 || (ring == d && ox > 0))
                return;
            // With both other cells of their square walls, no ray passes between them.
            if ((obstacles[padded + oy] & OBSTACLE_WALL) &&
                (obstacles[padded + ox * PADDED] & OBSTACLE_WALL))
                return;
            const int qx = padded_x(padded) - soldier.x, qy = padded_y(padded) - soldier.y;
            cast_corner(qx, qy, qx + ox, qy + oy);
        };
        cast_pair(-1, -1);
        cast_pair(-1, 1);
        cast_pair(1, -1);
        cast_pair(1, 1);
    }
}

// After ring d: its obstacles (enemies once the squad sees them) cast their shadows on the rings
// beyond, alone and with the obstacles they touch at a corner; his trace lists them.
void cast_ring_shadows(const SOLDIER &soldier, int d) {
    RING_WORK &work = ring_work;
    TRACE_RINGS &rings = *work.rings;
    const int first = rings.cast_count;
    // The ring left out the cells inside the void, which cast nothing of their own.
    for (int i = 0; i < work.candidate_count; ++i) {
        const int cell = work.candidates[i];
        const int x = cell / MAP_SIZE, y = cell % MAP_SIZE;
        if ((sight_index.obstacle[cell] & OBSTACLE_WALL) == 0 && !squad_sees(x, y))
            continue;
        const int padded = padded_cell(x, y);
        work.cast_ring[padded] = uint8_t(d);
        rings.cast_cells[rings.cast_count++] = uint16_t(padded);
        cast_obstacle(x - soldier.x, y - soldier.y);
    }
    cast_ring_corners(soldier, d, first, rings.cast_count);
}

// Casts again, ring by ring in the same order, what his trace lists as cast: the rings of his
// last trace that this one takes as they are.
void cast_rings_again(const SOLDIER &soldier) {
    const TRACE_RINGS &rings = *ring_work.rings;
    for (int first = 0; first < rings.cast_count;) {
        const int first_padded = rings.cast_cells[first];
        const int d = std::max(std::abs(padded_x(first_padded) - soldier.x),
                               std::abs(padded_y(first_padded) - soldier.y));
        int end = first;
        for (; end < rings.cast_count; ++end) {
            const int padded = rings.cast_cells[end];
            const int qx = padded_x(padded) - soldier.x, qy = padded_y(padded) - soldier.y;
            if (std::max(std::abs(qx), std::abs(qy)) != d)
                break;
            ring_work.cast_ring[padded] = uint8_t(d);
            cast_obstacle(qx, qy);
        }
        cast_ring_corners(soldier, d, first, end);
        first = end;
    }
}

void start_soldier_trace(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    sight_index.vision = soldier.vision;
    sight_index.blocking = blocking_state(slot);
    for (SHADOW_SIDE &side : shadow_sides)
        side.count = side.full = side.hint = 0;
    ring_work.ahead_x = soldier.facing == FACING_EAST ? 1 : soldier.facing == FACING_WEST ? -1 : 0;
    ring_work.ahead_y = soldier.facing == FACING_SOUTH   ? 1
                        : soldier.facing == FACING_NORTH ? -1
                                                         : 0;
    ring_work.reach = cone_reach(soldier);
    ring_work.near_value = cone_value(soldier, 1);
    const int sx = soldier.x, sy = soldier.y;
    for (int across = -1; across <= 1; ++across) {
        auto open = [](int x, int y) { return indexed_sight_state(x, y, 1) != 0; };
        int *arrives = &ring_work.arrives[0][across + 1];
        arrives[0 * 3] = open(sx + 1, sy) || open(sx, sy + across);
        arrives[1 * 3] = open(sx - 1, sy) || open(sx, sy + across);
        arrives[2 * 3] = open(sx, sy + 1) || open(sx + across, sy);
        arrives[3 * 3] = open(sx, sy - 1) || open(sx + across, sy);
    }
}

// The cells of his half plane: x_low..x_high by y_low..y_high.
struct HALF_PLANE {
    int x_low, x_high, y_low, y_high;
};

// The cells of the map in his half plane (ahead of him or beside him) up to ring `reach`. A
// facing of none of the four ways leaves him no half plane: the whole square.
HALF_PLANE half_plane_within(int x, int y, int facing, int reach) {
    return HALF_PLANE{facing == FACING_EAST ? x : std::max(x - reach, 0),
                      facing == FACING_WEST ? x : std::min(x + reach, MAP_SIZE - 1),
                      facing == FACING_SOUTH ? y : std::max(y - reach, 0),
                      facing == FACING_NORTH ? y : std::min(y + reach, MAP_SIZE - 1)};
}

// Traces ring d, column by column and down each column, as the cells are listed; the number of
// cells he saw. Beyond ring 1 a cell inside the void does nothing: it is never seen, and casts
// nothing of its own. So the ring leaves them out. Ring 1 is always walked.
template <bool WALK> int trace_ring(SOLDIER &soldier, int d, const HALF_PLANE &half) {
    const SIGHT_INDEX &index = sight_index;
    const int sx = soldier.x, sy = soldier.y;
    RING_COUNTS counts = start_ring_counts(soldier, d);
    int seen = 0;
    auto list_column = [&](int x) __attribute__((always_inline)) {
        const int y_first = std::max(sy - d, half.y_low), y_last = std::min(sy + d, half.y_high);
        const int side = x > sx ? 0 : 1;
        RING_LINE line{0, y_last, &index.next_in_column[x * SKIP_STRIDE], 1, near_walker_column(x)};
        if (WALK && d == 1) {
            for (line.at = y_first; line.at <= y_last; ++line.at)
                seen +=
                    trace_ring_cell<WALK>(soldier, counts, x, line.at, d, side, line.at - sy, line);
            return;
        }
        for (line.at = line.next[y_first]; line.at <= y_last; line.at = line.next[line.at + 1])
            seen += trace_ring_cell<WALK>(soldier, counts, x, line.at, d, side, line.at - sy, line);
    };
    const bool north_row = sy - d >= half.y_low, south_row = sy + d <= half.y_high;
    const int x_first = std::max(sx - d + 1, half.x_low);
    const int x_last = std::min(sx + d - 1, half.x_high);
    if (sx - d >= half.x_low)
        list_column(sx - d);
    if (WALK && d == 1) {
        // A walked cell never reads its line.
        RING_LINE line{0, x_last, nullptr, MAP_SIZE, true};
        for (int x = x_first; x <= x_last; ++x) {
            if (north_row)
                seen += trace_ring_cell<WALK>(soldier, counts, x, sy - d, d, 3, x - sx, line);
            if (south_row)
                seen += trace_ring_cell<WALK>(soldier, counts, x, sy + d, d, 2, x - sx, line);
        }
    } else if (x_first <= x_last && north_row != south_row) {
        // One row (he faces along the columns, or the other row lies off the map), skipping the
        // void's inside.
        const int y = north_row ? sy - d : sy + d, side = north_row ? 3 : 2;
        RING_LINE line{0, x_last, &index.next_in_row[y * SKIP_STRIDE], MAP_SIZE,
                       near_walker_row(y)};
        for (line.at = line.next[x_first]; line.at <= x_last; line.at = line.next[line.at + 1])
            seen += trace_ring_cell<WALK>(soldier, counts, line.at, y, d, side, line.at - sx, line);
    } else if (x_first <= x_last) {
        // The two rows in step, x by x, each skipping the void's inside (or none, both off the
        // map); a run of shadow passed on one row moves only that row on.
        RING_LINE north{MAP_SIZE, x_last,
                        north_row ? &index.next_in_row[(sy - d) * SKIP_STRIDE] : nullptr, MAP_SIZE,
                        north_row && near_walker_row(sy - d)};
        RING_LINE south{MAP_SIZE, x_last,
                        south_row ? &index.next_in_row[(sy + d) * SKIP_STRIDE] : nullptr, MAP_SIZE,
                        south_row && near_walker_row(sy + d)};
        if (north_row)
            north.at = north.next[x_first];
        if (south_row)
            south.at = south.next[x_first];
        for (int x = std::min(north.at, south.at); x <= x_last; x = std::min(north.at, south.at)) {
            if (north.at == x) {
                seen += trace_ring_cell<WALK>(soldier, counts, x, sy - d, d, 3, x - sx, north);
                north.at = north.next[north.at + 1];
            }
            if (south.at == x) {
                seen += trace_ring_cell<WALK>(soldier, counts, x, sy + d, d, 2, x - sx, south);
                south.at = south.next[south.at + 1];
            }
        }
    }
    if (sx + d <= half.x_high)
        list_column(sx + d);
    ring_work.candidate_count = counts.candidates;
    ring_work.rings->seen_count = counts.seen;
    return seen;
}

// The rings beyond the first, by the shadows: a function of its own, as the pass's hottest loop.
[[gnu::noinline]] int trace_shaded_ring(SOLDIER &soldier, int d, const HALF_PLANE &half) {
    return trace_ring<false>(soldier, d, half);
}

// Rings outward from first_ring until a ring in which he saw nothing; only the cells of his half
// plane. The rings before first_ring are his last trace's, as his grid and the lists hold them
// (see trace_again_from). The result is the last ring traced.
int trace_soldier_sight(int slot, int first_ring) {
    SOLDIER &soldier = current_soldier(slot);
    TRACE_RINGS &rings = *ring_work.rings;
    start_soldier_trace(slot);
    cast_rings_again(soldier);
    const HALF_PLANE half = half_plane_within(soldier.x, soldier.y, soldier.facing, MAP_SIZE - 1);
    const bool shortcuts = los_shortcuts != 0;
    int d = first_ring;
    for (; d < MAP_SIZE; ++d) {
        int seen;
        if (d == 1 || !shortcuts) {
            seen = trace_ring<true>(soldier, d, half);
        } else {
            for (SHADOW_SIDE &side : shadow_sides)
                start_shadow_cursor(side);
            seen = trace_shaded_ring(soldier, d, half);
        }
        if (seen == 0)
            break;
        if (shortcuts)
            cast_ring_shadows(soldier, d);
    }
    for (int i = 0; i < rings.cast_count; ++i)
        ring_work.cast_ring[rings.cast_cells[i]] = 0;
    return std::min(d, MAP_SIZE - 1);
}

// The cell r rows ahead and k cells to his right.
void cone_cell(const SOLDIER &soldier, int r, int k, int &x, int &y) {
    switch (soldier.facing) {
    case FACING_NORTH:
        x = soldier.x + k, y = soldier.y - r;
        break;
    case FACING_EAST:
        x = soldier.x + r, y = soldier.y + k;
        break;
    case FACING_SOUTH:
        x = soldier.x - k, y = soldier.y + r;
        break;
    default:
        x = soldier.x - r, y = soldier.y - k;
        break;
    }
}

// The flamer does not aim at closed doors.
void ungrade_closed_doors(SOLDIER &soldier) {
    if (soldier.weapon != WEAPON_FLAMER || soldier.ammo < 1)
        return;
    const MISSION &mission = current_mission_record();
    for (const DOOR &door : mission.doors) {
        if (door.kind == -1 || door.state != DOOR_CLOSED || !is_on_map(door.x, door.y))
            continue;
        VISION_CELL &value = soldier.vision[door.x * MAP_SIZE + door.y];
        if (value == VISION_IN_CONE)
            value = VISION_SEEN;
    }
}

void wake_seen_leader() {

    const MISSION &mission = current_mission_record();
    ENEMY &leader = enemies[0];
    if (mission.objective_type == OBJECTIVE_KILL_LEADER && leader.active == 0 &&
        leader.kind == ENEMY_KIND_LEADER && squad_sees(leader.x, leader.y))
        leader.active = 1;
}

void discover_seen_entry_points() {
    MISSION &mission = current_mission_record();
    for (int i = 0; i < mission.n_enemy_spawns && i < MAX_ENEMY_SPAWNS; ++i) {
        ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
        if (!spawn.discovered && squad_sees(spawn.x, spawn.y))
            spawn.discovered = 1;
    }
}

// ---- Traces kept from pass to pass --------------------------------------------------------
//
// A soldier's trace depends on his own cell, facing, weapon and ammunition, the logic walls and
// the closed doors; and of the board only on cells of his half plane up to the last ring traced:
// the records' states there, and whether the squad sees the enemy cells there. (It gives the
// grid of walking every ray, and a ray's samples, the cells it squeezes between and those it
// passes at arrival lie between its start cell and him.) His own grid is reset first, and the
// other soldiers' grids do not change while he is traced. When none of that changed since his last
// trace, tracing again would read the same and give the grid it gave then: the pass only
// checks that his grid still holds it and marks its cells explored as a trace would. What
// blocks may come and go on the cells his trace settled (settle_shadowed_cell): his sight
// does not depend on what stands there. And it may come to the last ring when he saw nothing
// there: it only blocks the rays of that ring more, and no ray of a ring before reads it.
// (A pass reads the grids that the soldiers before him got in it and those of the soldiers
// after him from the last pass, so passes can differ with nothing on the board moving.)

struct TRACE_RECORD {
    int valid;
    uint32_t pass;
    int x, y, facing, weapon, ammo, shortcuts;
    int reach; // the last ring traced
    // The cells his last trace may depend on: those of his half plane up to that ring.
    HALF_PLANE within;
    // The enemy cells within reach that his trace did not settle, and whether a squad mate saw
    // each when they were listed (as he was traced, or as a pass kept his trace past aliens).
    int enemy_count;
    int enemy_cells[MAX_ENEMIES];
    uint8_t enemy_seen[MAX_ENEMIES];
    // His grid as the trace left it over the columns it may have seen (the cells grid_first up
    // to grid_end). The trace leaves the fresh grid on every cell he did not see
    // (rings.seen_cells), so the rest of the grid is the fresh grid's. The settled cells are those
    // where anything that blocks may come or go without changing his trace (see
    // settle_shadowed_cell).
    int grid_first, grid_end;
    VISION_CELL grid[MAP_CELLS];
    TRACE_RINGS rings;
};

TRACE_RECORD trace_records[SQUAD_SIZE];
uint32_t pass_number = 0;

inline bool is_settled(const TRACE_RECORD &record, int cell) {
    return (record.rings.settled[cell >> 6] >> (cell & 63)) & 1;
}

// He saw nothing in the last ring traced, and so the trace stopped there (short of the last
// ring of the map).
inline bool stopped_at_reach(const TRACE_RECORD &record) {
    return record.reach < MAP_SIZE - 1;
}

// The ring of the cell around him.
inline int ring_of(const TRACE_RECORD &record, int x, int y) {
    return std::max(std::abs(x - record.x), std::abs(y - record.y));
}

// Whether his last trace may depend on the cell at (x, y).
inline bool within_reach(const TRACE_RECORD &record, int x, int y) {
    const HALF_PLANE &within = record.within;
    return unsigned(x - within.x_low) <= unsigned(within.x_high - within.x_low) &&
           unsigned(y - within.y_low) <= unsigned(within.y_high - within.y_low);
}

// Some soldier on the map other than this one sees the cell.
bool squad_mate_sees(int slot, int cell) {
    for (int other = 0; other < SQUAD_SIZE; ++other) {
        const SOLDIER &mate = current_soldier(other);
        if (mate.vision[cell] >= VISION_SEEN && other != slot && mate.status == SOLDIER_ON_MAP)
            return true;
    }
    return false;
}

// The enemy cells within his reach and whether a squad mate sees each now. An alien on a cell
// his trace settled blocks there or not without changing his sight, so whether the squad sees it
// does not count.
void list_enemies_within_reach(int slot, TRACE_RECORD &record) {
    record.enemy_count = 0;
    for (int i = 0; i < record_cells.enemy_count; ++i) {
        const int cell = record_cells.enemy_cells[i];
        if (!within_reach(record, cell / MAP_SIZE, cell % MAP_SIZE) || is_settled(record, cell))
            continue;
        record.enemy_cells[record.enemy_count] = cell;
        record.enemy_seen[record.enemy_count++] = squad_mate_sees(slot, cell);
    }
}

// An alien that came to or left a cell nobody sees, not beside him, changes nothing of his
// trace: only a ray arriving beside him counts an unseen enemy as a blocker, and a squad mate
// or he himself must see the cell for it to block or cast a shadow. His grid holds his last
// trace (checked after), and tracing again would follow it step by step up to a first
// difference, which there is none of while he does not see the cell. An alien that left the
// cell was unseen there when he was traced: the check of the enemy cells asks that it still is.
bool enemy_change_unseen(const SOLDIER &soldier, int slot, int cell) {
    const int x = cell / MAP_SIZE, y = cell % MAP_SIZE;
    if (std::abs(x - soldier.x) <= 1 && std::abs(y - soldier.y) <= 1)
        return false;
    return soldier.vision[cell] < VISION_SEEN && !squad_mate_sees(slot, cell);
}

// A copy of the grid's cells first up to end, as vectors copy it.
AS_WIDE_AS_THE_PROCESSOR void copy_cells(const VISION_CELL *grid, VISION_CELL *copy, int first,
                                         int end) {
    // In the comparison's runs (first a multiple of COMPARE_RUN; end one too, or MAP_CELLS).
    const int runs_end = std::min(end, WHOLE_RUNS);
    for (int at = first; at < runs_end; at += COMPARE_RUN)
        for (int lane = at; lane < at + COMPARE_RUN; lane += LANE_BYTES) {
            LANES cells;
            std::memcpy(&cells, grid + lane, sizeof cells);
            std::memcpy(copy + lane, &cells, sizeof cells);
        }
    if (end == MAP_CELLS)
        for (int cell = WHOLE_RUNS; cell < MAP_CELLS; ++cell)
            copy[cell] = grid[cell];
}

// The grid as before any ray.
void reset_to_fresh(VISION_CELL *grid) {
    copy_cells(sight_index.fresh_grid, grid, 0, MAP_CELLS);
}

// His grid holds exactly what his last trace left. (The fresh grid is as it was then: when the
// walls are built anew no trace is kept.)
bool grid_holds_trace(const SOLDIER &soldier, const TRACE_RECORD &record) {
    // Whole soldier records are copied in and out (a load, a resume, the tests), so the whole
    // grid is compared: the columns his trace may have seen with his kept grid, the cells before
    // and after them with the fresh grid, which his trace left there.
    return grid_matches(soldier.vision, record.grid, sight_index.fresh_grid, record.grid_first,
                        record.grid_end);
}

// What his last trace asks of a pass: TRACE_ANEW, or TRACE_KEPT, or the first ring that must be
// traced again (FIRST_RING_AGAIN or more: the rings before cost less to trace than his grid to
// check).
constexpr int TRACE_ANEW = 0, TRACE_KEPT = MAP_SIZE, FIRST_RING_AGAIN = 3;

// Whether his last trace still holds, and else from which ring on it must be traced again. A
// trace of ring d reads only the cells of rings 1 to d (see above), so what changed from ring k
// on leaves the rings before k as they were: the cells he saw there, the obstacles cast and the
// cells settled. What changed before ring k without changing his trace there (on cells settled,
// aliens unseen, squad mates where a wall stays) leaves the shadows of those rings blocking the
// same rays, as the whole of a kept trace relies on.
int first_ring_to_trace(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    const TRACE_RECORD &record = trace_records[slot];
    if (!los_reuse_traces || !record.valid || record.pass + 1 != pass_number ||
        record.x != soldier.x || record.y != soldier.y || record.facing != soldier.facing ||
        record.weapon != soldier.weapon || record.ammo != soldier.ammo ||
        record.shortcuts != los_shortcuts)
        return TRACE_ANEW;
    if (record_cells.doors_changed && soldier.weapon == WEAPON_FLAMER && soldier.ammo >= 1)
        return TRACE_ANEW;
    const uint32_t his_bit = soldier_state_bit(slot);
    const uint32_t blocking = blocking_state(slot);
    bool enemies_moved = false, mates_moved = false;
    int first_ring = TRACE_KEPT;
    for (int i = 0; i < record_cells.change_count; ++i) {
        const STATE_CHANGE &change = record_cells.changes[i];
        const uint32_t changed = (change.before ^ change.now) & ~his_bit;
        if (changed == 0 || !within_reach(record, change.x, change.y))
            continue;
        // Whatever comes or goes on a cell his sight does not depend on, and what comes to the
        // last ring when he saw nothing there (it only blocks more), changes nothing; nor do
        // squad mates on a cell whose wall stays as it was.
        const bool only_more = (change.before & ~change.now & (blocking | STATE_ENEMY)) == 0;
        const int ring = ring_of(record, change.x, change.y);
        if (is_settled(record, change.cell) ||
            (only_more && stopped_at_reach(record) && ring == record.reach) ||
            ((changed & ~STATE_SOLDIERS) == 0 &&
             ((change.before & blocking) != 0) == ((change.now & blocking) != 0))) {
            mates_moved = mates_moved || (changed & STATE_SOLDIERS) != 0;
            enemies_moved = enemies_moved || (changed & STATE_ENEMY) != 0;
            continue;
        }
        if (changed == STATE_ENEMY && enemy_change_unseen(soldier, slot, change.cell)) {
            enemies_moved = true;
            continue;
        }
        if (ring < FIRST_RING_AGAIN)
            return TRACE_ANEW;
        first_ring = std::min(first_ring, ring);
    }
    for (int i = 0; i < record.enemy_count; ++i) {
        const int cell = record.enemy_cells[i];
        if (squad_mate_sees(slot, cell) != (record.enemy_seen[i] != 0)) {
            const int ring = ring_of(record, cell / MAP_SIZE, cell % MAP_SIZE);
            if (ring < FIRST_RING_AGAIN)
                return TRACE_ANEW;
            first_ring = std::min(first_ring, ring);
        }
    }
    if (!grid_holds_trace(soldier, record))
        return TRACE_ANEW;
    if (first_ring != TRACE_KEPT)
        return first_ring;
    if (enemies_moved)
        list_enemies_within_reach(slot, trace_records[slot]);
    los_kept_past_mates += mates_moved ? 1 : 0;
    return TRACE_KEPT;
}

// Copies his grid from the first column his last trace may have seen to the last, the bounds
// taken at whole runs of the comparison.
void keep_grid_span(const SOLDIER &soldier, TRACE_RECORD &record) {
    const int first = record.within.x_low * MAP_SIZE;
    const int end = (record.within.x_high + 1) * MAP_SIZE;
    record.grid_first = first / COMPARE_RUN * COMPARE_RUN;
    const int run_end = (end + COMPARE_RUN - 1) / COMPARE_RUN * COMPARE_RUN;
    record.grid_end = run_end > WHOLE_RUNS ? MAP_CELLS : run_end;
    copy_cells(soldier.vision, record.grid, record.grid_first, record.grid_end);
}

void keep_trace(int slot, int last_ring) {
    const SOLDIER &soldier = current_soldier(slot);
    TRACE_RECORD &record = trace_records[slot];
    record.x = soldier.x;
    record.y = soldier.y;
    record.facing = soldier.facing;
    record.weapon = soldier.weapon;
    record.ammo = soldier.ammo;
    record.shortcuts = los_shortcuts;
    record.reach = last_ring;
    record.within = half_plane_within(record.x, record.y, record.facing, last_ring);
    list_enemies_within_reach(slot, record);
    keep_grid_span(soldier, record);
    record.pass = pass_number;
    record.valid = 1;
}

// Some of the cells may not be explored yet; false only when all are. (Mostly all are: asked as
// vectors gather, without a branch a cell. An explored cell holds 1, or -1 inside the void,
// both odd, and a cell not explored 0: the lowest bit of all the cells ANDed is 0 when one is
// not.)
AS_WIDE_AS_THE_PROCESSOR bool any_unexplored(const uint16_t *cells, int count) {
    int all = 1;
    for (int i = 0; i < count; ++i)
        all &= explored_cells[cells[i]];
    return (all & 1) == 0;
}

// The first cells his trace saw are explored again, as tracing them would.
void explore_seen_cells(const TRACE_RINGS &rings, int count) {
    if (!any_unexplored(rings.seen_cells, count))
        return;
    for (int i = 0; i < count; ++i) {
        int &explored = explored_cells[rings.seen_cells[i]];
        if (explored == 0) {
            explored = 1;
            new_cells_explored = 1;
        }
    }
}

// The rings from `ring` on are traced again: his grid loses what he saw there, and his trace's
// lists what he saw, settled and cast there; the cells he saw before are explored again.
void trace_again_from(SOLDIER &soldier, TRACE_RECORD &record, int ring) {
    TRACE_RINGS &rings = record.rings;
    auto cell_ring = [&](int cell) { return ring_of(record, cell / MAP_SIZE, cell % MAP_SIZE); };
    const int seen_end = cells_before_ring(rings.seen_cells, rings.seen_count, ring, cell_ring);
    for (int i = seen_end; i < rings.seen_count; ++i)
        soldier.vision[rings.seen_cells[i]] = VISION_UNSEEN;
    rings.seen_count = seen_end;
    const int settled_end =
        cells_before_ring(rings.settled_cells, rings.settled_count, ring, cell_ring);
    for (int i = settled_end; i < rings.settled_count; ++i) {
        const int cell = rings.settled_cells[i];
        rings.settled[cell >> 6] &= ~(uint64_t(1) << (cell & 63));
    }
    rings.settled_count = settled_end;
    rings.cast_count = cells_before_ring(rings.cast_cells, rings.cast_count, ring, [&](int padded) {
        return ring_of(record, padded_x(padded), padded_y(padded));
    });
    explore_seen_cells(rings, seen_end);
}

// His grid as before any ray, his own cell seen, and the lists empty.
void trace_from_scratch(SOLDIER &soldier, TRACE_RINGS &rings) {
    const int own = soldier.x * MAP_SIZE + soldier.y;
    reset_to_fresh(soldier.vision);
    soldier.vision[own] = VISION_SEEN;
    std::fill_n(rings.settled, SETTLED_WORDS, 0);
    rings.seen_cells[0] = uint16_t(own);
    rings.seen_count = 1;
    rings.settled_count = rings.cast_count = 0;
}

void rebuild_soldier_grid(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    TRACE_RECORD &record = trace_records[slot];
    if (!is_on_map(soldier.x, soldier.y)) {
        record.valid = 0;
        return;
    }
    explored_cells[soldier.x * MAP_SIZE + soldier.y] = 1;
    const int first_ring = first_ring_to_trace(slot);
    if (first_ring == TRACE_KEPT) {
        record.pass = pass_number;
        explore_seen_cells(record.rings, record.rings.seen_count);
        los_kept_traces += 1;
        return;
    }
    static TRACE_RINGS unkept_rings; // what a pass that keeps nothing traced
    ring_work.rings = los_reuse_traces ? &record.rings : &unkept_rings;
    if (first_ring == TRACE_ANEW) {
        trace_from_scratch(soldier, *ring_work.rings);
    } else {
        trace_again_from(soldier, record, first_ring);
        los_partly_kept_traces += 1;
    }
    const int last_ring = trace_soldier_sight(slot, first_ring == TRACE_ANEW ? 1 : first_ring);
    if (los_shortcuts)
        ungrade_closed_doors(soldier);
    else
        grade_vision_cone(slot);
    if (los_reuse_traces)
        keep_trace(slot, last_ring);
}

} // namespace

int update_squad_los() {
    new_cells_explored = 0;
    los_kept_traces = los_kept_past_mates = los_partly_kept_traces = 0;
    // A pass that keeps nothing leaves the kept traces to the next pass, as long as it found
    // the board as the last pass left it.
    pass_number += los_reuse_traces ? 1 : 0;
    const int walls_rebuilt = build_sight_index();
    if (walls_rebuilt ||
        (!los_reuse_traces && (record_cells.change_count > 0 || record_cells.doors_changed)))
        for (TRACE_RECORD &record : trace_records)
            record.valid = 0;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        if (current_soldier(slot).status == SOLDIER_ON_MAP)
            rebuild_soldier_grid(slot);
        else
            trace_records[slot].valid = 0;
    }
    wake_seen_leader();
    discover_seen_entry_points();
    int uncovered = 0;
    if (new_cells_explored == 1) {
        uncovered = current_mission_record().scanner_mode != 0 ? 1 : 0;
        new_cells_explored = 0;
        update_scanner();
        build_lightmap(-1, -1, -1);
    }
    reveal_tunnel_openings(-1);
    return uncovered;
}

int get_cell_sight_state(int soldier, int x, int y, int enemies_block) {
    if (soldier < 0 || soldier >= SQUAD_SIZE)
        return 0;
    return board_sight_state(soldier, x, y, enemies_block);
}

int trace_los_ray(int soldier, int soldier_x, int soldier_y, float start_x, float start_y,
                  float step_x, float step_y, float delta_x, float delta_y, int first_step,
                  int previous_x, int previous_y) {
    if (soldier < 0 || soldier >= SQUAD_SIZE)
        return 0;
    return walk_ray(make_ray(soldier_x, soldier_y, start_x, start_y, step_x, step_y, delta_x,
                             delta_y, first_step, previous_x, previous_y),
                    BOARD_STATE{soldier});
}

void los_step_vector(int dx, int dy, float &step_x, float &step_y) {
    if (std::abs(dy) <= std::abs(dx)) {
        step_x = dx > 0 ? 1.0f : -1.0f;
        step_y = dx == 0 ? float(dy) : float(dy) / float(std::abs(dx));
    } else {
        step_y = dy > 0 ? 1.0f : -1.0f;
        step_x = float(dx) / float(std::abs(dy));
    }
}

void grade_vision_cone(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    const int reach = cone_reach(soldier);
    for (int r = 1; r <= reach && r < MAP_SIZE; ++r) {
        int row_on_map = 0;
        for (int k = -r; k <= r; ++k) {
            int x, y;
            cone_cell(soldier, r, k, x, y);
            if (!is_on_map(x, y))
                continue;
            row_on_map = 1;
            VISION_CELL &value = soldier.vision[x * MAP_SIZE + y];
            if (value == VISION_SEEN)
                value = VISION_CELL(cone_value(soldier, r));
        }
        if (!row_on_map)
            break; // the row lies past the map's edge, and so do all after it
    }
    ungrade_closed_doors(soldier);
}

int get_squad_visibility(int x, int y, int mode, int soldier, int overwatch_rule) {
    if (!is_on_map(x, y))
        return 0;
    int first = soldier == -1 ? 0 : soldier;
    int last = soldier == -1 ? SQUAD_SIZE - 1 : soldier;
    if (first < 0 || last >= SQUAD_SIZE)
        return 0;
    int best = 0;
    for (int slot = first; slot <= last; ++slot) {
        const SOLDIER &s = current_soldier(slot);
        if (s.status != SOLDIER_ON_MAP)
            continue;
        int value = s.vision[x * MAP_SIZE + y];
        if (mode == 0) {
            if (value >= 1)
                return 1;
            continue;
        }
        if (overwatch_rule == 1)
            value = overwatch_graded(value, s.overwatch != 0);
        if (value > best)
            best = value;
    }
    return best;
}

// get_squad_visibility(x, y, 0, -1, 0) > 0, asked often (every blip, every cell round one): the
// squad's records lie side by side. Each grid is read before the status: most grids see little,
// so the status is rarely read at all.
bool squad_sees(int x, int y) {
    if (!is_on_map(x, y))
        return false;
    const int cell = x * MAP_SIZE + y;
    const SOLDIER *squad = &current_soldier(0);
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        if (squad[slot].vision[cell] >= 1 && squad[slot].status == SOLDIER_ON_MAP)
            return true;
    return false;
}
