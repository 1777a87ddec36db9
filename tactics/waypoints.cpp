// The enemy's waypoint network: building the static and dynamic hubs and linking them.
#include "tactics/waypoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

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
static bool is_open_logic(int logic) {
    return logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR;
}

static bool is_open_cell(int x, int y) {
    return is_open_logic(cell_logic(x, y));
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
// With POINTS_FREE the points short of the end are known to be free and only the corners there
// are looked at. A short step from 0 down to above -1 puts the corner along the short axis on the
// centre's own cell (rounded toward zero), so then the end alone is left to look at.
template <bool POINTS_FREE = false, typename OPEN>
[[gnu::always_inline]] static inline int
walk_hub_line(const OPEN &open, int end_hub, int end_x, int end_y, int start_x, int start_y,
              double step_x, double step_y, int length, int k) {
    if (POINTS_FREE) {
        double short_step = std::abs(step_x) == 1.0 ? step_y : step_x;
        if (short_step <= 0.0 && short_step > -1.0)
            k = std::max(k, length);
    }
    for (; k <= length; k++) {
        double px = start_x + k * step_x, py = start_y + k * step_y;
        int cx = int(px + 0.5), cy = int(py + 0.5);
        bool at_end = cx == end_x && cy == end_y;
        int mode = at_end ? end_hub : -1;
        if ((!POINTS_FREE || at_end) &&
            (!open(int(px - 0.4 * step_x + 0.5), int(py - 0.4 * step_y + 0.5), mode) ||
             !open(cx, cy, mode) ||
             !open(int(px + 0.4 * step_x + 0.5), int(py + 0.4 * step_y + 0.5), mode)))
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
// it. Here the cells are read from a grid made once per pass, and a line is walked only when a
// sweep of its start hub's slopes (below) leaves it open up to its end.
//
// The result is the literal loops' matrix. In their order the pair (i, j) sets both entries when
// the line from hub j to hub i is clear, and clears entry j of row i otherwise; so for i < j row i
// holds "either line is clear" and row j "the line from i is clear". The walk one way can pass
// where the walk back does not (on diagonals past corner cells that hold hubs), so each pair is
// walked both ways.

constexpr int LINE_FREE = -1;    // open, no active hub
constexpr int LINE_CLOSED = -2;  // void or without floor
constexpr int LINE_CROWDED = -3; // more than one active hub

static int line_grid[MAP_CELLS];    // LINE_ values, or the one active hub on the cell
static bool corner_open[MAP_CELLS]; // what HUB_LINE_END_CORNER asks of the cell
static bool hub_linkable[MAX_HUBS]; // is_hub_linkable at this linking

// What a cell holds for the lines: free, closed, crowded, or the one hub there by its type, and
// whether a line may end beside it.
constexpr int LINE_KEY_ONE_HUB = 8;
static int line_cell_key(int cell) {
    int value = line_grid[cell];
    int key = value < 0 ? -value : LINE_KEY_ONE_HUB + hubs[value].type + 2;
    return key * 2 + (corner_open[cell] ? 1 : 0);
}

static bool line_key_is_free(int key) {
    return key / 2 == -LINE_FREE;
}

static bool line_key_has_one_hub(int key) {
    return key / 2 >= LINE_KEY_ONE_HUB;
}

// The grids are kept from one linking to the next. A cell holds something else for the lines only
// when its floor changed, a soldier or an object stands on it now or stood there at the last
// linking, or a hub came onto it or left it (or its hub changed its type) since; so those cells
// are read again, and a change of the floor anywhere (or the first linking, before any floor was
// kept) has the grids made afresh.
static int line_key[MAP_CELLS]; // line_cell_key at the last linking
static LOGIC_KEPT grid_logic;   // the floor the grids were made from
constexpr int MAX_HELD_CELLS = SQUAD_SIZE + MAX_ITEMS;
static int held_cells[MAX_HELD_CELLS]; // the cells with a soldier or an object
static int held_count;
// Each hub as the last linking laid it: the cell of an active hub (-1 none) and its type.
static int laid_hub_cell[MAX_HUBS], laid_hub_type[MAX_HUBS];
static int laid_hub_count;
// Per cell, valid while equal to grid_stamp: read at this linking, a soldier on it, an object
// on it (item_first: the first in the table).
static int grid_stamp = 0;
static int read_stamp[MAP_CELLS], soldier_stamp[MAP_CELLS], item_stamp[MAP_CELLS];
static int item_first[MAP_CELLS];

// The cells whose key changed at this linking, in order.
constexpr int CHANGED_CELL_LIMIT = 256; // past it every hub is swept again
static int changed_x[MAP_CELLS], changed_y[MAP_CELLS];
static int changed_count;
static int changed_from_x[MAP_SIZE + 1]; // the first of them at or past each column
static int changed_cells[MAP_CELLS];
static int changed_stamp[MAP_CELLS]; // grid_stamp when the cell changed at this linking
static bool was_free[MAP_CELLS];     // for a cell that changed: whether it was free before

// Notes, from the cell's line_grid value (read already), whether a line may end beside it, and a
// change of its key.
[[gnu::always_inline]] static inline void note_line_cell(const MISSION &m, int cell) {
    bool corner = line_grid[cell] != LINE_CLOSED && soldier_stamp[cell] != grid_stamp;
    if (corner && item_stamp[cell] == grid_stamp) {
        const ITEM &item = m.items[item_first[cell]];
        corner = item.blocks != 1 || (item.type == ITEM_FLAME && m.unlimited_flames != 1);
    }
    corner_open[cell] = corner;
    int key = line_cell_key(cell);
    if (key == line_key[cell])
        return;
    was_free[cell] = line_key_is_free(line_key[cell]);
    line_key[cell] = key;
    changed_stamp[cell] = grid_stamp;
    changed_cells[changed_count++] = cell;
}

// The floor of the cell as the lines see it, before the hubs on it are laid.
static int line_floor(const MISSION &m, int x, int y) {
    return is_open_logic(m.logic[x * LOGIC_STRIDE + y]) ? LINE_FREE : LINE_CLOSED;
}

// The cell an active hub on the map stands on, -1 for any other.
static int line_hub_cell(const HUB &hub) {
    return hub.active == 1 && is_on_map(hub.x, hub.y) ? hub.x * MAP_SIZE + hub.y : -1;
}

// Lays the active hubs, as noted by note_laid_hubs, onto the open cells of line_grid that `take`
// accepts, which hold their floor: one hub leaves its number, more leave LINE_CROWDED.
template <typename TAKE> static void lay_hubs_on_line_grid(TAKE take) {
    for (int h = 0; h < hub_count; h++) {
        const int cell = laid_hub_cell[h];
        if (cell < 0 || !take(cell))
            continue;
        int &value = line_grid[cell];
        if (value != LINE_CLOSED)
            value = value == LINE_FREE ? h : LINE_CROWDED;
    }
}

// Notes each hub as laid now; `moved` is called with the cells of the hubs that came, left or
// changed their type since the last linking, the cell left first.
template <typename MOVED> static void note_laid_hubs(MOVED moved) {
    const int count = std::max(hub_count, laid_hub_count);
    for (int h = 0; h < count; h++) {
        const int cell = h < hub_count ? line_hub_cell(hubs[h]) : -1;
        const int was = h < laid_hub_count ? laid_hub_cell[h] : -1;
        laid_hub_cell[h] = cell;
        if (cell == was && (cell < 0 || hubs[h].type == laid_hub_type[h]))
            continue;
        if (was >= 0)
            moved(was);
        if (cell >= 0) {
            moved(cell);
            laid_hub_type[h] = hubs[h].type;
        }
    }
    laid_hub_count = hub_count;
}

// Brings the grids and keys up to this linking and lists the cells that changed.
static void update_line_grids(bool &afresh) {
    const MISSION &m = mission();
    grid_stamp++;
    changed_count = 0;
    static int now_cells[MAX_HELD_CELLS];
    int now_count = 0;
    if (current_chapter >= 0)
        for (int s = 0; s < SQUAD_SIZE; s++) {
            const SOLDIER &soldier = current_soldier(s);
            if (soldier.status != SOLDIER_ON_MAP || !is_on_map(soldier.x, soldier.y))
                continue;
            int cell = soldier.x * MAP_SIZE + soldier.y;
            soldier_stamp[cell] = grid_stamp;
            now_cells[now_count++] = cell;
        }
    // The first object on a cell decides.
    for_items_in_use(m.items, [&](const ITEM &item) {
        if (!is_on_map(item.x, item.y))
            return;
        int cell = item.x * MAP_SIZE + item.y;
        if (item_stamp[cell] == grid_stamp)
            return;
        item_stamp[cell] = grid_stamp;
        item_first[cell] = int(&item - m.items);
        now_cells[now_count++] = cell;
    });
    afresh = logic_changed(grid_logic, m);
    // The cells are read again as a whole: their floor, the hubs laid onto it, then the keys, in
    // order of cell when every cell is read.
    if (afresh) {
        for (int x = 0; x < MAP_SIZE; x++)
            for (int y = 0; y < MAP_SIZE; y++)
                line_grid[x * MAP_SIZE + y] = line_floor(m, x, y);
        note_laid_hubs([](int) {});
        lay_hubs_on_line_grid([](int) { return true; });
        for (int cell = 0; cell < MAP_CELLS; cell++)
            note_line_cell(m, cell);
    } else {
        static int read_cells[2 * MAX_HELD_CELLS + 2 * MAX_HUBS];
        int read_count = 0;
        auto read_floor_once = [&](int cell) {
            if (read_stamp[cell] == grid_stamp)
                return;
            read_stamp[cell] = grid_stamp;
            read_cells[read_count++] = cell;
            line_grid[cell] = line_floor(m, cell / MAP_SIZE, cell % MAP_SIZE);
        };
        std::for_each(held_cells, held_cells + held_count, read_floor_once);
        std::for_each(now_cells, now_cells + now_count, read_floor_once);
        note_laid_hubs(read_floor_once);
        // The hubs on the other cells lie there as laid before.
        lay_hubs_on_line_grid([](int cell) { return read_stamp[cell] == grid_stamp; });
        for (int i = 0; i < read_count; i++)
            note_line_cell(m, read_cells[i]);
        std::sort(changed_cells, changed_cells + changed_count);
    }
    std::copy(now_cells, now_cells + now_count, held_cells);
    held_count = now_count;
    // Past the limit every hub is swept again and no cell is looked for by its column, so the
    // first cells are enough.
    const int listed = std::min(changed_count, CHANGED_CELL_LIMIT);
    for (int i = 0; i < listed; i++) {
        changed_x[i] = changed_cells[i] / MAP_SIZE;
        changed_y[i] = changed_cells[i] % MAP_SIZE;
    }
    // They come in order of their cells, so by x.
    int x = 0;
    for (int i = 0; i < listed; i++)
        while (x <= changed_x[i])
            changed_from_x[x++] = i;
    std::fill(changed_from_x + x, changed_from_x + MAP_SIZE + 1, listed);
}

// Along each grid line, for each cell, the first cell at or after it that is not free, the first
// that is free and the first that is open; 100 when there is none. Within a run of cells that are
// not free the open ones are those that hold active hubs, and which cells are open changes only
// with the floor. runs_down runs down the columns (by x * 100 + y), runs_along along the rows (by
// y * 100 + x).
struct LINE_RUNS {
    unsigned char not_free[MAP_CELLS], free[MAP_CELLS], open_cell[MAP_CELLS];
};
static LINE_RUNS runs_down, runs_along;

// What line_grid holds on cell i of the line.
static int line_cell_value(int line, bool down, int i) {
    return line_grid[down ? line * MAP_SIZE + i : i * MAP_SIZE + line];
}

// Whether cell i of the line is free.
static bool is_line_cell_free(int line, bool down, int i) {
    return line_cell_value(line, down, i) == LINE_FREE;
}

// Finds every entry of the line, from its last cell down: each follows from the cell and the
// entries of the next one.
static void find_runs(LINE_RUNS &runs, int line, bool down) {
    int not_free = MAP_SIZE, free = MAP_SIZE, open_cell = MAP_SIZE;
    for (int i = MAP_SIZE - 1, at = line * MAP_SIZE + i; i >= 0; i--, at--) {
        int value = line_cell_value(line, down, i);
        (value == LINE_FREE ? free : not_free) = i;
        if (value != LINE_CLOSED)
            open_cell = i;
        runs.not_free[at] = (unsigned char)not_free;
        runs.free[at] = (unsigned char)free;
        runs.open_cell[at] = (unsigned char)open_cell;
    }
}

// Every line's runs found afresh.
static void find_all_runs() {
    for (int x = 0; x < MAP_SIZE; x++)
        find_runs(runs_down, x, true);
    for (int y = 0; y < MAP_SIZE; y++)
        find_runs(runs_along, y, false);
}

// Cell `from` of the line turned free or stopped being free, on the same floor, and the entries
// past it are found already (the line's changed cells are taken from its last one down). Its own
// entries follow from the next ones. Before it, only the cells of the run that ends at `from` - 1
// (cells all free or all not free) point past the run, and only by their entry of the other
// kind: by their own kind they point to themselves, and the cells before the run point no
// farther than its first cell. The run's cells, changed ones too, are told by what they hold now.
static void refind_runs_before(LINE_RUNS &runs, int line, bool down, int from) {
    const int first = line * MAP_SIZE;
    const bool last = from == MAP_SIZE - 1;
    unsigned char not_free = last ? MAP_SIZE : runs.not_free[first + from + 1];
    unsigned char free = last ? MAP_SIZE : runs.free[first + from + 1];
    (is_line_cell_free(line, down, from) ? free : not_free) = (unsigned char)from;
    runs.not_free[first + from] = not_free;
    runs.free[first + from] = free;
    if (from == 0)
        return;
    const bool run_free = is_line_cell_free(line, down, from - 1);
    unsigned char *other = run_free ? runs.not_free : runs.free;
    const unsigned char points_to = run_free ? not_free : free;
    for (int i = from - 1; i >= 0 && is_line_cell_free(line, down, i) == run_free; i--)
        other[first + i] = points_to;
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

// ---- Sweeping the slopes of one hub's lines
//
// From a start hub, a line whose longer axis runs along +x, -x, +y or -y is known by its slope r
// (the short step, -1..1). At step k its three points lie in the column k cells along, in the rows
// t * r + 0.5 (rounded down) for t = k - 0.4, k, k + 0.4. A cell that is not free there blocks
// every slope that puts a point in it, an interval per point, so the slopes still open after step
// k form a few intervals. A hub at distance L can be linked only when its slope is open after step
// L - 1; only those pairs are walked. The intervals are narrowed by a hair so that rounding can
// only keep a pair for the walk, never drop one.

constexpr int MAX_SLOPE_INTERVALS = 32;

struct SLOPES {
    double lo[MAX_SLOPE_INTERVALS], hi[MAX_SLOPE_INTERVALS];
    int count;
};

constexpr double SLOPE_HAIR = 1e-9;

// Takes the kill intervals (sorted by their lower end) out of the open slopes in one pass, into
// `out`; false when they come out too fine to follow, and the sweep keeps what it had.
[[gnu::always_inline]] static inline bool subtract_slopes(const SLOPES &open, const double *kill_lo,
                                                          const double *kill_hi, int kills,
                                                          SLOPES &out) {
    int n = 0;
    for (int i = 0; i < open.count; i++) {
        double from = open.lo[i], to = open.hi[i];
        for (int k = 0; k < kills && from < to; k++) {
            if (kill_hi[k] <= from || kill_lo[k] >= to)
                continue;
            if (kill_lo[k] > from) {
                if (n == MAX_SLOPE_INTERVALS)
                    return false;
                out.lo[n] = from;
                out.hi[n++] = kill_lo[k];
            }
            from = std::max(from, kill_hi[k]);
        }
        if (from < to) {
            if (n == MAX_SLOPE_INTERVALS)
                return false;
            out.lo[n] = from;
            out.hi[n++] = to;
        }
    }
    out.count = n;
    return true;
}

// The slopes of `open` that lie in the n intervals `with` too (both sorted), into `out`; false
// when they come out too fine to follow.
static bool intersect_slopes(const SLOPES &open, const std::array<double, 2> *with, int n,
                             SLOPES &out) {
    int count = 0;
    for (int i = 0, j = 0; i < open.count && j < n;) {
        double from = std::max(open.lo[i], with[j][0]), to = std::min(open.hi[i], with[j][1]);
        if (from <= to) {
            if (count == MAX_SLOPE_INTERVALS)
                return false;
            out.lo[count] = from;
            out.hi[count++] = to;
        }
        (open.hi[i] < with[j][1] ? i : j)++;
    }
    out.count = count;
    return true;
}

static bool is_slope_open(const SLOPES &open, double r) {
    for (int i = 0; i < open.count; i++)
        if (r >= open.lo[i] && r <= open.hi[i])
            return true;
    return false;
}

// Far more than a hair and than the rounding of any point.
constexpr double SLOPE_CLEAR_MARGIN = 1e-7;

// Whether the slope lies inside an open interval by the margin at least.
static bool is_slope_well_open(const SLOPES &open, double r) {
    for (int i = 0; i < open.count; i++)
        if (r >= open.lo[i] + SLOPE_CLEAR_MARGIN && r <= open.hi[i] - SLOPE_CLEAR_MARGIN)
            return true;
    return false;
}

// The cells a sweep looked at: at each step k of each direction, the run of cells from `from` to
// `to` along the grid line k cells away. A walk's cells lie in these runs or beside them: its
// corners one line back or one cell along, its points one cell along where the walk's rounding
// and the sweep's part at a half. Step k of a walk looks at lines k and k - 1 only, and it gets
// there only on a slope the sweep kept open up to step k, whose points lie in the run of step k;
// a sweep that ended before step k had closed every slope, or no hub lies that far. So a cell
// that changed can alter a line from the start hub only when it lies within two cells along of
// the run on its own line or on the next line out.
//
// A region made by a sweep of every slope also keeps, for each step of each direction, the slopes
// still open before it and whether the sweep was sure up to there. Those follow from the cells of
// the lines before the step alone, so they hold while no cell near the runs of those lines
// changed: for the steps up to `valid_below`, the last step the sweep kept, or the nearest line of
// such a change since where that is nearer.
struct SWEEP_REGION {
    int x, y;           // the start hub's cell
    int steps[4];       // the steps swept in each direction
    int first_steps[4]; // from which (the runs before are not noted)
    short from[4][MAP_SIZE + 1], to[4][MAP_SIZE + 1];
    int min_x, max_x, min_y, max_y; // the box around every run
    int valid_below[4];
    // Before step k: where the open slopes lie in `open`, bits 0-15, how many, bits 16-23, and
    // whether the sweep was sure, bit 24.
    uint32_t open_at[4][MAP_SIZE + 1];
    int open_used;
    std::unique_ptr<std::array<double, 2>[]> open; // their lower and upper ends
    int open_room = 0;
    // A sweep writes every field it reads later, so a new region need not be cleared first.
    SWEEP_REGION() {}
};

// Whether a cell `along` across lies near the run of step `away` or `away + 1` of direction d.
static bool near_run(const SWEEP_REGION &region, int d, int away, int along) {
    int last = std::min(away + 1, region.steps[d]);
    for (int k = std::max(away, 1); k <= last; k++)
        if (along >= region.from[d][k] - 2 && along <= region.to[d][k] + 2)
            return true;
    return false;
}

// Whether cell (x, y), near the box around the region's runs, lies near a run: of the directions
// it lies toward, both of an axis when it lies on the start's row or column.
static bool runs_touch(const SWEEP_REGION &region, int x, int y) {
    int away_x = x - region.x, away_y = y - region.y;
    return (away_x >= 0 && near_run(region, 0, away_x, y)) ||
           (away_x <= 0 && near_run(region, 1, -away_x, y)) ||
           (away_y >= 0 && near_run(region, 2, away_y, x)) ||
           (away_y <= 0 && near_run(region, 3, -away_y, x));
}

static int sweep_candidates[MAX_HUBS];
// Whether the candidate's points short of its end are known to be free (see offer_hubs_on).
static bool sweep_points_free[MAX_HUBS];
static int sweep_candidate_count;
static int sweep_found[MAX_HUBS]; // the start hub whose sweep found the hub last

// A hub on a cell that changed, or one that stays where it was linked so, may be linked without
// a sweep of its own (see link_unswept): the sweeps of the others note where they offer it.
static bool unswept[MAX_HUBS];
struct OFFER {
    int hub, start; // the unswept hub and the sweep that offered it
};
static std::vector<OFFER> offers;

// The axis direction of a line (0 +x, 1 -x, 2 +y, 3 -y) and its length along it.
static int axis_direction(int dx, int dy, int &length) {
    if (std::abs(dx) >= std::abs(dy)) {
        length = std::abs(dx);
        return dx >= 0 ? 0 : 1;
    }
    length = std::abs(dy);
    return dy > 0 ? 2 : 3;
}

// The axis direction of a line, its length along it and its slope, as the walk takes them.
static int line_direction(int dx, int dy, int &length, double &slope) {
    double step_x, step_y;
    get_hub_line_step(dx, dy, step_x, step_y);
    int d = axis_direction(dx, dy, length);
    slope = d < 2 ? step_y : step_x;
    return d;
}

static bool hub_straight[MAX_HUBS]; // is_straight_line_hub at this linking

static bool straight_rule_allows(int i, int j) {
    return !(hub_straight[i] || hub_straight[j]) || hubs[i].x == hubs[j].x ||
           hubs[i].y == hubs[j].y;
}

// A hub on a cell of step k is a candidate when its own line is this one and its slope is still
// open after step k - 1. When every cell the sweep met up to there closed the slopes it should
// (`sure`), a slope inside the open ones by more than the hair and any rounding puts its points
// of those steps in free cells: the sweep closes every slope that puts a point of some t within
// the step's range in a cell that is not free, and each point of the walk is one of those.
//
// The cell lies `across` from the start's line, k along it; its lines are this direction's when
// they are longer along it (along x when as long), and their slope is across / k as the walk
// takes it.
[[gnu::always_inline]] static inline void offer_hubs_on(int start, int x, int y, int direction,
                                                        int k, int across, const SLOPES &open,
                                                        bool sure) {
    if (direction < 2 ? std::abs(across) > k : std::abs(across) >= k)
        return;
    const double slope = double(across) / k;
    if (!is_slope_open(open, slope))
        return;
    for (int h = newest_hub_on_cell(x, y); h != -1; h = next_hub_on_cell(h)) {
        if (h >= hub_count || !hub_linkable[h] || sweep_found[h] == start ||
            !straight_rule_allows(start, h))
            continue;
        sweep_found[h] = start;
        sweep_points_free[sweep_candidate_count] = sure && is_slope_well_open(open, slope);
        sweep_candidates[sweep_candidate_count++] = h;
        if (unswept[h])
            offers.push_back({h, start});
    }
}

// t = k - 0.4 and k + 0.4 for the nearest and farthest points of step k, and 1 / t, for the
// steps across the map (a sweep goes no farther).
struct STEP_POINTS {
    double t_near, t_far, inverse_near, inverse_far;
};
static const std::array<STEP_POINTS, MAP_SIZE + 1> step_points_table = [] {
    std::array<STEP_POINTS, MAP_SIZE + 1> made{};
    for (int i = 1; i <= MAP_SIZE; i++)
        made[size_t(i)] = {i - 0.4, i + 0.4, 1.0 / (i - 0.4), 1.0 / (i + 0.4)};
    return made;
}();

// floor(v + 0.5), for the positions across a step, which lie well within an int.
static int round_across(double v) {
    double x = v + 0.5;
    int i = int(x);
    return x < i ? i - 1 : i;
}

constexpr int MAX_STEP_KILLS = 256;

// Keeps a copy of the open slopes and gives where.
static int keep_open_slopes(SWEEP_REGION &keep, const SLOPES &open) {
    int used = keep.open_used;
    if (used + open.count > keep.open_room) {
        int room = std::max(256, 2 * (used + MAX_SLOPE_INTERVALS));
        std::unique_ptr<std::array<double, 2>[]> more(new std::array<double, 2>[size_t(room)]);
        std::copy(keep.open.get(), keep.open.get() + used, more.get());
        keep.open = std::move(more);
        keep.open_room = room;
    }
    std::array<double, 2> *to = keep.open.get() + used;
    for (int i = 0; i < open.count; i++)
        to[i] = {open.lo[i], open.hi[i]};
    keep.open_used = used + open.count;
    return used;
}

// The sweep of one direction, step by step: each step offers the hubs of step k and narrows the
// open slopes by its cells, and notes its run in the region.
//
// The step's cells lie on one grid line, and the sweep goes along it by runs of cells that are not
// free. A slope puts its point of t (t from k - 0.4 to k + 0.4) in the run of cells q to e
// across when t * r lies within q - 0.5 and e + 0.5; for the three points together those slopes
// form one interval, as the points of neighbouring t overlap by far more than a cell.
template <bool KEEP>
[[gnu::always_inline]] inline static void
sweep_direction(SLOPES *open_set, SLOPES *spare, SWEEP_REGION &region, int start, int direction,
                int reach, int first_step, bool sure) {
    const int x0 = hubs[start].x, y0 = hubs[start].y;
    const int sign = direction % 2 == 0 ? 1 : -1;
    const bool along_x = direction < 2;
    const int origin = along_x ? x0 : y0, base = along_x ? y0 : x0;
    const LINE_RUNS &runs = along_x ? runs_down : runs_along;
    short *run_from = region.from[direction], *run_to = region.to[direction];
    int across_min = MAP_SIZE, across_max = -1;
    double kill_lo[MAX_STEP_KILLS], kill_hi[MAX_STEP_KILLS];
    int hub_cells[MAP_SIZE];
    // `sure`: every cell met so far closed its slopes.
    // Every hub lies within the reach, so its lines are on the map.
    reach = std::min(reach, sign > 0 ? MAP_SIZE - 1 - origin : origin);
    bool narrowed = true; // since the open slopes were last kept
    int kept_at = 0;
    int k = first_step;
    for (; k <= reach && open_set->count > 0; k++) {
        const SLOPES &open = *open_set;
        if (KEEP) {
            // A step that took nothing away leaves the slopes of the step before.
            if (narrowed) {
                kept_at = keep_open_slopes(region, open);
                narrowed = false;
            }
            region.open_at[direction][k] =
                uint32_t(kept_at) | uint32_t(open.count) << 16 | uint32_t(sure) << 24;
        }
        const int line = origin + sign * k;
        const unsigned char *not_free = runs.not_free + line * MAP_SIZE;
        const unsigned char *free = runs.free + line * MAP_SIZE;
        const unsigned char *open_cell = runs.open_cell + line * MAP_SIZE;
        int kills = 0;
        const bool sure_before = sure; // up to the last step
        const STEP_POINTS &points = step_points_table[size_t(k)];
        const double inverse_near = points.inverse_near, inverse_far = points.inverse_far;
        const double t_near = points.t_near, t_far = points.t_far;
        int marked_from = MAP_SIZE, marked_to = -1;
        int hub_cell_count = 0; // the cells across that hold hubs, in order
        // Every cell across before `q` has been looked at in this step.
        int q = std::numeric_limits<int>::min();
        for (int i = 0; i < open.count; i++) {
            double near_lo = t_near * open.lo[i], far_lo = t_far * open.lo[i];
            double near_hi = t_near * open.hi[i], far_hi = t_far * open.hi[i];
            int q0 = round_across(std::min(near_lo, far_lo));
            int q1 = round_across(std::max(near_hi, far_hi));
            // The intervals come in order and their points move across with the slope.
            marked_from = i == 0 ? base + q0 : marked_from;
            marked_to = base + q1;
            for (q = std::max(q, q0); q <= q1;) {
                int along = base + q, last = base + q1; // the run's last cell
                if (along >= 0 && along < MAP_SIZE) {
                    along = not_free[along];
                    q = along - base;
                    if (q > q1)
                        break;
                    if (along < MAP_SIZE) {
                        last = std::min(last, free[along] - 1);
                        for (int c = open_cell[along]; c <= last;
                             c = c + 1 < MAP_SIZE ? open_cell[c + 1] : MAP_SIZE)
                            hub_cells[hub_cell_count++] = c;
                    }
                } else if (along < 0) {
                    last = std::min(last, -1); // off the map up to its first cell
                }
                int e = last - base;
                if (kills < MAX_STEP_KILLS) {
                    kill_lo[kills] = (q - 0.5) * (q >= 1 ? inverse_far : inverse_near) + SLOPE_HAIR;
                    kill_hi[kills] = (e + 0.5) * (e >= 0 ? inverse_near : inverse_far) - SLOPE_HAIR;
                    bool kept = kill_lo[kills] < kill_hi[kills];
                    kills += kept ? 1 : 0;
                    sure = sure && kept;
                } else {
                    sure = false;
                }
                q = e + 1;
            }
        }
        for (int c = 0; c < hub_cell_count; c++)
            offer_hubs_on(start, along_x ? line : hub_cells[c], along_x ? hub_cells[c] : line,
                          direction, k, hub_cells[c] - base, open, sure_before);
        // The slopes are open, so the run holds a cell at least.
        run_from[k] = short(std::max(marked_from, -MAP_SIZE));
        run_to[k] = short(std::min(marked_to, 2 * MAP_SIZE));
        across_min = std::min(across_min, marked_from);
        across_max = std::max(across_max, marked_to);
        // The runs come across in order, so the kills are sorted by their lower ends.
        if (kills > 0) {
            if (subtract_slopes(open, kill_lo, kill_hi, kills, *spare)) {
                std::swap(open_set, spare);
                narrowed = true;
            } else {
                sure = false;
            }
        }
    }
    if (KEEP)
        region.valid_below[direction] = k - 1;
    if (k == first_step)
        return;
    region.steps[direction] = k - 1;
    region.first_steps[direction] = first_step;
    // The lines from the first step to the last, and the runs across them.
    const int first_line = origin + sign, last_line = origin + sign * (k - 1);
    int &min_along = along_x ? region.min_x : region.min_y;
    int &max_along = along_x ? region.max_x : region.max_y;
    int &min_across = along_x ? region.min_y : region.min_x;
    int &max_across = along_x ? region.max_y : region.max_x;
    min_along = std::min(min_along, std::min(first_line, last_line));
    max_along = std::max(max_along, std::max(first_line, last_line));
    min_across = std::min(min_across, across_min);
    max_across = std::max(max_across, across_max);
}

// How far the cells lie from (x0, y0) in each direction (0 with none there), the lines divided
// as axis_direction divides them: without a branch per cell, eight cells at a time.
[[gnu::always_inline]] static inline void find_farthest(const short *xs, const short *ys, int count,
                                                        int x0, int y0, int farthest[4]) {
    short east = 0, west = 0, south = 0, north = 0;
    const short sx = short(x0), sy = short(y0);
    for (int i = 0; i < count; i++) {
        short dx = short(xs[i] - sx), dy = short(ys[i] - sy);
        short across_x = std::max(dx, short(-dx)), across_y = std::max(dy, short(-dy));
        short along_x = short(-(across_x >= across_y)), along_y = short(~along_x);
        short on_x = short(across_x & along_x), on_y = short(across_y & along_y);
        east = std::max(east, short(on_x & -(dx >= 0)));
        west = std::max(west, short(on_x & -(dx < 0)));
        south = std::max(south, short(on_y & -(dy > 0)));
        north = std::max(north, short(on_y & -(dy <= 0)));
    }
    farthest[0] = east;
    farthest[1] = west;
    farthest[2] = south;
    farthest[3] = north;
}

// The linkable hubs' cells; short, so that the reach of a hub is found eight hubs at a time.
static short linkable_x[MAX_HUBS], linkable_y[MAX_HUBS];
static int linkable_total;
static int linkable_min_x, linkable_max_x, linkable_min_y, linkable_max_y;
constexpr int SWEEP_EXACT_REACH_HUBS = 400;

// How far the hubs lie from `start` in each direction; among many hubs the sweeps end early
// anyway and the bounds of the whole network do.
static void find_sweep_reach(int start, int reach[4]) {
    int x0 = hubs[start].x, y0 = hubs[start].y;
    reach[0] = linkable_max_x - x0;
    reach[1] = x0 - linkable_min_x;
    reach[2] = linkable_max_y - y0;
    reach[3] = y0 - linkable_min_y;
    if (linkable_total <= SWEEP_EXACT_REACH_HUBS)
        find_farthest(linkable_x, linkable_y, linkable_total, x0, y0, reach);
}

// The slopes of `only` the kept sweep left open before its step `valid_below[d]`, into `out`;
// false when they come out too fine to follow.
static bool kept_slopes_within(const SWEEP_REGION &kept, int d, const SLOPES &only, SLOPES &out) {
    const uint32_t at = kept.open_at[d][kept.valid_below[d]];
    return intersect_slopes(only, kept.open.get() + (at & 0xffff), int(at >> 16 & 0xff), out);
}

// Fills sweep_candidates with the hubs whose line from `start` may be clear and notes the runs
// looked at in `region`. Each direction is swept only as far as `reach`, at least as far as its
// farthest hub; a hub that links along its row and column only sweeps the one slope 0. A sweep
// of every slope keeps its open slopes in the region with `keep`. With `only`, each direction
// sweeps those slopes; with `kept` too, from step `kept->valid_below[d]` on, from the slopes it
// kept.
static void sweep_lines_from(int start, const int reach[4], SWEEP_REGION &region,
                             const SLOPES *only, bool keep = false,
                             const SWEEP_REGION *kept = nullptr) {
    bool straight = hub_straight[start];
    sweep_candidate_count = 0;
    SLOPES sets[2];
    if (keep)
        region.open_used = 0;
    for (int d = 0; d < 4; d++) {
        if (only && only[d].count == 0)
            continue;
        SLOPES *open = &sets[0], *spare = &sets[1];
        int first = 1;
        if (only && kept && kept->valid_below[d] > 1 &&
            kept_slopes_within(*kept, d, only[d], *open)) {
            // Those open before the step, as the kept sweep left them.
            first = kept->valid_below[d];
        } else if (only) {
            open->count = only[d].count;
            for (int i = 0; i < open->count; i++) {
                open->lo[i] = only[d].lo[i];
                open->hi[i] = only[d].hi[i];
            }
        } else {
            open->count = 1;
            open->lo[0] = straight ? 0.0 : -1.0;
            open->hi[0] = straight ? 0.0 : 1.0;
        }
        if (keep)
            sweep_direction<true>(open, spare, region, start, d, reach[d], 1, true);
        else
            sweep_direction<false>(open, spare, region, start, d, reach[d], first,
                                   first == 1 || kept->open_at[d][first] >> 24 != 0);
    }
}

// The walk from hub `from` to hub `to` came through clear. In the plain loop's order, for i < j
// the line from i to j sets both entries and the line from j to i only entry j of row i.
// The linking holds the words it lays in use already (see link_hubs).
static void lay_link(HUB &hub, int j) {
    hub.links[j >> 6] |= uint64_t(1) << (j & 63);
}

static void record_clear_line(int from, int to) {
    if (from < to) {
        lay_link(hubs[from], to);
        lay_link(hubs[to], from);
    } else {
        lay_link(hubs[to], from);
    }
}

// ---- Relinking what changed
//
// Whether the line from a start hub to another is clear depends on the cells its sweep looked at
// and their neighbours alone, and which hubs it reaches on the hubs found there. So after each
// linking every start hub's region and the end cells of its clear lines are kept, by the start
// hub's cell, with what every cell held for the lines. The next linking sweeps afresh from a hub
// that is new (its cell held something else) or must now reach farther; a hub whose region holds
// a cell that changed sweeps again the slopes that pass near such cells only; every other hub
// keeps its clear lines, whatever numbers the hubs at their ends carry now. The links are then
// laid from the lines as the plain loops order them. A few hubs on cells that changed, and those
// that stay where they were linked so, have no sweep of their own: their lines come from the
// others' sweeps and their own lines of the last linking (see link_unswept).

struct LINE_MEMO {
    bool ready = false;
    int region_slot[MAP_CELLS]; // by the start hub's cell: its region in region_pool
    int reach[MAP_CELLS][4];    // how far its sweeps went in each direction; every hub lies within
    int lines_begin[MAP_CELLS]; // its clear lines in `ends`, by their end cells (with those
                                // that may be clear, see maybe_clear_end)
    int lines_count[MAP_CELLS];
    std::vector<int> ends;
};
static LINE_MEMO line_memo[2];
static int line_memo_now = 0;                // the memo of the last linking
static std::deque<SWEEP_REGION> region_pool; // that grows without moving them
static std::vector<int> free_regions;

int hub_lines_kept = 0, hub_lines_swept = 0;

void forget_hub_lines() {
    line_memo[line_memo_now].ready = false;
}

static int take_region() {
    if (free_regions.empty()) {
        region_pool.emplace_back();
        return int(region_pool.size()) - 1;
    }
    int slot = free_regions.back();
    free_regions.pop_back();
    return slot;
}

// The linkable hubs on those cells, which a kept sweep must reach.
static short new_end_x[CHANGED_CELL_LIMIT], new_end_y[CHANGED_CELL_LIMIT];
static int new_end_count;
static int new_end_min_x, new_end_max_x, new_end_min_y, new_end_max_y; // their box

// At most this many hubs are linked without a sweep at one linking, as every line between two
// of them is looked at; the others are swept in full.
constexpr int MAX_UNSWEPT_HUBS = 12;

// What a hub does with the lines of the last linking.
enum LINE_REUSE { SWEEP_ALL, KEEP_ALL, SWEEP_CHANGED };

// The first changed cell at or past column x.
static int first_changed_at_x(int x) {
    return changed_from_x[std::min(std::max(x, 0), MAP_SIZE)];
}

// For SWEEP_CHANGED, `first_touch` is the first changed cell near the hub's region.
static LINE_REUSE reuse_of_lines(const LINE_MEMO &memo, int cell, int &first_touch) {
    if (!memo.ready || !line_key_has_one_hub(line_key[cell]) || changed_stamp[cell] == grid_stamp ||
        changed_count > CHANGED_CELL_LIMIT || memo.region_slot[cell] < 0)
        return SWEEP_ALL;
    // The hubs that stood on the other cells then lay within its reach; the new ones must too.
    int x0 = cell / MAP_SIZE, y0 = cell % MAP_SIZE;
    // A cell within the reaches along both axes lies within the reach of its own direction.
    const int *reach = memo.reach[cell];
    bool box_within = new_end_min_x >= x0 - reach[1] && new_end_max_x <= x0 + reach[0] &&
                      new_end_min_y >= y0 - reach[3] && new_end_max_y <= y0 + reach[2];
    if (!box_within) {
        int farthest[4];
        find_farthest(new_end_x, new_end_y, new_end_count, x0, y0, farthest);
        for (int d = 0; d < 4; d++)
            if (farthest[d] > reach[d])
                return SWEEP_ALL;
    }
    const SWEEP_REGION &region = region_pool[size_t(memo.region_slot[cell])];
    // The changed cells in the columns of the region's box.
    const int end = first_changed_at_x(region.max_x + 3);
    for (int i = first_changed_at_x(region.min_x - 2); i < end; i++)
        if (changed_y[i] >= region.min_y - 2 && changed_y[i] <= region.max_y + 2 &&
            runs_touch(region, changed_x[i], changed_y[i])) {
            first_touch = i;
            return SWEEP_CHANGED;
        }
    return KEEP_ALL;
}

// The slopes in each direction of the lines from the region's cell whose walk looks at a cell
// that changed in the region; the walk of any other line reads what it read before.
//
// Along a line of slope r (the short step) the walk's centre at step k lies k * r across. At step
// k it looks at the cells at t * r for t = k - 0.4, k, k + 0.4, rounded, and at the corner across
// from the centre's cell, found by taking r off the centre's cell and rounding toward zero; at
// step k - 1, at the centre's cell (the corner one line back). So a cell u across and a lines
// along is looked at only when |u - a * r| <= 0.5 + 0.4 |r| (a point at step a), u is the
// centre's cell less one with r > 0 (u + 0.5 <= a * r < u + 1.5) or plus one with r = -1 (the
// corner at step a), or |u - (a + 1) * r| <= 0.5 (the corner one line back, at step a + 1).
constexpr double WALK_POINT_REACH = 0.9;
constexpr double WALK_CORNER_REACH = 1.5;
constexpr double WALK_LINE_BACK_REACH = 0.5;

// The changed cells before `first_touch`, and those past the columns of the region's box, lie
// away from the region; the others lie in those columns.
// `nearest` is the nearest line in each direction of a cell that gave slopes (MAP_SIZE + 1 with
// none).
static void find_changed_slopes(const SWEEP_REGION &region, bool straight, int first_touch,
                                SLOPES near[4], int nearest[4]) {
    static double lo[4][CHANGED_CELL_LIMIT], hi[4][CHANGED_CELL_LIMIT];
    int count[4] = {0, 0, 0, 0};
    std::fill(nearest, nearest + 4, MAP_SIZE + 1);
    int x0 = region.x, y0 = region.y;
    const int end = first_changed_at_x(region.max_x + 3);
    for (int i = first_touch; i < end; i++) {
        int x = changed_x[i], y = changed_y[i];
        // A line away from the cells that changed in the region runs as before up to where it
        // stopped, so the cells that changed outside it cannot touch it; and the lines of one
        // direction read only the cells near its own runs.
        if (y < region.min_y - 2 || y > region.max_y + 2)
            continue;
        // The slopes of direction d, a lines along toward the cell.
        auto take = [&](int d, int a) {
            if (!near_run(region, d, a, d < 2 ? y : x))
                return;
            double u = d < 2 ? y - y0 : x - x0;
            double from = (u - WALK_LINE_BACK_REACH) / (a + 1),
                   to = (u + WALK_LINE_BACK_REACH) / (a + 1);
            if (a > 0) {
                // The corner below the centre comes with r > 0 only; the one above with r = -1.
                from = std::min(from, u == 1 - a ? -1.0 : (u - WALK_POINT_REACH) / a);
                to = std::max(to, (u + (u >= -1 ? WALK_CORNER_REACH : WALK_POINT_REACH)) / a);
            }
            from = std::max(from - SLOPE_HAIR, -1.0);
            to = std::min(to + SLOPE_HAIR, 1.0);
            if (straight) {
                if (from > 0.0 || to < 0.0)
                    return;
                from = to = 0.0;
            }
            if (from > to)
                return;
            nearest[d] = std::min(nearest[d], a);
            int n = count[d]++;
            // Kept sorted by their lower ends.
            for (; n > 0 && lo[d][n - 1] > from; n--) {
                lo[d][n] = lo[d][n - 1];
                hi[d][n] = hi[d][n - 1];
            }
            lo[d][n] = from;
            hi[d][n] = to;
        };
        // The cell lies toward one direction of each axis, toward both on the start's row or
        // column.
        const int away_x = x - x0, away_y = y - y0;
        if (away_x >= 0)
            take(0, away_x);
        if (away_x <= 0)
            take(1, -away_x);
        if (away_y >= 0)
            take(2, away_y);
        if (away_y <= 0)
            take(3, -away_y);
    }
    for (int d = 0; d < 4; d++) {
        SLOPES &slopes = near[d];
        slopes.count = 0;
        for (int i = 0; i < count[d]; i++) {
            if (slopes.count > 0 && lo[d][i] <= slopes.hi[slopes.count - 1]) {
                slopes.hi[slopes.count - 1] = std::max(slopes.hi[slopes.count - 1], hi[d][i]);
                continue;
            }
            if (slopes.count == MAX_SLOPE_INTERVALS) { // too many: the last takes in the rest
                slopes.hi[slopes.count - 1] = std::max(slopes.hi[slopes.count - 1], hi[d][i]);
                continue;
            }
            slopes.lo[slopes.count] = lo[d][i];
            slopes.hi[slopes.count++] = hi[d][i];
        }
    }
}

// Whether the line from hub `start` to hub `end_hub` is clear, by the grids.
template <bool POINTS_FREE = false>
[[gnu::always_inline]] static inline bool walk_is_clear(int start, int end_hub) {
    const HUB &end = hubs[end_hub], &from = hubs[start];
    int dx = end.x - from.x, dy = end.y - from.y;
    double step_x, step_y;
    get_hub_line_step(dx, dy, step_x, step_y);
    return walk_hub_line<POINTS_FREE>(is_grid_open, end_hub, end.x, end.y, from.x, from.y, step_x,
                                      step_y, line_length(dx, dy), 1) != 0;
}

// Whether the walk's centres are free at a few steps before the end, as they must be for the
// line to be clear: most lines that are not clear fail here first.
static bool centres_free(int start, int end_hub) {
    const HUB &end = hubs[end_hub], &from = hubs[start];
    int dx = end.x - from.x, dy = end.y - from.y, length = line_length(dx, dy);
    double step_x, step_y;
    get_hub_line_step(dx, dy, step_x, step_y);
    for (int k : {1, length - 1, length / 2, length / 4, length - length / 4, length / 8,
                  length - length / 8}) {
        if (k < 1 || k >= length)
            continue;
        double px = from.x + k * step_x, py = from.y + k * step_y;
        if (line_grid[int(px + 0.5) * MAP_SIZE + int(py + 0.5)] != LINE_FREE)
            return false;
    }
    return true;
}

// A hub's lines are noted by their end cells. The line from a hub back to a lower hub whose own
// line to it is laid already adds no link, so it is not walked: it is noted as one that may be
// clear (by the end cell plus one, negated), and walked only when a later linking must know.
static int maybe_clear_end(int cell) {
    return -1 - cell;
}

// Whether a noted line may be clear only.
static bool is_maybe_clear(int end) {
    return end < 0;
}

// The end cell of a noted line.
static int noted_end_cell(int end) {
    return is_maybe_clear(end) ? -1 - end : end;
}

// What the grids hold on the end cell of a noted line: its hub, or no hub.
static int noted_end_hub(int end) {
    return line_grid[noted_end_cell(end)];
}

// Whether the line from `from` to `to` can add no link, the line back being laid.
static bool line_back_laid(int from, int to) {
    return to < from && hub_linked(hubs[to], from);
}

// Sweeps from `start` (only the slopes `only` when given, see sweep_lines_from), marking its
// region, and walks the lines to its candidates.
static void sweep_and_walk(int start, const int reach[4], SWEEP_REGION &region,
                           std::vector<int> &ends, const SLOPES *only = nullptr, bool keep = false,
                           const SWEEP_REGION *kept = nullptr) {
    region.x = region.min_x = region.max_x = hubs[start].x;
    region.y = region.min_y = region.max_y = hubs[start].y;
    for (int d = 0; d < 4; d++) {
        region.steps[d] = 0;
        region.first_steps[d] = 1;
    }
    sweep_lines_from(start, reach, region, only, keep, kept);
    for (int c = 0; c < sweep_candidate_count; c++) {
        const HUB &end = hubs[sweep_candidates[c]];
        int cell = end.x * MAP_SIZE + end.y;
        if (line_back_laid(start, sweep_candidates[c]))
            ends.push_back(maybe_clear_end(cell));
        else if (sweep_points_free[c] ? walk_is_clear<true>(start, sweep_candidates[c])
                                      : walk_is_clear(start, sweep_candidates[c]))
            ends.push_back(cell);
    }
}

// The region takes in the runs of `more`, swept from the same cell.
static void widen_region(SWEEP_REGION &region, const SWEEP_REGION &more) {
    for (int d = 0; d < 4; d++) {
        for (int k = more.first_steps[d]; k <= more.steps[d]; k++) {
            bool had = k <= region.steps[d];
            region.from[d][k] =
                had ? std::min(region.from[d][k], more.from[d][k]) : more.from[d][k];
            region.to[d][k] = had ? std::max(region.to[d][k], more.to[d][k]) : more.to[d][k];
        }
        region.steps[d] = std::max(region.steps[d], more.steps[d]);
    }
    region.min_x = std::min(region.min_x, more.min_x);
    region.max_x = std::max(region.max_x, more.max_x);
    region.min_y = std::min(region.min_y, more.min_y);
    region.max_y = std::max(region.max_y, more.max_y);
}

// Sweeps from hub `start` again only along the slopes that pass near a changed cell: its lines
// along other slopes are as they were, those along these slopes are found and walked anew.
static void sweep_changed_slopes(int start, const int reach[4], SWEEP_REGION &region,
                                 int first_touch, const int *old_ends, int old_count,
                                 std::vector<int> &ends) {
    const HUB &from = hubs[start];
    SLOPES near[4];
    int nearest[4];
    find_changed_slopes(region, hub_straight[start], first_touch, near, nearest);
    // The lines before the nearest changed line are as they were, and so are the slopes open
    // before it: the sweep starts where the kept slopes hold no longer, there at the farthest,
    // and the lines that end short of that step are kept.
    for (int d = 0; d < 4; d++)
        region.valid_below[d] = std::min(region.valid_below[d], nearest[d]);
    for (int i = 0; i < old_count; i++) {
        int end = noted_end_cell(old_ends[i]), length;
        double slope;
        int d = line_direction(end / MAP_SIZE - from.x, end % MAP_SIZE - from.y, length, slope);
        if (length >= region.valid_below[d] && is_slope_open(near[d], slope))
            continue;
        ends.push_back(old_ends[i]);
        // The sweep below does not offer it again.
        if (line_grid[end] >= 0)
            sweep_found[line_grid[end]] = start;
    }
    static SWEEP_REGION swept;
    sweep_and_walk(start, reach, swept, ends, near, false, &region);
    widen_region(region, swept);
}

// Seldom needed, so kept out of the laying.
[[gnu::noinline]] static bool walk_when_laid(int from, int to) {
    return walk_is_clear(from, to);
}

// The line from hub `from` to the hub on the cell noted in `end`. One that may be clear is walked
// only when the line back is not laid now, and noted as clear once its walk passes.
[[gnu::always_inline]] static inline void lay_line(int from, int &end) {
    int to = noted_end_hub(end);
    if (to < 0 || to == from)
        return;
    if (is_maybe_clear(end)) {
        if (line_back_laid(from, to) || !walk_when_laid(from, to))
            return;
        end = noted_end_cell(end);
    }
    record_clear_line(from, to);
}

// The box min_x..max_x, min_y..max_y takes in cell (x, y); the first cell makes it.
static void take_into_box(bool first, int x, int y, int &min_x, int &max_x, int &min_y,
                          int &max_y) {
    min_x = first ? x : std::min(min_x, x);
    max_x = first ? x : std::max(max_x, x);
    min_y = first ? y : std::min(min_y, y);
    max_y = first ? y : std::max(max_y, y);
}

// The lines from an unswept hub: one on a cell that changed, or one that stays where it was
// linked unswept at the last linking. The line from it to a hub with a sweep (made now or kept)
// passes the points of the line back short of its ends, and a walk needs them free, where a sweep
// closes only the slopes that put a point in a cell that is not free; so a clear line leaves the
// other hub's slope open up to the unswept one. Then either
// - that hub's sweep, in full or of the slopes near a changed cell, offered it now; or
// - that hub kept the slope from the last linking. The slope was open then too (a cell that
//   closed it lay in the region and, free now, would have changed), so the region lies near every
//   cell the line reads and none of them changed: a hub on a changed cell has no clear line
//   there, and a hub that stays had this one among its lines of the last linking.
// So the lines looked at are those offered, those to the other unswept hubs and, for a hub that
// stays, its lines of the last linking. A line between two cells that did not change, with no
// changed cell near it, is as it was at the last linking; any other is walked.
//
// Its line back to a lower hub whose own line to it is laid is noted as one that may be clear
// (see maybe_clear_end).
static int unswept_seen[MAX_HUBS];  // the unswept hub whose line to the hub was looked at last
static int unswept_had[MAX_HUBS];   // the unswept hub that had a clear line to the hub
static int unswept_maybe[MAX_HUBS]; // the unswept hub whose line to the hub may have been clear

// Whether a cell that changed lies within the box around the line from one cell to another,
// widened by the cells a walk reads beside it.
static bool changed_near_line(int x0, int y0, int x1, int y1) {
    int min_x = std::min(x0, x1) - 2, max_x = std::max(x0, x1) + 2;
    int min_y = std::min(y0, y1) - 2, max_y = std::max(y0, y1) + 2;
    for (int i = first_changed_at_x(min_x); i < changed_count && changed_x[i] <= max_x; i++)
        if (changed_y[i] >= min_y && changed_y[i] <= max_y)
            return true;
    return false;
}

[[gnu::always_inline]] static inline void link_unswept(int from, bool stayed, int to,
                                                       std::vector<int> &ends) {
    if (unswept_seen[to] == from)
        return;
    unswept_seen[to] = from;
    if (!straight_rule_allows(from, to))
        return;
    const HUB &end = hubs[to];
    int end_cell = end.x * MAP_SIZE + end.y;
    bool as_before = stayed && changed_stamp[end_cell] != grid_stamp &&
                     !changed_near_line(hubs[from].x, hubs[from].y, end.x, end.y);
    if (!as_before || unswept_had[to] != from) {
        // Not clear then, so not now; or not known.
        if (as_before && unswept_maybe[to] != from)
            return;
        if (line_back_laid(from, to)) {
            ends.push_back(maybe_clear_end(end_cell));
            return;
        }
        if (!centres_free(from, to) || !walk_is_clear(from, to))
            return;
    }
    record_clear_line(from, to);
    ends.push_back(end_cell);
}

// Links the unswept hubs, `hubs_unswept` in order of hub, once the sweeps of the others made
// their offers.
static void link_unswept_hubs(const LINE_MEMO &last, LINE_MEMO &next, const int *hubs_unswept,
                              int unswept_count) {
    std::sort(offers.begin(), offers.end(),
              [](const OFFER &a, const OFFER &b) { return a.hub < b.hub; });
    if (unswept_count > 0) {
        std::fill(unswept_seen, unswept_seen + hub_count, -1);
        std::fill(unswept_had, unswept_had + hub_count, -1);
        std::fill(unswept_maybe, unswept_maybe + hub_count, -1);
    }
    // The offers and the unswept hubs both go in order of hub, and only unswept hubs are offered,
    // so the offers come in one run per hub, in the order the hubs are linked.
    size_t next_offer = 0;
    for (int i = 0; i < unswept_count; i++) {
        int begin = int(next.ends.size());
        int h = hubs_unswept[i], cell = hubs[h].x * MAP_SIZE + hubs[h].y;
        bool stayed = changed_stamp[cell] != grid_stamp;
        const int *old_ends = last.ends.data() + last.lines_begin[cell];
        int old_count = stayed ? last.lines_count[cell] : 0;
        for (int e = 0; e < old_count; e++) {
            int to = noted_end_hub(old_ends[e]);
            if (to >= 0)
                (is_maybe_clear(old_ends[e]) ? unswept_maybe : unswept_had)[to] = h;
        }
        for (; next_offer < offers.size() && offers[next_offer].hub == h; next_offer++)
            link_unswept(h, stayed, offers[next_offer].start, next.ends);
        for (int j = 0; j < unswept_count; j++)
            if (j != i)
                link_unswept(h, stayed, hubs_unswept[j], next.ends);
        for (int e = 0; e < old_count; e++) {
            int to = noted_end_hub(old_ends[e]);
            if (to >= 0 && to < hub_count && hub_linkable[to])
                link_unswept(h, stayed, to, next.ends);
        }
        hub_lines_swept++;
        next.region_slot[cell] = -1;
        next.lines_begin[cell] = begin;
        next.lines_count[cell] = int(next.ends.size()) - begin;
    }
}

// ---- Linking what did not change
//
// The links follow from each hub's cell, state and type and from what the cells hold for the
// lines. A linking that finds every hub as the last one read it and no cell changed lays the
// links the last one laid, from a copy, and leaves its lines kept for the next.

struct LINKED_HUB {
    int x, y, active, type;
};
static LINKED_HUB linked_hubs[MAX_HUBS]; // the hubs as the last linking read them
static int linked_hub_count = -1;
static int linked_words;                                 // the link words of a hub that it laid
static uint64_t linked_links[MAX_HUBS * HUB_LINK_WORDS]; // hub by hub

static bool hubs_as_linked() {
    if (hub_count != linked_hub_count)
        return false;
    for (int h = 0; h < hub_count; h++) {
        const HUB &hub = hubs[h];
        const LINKED_HUB &was = linked_hubs[h];
        if (hub.x != was.x || hub.y != was.y || hub.active != was.active || hub.type != was.type)
            return false;
    }
    return true;
}

// Notes the hubs as this linking read them and the links it laid, which lie in the first words
// of each hub's table.
static void note_linked_hubs() {
    linked_hub_count = hub_count;
    linked_words = hub_link_words(hub_count);
    for (int h = 0; h < hub_count; h++) {
        const HUB &hub = hubs[h];
        linked_hubs[h] = {hub.x, hub.y, hub.active, hub.type};
        std::copy(hub.links, hub.links + linked_words, linked_links + h * linked_words);
    }
}

static void lay_linked_links() {
    for (int h = 0; h < hub_count; h++)
        std::copy(linked_links + h * linked_words, linked_links + (h + 1) * linked_words,
                  hubs[h].links);
}

void link_hubs() {
    index_hub_cells();
    for (int h = 0; h < hub_slots_used; h++)
        clear_hub_links(hubs[h]);
    // The links laid below lie in the words of the hubs in use.
    hub_link_words_in_use = std::max(hub_link_words_in_use, hub_link_words(hub_count));
    LINE_MEMO &last = line_memo[line_memo_now];
    LINE_MEMO &next = line_memo[1 - line_memo_now];
    if (hub_count == 0) {
        last.ready = false;
        return;
    }
    bool afresh;
    update_line_grids(afresh);
    if (last.ready && !afresh && changed_count == 0 && hubs_as_linked()) {
        lay_linked_links();
        hub_lines_kept = hub_lines_swept = 0;
        for (int h = 0; h < hub_count; h++)
            hub_lines_kept += is_hub_linkable(h);
        return;
    }
    linkable_total = 0;
    for (int h = 0; h < hub_count; h++) {
        hub_linkable[h] = is_hub_linkable(h) != 0;
        hub_straight[h] = is_straight_line_hub(h) != 0;
        sweep_found[h] = -1;
        if (!hub_linkable[h])
            continue;
        linkable_x[linkable_total] = short(hubs[h].x);
        linkable_y[linkable_total++] = short(hubs[h].y);
        take_into_box(linkable_total == 1, hubs[h].x, hubs[h].y, linkable_min_x, linkable_max_x,
                      linkable_min_y, linkable_max_y);
    }
    new_end_count = 0;
    for (int i = 0; i < changed_count && i < CHANGED_CELL_LIMIT; i++) {
        int value = line_grid[changed_x[i] * MAP_SIZE + changed_y[i]];
        if (value >= 0 && hub_linkable[value]) {
            new_end_x[new_end_count] = short(changed_x[i]);
            new_end_y[new_end_count++] = short(changed_y[i]);
            take_into_box(new_end_count == 1, changed_x[i], changed_y[i], new_end_min_x,
                          new_end_max_x, new_end_min_y, new_end_max_y);
        }
    }
    // The runs change only in the columns and rows of cells that turned free or stopped being
    // free: on the same floor a cell holds active hubs exactly when it is open and not free.
    if (afresh || changed_count > CHANGED_CELL_LIMIT) {
        find_all_runs();
    } else {
        // From the last cell back, so that each line's changed cells come from its last one.
        for (int i = changed_count - 1; i >= 0; i--) {
            int x = changed_x[i], y = changed_y[i], cell = x * MAP_SIZE + y;
            if (was_free[cell] == line_key_is_free(line_key[cell]))
                continue;
            refind_runs_before(runs_down, x, true, y);
            refind_runs_before(runs_along, y, false, x);
        }
    }
    // Which hubs keep their lines is settled first, so that the regions of the others are free
    // to be swept into.
    static LINE_REUSE reuse[MAX_HUBS];
    static int reaches[MAX_HUBS][4], first_touch[MAX_HUBS];
    static std::vector<char> region_kept;
    region_kept.assign(region_pool.size(), 0);
    const bool relinking = last.ready && !afresh && changed_count <= CHANGED_CELL_LIMIT;
    static int unswept_hubs[MAX_HUBS], came_hubs[MAX_HUBS], staying_hubs[MAX_HUBS];
    int unswept_count = 0, came_count = 0, staying_count = 0;
    offers.clear();
    for (int h = 0; h < hub_count; h++) {
        reuse[h] = SWEEP_ALL;
        unswept[h] = false;
        if (!hub_linkable[h])
            continue;
        int cell = hubs[h].x * MAP_SIZE + hubs[h].y;
        // A hub sharing its cell with another active one is swept every time.
        if (line_grid[cell] == h)
            reuse[h] = reuse_of_lines(last, cell, first_touch[h]);
        // A hub on a cell that changed, or one that stays where it was linked unswept (its cell
        // kept no region), is linked unswept; those on changed cells are taken first.
        bool came = changed_stamp[cell] == grid_stamp;
        if (relinking && line_grid[cell] == h && (came || last.region_slot[cell] < 0)) {
            unswept[h] = true;
            (came ? came_hubs[came_count++] : staying_hubs[staying_count++]) = h;
            continue;
        }
        // A hub swept again in part keeps its reach, which takes in every hub now.
        if (reuse[h] == SWEEP_ALL)
            find_sweep_reach(h, reaches[h]);
        else
            std::copy(last.reach[cell], last.reach[cell] + 4, reaches[h]);
        if (reuse[h] != SWEEP_ALL)
            region_kept[size_t(last.region_slot[cell])] = 1;
    }
    for (int i = 0; i < came_count + staying_count; i++) {
        int h = i < came_count ? came_hubs[i] : staying_hubs[i - came_count];
        if (unswept_count < MAX_UNSWEPT_HUBS) {
            unswept_hubs[unswept_count++] = h;
        } else {
            unswept[h] = false;
            find_sweep_reach(h, reaches[h]);
        }
    }
    std::sort(unswept_hubs, unswept_hubs + unswept_count);
    free_regions.clear();
    for (int slot = 0; slot < int(region_pool.size()); slot++)
        if (!region_kept[size_t(slot)])
            free_regions.push_back(slot);
    next.ends.clear();
    hub_lines_kept = hub_lines_swept = 0;
    for (int h = 0; h < hub_count; h++) {
        if (!hub_linkable[h])
            continue;
        int cell = hubs[h].x * MAP_SIZE + hubs[h].y;
        if (unswept[h])
            continue; // linked below
        int begin = int(next.ends.size());
        (reuse[h] == KEEP_ALL ? hub_lines_kept : hub_lines_swept)++;
        if (reuse[h] == KEEP_ALL) {
            next.region_slot[cell] = last.region_slot[cell];
            next.ends.insert(next.ends.end(), last.ends.begin() + last.lines_begin[cell],
                             last.ends.begin() + last.lines_begin[cell] + last.lines_count[cell]);
        } else if (reuse[h] == SWEEP_CHANGED) {
            next.region_slot[cell] = last.region_slot[cell];
            sweep_changed_slopes(h, reaches[h], region_pool[size_t(next.region_slot[cell])],
                                 first_touch[h], last.ends.data() + last.lines_begin[cell],
                                 last.lines_count[cell], next.ends);
        } else if (line_grid[cell] == h) {
            next.region_slot[cell] = take_region();
            SWEEP_REGION &region = region_pool[size_t(next.region_slot[cell])];
            sweep_and_walk(h, reaches[h], region, next.ends, nullptr, true);
        } else {
            // Not kept by its cell: swept for this linking alone.
            static SWEEP_REGION scratch;
            std::vector<int> ends;
            sweep_and_walk(h, reaches[h], scratch, ends);
            for (int &end : ends)
                lay_line(h, end);
            continue;
        }
        for (int d = 0; d < 4; d++)
            next.reach[cell][d] = reaches[h][d];
        next.lines_begin[cell] = begin;
        next.lines_count[cell] = int(next.ends.size()) - begin;
        for (int i = begin; i < int(next.ends.size()); i++)
            lay_line(h, next.ends[size_t(i)]);
    }
    link_unswept_hubs(last, next, unswept_hubs, unswept_count);
    note_linked_hubs();
    next.ready = true;
    last.ready = false;
    line_memo_now = 1 - line_memo_now;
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

// The hubs beside soldiers, doors, markers, flames and objects are plain hubs.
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
    // A free slot is neither a flame nor a guarded object. The flames and guarded objects on the
    // map are noted in order, for the hubs beside them after.
    static int with_neighbours[MAX_ITEMS];
    int count = 0;
    for_items_in_use(m.items, [&](const ITEM &item) {
        if (!is_on_map(item.x, item.y))
            return;
        if (item.type == ITEM_FLAME || is_guarded_object(item))
            with_neighbours[count++] = int(&item - m.items);
        if (item.type == ITEM_FLAME) {
            // Only a hub of the flame's own is weighed or disabled: a hub that stood there
            // before (a static one would keep the change for good) stays as it is.
            if (find_hub_at(item.x, item.y, 1) != -1 || add_hub(item.x, item.y, HUB_FLAME) != 1)
                return;
            if (m.unlimited_flames == 1)
                newest_hub().type = HUB_DISABLED;
            else
                newest_hub().weight += HUB_WEIGHT_FLAME;
        } else if (is_guarded_object(item) && find_hub_at(item.x, item.y, 1) == -1 &&
                   add_hub(item.x, item.y, HUB_PLAIN) == 1) {
            newest_hub().weight += HUB_WEIGHT_OBJECT;
        }
    });
    for (int i = 0; i < count; i++)
        add_neighbour_hubs(m.items[with_neighbours[i]].x, m.items[with_neighbours[i]].y, HUB_PLAIN);
}

// A closed door's hub is not weighed by sight: its exposure stays 1. Each soldier on the map
// adds what get_squad_visibility tells of him (his sight of the cell, an overwatch cell as a
// cone cell while he is not on overwatch), read here straight from his grid.
static void measure_hub_exposure() {
    // The cells of the hubs to measure, and what the soldiers add to each.
    static int cells[MAX_HUBS], measured_hub[MAX_HUBS], seen_sum[MAX_HUBS];
    static bool fire_arc[MAX_HUBS];
    int measured = 0;
    for (int h = 0; h < hub_count; h++) {
        HUB &hub = hubs[h];
        hub.exposure = 1;
        hub.in_fire_arc = 0;
        if (hub.type == HUB_DOOR || !is_on_map(hub.x, hub.y))
            continue;
        cells[measured] = hub.x * MAP_SIZE + hub.y;
        seen_sum[measured] = 0;
        fire_arc[measured] = false;
        measured_hub[measured++] = h;
    }
    if (current_chapter < 0)
        return;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status != SOLDIER_ON_MAP)
            continue;
        const bool on_overwatch = soldier.overwatch != 0;
        for (int i = 0; i < measured; i++) {
            const int seen = std::max(overwatch_graded(soldier.vision[cells[i]], on_overwatch), 0);
            seen_sum[i] += seen;
            fire_arc[i] = fire_arc[i] || seen == VISION_OVERWATCH;
        }
    }
    for (int i = 0; i < measured; i++) {
        hubs[measured_hub[i]].exposure += seen_sum[i];
        hubs[measured_hub[i]].in_fire_arc = fire_arc[i] ? 1 : 0;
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
