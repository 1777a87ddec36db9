// The plain versions of linking and of the hub search: every cell test asks every hub, every pair
// is walked in both loop orders, every search tries every slot for a link.
#include "tests/tactics/literal_network.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/platform.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/pathfinder.h"
#include "tactics/waypoints.h"
#include "tests/tactics/fixtures.h"

namespace {

// Tells whether a line may pass a cell. Void and missing floor close it in both modes. Mode 1337
// then asks about soldiers and items and ignores hubs; otherwise mode is the index of the one hub
// that may stand on the cell, and -1 excuses none.
int literal_cell_open(int x, int y, int mode) {
    int logic = get_logic_cell(fixture_mission(), x, y);
    if (logic == LOGIC_VOID || logic == LOGIC_NO_FLOOR)
        return 0;
    if (mode == 1337) {
        for (int s = 0; s < SQUAD_SIZE; s++) {
            const SOLDIER &soldier = current_soldier(s);
            if (soldier.status == SOLDIER_ON_MAP && soldier.x == x && soldier.y == y)
                return 0;
        }
        for (const ITEM &item : fixture_mission().items)
            if (item.type != -1 && item.x == x && item.y == y) {
                // Only the first item found on the cell counts, because the loop stops there. A
                // blocking flame closes the cell only while unlimited_flames is 1; other blocking
                // items close it regardless.
                bool flame = item.type == ITEM_FLAME;
                if (item.blocks == 1 && (!flame || fixture_mission().unlimited_flames == 1))
                    return 0;
                break;
            }
        return 1;
    }
    // Slots from hub_count on are free, as the rebuild leaves them.
    for (int h = 0; h < hub_count; h++)
        if (hubs[h].active == 1 && hubs[h].x == x && hubs[h].y == y && h != mode)
            return 0;
    return 1;
}

// Walks from (sx, sy) towards (ex, ey), one cell per k along the longer axis. Counting starts at
// 1, so the hub at the start does not block its own line. The end hub is excused only on the step
// whose middle falls on the end cell.
int literal_line_clear(int end_hub, int ex, int ey, int sx, int sy, double stx, double sty) {
    for (int k = 1; k < 400; k++) {
        double px = sx + k * stx, py = sy + k * sty;
        int cx = int(px + 0.5), cy = int(py + 0.5);
        int mode = (cx == ex && cy == ey) ? end_hub : -1;
        // The three samples of a step share one coordinate on the longer axis and can differ only
        // on the shorter. From (2,2) with steps 1 and 0.5, k = 1 gives px 3 and py 2.5, and the
        // samples land on (3,2), (3,3) and (3,3), so a slanted line needs both cells it brushes.
        if (!literal_cell_open(int(px - 0.4 * stx + 0.5), int(py - 0.4 * sty + 0.5), mode))
            return 0;
        if (!literal_cell_open(cx, cy, mode))
            return 0;
        if (!literal_cell_open(int(px + 0.4 * stx + 0.5), int(py + 0.4 * sty + 0.5), mode))
            return 0;
        // A line may squeeze past one closed side cell but not between two. On the last step the
        // side cells are tested for soldiers and items instead of hubs.
        int corner = (cx == ex && cy == ey) ? 1337 : -1;
        if (!literal_cell_open(int(cx - stx), cy, corner) &&
            !literal_cell_open(cx, int(cy - sty), corner))
            return 0;
        if (cx == ex && cy == ey)
            return 1;
    }
    return 0;
}

bool usable(int h) {
    return hubs[h].active == 1 && hubs[h].x >= 0 && hubs[h].x < 100 && hubs[h].y >= 0 &&
           hubs[h].y < 100 && hubs[h].type != 9;
}

// Hubs of these types link only along a row or a column; an exact diagonal does not count as
// straight.
bool straight_only(int h) {
    int t = hubs[h].type;
    return t == 1 || t == 3 || t == 4 || t == 7;
}

} // namespace

// Builds the links by walking each usable pair twice, once from each end. A clear walk sets both
// entries, but a failed one zeroes only its own, so order matters. For i < j the pair (j, i) comes
// later: links[i][j] is 1 if either walk was clear, while links[j][i] follows the later walk
// alone.
std::vector<std::vector<char>> literal_link_matrix() {
    // Every entry outside the hubs in use stays 0: those slots are free.
    std::vector<std::vector<char>> links(MAX_HUBS, std::vector<char>(MAX_HUBS, 0));
    for (int i = 0; i < hub_count; i++)
        for (int j = 0; j < hub_count; j++) {
            if (i != j && usable(i) && usable(j)) {
                // The walk runs from j to i, so the offset points that way. The longer axis gets a
                // step of 1 or -1 and the shorter a fraction: an offset of (4, -2) gives steps 1
                // and -0.5 and arrives after four steps.
                int dx = hubs[i].x - hubs[j].x, dy = hubs[i].y - hubs[j].y;
                double stx, sty;
                if (std::abs(dx) >= std::abs(dy)) {
                    stx = dx < 0 ? -1 : 1;
                    sty = dy == 0 ? 0 : double(dy) / std::abs(dx);
                } else {
                    sty = dy < 0 ? -1 : 1;
                    stx = dx == 0 ? 0 : double(dx) / std::abs(dy);
                }
                bool straight = stx == 0 || sty == 0;
                if (literal_line_clear(i, hubs[i].x, hubs[i].y, hubs[j].x, hubs[j].y, stx, sty) &&
                    (straight || (!straight_only(i) && !straight_only(j)))) {
                    links[i][j] = 1;
                    links[j][i] = 1;
                    continue;
                }
            }
            links[i][j] = 0;
        }
    return links;
}

// ---- The search ------------------------------------------------------------------------------

namespace {

// The hubs on the enemy path now being tried, indexed by n. Deeper calls overwrite the entries
// past their own n, so only 0 to n are valid at a given moment.
int stack[100];

// Extra score for choosing a hub as target, added once at the end of a path and not to the running
// cost. With objective 0 and a soldier of weapon 3 on a type 1 hub, depth 7 gives 32 + 4 = 36,
// tripled to 108; depth 6 gives 36, since the tripling starts only above 6.
int penalty_of(const HUB &hub, int depth) {
    const MISSION &m = fixture_mission();
    int p = 0;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (hub.type != 1 || soldier.x != hub.x || soldier.y != hub.y)
            continue;
        if ((m.objective_type == 0 && soldier.weapon != 1) ||
            (m.objective_type == 2 && soldier.carried_item == -1))
            p += depth < 6 ? 4 : 32;
    }
    // This assigns instead of adding, so it replaces whatever the first loop gathered. The weapon
    // loop below still adds to it.
    if ((m.objective_type == 5 || m.objective_type == 4) && hub.type != 3 && !hub.guarded)
        p = depth < 6 ? 4 : 16;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (hub.type != 1 || soldier.x != hub.x || soldier.y != hub.y)
            continue;
        // The first matching branch ends the chain. Weapon 1 therefore adds nothing even with a
        // defence set, while weapons 0 and 2 without overwatch fall through to the defence tests.
        if (soldier.weapon == 0 && soldier.overwatch != 0)
            p += 2;
        else if (soldier.weapon == 1)
            p += 0;
        else if (soldier.weapon == 2 && soldier.overwatch != 0)
            p += soldier.ammo / 2;
        else if (soldier.weapon == 3 || soldier.weapon == 4)
            p += 4;
        else if (soldier.defence == 1)
            p += 2;
        else if (soldier.defence == 2)
            p += 4;
    }
    return depth > 6 ? p * 3 : p;
}

// Depth-first search over linked hubs. A negative e stands for a spawn, so -1 is spawn 0 and -3 is
// spawn 2; otherwise e is an enemy. Cost is the weighted sum that steers the search, depth the
// distance covered, and n the position in the enemy's path. Results go into the spawn or enemy
// record, not to the caller.
void search(int e, int h, int cost, int depth, int n) {
    if (depth >= 200)
        return;
    // Depth 0 marks the outermost call, which clears the costs left by an earlier search and finds
    // the starting hub itself. The h and cost passed in are ignored here. With no hub at the
    // start, the search ends with the enemy's target still -1.
    if (depth == 0) {
        for (int i = 0; i < hub_count; i++)
            hubs[i].best_cost = -1;
        cost = n = 0;
        if (e < 0) {
            const ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[-1 - e];
            h = find_hub_at(spawn.x, spawn.y, 0);
        } else {
            for (int i = 0; i < 100; i++)
                stack[i] = enemies[e].path_hubs[i] = -1;
            enemies[e].target_hub = enemies[e].path_score = enemies[e].target_distance = -1;
            h = find_hub_at(enemies[e].x, enemies[e].y, 1);
        }
        if (h == -1)
            return;
    } else if (hubs[h].best_cost != -1 && hubs[h].best_cost <= cost) {
        return;
    }
    // Recorded before going deeper, so a path that loops back to this hub is dropped unless it
    // arrives cheaper.
    hubs[h].best_cost = cost;
    const MISSION &m = fixture_mission();
    if (e < 0) {
        if (hubs[h].type == 4 && m.objective_type == 8) {
            int d = find_door_at(hubs[h].x, hubs[h].y, 1);
            if (d != -1 && (m.doors[d].kind == 1 || m.doors[d].kind == 2) &&
                find_marker_at(hubs[h].x, hubs[h].y) != -1)
                return;
        }
        if (m.unlimited_flames == 1 && hubs[h].type == 6)
            return;
    } else {
        stack[n] = h;
        // In mode 0 a path is given up as soon as its cost alone exceeds the score already held.
        if (enemies[e].target_mode == 0 && enemies[e].target_hub != -1 &&
            enemies[e].path_score < cost)
            return;
    }
    int type = hubs[h].type;
    // A target ends the path: its neighbours are not expanded, even when the search starts on it.
    bool target = type == 1 || type == 3 || (type == 8 && e >= 0 && enemies[e].kind == 2);
    if (!target) {
        // Slots are tried from the highest down. Keep this order: among equal scores in mode 0 the
        // later one wins, and in mode 1 the order decides which target each random number falls
        // on.
        for (int j = hub_count - 1; j >= 0; j--) {
            if (!(n + 1 < 100 && hub_linked(hubs[h], j) && hubs[j].active == 1))
                continue;
            double dx = hubs[j].x - hubs[h].x, dy = hubs[j].y - hubs[h].y;
            // The distance is cut to a whole number, so an offset of (3, 3) counts as 4. With
            // exposure 2, distance 5, weight 1, recent_deaths 3, in_fire_arc 0 and aggressive 2,
            // an enemy pays (10 + 3 + 0 + 1) * 2 = 28 for the link, and a spawn pays 10 + 1 = 11.
            int d = int(std::sqrt(dx * dx + dy * dy));
            int c;
            if (e < 0)
                c = hubs[j].exposure * d + hubs[j].weight + cost;
            else
                c = (hubs[j].exposure * d + hubs[j].recent_deaths + hubs[j].in_fire_arc +
                     hubs[j].weight) *
                        enemies[e].aggressive +
                    cost;
            if (hubs[j].best_cost == -1 || hubs[j].best_cost > c)
                search(e, j, c, depth + d, e < 0 ? 0 : n + 1);
        }
        return;
    }
    if (e < 0) {
        ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[-1 - e];
        // A spawn keeps the path of least depth, not of least cost; path_score is merely the cost
        // of that path. An equal depth does not replace it.
        if (spawn.path_depth == -1 || spawn.path_depth > depth) {
            spawn.path_depth = depth;
            spawn.path_score = cost;
        }
        return;
    }
    ENEMY &enemy = enemies[e];
    // For objective 9 a type 8 hub is refused while the squad sees the enemy's cell or its home
    // cell, unless enemy 0 stands on that hub.
    if (m.objective_type == 9 && type == 8 &&
        (enemies[0].x != hubs[h].x || enemies[0].y != hubs[h].y) &&
        (get_squad_visibility(enemy.x, enemy.y, 0, -1, 0) > 0 ||
         get_squad_visibility(enemy.home_x, enemy.home_y, 0, -1, 0) > 0))
        return;
    int score = cost + penalty_of(hubs[h], depth);
    // From here on the target just reached competes with the one held. Mode 0 keeps the lower
    // score. The other tests apply only from depth 6 on: mode 1 replaces a held target on one roll
    // in three, and mode 2 keeps the higher score. Nearer targets get past these tests and replace
    // the held one.
    bool far = depth >= 6;
    if (enemy.target_mode == 0 && enemy.path_score != -1 && enemy.path_score < score)
        return;
    // The roll comes last in the condition, so a random number is drawn only in mode 1, for a far
    // target, with another already held. Reordering the tests would change how many numbers are
    // drawn.
    if (enemy.target_mode == 1 && far && enemy.target_hub != -1 && game_rand() % 3 != 0)
        return;
    if (enemy.target_mode == 2 && far && enemy.path_score != -1 && enemy.path_score > score)
        return;
    // A set previous_target_hub bars every other far target; literal_choice uses this to find a
    // new path to the same hub.
    if (enemy.previous_target_hub != -1 && far && h != enemy.previous_target_hub)
        return;
    enemy.target_distance = depth;
    enemy.path_length = n;
    enemy.target_hub = h;
    // The target sits at index n, which is also path_length, and -1 fills the rest so that nothing
    // of a longer earlier path remains.
    for (int i = 0; i < 100; i++)
        enemy.path_hubs[i] = i < n ? stack[i] : (i == n ? h : -1);
    enemy.path_score = score;
}

SEARCH_RESULT result_of(int e) {
    if (e < 0) {
        const ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[-1 - e];
        return {-1, spawn.path_score, spawn.path_depth, 0, {}};
    }
    const ENEMY &enemy = enemies[e];
    return {enemy.target_hub, enemy.path_score, enemy.target_distance, enemy.path_length,
            std::vector<int>(enemy.path_hubs, enemy.path_hubs + 100)};
}

// The search clears an enemy's result at its start but not a spawn's, so without this an old,
// shorter path_depth would survive and hide the new result.
void prepare(int e) {
    if (e < 0) {
        ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[-1 - e];
        spawn.path_depth = spawn.path_score = -1;
    }
}

} // namespace

bool SEARCH_RESULT::operator==(const SEARCH_RESULT &other) const {
    return target_hub == other.target_hub && path_score == other.path_score &&
           target_distance == other.target_distance && path_length == other.path_length &&
           path_hubs == other.path_hubs;
}

SEARCH_RESULT literal_search(int e) {
    prepare(e);
    search(e, -1, 0, 0, 0);
    return result_of(e);
}

// Plays through the whole choice of a target for enemy e, which must not be negative. A visible
// squad turns the enemy to mode 0 with aggressive 1. Otherwise a held target is searched for
// again, and only if none is left does a fresh search run.
SEARCH_RESULT literal_choice(int e) {
    ENEMY &enemy = enemies[e];
    // Searches by lowest score while far targets are limited to the present one. The target has to
    // be copied first because the search resets it to -1, and the enemy's own mode is put back
    // afterwards.
    auto search_in_mode_zero = [&] {
        enemy.previous_target_hub = enemy.target_hub;
        int mode = enemy.target_mode;
        enemy.target_mode = 0;
        search(e, -1, 0, 0, 0);
        enemy.target_mode = mode;
    };
    if (enemy.target_mode == 0) {
        enemy.target_hub = -1;
    } else if (get_squad_visibility(enemy.x, enemy.y, 0, -1, 0) > 0) {
        enemy.target_mode = 0;
        enemy.aggressive = 1;
        enemy.target_hub = -1;
    } else if (enemy.target_hub != -1) {
        search_in_mode_zero();
    }
    // Also reached when the repeated search above found nothing. Clearing the previous target
    // lifts the limit on far hubs.
    if (enemy.target_hub == -1) {
        enemy.previous_target_hub = -1;
        search(e, -1, 0, 0, 0);
        // Modes other than 0 may settle on a target by a costly path, so a second search in mode 0
        // looks for the cheapest one to it. A target nearer than depth 6 can still take its place.
        if (enemy.target_hub != -1 && enemy.target_mode != 0)
            search_in_mode_zero();
    }
    return result_of(e);
}

// Runs the game's search from the same starting state as literal_search, so that the two results
// can be compared. Both write to the same records, which is why result_of hands back a copy.
SEARCH_RESULT game_search(int e) {
    prepare(e);
    search_best_hub_path(e, -1, 0, 0, 0);
    return result_of(e);
}

// ---- Random boards
// -------------------------------------------------------------------------------

void build_random_board(unsigned seed, bool to_the_edges) {
    // Everything below draws from one stream of random numbers, so adding, removing or moving a
    // draw changes the rest of the board for a given seed.
    start_fixture(seed);
    auto draw = [](int n) { return game_rand() % n; };
    if (to_the_edges) {
        fixture_room(0, 0, 20 + draw(60), draw(3));
        fixture_room(0, 0, draw(3), 20 + draw(60));
    }
    // Rooms joined by corridors, so that there are corners, entrances and dead ends.
    int rooms = 4 + draw(5);
    int last_x = -1, last_y = -1;
    for (int r = 0; r < rooms; r++) {
        int x = 2 + draw(80), y = 2 + draw(80), w = 2 + draw(12), h = 2 + draw(12);
        fixture_room(x, y, std::min(x + w, 97), std::min(y + h, 97));
        if (last_x != -1) {
            // An L-shaped corridor joins a point of the last room to the corner of the new one.
            // From (10,20) to (30,50) it runs along y = 20 to x = 30, then along x = 30 to y = 50.
            fixture_room(std::min(last_x, x), last_y, std::max(last_x, x), last_y);
            fixture_room(x, std::min(last_y, y), x, std::max(last_y, y));
        }
        last_x = x + draw(w);
        last_y = y + draw(h);
    }
    // Pillars, holes, vents and a tunnel.
    for (int i = 0; i < 40; i++) {
        int x = 1 + draw(98), y = 1 + draw(98);
        // Only normal cells are changed, and the second draw happens only for them. About one hit
        // in three becomes a hole, the others void.
        if (get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL)
            set_logic_cell(fixture_mission(), x, y, draw(3) == 0 ? LOGIC_NO_FLOOR : LOGIC_VOID);
    }
    for (int i = 0; i < 10; i++) {
        int x = 1 + draw(98), y = 1 + draw(98);
        if (get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL)
            set_logic_cell(fixture_mission(), x, y, LOGIC_AIR_VENT);
    }
    int tx = 5 + draw(80), ty = 5 + draw(80);
    // The tunnel is cut through void only, so where the eight cells cross a room the floor stays
    // as it is.
    for (int x = tx; x < tx + 8; x++)
        if (get_logic_cell(fixture_mission(), x, ty) == LOGIC_VOID)
            set_logic_cell(fixture_mission(), x, ty, LOGIC_TUNNEL);
    // Gives up after 1000 tries, leaving x and y on a cell that is not normal floor; callers must
    // skip the placement on false. Only the logic of the cell is tested, not what already stands
    // there.
    auto random_floor = [&](int &x, int &y) {
        for (int tries = 0; tries < 1000; tries++) {
            x = draw(100);
            y = draw(100);
            if (get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL)
                return true;
        }
        return false;
    };
    int x, y;
    for (int i = 0; i < 3; i++)
        if (random_floor(x, y))
            fixture_door(draw(3), x, y, draw(2) == 0 ? DOOR_CLOSED : DOOR_OPEN);
    for (int i = 0; i < 4; i++)
        if (random_floor(x, y))
            fixture_item(draw(2) == 0 ? ITEM_FLAME : 3 + draw(4), x, y);
    fixture_mission().unlimited_flames = draw(2);
    for (int i = 0; i < 2; i++)
        if (random_floor(x, y))
            fixture_entry_point(x, y, FACING_NORTH);
    // Doors, items and entry points are placed before this call, soldiers and enemies after it, so
    // the closing rebuild_dynamic_hubs has to come last.
    build_static_hubs(4);
    for (int s = 0; s < 4; s++)
        if (random_floor(x, y)) {
            SOLDIER &soldier = fixture_soldier(s, x, y);
            soldier.weapon = draw(5);
            soldier.defence = draw(3);
            soldier.overwatch = draw(2);
            soldier.ammo = draw(20);
            for (VISION_CELL &cell : soldier.vision)
                cell = 0;
            // The same cell can be drawn twice, so at most 300 cells end up non-zero.
            for (int c = 0; c < 300; c++)
                soldier.vision[draw(MAP_CELLS)] = 1 + draw(3);
        }
    for (int i = 0; i < 6; i++)
        if (random_floor(x, y)) {
            int e = fixture_enemy(x, y);
            enemies[e].aggressive = 1 + draw(3);
            enemies[e].target_mode = draw(4);
            // Gives kind 0 or 1. The search takes type 8 hubs as targets only for kind 2, which a
            // caller has to set itself.
            enemies[e].kind = draw(2);
            enemies[e].target_hub = enemies[e].previous_target_hub = -1;
            enemies[e].path_score = -1;
        }
    rebuild_dynamic_hubs();
}

namespace {

// Holds the least depth at which each cell was reached. It starts at 12 for open cells and 0 for
// closed ones, so the one comparison with depth stops both at walls and at cells reached as
// quickly before.
int literal_walk_grid[MAP_CELLS];
int literal_walk_best;

bool literal_sought(int x, int y, int s) {
    if (s == -1)
        return find_soldier_at(x, y, -1) != -1;
    return current_soldier(s).x == x && current_soldier(s).y == y;
}

void literal_walk(int x, int y, int s, int depth) {
    int &cell = literal_walk_grid[x * MAP_SIZE + y];
    if (literal_walk_best <= depth || cell <= depth)
        return;
    cell = depth;
    if (literal_sought(x, y, s)) {
        literal_walk_best = depth;
        return;
    }
    for (int dir = 0; dir < 8; dir++) {
        int nx = x + direction_dx[dir], ny = y + direction_dy[dir];
        if (is_on_map(nx, ny) && literal_walk_grid[nx * MAP_SIZE + ny] > depth)
            literal_walk(nx, ny, s, depth + 1);
    }
}

} // namespace

// Counts steps in eight directions to soldier s, or to the nearest soldier for -1. The answer 12
// means twelve or more, no way through, or a start off the map. A soldier three cells along and
// two across is 3 steps away on open floor.
int literal_walk_distance(int x, int y, int s, int keep_doors) {
    if (!is_on_map(x, y))
        return 12;
    // Only a named soldier can be found on the starting cell. For -1 the walk begins at the
    // neighbours and the start is closed, so a soldier standing there is not counted.
    if (s != -1 && literal_sought(x, y, s))
        return 0;
    const MISSION &m = fixture_mission();
    for (int cx = 0; cx < MAP_SIZE; cx++)
        for (int cy = 0; cy < MAP_SIZE; cy++) {
            int logic = get_logic_cell(m, cx, cy);
            literal_walk_grid[cx * MAP_SIZE + cy] =
                (logic == LOGIC_VOID || logic == LOGIC_TUNNEL) ? 0 : 12;
        }
    // With keep_doors set, closed doors do not get in the way; otherwise their cells are closed
    // like walls.
    if (!keep_doors)
        for (int d = 0; d < door_count; d++)
            if (m.doors[d].state == DOOR_CLOSED && is_on_map(m.doors[d].x, m.doors[d].y))
                literal_walk_grid[m.doors[d].x * MAP_SIZE + m.doors[d].y] = 0;
    literal_walk_grid[x * MAP_SIZE + y] = 0;
    literal_walk_best = 12;
    for (int dir = 0; dir < 8; dir++) {
        int nx = x + direction_dx[dir], ny = y + direction_dy[dir];
        if (is_on_map(nx, ny) && literal_walk_grid[nx * MAP_SIZE + ny] > 0)
            literal_walk(nx, ny, s, 1);
    }
    return literal_walk_best;
}

namespace {

// Cost and direction per cell, shared by the three steps below. The trace resets it and lays the
// hub path, the flood spreads around that, and the descent reads it, so they must run in this
// order.
STEP_CELL literal_field[MAP_SIZE][MAP_SIZE];

// Cells off the map read as STEP_NEVER, which spares callers a bounds test.
int literal_step_cost(int x, int y) {
    return is_on_map(x, y) ? literal_field[x][y].cost : STEP_NEVER;
}

// Follows the enemy's hub path in a straight line from hub to hub and writes the running cost and
// the direction of travel into each cell passed. It leaves no marks if the enemy stands neither on
// its goal nor on the first hub of the path.
void literal_trace(ENEMY &enemy) {
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            int logic = cell_logic(x, y);
            bool walked = logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT || logic == LOGIC_TUNNEL;
            literal_field[x][y] = {walked ? STEP_UNREACHED : STEP_NEVER, -1};
        }
    double px = enemy.x + 0.5, py = enemy.y + 0.5, sx = 0, sy = 0;
    int k = 1, c = 0, direction = -1;
    for (int walked = 0; walked < MAX_PATH_HUBS * 2 * MAP_SIZE; walked++) {
        if (px < 0 || py < 0 || px >= MAP_SIZE || py >= MAP_SIZE)
            return;
        int x = int(px), y = int(py);
        if (x == enemy.target_x && y == enemy.target_y) {
            literal_field[x][y] = {c, STEP_GOAL};
            return;
        }
        int reached = k - 1 < MAX_PATH_HUBS ? enemy.path_hubs[k - 1] : -1;
        if (reached != -1 && hubs[reached].x == x && hubs[reached].y == y) {
            k++;
            int next = k - 1 < MAX_PATH_HUBS ? enemy.path_hubs[k - 1] : -1;
            if (next == -1)
                return;
            sx = hubs[next].x + 0.5 - px;
            sy = hubs[next].y + 0.5 - py;
            double longer = std::max(std::fabs(sx), std::fabs(sy));
            if (longer > 0) {
                sx /= longer;
                sy /= longer;
                // The direction comes from the signs alone, so a leg of (4, 2) is stored as a
                // diagonal although its steps are 1 and 0.5.
                int ix = sx > 0 ? 1 : (sx < 0 ? -1 : 0), iy = sy > 0 ? 1 : (sy < 0 ? -1 : 0);
                direction = -1;
                for (int d = 0; d < 8; d++)
                    if (direction_dx[d] == ix && direction_dy[d] == iy)
                        direction = d;
            }
        }
        if (direction < 0 || direction > 7)
            return;
        literal_field[x][y] = {c, direction};
        px += sx;
        py += sy;
        c += 1;
        // A cell costs 1 plus its noise, charged on entering, so the starting cell costs 0.
        if (px >= 0 && py >= 0 && px < MAP_SIZE && py < MAP_SIZE)
            c += noise_map[int(px) * MAP_SIZE + int(py)];
    }
}

bool literal_marked = false; // the flood marked the goal

// Spreads from the enemy by recursion, overwriting a cell only with a lower cost. The traced
// directions lead it along the hub path. Facing changes at the first choice other than 0 and then
// stays, with turned remembering that, and the goal is marked only if facing is even or negative.
void literal_flood(ENEMY &enemy, int facing, int x, int y, int c, int turned) {
    if (x == enemy.target_x && y == enemy.target_y) {
        if (facing % 2 == 0 || facing < 0) {
            literal_field[x][y] = {c, STEP_GOAL};
            enemy.target_distance = FLOOD_GOAL_MARKED;
            literal_marked = true;
        }
        return;
    }
    STEP_CELL &here = literal_field[x][y];
    if (c > 0) {
        if (here.cost <= c)
            return;
        here.cost = c;
    }
    int base = here.direction != -1 ? here.direction : facing;
    for (int choice = 0; choice < 5; choice++) {
        int n = get_turned_direction(base, choice);
        if (n == -1)
            continue;
        int mx = x + direction_dx[n], my = y + direction_dy[n];
        if (n % 2 == 1 && (cell_logic(x, y) == LOGIC_TUNNEL || cell_logic(mx, my) == LOGIC_TUNNEL))
            continue;
        int m_cost = literal_step_cost(mx, my);
        if (m_cost == STEP_NEVER)
            continue;
        // Read afresh for each choice, because a deeper call that marks the goal changes
        // target_distance.
        int bound = enemy.target_distance > 0 ? enemy.target_distance : FLOOD_GOAL_MARKED;
        bool m_is_goal = mx == enemy.target_x && my == enemy.target_y;
        // This returns instead of moving to the next choice. With a bound of 5 and c = 4 only the
        // goal may be entered, and another open neighbour tried before it ends the call.
        if (c >= bound || (c + 1 >= bound && !m_is_goal))
            return;
        int next_facing = choice == 0 || turned ? facing : n;
        int next_turned = choice == 0 ? turned : 1;
        if ((m_cost != STEP_UNREACHED && m_cost < c) || can_enter_cell(mx, my, 0, 0, -1) != 1)
            continue;
        int next_cost = c + 1 + noise_map[mx * MAP_SIZE + my];
        if (!m_is_goal && next_cost > 0 && m_cost <= next_cost)
            continue;
        literal_flood(enemy, next_facing, mx, my, next_cost, next_turned);
    }
}

// Walks back from the goal to the enemy over falling costs. Each move goes in at the front and is
// negated, so steps[0] ends up as the enemy's first move; of a ten-cell path the first eight moves
// remain. A walk that gets stuck leaves all steps and the distance at 0.
void literal_descent(ENEMY &enemy, STEP_PLAN &plan) {
    auto clear = [&] {
        for (auto &step : plan.steps)
            step[0] = step[1] = 0;
        plan.target_distance = 0;
    };
    clear();
    int x = enemy.target_x, y = enemy.target_y, best = STEP_UNREACHED;
    for (int walked = 0; walked < 100000; walked++) {
        if (x == enemy.x && y == enemy.y)
            return;
        if (!is_on_map(x, y))
            break;
        for (int i = 7; i > 0; i--) {
            plan.steps[i][0] = plan.steps[i - 1][0];
            plan.steps[i][1] = plan.steps[i - 1][1];
        }
        plan.steps[0][0] = plan.steps[0][1] = 0;
        int door = find_door_at(x, y, 1) != -1 ? 1 : 0;
        int taken = -1;
        for (int d = 0; d < 8; d += 2) {
            int cost = literal_step_cost(x + direction_dx[d], y + direction_dy[d]);
            // Costs must fall strictly, except on a door cell, where an equal one will do: with
            // best at 7 a door accepts 7, other cells need 6 or less.
            if (cost != STEP_NEVER && cost < best + door) {
                best = cost;
                taken = d;
            }
        }
        // Odd directions are not tried from the goal itself, from a door or in a tunnel, and they
        // must beat the best even one.
        if (walked > 0 && !door && cell_logic(x, y) != LOGIC_TUNNEL)
            for (int d = 1; d < 8; d += 2) {
                int nx = x + direction_dx[d], ny = y + direction_dy[d];
                int cost = literal_step_cost(nx, ny);
                if (cost != STEP_NEVER && cost < best && cell_logic(nx, ny) != LOGIC_TUNNEL) {
                    best = cost;
                    taken = d;
                }
            }
        if (taken == -1)
            break;
        plan.steps[0][0] = -direction_dx[taken];
        plan.steps[0][1] = -direction_dy[taken];
        x += direction_dx[taken];
        y += direction_dy[taken];
        plan.target_distance++;
    }
    clear();
}

} // namespace

// Steps and distance must match exactly, but field cells may differ where they cannot affect the
// descent. With least_beside_goal at 9, both costs must be at least 11, or 10 on the goal cell.
// The limits are read from plain, so the arguments cannot be swapped; loose may be null and
// otherwise counts the tolerated cells.
bool plans_agree(const STEP_PLAN &game, const STEP_PLAN &plain, int *loose) {
    if (game.target_distance != plain.target_distance || game.steps != plain.steps)
        return false;
    for (int i = 0; i < MAP_CELLS; i++) {
        const STEP_CELL &a = game.field[i], &b = plain.field[i];
        if (a.cost == b.cost && a.direction == b.direction)
            continue;
        const int at_least = plain.least_beside_goal + (i == plain.marked_goal ? 1 : 2);
        if (plain.marked_goal == -1 || a.cost < at_least || b.cost < at_least)
            return false;
        if (loose)
            ++*loose;
    }
    return true;
}

STEP_PLAN literal_step_plan(int e) {
    // A copy, because the flood writes to target_distance and the real enemy must stay as it was.
    ENEMY enemy = enemies[e];
    STEP_PLAN plan;
    literal_trace(enemy);
    int facing = is_on_map(enemy.x, enemy.y) ? literal_field[enemy.x][enemy.y].direction : -1;
    literal_marked = false;
    literal_flood(enemy, facing, enemy.x, enemy.y, 0, 0);
    // Without negative noise each step raises the cost by at least 1. Only then is it certain that
    // costlier cells play no part in the descent, so otherwise marked_goal is not set here and no
    // tolerance is granted.
    const bool rising = std::none_of(noise_map, noise_map + MAP_CELLS, [](int n) { return n < 0; });
    if (rising && literal_marked) {
        plan.marked_goal = enemy.target_x * MAP_SIZE + enemy.target_y;
        plan.least_beside_goal = STEP_UNREACHED;
        // Only even directions count, as the descent leaves the goal by one of those.
        for (int d = 0; d < 8; d += 2) {
            const int cost = literal_step_cost(enemy.target_x + direction_dx[d],
                                               enemy.target_y + direction_dy[d]);
            if (cost != STEP_NEVER)
                plan.least_beside_goal = std::min(plan.least_beside_goal, cost);
        }
    }
    literal_descent(enemy, plan);
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            plan.field[x * MAP_SIZE + y] = literal_field[x][y];
    return plan;
}

// Runs no planning itself: it copies what the game's last plan left in the step field and in the
// enemy, so call it before another plan overwrites the field.
STEP_PLAN game_step_plan(int e) {
    STEP_PLAN plan;
    const ENEMY &enemy = enemies[e];
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            plan.field[x * MAP_SIZE + y] = get_step_cell(x, y);
    plan.target_distance = enemy.target_distance;
    for (int i = 0; i < 8; i++)
        plan.steps[i] = {enemy.steps[i][0], enemy.steps[i][1]};
    return plan;
}
