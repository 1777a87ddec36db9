// The walking-distance flood used for sound volumes, reinforcements and the radio signal.
#include "tactics/pathfinder.h"

#include "tactics/board.h"

int noise_map[MAP_CELLS];
int walk_distance_grid[MAP_CELLS];
int walk_distance_best = 12;

constexpr int WALK_FAR = 12;
static const int walk_dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
static const int walk_dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

static void prepare_walk_grid(int x, int y, int keep_doors) {
    const MISSION &mission = current_mission_record();
    for (int cx = 0; cx < MAP_SIZE; cx++)
        for (int cy = 0; cy < MAP_SIZE; cy++) {
            int logic = get_logic_cell(mission, cx, cy);
            walk_distance_grid[cx * MAP_SIZE + cy] =
                (logic == LOGIC_VOID || logic == LOGIC_TUNNEL) ? 0 : WALK_FAR;
        }
    if (!keep_doors)
        for (int d = 0; d < door_count; d++) {
            const DOOR &door = mission.doors[d];
            if (door.state == DOOR_CLOSED && is_on_map(door.x, door.y))
                walk_distance_grid[door.x * MAP_SIZE + door.y] = 0;
        }
    walk_distance_grid[x * MAP_SIZE + y] = 0;
    walk_distance_best = WALK_FAR;
}

static bool soldier_sought_at(int x, int y, int s) {
    if (s == -1)
        return find_soldier_at(x, y, -1) != -1;
    const SOLDIER &soldier = current_soldier(s);
    return soldier.x == x && soldier.y == y;
}

int get_walk_distance_to_soldier(int x, int y, int s, int depth, int keep_doors) {
    if (depth == 0) {
        if (!is_on_map(x, y))
            return WALK_FAR;
        if (s != -1 && soldier_sought_at(x, y, s))
            return 0;
        prepare_walk_grid(x, y, keep_doors);
    } else {
        int &cell = walk_distance_grid[x * MAP_SIZE + y];
        if (walk_distance_best <= depth || cell <= depth)
            return walk_distance_best;
        cell = depth;
        if (soldier_sought_at(x, y, s)) {
            walk_distance_best = depth;
            return depth;
        }
    }
    // Off the map counts as void: a neighbour there is never walked.
    for (int dir = 0; dir < 8; dir++) {
        int nx = x + walk_dx[dir], ny = y + walk_dy[dir];
        if (is_on_map(nx, ny) && walk_distance_grid[nx * MAP_SIZE + ny] > depth)
            get_walk_distance_to_soldier(nx, ny, s, depth + 1, keep_doors);
    }
    return walk_distance_best;
}
