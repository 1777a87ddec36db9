// The squad's line of sight: each soldier's grid is rebuilt by tracing a ray from every cell
// of the half plane in front of him back to his own cell, ring by ring outward.
#include "tactics/line_of_sight.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/presentation.h"

int explored_cells[MAP_CELLS];
int new_cells_explored = 0;
int los_box_shortcut = 1;

namespace {

constexpr int MAX_LISTED_OBSTACLES = 64;

// What stands on each cell while a pass runs, so that a ray's samples need no walk over the
// door, item, soldier and enemy tables. Nothing of it moves during a pass.
struct SIGHT_INDEX {
    uint8_t blocks[MAP_CELLS];    // a closed door, or a first item that blocks
    uint8_t enemy[MAP_CELLS];     // an enemy record, blip or revealed
    uint16_t soldiers[MAP_CELLS]; // bit per slot of the soldiers on the map
    int fresh_grid[MAP_CELLS];    // a soldier's grid before any ray: 0 void or tunnel, else -1
    // For the soldier being traced: cells that block him whatever the squad sees (his grid's 0,
    // a closed door, a blocking item, another soldier), and a count table of those and of the
    // enemies, by which a ray over empty ground is known to arrive without walking it.
    const int *vision;
    uint8_t wall[MAP_CELLS];
    int obstacles[(MAP_SIZE + 1) * (MAP_SIZE + 1)]; // sums over the cells (< x, < y)
    // The obstacles themselves while there are few (open ground), else obstacle_count is -1.
    int obstacle_count;
    int obstacle_x[MAX_LISTED_OBSTACLES], obstacle_y[MAX_LISTED_OBSTACLES];
};

SIGHT_INDEX sight_index;

void build_sight_index() {
    const MISSION &mission = current_mission_record();
    std::memset(sight_index.blocks, 0, sizeof sight_index.blocks);
    std::memset(sight_index.enemy, 0, sizeof sight_index.enemy);
    std::memset(sight_index.soldiers, 0, sizeof sight_index.soldiers);
    for (int d = 0; d < door_count && d < MAX_DOORS; ++d) {
        const DOOR &door = mission.doors[d];
        if (door.state == DOOR_CLOSED && is_on_map(door.x, door.y))
            sight_index.blocks[door.x * MAP_SIZE + door.y] = 1;
    }
    // Only the first item of a cell counts, so a cell is decided by its lowest slot.
    static uint8_t item_seen[MAP_CELLS];
    std::memset(item_seen, 0, sizeof item_seen);
    for (const ITEM &item : mission.items) {
        if (item.type == -1 || !is_on_map(item.x, item.y))
            continue;
        int cell = item.x * MAP_SIZE + item.y;
        if (item_seen[cell])
            continue;
        item_seen[cell] = 1;
        if (item.blocks == 1)
            sight_index.blocks[cell] = 1;
    }
    for (const ENEMY &enemy : enemies)
        if (is_on_map(enemy.x, enemy.y))
            sight_index.enemy[enemy.x * MAP_SIZE + enemy.y] = 1;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP && is_on_map(soldier.x, soldier.y))
            sight_index.soldiers[soldier.x * MAP_SIZE + soldier.y] |= uint16_t(1u << slot);
    }
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            int logic = get_logic_cell(mission, x, y);
            sight_index.fresh_grid[x * MAP_SIZE + y] =
                (logic == LOGIC_VOID || logic == LOGIC_TUNNEL) ? VISION_BLOCKED : VISION_UNSEEN;
        }
}

// Fills the soldier's part of the index from his freshly reset grid.
void index_soldier(int soldier) {
    SIGHT_INDEX &index = sight_index;
    index.vision = current_soldier(soldier).vision;
    const unsigned others = ~(1u << soldier);
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        index.wall[cell] = index.vision[cell] == VISION_BLOCKED || index.blocks[cell] ||
                           (index.soldiers[cell] & others);
    const int stride = MAP_SIZE + 1;
    for (int y = 0; y <= MAP_SIZE; ++y)
        index.obstacles[y] = 0;
    index.obstacle_count = 0;
    for (int x = 0; x < MAP_SIZE; ++x) {
        int column = 0;
        index.obstacles[(x + 1) * stride] = 0;
        for (int y = 0; y < MAP_SIZE; ++y) {
            int cell = x * MAP_SIZE + y;
            int obstacle = index.wall[cell] | index.enemy[cell];
            if (obstacle && index.obstacle_count >= 0) {
                if (index.obstacle_count == MAX_LISTED_OBSTACLES) {
                    index.obstacle_count = -1;
                } else {
                    index.obstacle_x[index.obstacle_count] = x;
                    index.obstacle_y[index.obstacle_count] = y;
                    index.obstacle_count += 1;
                }
            }
            column += obstacle;
            index.obstacles[(x + 1) * stride + y + 1] =
                index.obstacles[x * stride + y + 1] + column;
        }
    }
}

// Obstacles (walls and enemies) in the box of cells x0..x1, y0..y1.
int obstacles_in_box(int x0, int y0, int x1, int y1) {
    const int stride = MAP_SIZE + 1;
    const int *sum = sight_index.obstacles;
    return sum[(x1 + 1) * stride + y1 + 1] - sum[x0 * stride + y1 + 1] -
           sum[(x1 + 1) * stride + y0] + sum[x0 * stride + y0];
}

// get_cell_sight_state on the index of the soldier being traced; cells off the map block.
int indexed_sight_state(int x, int y, int enemies_block) {
    if (!is_on_map(x, y))
        return 0;
    int cell = x * MAP_SIZE + y;
    if (sight_index.wall[cell])
        return 0;
    if (sight_index.enemy[cell] && (enemies_block == 1 || get_squad_visibility(x, y, 0, -1, 0) > 0))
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
    if (find_enemy_at(x, y) != -1 &&
        (enemies_block == 1 || get_squad_visibility(x, y, 0, -1, 0) > 0))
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

// A slanted ray ends only on arrival, so its steps can be taken in any order, and a step can
// be blocked only by what lies near it: every cell a step looks at (its samples, the corner
// cells beside them, the two cells beside the soldier) lies within 1 cell of the step along the
// longer axis and within 2 cells of the line across it. On open ground the few listed obstacles
// therefore name the only steps worth taking. -1 when the list cannot tell (too many
// obstacles, or a straight ray, which stops at the first seen cell).
int walk_ray_near_obstacles(const RAY &ray, int x, int y) {
    const SIGHT_INDEX &index = sight_index;
    if (index.obstacle_count < 0 || ray.straight || ray.first_step != 1)
        return -1;
    const int sx = ray.soldier_x, sy = ray.soldier_y;
    const int dx = sx - x, dy = sy - y;
    const bool long_x = std::abs(dy) <= std::abs(dx);
    const long length = long_x ? std::abs(dx) : std::abs(dy);
    const int x0 = std::min(x, sx), x1 = std::max(x, sx), y0 = std::min(y, sy),
              y1 = std::max(y, sy);
    for (int k = 0; k < index.obstacle_count; ++k) {
        int ox = index.obstacle_x[k], oy = index.obstacle_y[k];
        if (ox < x0 || ox > x1 || oy < y0 || oy > y1 || (ox == x && oy == y))
            continue;
        long along = long_x ? ox - x : oy - y;
        // Distance across the line, times the longer axis's length.
        long across = long_x ? long(oy - y) * dx - along * dy : long(ox - x) * dy - along * dx;
        if (std::labs(across) > 2 * length + 1)
            continue;
        long near = std::labs(along);
        for (long n = std::max(1L, near - 2); n <= std::min(length, near + 2); ++n) {
            int px = ray.start_cell_x, py = ray.start_cell_y;
            if (n > 1)
                centre_cell(ray, int(n) - 1, px, py);
            if (ray_step_state(ray, int(n), px, py, INDEXED_STATE()) == 0)
                return 0;
        }
    }
    // The last step arrives, and arriving sees unless a step near an obstacle said otherwise.
    return 1;
}

bool in_half_plane(int facing, int sx, int sy, int x, int y) {
    switch (facing) {
    case FACING_NORTH:
        return y <= sy;
    case FACING_EAST:
        return x >= sx;
    case FACING_SOUTH:
        return y >= sy;
    default:
        return x <= sx;
    }
}

// Traces one ring cell; 1 when he sees it.
int trace_ring_cell(SOLDIER &soldier, int x, int y) {
    int cell = x * MAP_SIZE + y;
    if (soldier.vision[cell] == VISION_BLOCKED ||
        !in_half_plane(soldier.facing, soldier.x, soldier.y, x, y))
        return 0;
    int dx = soldier.x - x, dy = soldier.y - y;
    // Every sample of the ray lies in the box between the two cells; with no obstacle there
    // besides the start cell itself (which never blocks its own sight) the ray arrives.
    int box_obstacles = obstacles_in_box(std::min(x, soldier.x), std::min(y, soldier.y),
                                         std::max(x, soldier.x), std::max(y, soldier.y)) -
                        (sight_index.wall[cell] | sight_index.enemy[cell]);
    if (box_obstacles > 0 || los_box_shortcut == 0) {
        float step_x, step_y;
        los_step_vector(dx, dy, step_x, step_y);
        RAY ray = make_ray(soldier.x, soldier.y, float(x), float(y), step_x, step_y, float(dx),
                           float(dy), 1, x, y);
        int seen = los_box_shortcut ? walk_ray_near_obstacles(ray, x, y) : -1;
        if (seen == -1)
            seen = walk_ray(ray, INDEXED_STATE());
        if (!seen)
            return 0;
    }
    soldier.vision[cell] = VISION_SEEN;
    if (explored_cells[cell] == 0) {
        explored_cells[cell] = 1;
        new_cells_explored = 1;
    }
    return 1;
}

// Rings outward until a ring in which he saw nothing.
void trace_soldier_sight(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    const int sx = soldier.x, sy = soldier.y;
    for (int d = 1; d < MAP_SIZE; ++d) {
        int seen = 0;
        for (int x = std::max(sx - d, 0); x <= std::min(sx + d, MAP_SIZE - 1); ++x) {
            if (std::abs(x - sx) == d) {
                for (int y = std::max(sy - d, 0); y <= std::min(sy + d, MAP_SIZE - 1); ++y)
                    seen += trace_ring_cell(soldier, x, y);
            } else {
                if (sy - d >= 0)
                    seen += trace_ring_cell(soldier, x, sy - d);
                if (sy + d < MAP_SIZE)
                    seen += trace_ring_cell(soldier, x, sy + d);
            }
        }
        if (seen == 0)
            break;
    }
}

void rebuild_soldier_grid(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    if (!is_on_map(soldier.x, soldier.y))
        return;
    int own = soldier.x * MAP_SIZE + soldier.y;
    explored_cells[own] = 1;
    std::memcpy(soldier.vision, sight_index.fresh_grid, sizeof soldier.vision);
    soldier.vision[own] = VISION_SEEN;
    index_soldier(slot);
    trace_soldier_sight(slot);
    grade_vision_cone(slot);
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

void wake_seen_leader() {
    const MISSION &mission = current_mission_record();
    ENEMY &leader = enemies[0];
    if (mission.objective_type == OBJECTIVE_KILL_LEADER && leader.active == 0 &&
        leader.kind == ENEMY_KIND_LEADER && get_squad_visibility(leader.x, leader.y, 1, -1, 0) > 0)
        leader.active = 1;
}

void discover_seen_entry_points() {
    MISSION &mission = current_mission_record();
    for (int i = 0; i < mission.n_enemy_spawns && i < MAX_ENEMY_SPAWNS; ++i) {
        ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
        if (!spawn.discovered && get_squad_visibility(spawn.x, spawn.y, 1, -1, 0) > 0)
            spawn.discovered = 1;
    }
}

} // namespace

int update_squad_los() {
    new_cells_explored = 0;
    build_sight_index();
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        if (current_soldier(slot).status == SOLDIER_ON_MAP)
            rebuild_soldier_grid(slot);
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
    const int weapon = soldier.weapon;
    const bool overwatch_weapon = weapon == WEAPON_BOLTER || weapon == WEAPON_CANNON;
    for (int r = 1; r < MAP_SIZE; ++r) {
        int row_on_map = 0;
        for (int k = -r; k <= r; ++k) {
            int x, y;
            cone_cell(soldier, r, k, x, y);
            if (!is_on_map(x, y))
                continue;
            row_on_map = 1;
            int &value = soldier.vision[x * MAP_SIZE + y];
            if (value == VISION_SEEN)
                value =
                    (r <= OVERWATCH_RANGE && overwatch_weapon) ? VISION_OVERWATCH : VISION_IN_CONE;
        }
        if (!row_on_map)
            break; // the row lies past the map's edge, and so do all after it
        if (weapon == WEAPON_CLAWS || weapon == WEAPON_HAMMER)
            break;
        if ((weapon == WEAPON_CANNON || weapon == WEAPON_FLAMER) && soldier.ammo == 0)
            break;
        if (weapon == WEAPON_FLAMER && r >= OVERWATCH_RANGE)
            break;
    }
    if (weapon == WEAPON_FLAMER && soldier.ammo >= 1) {
        // The flamer does not aim at closed doors.
        const MISSION &mission = current_mission_record();
        for (const DOOR &door : mission.doors) {
            if (door.kind == -1 || door.state != DOOR_CLOSED || !is_on_map(door.x, door.y))
                continue;
            int &value = soldier.vision[door.x * MAP_SIZE + door.y];
            if (value == VISION_IN_CONE)
                value = VISION_SEEN;
        }
    }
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
        if (overwatch_rule == 1 && value == VISION_OVERWATCH && s.overwatch == 0)
            value = VISION_IN_CONE;
        if (value > best)
            best = value;
    }
    return best;
}
