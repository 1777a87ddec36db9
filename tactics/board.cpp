// Board queries and the operations on the map's objects of the running mission.
#include "tactics/board.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/message_log.h"
#include "core/platform.h"
#include "core/roster.h"
#include "core/sound.h"
#include "tactics/action_table.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"

// Answers what stands on or blocks a map cell, and changes the mission's items, doors, decals,
// soot, tunnel openings, lights and enemy slots along with the sounds and marks that follow.
// Records live in fixed tables that are searched linearly, and a slot is freed by writing -1 or a
// free value into it rather than by moving others. Movement queries go through the floor test
// first and then through the tables, which a hold on the board can narrow to the kinds seen on the
// cell. Operations on objects look up cells with the same queries, then update markers, sight and
// loop volumes once the new state is in place.
FLOOR_DECAL floor_decals[FLOOR_DECAL_COUNT];
int floor_decal_next = 0, floor_decal_count = 0;
SOOT_MARK soot_marks[SOOT_MARK_COUNT];
// Flags the doors in motion. It is both an input, since open_doors(-1, ...) opens whatever is
// flagged here, and a block on movement, since door_blocks refuses a flagged door even when its
// state is already open. The door operations clear it once the animation and the sight run are
// over.
int door_animating[MAX_DOORS];
int placement_block_grid[MAP_CELLS];
// Lists the grid cells that block_placement_at has set, so that a clear need only touch those. A
// cell is listed when it goes from 0 to 1, so blocking the same cell twice adds one entry and the
// list fits in MAP_CELLS.
static int placement_blocked_cells[MAP_CELLS], placement_blocked_count = 0;

static MISSION &mission() {
    return current_mission_record();
}

void block_placement_at(int x, int y) {
    if (!is_on_map(x, y))
        return;
    int &cell = placement_block_grid[x * MAP_SIZE + y];
    if (cell == 0)
        placement_blocked_cells[placement_blocked_count++] = x * MAP_SIZE + y;
    cell = 1;
}

// With whole set the entire grid is wiped, which also clears cells set without being listed.
// Otherwise the cost follows the number of listed cells. The list is emptied in both cases,
// because an entry left behind would be counted again when its cell is next blocked.
void clear_placement_blocks(bool whole) {
    if (whole)
        std::fill(std::begin(placement_block_grid), std::end(placement_block_grid), 0);
    else
        for (int i = 0; i < placement_blocked_count; i++)
            placement_block_grid[placement_blocked_cells[i]] = 0;
    placement_blocked_count = 0;
}

static bool is_seal_mission() {
    return mission().objective_type == OBJECTIVE_SEAL_DOORS;
}

int cell_logic(int x, int y) {
    return get_logic_cell(mission(), x, y);
}

void cell_in_front(int x, int y, int facing, int &fx, int &fy) {
    // The mask wraps a facing into 0..3, so a turn past either end needs no correction by the
    // caller: 4 becomes 0 and -1 becomes 3.
    fx = x + FACING_DX[facing & 3];
    fy = y + FACING_DY[facing & 3];
}

// ---- Queries ------------------------------------------------------------------------------------
//
// The tables are read at every query, so a record is first tested by its cell: its x and y lie
// side by side and are read as one number.

static uint64_t cell_key(int x, int y) {
    const int cell[2] = {x, y};
    uint64_t key;
    // The bytes are copied in memory order, as stands_on copies them from a record, so the two
    // numbers compare equal exactly when both x and y match, whatever the byte order of the
    // machine. The key is only good for comparison and has no meaning as a number.
    std::memcpy(&key, cell, sizeof key);
    return key;
}

template <typename RECORD> static bool stands_on(const RECORD &record, uint64_t key) {
    // stands_on copies eight bytes starting at x. If a field were put between x and y, the copy
    // would take that field for y and the searches would miss silently, so the layout is checked
    // at compile time.
    static_assert(offsetof(RECORD, y) == offsetof(RECORD, x) + sizeof(int),
                  "y follows x in the record");
    uint64_t cell;
    std::memcpy(&cell, &record.x, sizeof cell);
    return cell == key;
}

// One of four records stands on the cell.
template <typename RECORD> static bool four_on_cell(const RECORD *records, uint64_t key) {
    // The single | is deliberate: all four comparisons are made and joined without a branch
    // between them, where || would test and jump after each. The caller must have four records to
    // read from this address.
    return stands_on(records[0], key) | stands_on(records[1], key) | stands_on(records[2], key) |
           stands_on(records[3], key);
}

// Most of a table's slots are free or off the map with x -1, so whole runs of sixteen records
// without any other x are passed by first: none stands on a cell of the map.
constexpr int RECORD_RUN = 16;

template <typename RECORD> static bool run_may_be_on_cell(const RECORD *records, uint64_t key) {
    if (all_slots_free<&RECORD::x, RECORD_RUN>(records))
        return false;
    for (int k = 0; k < RECORD_RUN; k += 4)
        if (four_on_cell(records + k, key))
            return true;
    return false;
}

// The first of records[from..count) that stands on the cell, else count. Runs are tested whole
// on the map, then four records at a time, with one branch for the four.
template <typename RECORD>
static int next_on_cell(const RECORD *records, int from, int count, uint64_t key) {
    int key_x;
    std::memcpy(&key_x, &key, sizeof key_x); // as cell_key lays it out
    int i = from;
    // A key with x -1 matches slots that are off the map, and those are just what the run test
    // passes by, so such a search skips the runs and compares records directly. For a cell on the
    // map, with 37 records and a match at 21, the runs stop at 16, the fours stop at 20, and the
    // last loop returns 21.
    if (key_x != -1)
        for (; i + RECORD_RUN <= count; i += RECORD_RUN)
            if (run_may_be_on_cell(records + i, key))
                break;
    for (; i + 4 <= count; i += 4)
        if (four_on_cell(records + i, key))
            break;
    for (; i < count; i++)
        if (stands_on(records[i], key))
            return i;
    return count;
}

// While the board's cells are held, no record of a held kind comes onto a cell (it may leave
// one), so a cell where none of that kind lay when the first query was made holds none still.
// The cells are marked at that query, once for the whole hold.
constexpr int EVERY_BOARD_KIND = HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES;
struct HELD_CELL {
    // Comparing stamps spares clearing the grid at each new hold: a cell whose stamp is not the
    // current one counts as empty, whatever kinds it still carries from before.
    unsigned stamp;      // the hold whose marks the cell carries
    unsigned char kinds; // HELD_* lying on the cell
};
static HELD_CELL held_cells[MAP_CELLS];
static unsigned held_stamp = 0;
static int held_kinds = 0;
static bool held_marked = false;

// Replaces the set of held kinds rather than adding to it, and only notes that marks are needed.
// The tables are read at the first query that asks for them, so records moved between this call
// and that query are still marked where they then stand.
void hold_board_cells(int kinds) {
    held_kinds = kinds & EVERY_BOARD_KIND;
    held_marked = false;
}

void release_board_cells(int kinds) {
    // The kinds that stay held keep their marks, as held_marked is not touched. A released kind is
    // searched in its table again, so its old marks no longer matter.
    held_kinds &= ~kinds;
}

static void mark_held_cell(int x, int y, int kind) {
    if (!is_on_map(x, y))
        return;
    HELD_CELL &cell = held_cells[x * MAP_SIZE + y];
    // The first mark of this hold on a cell drops the kinds left from an earlier hold; later marks
    // are added to it, so a cell with a door and an item carries both bits.
    if (cell.stamp != held_stamp)
        cell = {held_stamp, 0};
    cell.kinds |= kind;
}

static void mark_held_cells() {
    // Cells start out with stamp 0, so 0 must not become a live stamp. When the counter wraps
    // round to it, the whole grid is reset and counting resumes at 1; otherwise marks from a very
    // old hold could pass for current ones.
    if (++held_stamp == 0) {
        std::fill(std::begin(held_cells), std::end(held_cells), HELD_CELL{0, 0});
        held_stamp = 1;
    }
    const SOLDIER *squad = &current_soldier(0);
    if (held_kinds & HELD_SOLDIERS)
        for (int s = 0; s < SQUAD_SIZE; s++)
            mark_held_cell(squad[s].x, squad[s].y, HELD_SOLDIERS);
    const MISSION &m = mission();
    // A slot off the map (x -1) marks nothing.
    if (held_kinds & HELD_DOORS)
        for_slots_in_use<&DOOR::x, 16>(
            m.doors, [](const DOOR &door) { mark_held_cell(door.x, door.y, HELD_DOORS); });
    // The held queries of items pass over free slots, so free slots are not marked.
    if (held_kinds & HELD_ITEMS)
        for_items_in_use(m.items,
                         [](const ITEM &item) { mark_held_cell(item.x, item.y, HELD_ITEMS); });
    if (held_kinds & HELD_ENEMIES)
        for_slots_in_use<&ENEMY::x, 16>(
            enemies, [](const ENEMY &enemy) { mark_held_cell(enemy.x, enemy.y, HELD_ENEMIES); });
    held_marked = true;
}

// The kinds of record that may lie on (x, y), a cell on the map: those not held, and those held
// that lay there.
static int kinds_on_cell(int x, int y) {
    if (held_kinds == 0)
        return EVERY_BOARD_KIND;
    if (!held_marked)
        mark_held_cells();
    const HELD_CELL &cell = held_cells[x * MAP_SIZE + y];
    // Kinds that are not held are reported as possible, because nothing is known about them. With
    // only items held, a cell without an item gives soldiers, doors and enemies, so just the item
    // search is saved. Callers must still search the tables for the kinds returned.
    return (EVERY_BOARD_KIND & ~held_kinds) | (cell.stamp == held_stamp ? cell.kinds : 0);
}

static bool soldier_blocks(int x, int y, int soldier_rule, int mover) {
    const uint64_t key = cell_key(x, y);
    const SOLDIER *squad = &current_soldier(0); // the chapter's squad lies slot after slot
    // Under rule 1 the soldiers flagged in move_group_flags do not stand in the way of a soldier
    // who is moving, since they move along, but they do block a negative mover. Under other rules
    // each soldier on the map blocks except the selected one.
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = squad[s];
        if (!stands_on(soldier, key) || soldier.status != SOLDIER_ON_MAP)
            continue;
        if (soldier_rule == 1) {
            if (mover < 0 || !move_group_flags[s])
                return true;
        } else if (s != selected_soldier)
            return true;
    }
    return false;
}

static bool door_blocks(int x, int y) {
    const uint64_t key = cell_key(x, y);
    const DOOR *doors = mission().doors;
    for (int d = next_on_cell(doors, 0, MAX_DOORS, key); d < MAX_DOORS;
         d = next_on_cell(doors, d + 1, MAX_DOORS, key))
        if (doors[d].state == DOOR_CLOSED || door_animating[d])
            return true;
    return false;
}

static bool item_blocks(int x, int y, int mover) {
    const uint64_t key = cell_key(x, y);
    const ITEM *items = mission().items;
    for (int i = next_on_cell(items, 0, MAX_ITEMS, key); i < MAX_ITEMS;
         i = next_on_cell(items, i + 1, MAX_ITEMS, key)) {
        const ITEM &item = items[i];
        if (item.type == -1 || item.blocks != 1)
            continue;
        // Flames do not hold back someone who is already burning. In the squad's turn that is read
        // from acting_soldier_in_flames. In the enemies' turn a negative mover names the enemy as
        // -1 - e, so mover -3 is enemy 2 and its own in_flames decides.
        if (item.type == ITEM_FLAME) {
            if (ai_turn == 0 && acting_soldier_in_flames)
                continue;
            if (ai_turn != 0 && mover < 0 && -1 - mover < MAX_ENEMIES &&
                enemies[-1 - mover].in_flames)
                continue;
        }
        return true;
    }
    return false;
}

static bool enemy_blocks(int x, int y, int enemy_rule) {
    // Rule 0 lets each enemy record block, hidden blips included. Rule 1 lets only revealed
    // enemies and records with amount 6 block, so other blips can be walked into. With a different
    // rule enemies are ignored and their table is not searched.
    if (enemy_rule != 0 && enemy_rule != 1)
        return false;
    const uint64_t key = cell_key(x, y);
    for (int e = next_on_cell(enemies, 0, MAX_ENEMIES, key); e < MAX_ENEMIES;
         e = next_on_cell(enemies, e + 1, MAX_ENEMIES, key)) {
        const ENEMY &enemy = enemies[e];
        if (enemy_rule == 0 || enemy.amount == BLIP_REVEALED || enemy.amount == 6)
            return true;
    }
    return false;
}

static bool floor_lets_in(int x, int y) {
    int logic = cell_logic(x, y);
    // Tunnel cells count as floor only while ai_turn is set, so the same cell can be open to
    // enemies and closed to the squad.
    return logic != LOGIC_VOID && logic != LOGIC_NO_FLOOR &&
           (logic != LOGIC_TUNNEL || ai_turn != 0);
}

// Whether a record of the kinds given blocks (x, y), a cell on the map.
static bool kinds_block(int x, int y, int kinds, int soldier_rule, int enemy_rule, int mover) {
    return ((kinds & HELD_SOLDIERS) && soldier_blocks(x, y, soldier_rule, mover)) ||
           ((kinds & HELD_DOORS) && door_blocks(x, y)) ||
           ((kinds & HELD_ITEMS) && item_blocks(x, y, mover)) ||
           ((kinds & HELD_ENEMIES) && enemy_blocks(x, y, enemy_rule));
}

int can_enter_cell(int x, int y, int soldier_rule, int enemy_rule, int mover) {
    // A mover from 0 to SQUAD_SIZE - 1 is a soldier, and the x and y passed in are then replaced
    // by the cell in front of him. A negative mover leaves the cell as given. The floor is tested
    // before the records because it is one lookup and settles many cells.
    if (mover >= SQUAD_SIZE)
        return 0;
    if (mover >= 0) {
        const SOLDIER &soldier = current_soldier(mover);
        cell_in_front(soldier.x, soldier.y, soldier.facing, x, y);
    }
    if (!floor_lets_in(x, y))
        return 0;
    return kinds_block(x, y, kinds_on_cell(x, y), soldier_rule, enemy_rule, mover) ? 0 : 1;
}

// The caller says which kinds to search, so the marks of a hold are neither read nor made here. A
// kind left out of the mask cannot block, even if a record of it stands on the cell.
int can_enter_cell_among(int x, int y, int kinds, int soldier_rule, int enemy_rule) {
    if (!floor_lets_in(x, y))
        return 0;
    return kinds_block(x, y, kinds, soldier_rule, enemy_rule, -1) ? 0 : 1;
}

int is_tunnel_cell(int x, int y) {
    return cell_logic(x, y) == LOGIC_TUNNEL ? 1 : 0;
}

int find_soldier_at(int x, int y, int except) {
    // The chapter is checked before the squad is fetched, as there are no soldiers to look at
    // without one. Passing a soldier's own slot as except finds somebody else on his cell; -1
    // excludes nobody.
    if (current_chapter < 0)
        return -1;
    const SOLDIER *squad = &current_soldier(0);
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = squad[s];
        if (s != except && soldier.status == SOLDIER_ON_MAP && soldier.x == x && soldier.y == y)
            return s;
    }
    return -1;
}

int find_enemy_at(int x, int y) {
    if (!is_on_map(x, y))
        return -1;
    // Under a hold this answers for empty cells without touching the table. The mark only says an
    // enemy was there when the cells were marked, so the search below still has to confirm it has
    // not left. Unrevealed blips are found as well as revealed enemies.
    if (!(kinds_on_cell(x, y) & HELD_ENEMIES))
        return -1;
    const uint64_t key = cell_key(x, y);
    int e = next_on_cell(enemies, 0, MAX_ENEMIES, key);
    return e < MAX_ENEMIES ? e : -1;
}

static bool moves_to(int i, int e, int x, int y) {
    const ENEMY &enemy = enemies[i];
    // The destination is the enemy's present cell plus the first step of its plan, so an enemy at
    // (5, 7) with first step (0, -1) is moving to (5, 6). Enemies without a positive action flag
    // are not counted, whatever steps they hold.
    return i != e && enemy_action_flags[i] > 0 && enemy.x != -1 &&
           enemy.x + enemy.steps[0][0] == x && enemy.y + enemy.steps[0][1] == y;
}

int find_enemy_moving_to(int e, int x, int y) {
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (moves_to(i, e, x, y))
            return i;
    return -1;
}

int find_listed_enemy_moving_to(const int *listed, int count, int e, int x, int y) {
    // Only the slots listed are tested, in list order, and the result is the enemy's slot, not its
    // place in the list. When several head for the cell, the order of the list decides which is
    // returned.
    for (int k = 0; k < count; k++)
        if (moves_to(listed[k], e, x, y))
            return listed[k];
    return -1;
}

int find_door_at(int x, int y, int closed_only) {
    if (!is_on_map(x, y))
        return -1;
    if (!(kinds_on_cell(x, y) & HELD_DOORS))
        return -1;
    const uint64_t key = cell_key(x, y);
    const DOOR *doors = mission().doors;
    const int count = std::min(door_count, MAX_DOORS);
    for (int d = next_on_cell(doors, 0, count, key); d < count;
         d = next_on_cell(doors, d + 1, count, key))
        if (!closed_only || doors[d].state == DOOR_CLOSED)
            return d;
    return -1;
}

int find_item_at(int x, int y, int want_type) {
    if (!is_on_map(x, y))
        return -1;
    if (!(kinds_on_cell(x, y) & HELD_ITEMS))
        return -1;
    const uint64_t key = cell_key(x, y);
    const ITEM *items = mission().items;
    for (int i = next_on_cell(items, 0, MAX_ITEMS, key); i < MAX_ITEMS;
         i = next_on_cell(items, i + 1, MAX_ITEMS, key))
        if (items[i].type != -1)
            return want_type ? items[i].type : i;
    return -1;
}

int next_item_on_cell(int x, int y, int from) {
    // Steps through the items of a cell: pass 0 first, then the last result plus 1, until
    // MAX_ITEMS comes back. Unlike find_item_at it does not use the held marks and may return a
    // freed slot, so the caller must look at the type.
    return next_on_cell(mission().items, std::max(from, 0), MAX_ITEMS, cell_key(x, y));
}

bool first_item_is_flame(int x, int y) {
    return find_item_at(x, y, 1) == ITEM_FLAME;
}

int find_marker_at(int x, int y) {
    if (!is_on_map(x, y))
        return -1;
    for (int m = 0; m < objective_marker_count && m < MAX_OBJECTIVE_MARKERS; m++) {
        const OBJECTIVE_MARKER &marker = mission().objective_markers[m];
        if (marker.x == x && marker.y == y)
            return m;
    }
    return -1;
}

bool is_destructible_item(const ITEM &item) {
    return item.type == ITEM_CRATE || ((item.type == ITEM_TERMINAL || item.type == ITEM_CRYO) &&
                                       item.frame != ITEM_WRECKED_FRAME);
}

bool is_recoverable_item(const ITEM &item) {
    return item.type == ITEM_DATA_CASE || item.type == ITEM_CANISTER || item.type == ITEM_RELIC;
}

bool marker_spares_cell(int x, int y) {
    return mission().objective_type == OBJECTIVE_OPERATE_ITEMS && find_marker_at(x, y) != -1;
}

bool marker_hides_target(int x, int y) {
    int type = mission().objective_type;
    return (type == OBJECTIVE_OPERATE_ITEMS || type == OBJECTIVE_PROTECT_ITEMS) &&
           find_marker_at(x, y) != -1;
}

int find_tunnel_opening_at(int x, int y, int revealed_only) {
    if (!is_on_map(x, y))
        return -1;
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; t++) {
        const TUNNEL_OPENING &opening = mission().opened_tunnels[t];
        if (opening.x == x && opening.y == y && (!revealed_only || opening.revealed))
            return t;
    }
    return -1;
}

static bool spawn_window_holds(const ENEMY_SPAWN &spawn, int round) {
    // A last_round of 0 leaves the window open at the end. With first_round 3 and last_round 5 it
    // holds in rounds 3, 4 and 5; with last_round 0 it holds from round 3 on.
    return spawn.first_round <= round && (spawn.last_round == 0 || round <= spawn.last_round);
}

int find_entry_point_at(int x, int y, int active_only) {
    if (!is_on_map(x, y))
        return -1;
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++) {
        const ENEMY_SPAWN &spawn = mission().enemy_spawns[i];
        if (spawn.x == x && spawn.y == y &&
            (!active_only || spawn_window_holds(spawn, round_number)))
            return i;
    }
    return -1;
}

int find_entry_point_of_enemy(int e) {
    if (e < 0 || e >= MAX_ENEMIES || enemies[e].x == -1)
        return -1;
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++) {
        const ENEMY_SPAWN &spawn = mission().enemy_spawns[i];
        // Only spawns flagged as entry points count here, and their round window is not
        // considered. find_entry_point_at does the reverse: it ignores the flag and can check the
        // window.
        if (spawn.is_entry_point == 1 && spawn.x == enemies[e].x && spawn.y == enemies[e].y)
            return i;
    }
    return -1;
}

int get_decal_type_at(int x, int y) {
    for (const FLOOR_DECAL &decal : floor_decals)
        if (decal.type != -1 && decal.x == x && decal.y == y)
            return decal.type;
    return -1;
}

struct SOUND_CELL {
    int x, y;
};

// The volume of a sound at (x, y) heard `distance` walking steps away; one the squad sees is
// never quite silent.
static int volume_at_distance(int x, int y, int distance, int mode) {
    // Each step costs 20. Five steps away gives 155, or 77 after the halving of mode 1. Twelve
    // steps would give 15, which is raised to 30 if the squad sees the cell and to 20 if not. The
    // floor is applied before the halving, so mode 1 can go down to 10.
    int volume = 255 - 20 * distance;
    volume = std::max(volume, squad_sees(x, y) ? 30 : 20);
    return mode == 1 ? volume / 2 : volume;
}

// The most a sound heard at least `distance` steps away can come to (mode 0).
static int loudest_at_distance(int distance) {
    // Uses the higher of the two floors, because the bound must hold whether or not the squad sees
    // the cell. With 20 here, loudest_volume_at could stop before reaching a visible cell worth
    // 30.
    return std::max(255 - 20 * distance, 30);
}

int get_sound_volume_at(int x, int y, int mode) {
    int distance;
    if (mode == 0 && selected_soldier == -1)
        distance = WALK_FAR; // nobody to hear it: as far as the flood reaches
    else
        distance = get_walk_distance_to_soldier(x, y, mode == 0 ? selected_soldier : -1, 0, 0);
    return volume_at_distance(x, y, distance, mode);
}

// The loudest of get_sound_volume_at(x, y, 0) over the cells, -1 when there are none. A walk
// takes at least as many steps as the cells lie apart along x or along y, so the cells are taken
// nearest first, and once none farther can beat the loudest so far they are not walked; a cell
// WALK_FAR or more apart is never reached by the walk.
static int loudest_volume_at(const SOUND_CELL *cells, int count) {
    if (count == 0)
        return -1;
    int loudest = -1;
    if (selected_soldier == -1) {
        for (int i = 0; i < count; i++)
            loudest = std::max(loudest, get_sound_volume_at(cells[i].x, cells[i].y, 0));
        return loudest;
    }
    const SOLDIER &soldier = current_soldier(selected_soldier);
    // Holds one entry per cell, so count must not exceed MAX_ITEMS; the lists in LOOP_CELLS are of
    // that size. Being static, it is overwritten by the next call.
    static int apart[MAX_ITEMS];
    for (int i = 0; i < count; i++)
        apart[i] = std::min(
            std::max(std::abs(cells[i].x - soldier.x), std::abs(cells[i].y - soldier.y)), WALK_FAR);
    // Suppose the nearest cell lies 2 apart but takes 6 steps to walk, giving 135. Cells 3, 4 and
    // 5 apart might still be louder, with bounds of 195, 175 and 155, and are walked. At 6 the
    // bound is 135, no longer above the best, and the search ends.
    for (int distance = 0; distance <= WALK_FAR && loudest < loudest_at_distance(distance);
         distance++)
        for (int i = 0; i < count; i++) {
            if (apart[i] != distance)
                continue;
            int volume = distance == WALK_FAR
                             ? volume_at_distance(cells[i].x, cells[i].y, WALK_FAR, 0)
                             : get_sound_volume_at(cells[i].x, cells[i].y, 0);
            loudest = std::max(loudest, volume);
        }
    return loudest;
}

// ---- Items and markers --------------------------------------------------------------------------

void add_item(int type, int x, int y, int timer, int param) {
    // The first free slot is used, and the item is dropped without notice when the table is full.
    // Fields not set here keep what the slot's former item left in them, so a field added to ITEM
    // needs its starting value here.
    for (ITEM &item : mission().items) {
        if (item.type != -1)
            continue;
        item.type = type;
        item.x = x;
        item.y = y;
        item.timer = timer;
        item.param = param;
        item.frame = game_rand() % 4;
        item.facing = game_rand() % 4;
        item.blocks = 0;
        item.carrier = -1;
        item.picked_up = 0;
        if (type == ITEM_FLAME) {
            item.animated = 1;
            item.blocks = 1;
        }
        // Grows with each item added, even one put into a slot that destroy_item freed, since that
        // function does not lower it. It therefore serves as a limit on slots, as pick_up_item
        // uses it, and not as the number of items lying about.
        item_count = std::min(item_count + 1, MAX_ITEMS);
        return;
    }
}

void pick_up_item(int soldier, int item) {
    if (item < 0 || item >= item_count || item >= MAX_ITEMS || soldier < 0 || soldier >= SQUAD_SIZE)
        return;
    mission().items[item].carrier = soldier;
    current_soldier(soldier).carried_item = item;
    mission().items[item].picked_up = 1;
    // The link is kept on both sides, in the item's carrier and the soldier's carried_item, and
    // must be complete before this call: a carried item is left out of the recovery loops, so its
    // sound fades when it is lifted and returns in drop_item.
    update_item_loop_sounds();
}

void drop_item(int soldier) {
    if (soldier < 0 || soldier >= SQUAD_SIZE)
        return;
    SOLDIER &carrier = current_soldier(soldier);
    if (carrier.carried_item < 0 || carrier.carried_item >= MAX_ITEMS)
        return;
    mission().items[carrier.carried_item].carrier = -1;
    carrier.carried_item = -1;
    update_item_loop_sounds();
}

void destroy_item(int item_or_x, int y) {
    // A y of -1 means the first argument is a slot; otherwise the two are a cell and its first
    // item in use is taken.
    int index = y == -1 ? item_or_x : find_item_at(item_or_x, y, 0);
    if (index < 0 || index >= MAX_ITEMS)
        return;
    ITEM &item = mission().items[index];
    if (item.type == -1 || (item.type == ITEM_CRYO && item.frame == ITEM_WRECKED_FRAME))
        return;
    add_log_message("Item was destroyed", LOG_KIND_NORMAL);
    int x = item.x, y_cell = item.y;
    int volume = get_sound_volume_at(x, y_cell, 0);
    // Read now because the slot's type is set to -1 further down for items that vanish. Terminals
    // and cryos keep their slot and type and only change to the wrecked frame.
    bool leaves_debris = item.type == ITEM_FUEL_DRUM;
    if (item.type == ITEM_TERMINAL) {
        item.frame = ITEM_WRECKED_FRAME;
        play_sound(SOUND_EXPLODE, volume, 0, 1000);
    } else if (item.type == ITEM_CRYO) {
        item.frame = ITEM_WRECKED_FRAME;
        play_sound(SOUND_CRYO_DESTROY, volume, 0, 1000);
        remove_light(x, y_cell, 1);
    } else {
        if (item.type == ITEM_CRATE)
            play_sound(SOUND_TUNNEL, volume, 0, 1000);
        item.type = -1;
    }
    int type = mission().objective_type;
    if (type == OBJECTIVE_DESTROY_ITEMS || type == OBJECTIVE_PROTECT_ITEMS)
        for (int m = 0; m < objective_marker_count && m < MAX_OBJECTIVE_MARKERS; m++) {
            const OBJECTIVE_MARKER &marker = mission().objective_markers[m];
            // Only an open marker is completed, so one that is already done is not logged a second
            // time. The loop ends at the first match.
            if (marker.x == x && marker.y == y_cell && marker.state == MARKER_OPEN) {
                complete_objective_marker(m);
                break;
            }
        }
    add_soot_mark(x, y_cell);
    // The debris is laid after the soot, which would otherwise wipe it off the cell at once.
    if (leaves_debris)
        add_floor_decal(DECAL_DEBRIS, x, y_cell, -1);
}

void complete_objective_marker(int m) {
    if (m < 0 || m >= MAX_OBJECTIVE_MARKERS)
        return;
    add_log_message("An objective was completed", LOG_KIND_GREEN);
    mission().objective_markers[m].state = MARKER_DONE;
}

// ---- Doors --------------------------------------------------------------------------------------

static void clear_door_animating() {
    for (int d = 0; d < door_count && d < MAX_DOORS; d++)
        door_animating[d] = 0;
}

static void erase_decals_at(int x, int y) {
    for (FLOOR_DECAL &decal : floor_decals)
        if (decal.x == x && decal.y == y)
            decal.type = -1;
}

void open_doors(int door, int animate_flagged) {
    if (door < -1 || door >= MAX_DOORS)
        return;
    // A single door replaces whatever was flagged before. With -1 the caller must have set
    // door_animating beforehand, and the doors flagged there open together; with no flags set
    // nothing opens, though the sight run still takes place.
    if (door != -1) {
        clear_door_animating();
        door_animating[door] = 1;
    }
    for (int d = 0; d < door_count && d < MAX_DOORS; d++) {
        if (!door_animating[d])
            continue;
        DOOR &opened = mission().doors[d];
        opened.state = DOOR_OPEN;
        play_sound(SOUND_DOOR_NORMAL, get_sound_volume_at(opened.x, opened.y, -1), 0, 1000);
    }
    for (int d = 0; d < door_count && d < MAX_DOORS; d++) {
        if (!door_animating[d])
            continue;
        const DOOR &opened = mission().doors[d];
        int marker = is_seal_mission() ? find_marker_at(opened.x, opened.y) : -1;
        // Opening a door on a marked cell takes back the completion that close_door gave, so a
        // sealed door counts only while it stays shut.
        if (marker != -1)
            mission().objective_markers[marker].state = MARKER_OPEN;
        block_placement_at(opened.x, opened.y);
    }
    animate_doors(animate_flagged ? -1 : door, 1);
    // Sight is run after the states have changed and the animation has played, so it sees through
    // the opened doors. The flags are cleared last, which keeps the doorways blocked until then.
    run_squad_los();
    clear_door_animating();
}

void close_door(int door) {
    if (door < 0 || door >= MAX_DOORS)
        return;
    clear_door_animating();
    door_animating[door] = 1;
    DOOR &closed = mission().doors[door];
    closed.state = DOOR_CLOSED;
    int marker = is_seal_mission() ? find_marker_at(closed.x, closed.y) : -1;
    if (marker != -1)
        complete_objective_marker(marker);
    if (closed.kind == DOOR_KIND_BULKHEAD) {
        play_sound(SOUND_DOOR_BULKHEAD_START, 255, 0, 1000);
        animate_door(door);
        play_sound(SOUND_DOOR_BULKHEAD_END, 255, 0, 1000);
    } else {
        play_sound(closed.kind == DOOR_KIND_SECURITY ? SOUND_DOOR_SECURITY : SOUND_DOOR_NORMAL, 255,
                   0, 1000);
        animate_doors(door, 0);
    }
    // Decals in the doorway are wiped once the door has closed over them. The sight run that
    // follows needs the state already set to closed, or the squad would go on seeing through the
    // door.
    erase_decals_at(closed.x, closed.y);
    run_squad_los();
    clear_door_animating();
}

void destroy_door(int door, int by_soldier) {
    if (door < 0 || door >= MAX_DOORS)
        return;
    DOOR &wreck = mission().doors[door];
    add_log_message("Door was destroyed", LOG_KIND_NORMAL);
    // Picks one of the three states 2, 3 and 4 at random, so wrecks differ.
    wreck.state = game_rand() % 3 + 2;
    play_sound(SOUND_DOOR_DESTROY, by_soldier ? get_sound_volume_at(wreck.x, wreck.y, 0) : 255, 0,
               1000);
    int mark = add_soot_mark(wreck.x, wreck.y);
    // add_soot_mark returns -1 when the cell takes no soot or the table is full, hence the test
    // before the index is used. The mark gets the permanent age in place of the 0 a fresh one
    // starts with.
    if (mark != -1)
        soot_marks[mark].age = SOOT_PERMANENT;
    if (is_seal_mission() && find_marker_at(wreck.x, wreck.y) != -1)
        mission_outcome = 0;
    block_placement_at(wreck.x, wreck.y);
}

// ---- Decals, soot and tunnel openings -----------------------------------------------------------

static bool revealed_opening_on_normal_cell(int x, int y) {
    return cell_logic(x, y) == LOGIC_NORMAL && find_tunnel_opening_at(x, y, 1) != -1;
}

// The type is taken by reference because alien remains may turn into another type here. Variant 8
// is not kept: half of those draws become the spray and the other half draw again from 0 to 7.
static int decal_variant(int &type) {
    switch (type) {
    case DECAL_ALIEN_REMAINS: {
        int variant = game_rand() % 9;
        if (variant != 8)
            return variant;
        if (game_rand() % 2)
            return game_rand() % 8;
        type = DECAL_SPRAY_TRAIL; // one blood pool in eighteen becomes a spray
        return 0;
    }
    case DECAL_SPRAY:
        return game_rand() % 8;
    case DECAL_SPRAY_TRAIL:
        return game_rand() % 3 + 1;
    case DECAL_SOLDIER_REMAINS:
        return game_rand() % 3;
    case DECAL_DEBRIS:
        return game_rand() % 4;
    default:
        return 0;
    }
}

void add_floor_decal(int type, int x, int y, int rotation) {
    int logic = cell_logic(x, y);
    if (logic != LOGIC_NORMAL && logic != LOGIC_AIR_VENT)
        return;
    if (logic == LOGIC_AIR_VENT && type != DECAL_ALIEN_REMAINS && type != DECAL_DEBRIS)
        return;
    if (revealed_opening_on_normal_cell(x, y))
        return;
    // The decals form a ring: once the table is full, the next one overwrites the oldest slot, so
    // adding does not fail for lack of room. Slots emptied by erase_decals_at are not sought out;
    // they are reused when the ring comes round to them.
    FLOOR_DECAL &decal = floor_decals[floor_decal_next];
    decal.x = x;
    decal.y = y;
    decal.rotation = rotation == -1 ? game_rand() % 4 : rotation;
    // Must come before the type is stored, since decal_variant may change it. In the other order
    // the slot would keep the old type with a variant drawn for the new one.
    decal.variant = decal_variant(type);
    decal.type = type;
    floor_decal_next = (floor_decal_next + 1) % FLOOR_DECAL_COUNT;
    floor_decal_count = std::min(floor_decal_count + 1, FLOOR_DECAL_COUNT);
}

static void free_soot_mark(SOOT_MARK &mark) {
    mark = {-1, -1, -1, SOOT_FREE};
}

int add_soot_mark(int x, int y) {
    if (!is_on_map(x, y) || cell_logic(x, y) == LOGIC_AIR_VENT ||
        find_tunnel_opening_at(x, y, 1) != -1)
        return -1;
    // Soot replaces what lay on the cell: its decals go, and so does an earlier mark, so a cell
    // struck twice holds one mark of age 0. Freeing the old mark first also gives a full table
    // room for the new one.
    erase_decals_at(x, y);
    for (SOOT_MARK &mark : soot_marks)
        if (mark.age != SOOT_FREE && mark.x == x && mark.y == y)
            free_soot_mark(mark);
    for (int i = 0; i < SOOT_MARK_COUNT; i++) {
        if (soot_marks[i].age != SOOT_FREE)
            continue;
        soot_marks[i] = {x, y, game_rand() % 4, 0};
        return i;
    }
    return -1;
}

static void reveal_opening(int t) {
    TUNNEL_OPENING &opening = mission().opened_tunnels[t];
    // The floor is cleared before the opening shows. Afterwards add_floor_decal on normal cells
    // and add_soot_mark both refuse a cell with a revealed opening, so it stays uncovered.
    erase_decals_at(opening.x, opening.y);
    for (SOOT_MARK &mark : soot_marks)
        if (mark.age >= 0 && mark.x == opening.x && mark.y == opening.y)
            free_soot_mark(mark);
    opening.revealed = 1;
    floor_layer_dirty = 1;
}

void add_tunnel_opening(int x, int y) {
    if (!is_on_map(x, y))
        return;
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; t++) {
        TUNNEL_OPENING &opening = mission().opened_tunnels[t];
        // Slots fill from the front, so the duplicate test is over by the time a free slot is
        // reached. A second opening on the same cell is ignored, and so is one that finds the
        // table full.
        if (opening.variant != -1) {
            if (opening.x == x && opening.y == y)
                return;
            continue;
        }
        opening.variant = game_rand() % 4;
        opening.x = x;
        opening.y = y;
        opening.rotation = game_rand() % 4;
        opening.revealed = 0;
        int logic = cell_logic(x, y);
        // On a normal cell the opening shows now only if the squad sees it, and otherwise waits
        // for a later sweep. In an air vent it shows at once, seen or not.
        if (logic == LOGIC_NORMAL)
            reveal_tunnel_openings(t);
        else if (logic == LOGIC_AIR_VENT)
            reveal_opening(t);
        return;
    }
}

int reveal_tunnel_openings(int opening) {
    if (opening >= MAX_TUNNEL_OPENINGS)
        return 0;
    // A slot of 0 or more tests that opening alone; a negative one sweeps them all. The single
    // form returns 1 for an opening in sight even if it was revealed before, while the sweep
    // reports only new ones.
    if (opening >= 0) {
        const TUNNEL_OPENING &one = mission().opened_tunnels[opening];
        if (one.variant == -1 || !squad_sees(one.x, one.y))
            return 0;
        reveal_opening(opening);
        return 1;
    }
    int revealed = 0;
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; t++) {
        const TUNNEL_OPENING &entry = mission().opened_tunnels[t];
        // The sweep ends at the first free slot because openings are stored without gaps. Code
        // that freed one in the middle would hide those behind it from this loop.
        if (entry.variant == -1)
            break;
        if (!entry.revealed && squad_sees(entry.x, entry.y)) {
            reveal_opening(t);
            revealed = 1;
        }
    }
    return revealed;
}

// ---- Lights and enemies -------------------------------------------------------------------------

void add_light(int x, int y, int dx, int dy, int timer, int colour, int extra_a, int radius,
               int extra_b, int flicker, int permanent, int flicker_mode) {
    for (LIGHT &light : mission().lights) {
        if (light.state != -1)
            continue;
        light.state = LIGHT_ON;
        light.x = x;
        light.y = y;
        light.dx = dx;
        light.dy = dy;
        light.timer = timer;
        light.colour = colour;
        light.extra_a = extra_a;
        light.radius = radius;
        light.extra_b = extra_b;
        // Values other than 1 are stored as 0. A light that finds no free slot is not added, and
        // the caller is not told.
        light.flame_flicker = flicker == 1 ? 1 : 0;
        light.permanent = permanent;
        light.flicker_mode = flicker_mode;
        return;
    }
}

int remove_light(int x_or_index, int y, int force) {
    int index = -1;
    // As in destroy_item, a y of -1 makes the first argument a slot. A cell gives the first light
    // in use there, and if that one is permanent and force is not set, nothing is removed, even
    // when another light shares the cell.
    if (y == -1)
        index = x_or_index >= 0 && x_or_index < MAX_LIGHTS ? x_or_index : -1;
    else
        for (int i = 0; i < MAX_LIGHTS && index == -1; i++)
            if (mission().lights[i].state != -1 && mission().lights[i].x == x_or_index &&
                mission().lights[i].y == y)
                index = i;
    if (index == -1)
        return 0;
    LIGHT &light = mission().lights[index];
    if (!force && light.permanent)
        return 0;
    light.state = light.x = light.y = -1;
    return 1;
}

void remove_enemy(int e, int mark_cell) {
    if (e < 0 || e >= MAX_ENEMIES)
        return;
    ENEMY &enemy = enemies[e];
    // The cell has to be blocked before the coordinates are overwritten; afterwards it would be
    // (-1, -1), which block_placement_at ignores.
    if (mark_cell == 1)
        block_placement_at(enemy.x, enemy.y);
    enemy.x = enemy.y = enemy.ap = enemy.id = -1;
    enemy.in_flames = 0;
    enemy.target_id = enemy.target_hub = enemy.target_x = enemy.target_y = -1;
    enemy.previous_target_hub = -1;
    // Keeps enemy_last_index on the highest slot in use. If it is 7 and slots 5 and 6 are already
    // free, removing 7 brings it down to 4; removing the last enemy leaves -1. Removing a lower
    // slot does not move it.
    if (e == enemy_last_index)
        while (enemy_last_index >= 0 && enemies[enemy_last_index].x == -1)
            enemy_last_index--;
}

// ---- Sounds of the map's objects ----------------------------------------------------------------

// The item counts for its loop when a marker on its cell is in the state that mission listens for.
static bool objective_item_sounds(const ITEM &item, int wanted_marker_state) {
    if ((item.type != ITEM_TERMINAL && item.type != ITEM_CRYO) || item.frame == ITEM_WRECKED_FRAME)
        return false;
    int marker = find_marker_at(item.x, item.y);
    return marker != -1 && mission().objective_markers[marker].state == wanted_marker_state;
}

// The cells of the items each loop is heard from, in the items' order; one sweep of the items
// sorts them all, as an item is of one type.
constexpr int RECOVERED_KINDS = 3;
struct LOOP_CELLS {
    // Each list has room for the whole item table, so appending needs no check even if all items
    // are of one kind.
    SOUND_CELL flames[MAX_ITEMS], recovered[RECOVERED_KINDS][MAX_ITEMS];
    SOUND_CELL computers[MAX_ITEMS], cryos[MAX_ITEMS];
    int flame_count, recovered_count[RECOVERED_KINDS], computer_count, cryo_count;
};
static LOOP_CELLS loop_cells;
// Paired by index with the loops on the next line: the type at k is heard through the loop at k.
// An addition has to go into both arrays, and RECOVERED_KINDS with it.
static const int recovered_types[RECOVERED_KINDS] = {ITEM_DATA_CASE, ITEM_CANISTER, ITEM_RELIC};
static const int recovered_loops[RECOVERED_KINDS] = {SOUND_RAT, SOUND_CANISTER, SOUND_SCROLL};

static void sort_loop_cell(const ITEM &item, bool recover, bool objects, int wanted_marker_state) {
    LOOP_CELLS &c = loop_cells;
    const SOUND_CELL cell = {item.x, item.y};
    if (item.type == ITEM_FLAME) {
        c.flames[c.flame_count++] = cell;
        return;
    }
    if (recover && item.carrier == -1)
        for (int k = 0; k < RECOVERED_KINDS; k++)
            if (item.type == recovered_types[k])
                c.recovered[k][c.recovered_count[k]++] = cell;
    if (objects && objective_item_sounds(item, wanted_marker_state)) {
        if (item.type == ITEM_TERMINAL)
            c.computers[c.computer_count++] = cell;
        else
            c.cryos[c.cryo_count++] = cell;
    }
}

static void sort_loop_cells(bool recover, bool objects, int wanted_marker_state) {
    LOOP_CELLS &c = loop_cells;
    c.flame_count = c.computer_count = c.cryo_count = 0;
    std::fill(std::begin(c.recovered_count), std::end(c.recovered_count), 0);
    for_items_in_use(mission().items, [&](const ITEM &item) {
        sort_loop_cell(item, recover, objects, wanted_marker_state);
    });
}

// A loop heard from the cells plays as loud as the loudest of them, silent when none is heard.
static void adjust_loop_sound(int slot, const SOUND_CELL *cells, int count) {
    adjust_sound(slot, std::max(loudest_volume_at(cells, count), 0), 1);
}

void update_item_loop_sounds() {
    const int type = mission().objective_type;
    const bool recover = type == OBJECTIVE_RECOVER;
    const bool objects = type == OBJECTIVE_OPERATE_ITEMS || type == OBJECTIVE_DESTROY_ITEMS ||
                         type == OBJECTIVE_PROTECT_ITEMS;
    // In an operate mission the objects are heard once their marker is done; in destroy and
    // protect missions, while it is still open. Sorting comes first because the volumes below are
    // taken from the lists it fills.
    sort_loop_cells(recover, objects, type == OBJECTIVE_OPERATE_ITEMS ? MARKER_DONE : MARKER_OPEN);
    const LOOP_CELLS &c = loop_cells;
    int flame_volume = loudest_volume_at(c.flames, c.flame_count);
    // A volume of -1 means there are no flames, and then the loop is not started. A running one is
    // stopped before it is played anew so that two do not overlap. The other loops are only
    // adjusted, to 0 when nothing sounds.
    if (flame_volume >= 0) {
        stop_sound(SOUND_FLAME);
        play_sound(SOUND_FLAME, flame_volume, 1, 1000);
    }
    if (recover)
        for (int k = 0; k < RECOVERED_KINDS; k++)
            adjust_loop_sound(recovered_loops[k], c.recovered[k], c.recovered_count[k]);
    if (objects) {
        adjust_loop_sound(SOUND_COMPUTER, c.computers, c.computer_count);
        adjust_loop_sound(SOUND_CRYO, c.cryos, c.cryo_count);
    }
}

void stop_flame_loop_sound() {
    stop_sound(SOUND_FLAME);
}

void play_ingame_ambience(int interval) {
    // More than interval ticks must have passed: with the mark at 500 and an interval of 100, the
    // first try comes at tick 601.
    if (ambience_mark + interval >= tick_counter)
        return;
    if (game_rand() % 4 != 0) {
        int slot = -1;
        if (mission().objective_type == OBJECTIVE_KILL_LEADER) {
            // In a leader mission the voice needs a second draw and the first marker's state below
            // 0. Together with the draw above that makes three tries in eight.
            if (game_rand() % 2 == 0 && mission().objective_markers[0].state < 0)
                slot = SOUND_LEADER_SPEAK_FIRST + std::min(pick_random(5), 4);
        } else
            slot = SOUND_INGAME_AMBIENT_FIRST + 1 + std::min(pick_random(10), 9);
        if (slot != -1) {
            // Gives 64 or 128, at most about half of full volume.
            int volume = (game_rand() % 2 + 1) * 64;
            play_sound(slot, volume, 0, 1000);
        }
    }
    // The mark moves even when the draws chose silence, so the next try waits a full interval.
    // Otherwise each call after the first miss would draw again and the quiet spells would vanish.
    ambience_mark = tick_counter;
}
