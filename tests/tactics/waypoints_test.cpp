// The waypoint network on tiny maps with known hubs and links, and the fast linking against the
// plain loops on random maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemies.h"
#include "tactics/waypoints.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/literal_network.h"

namespace {

struct CELL {
    int x, y;
};

std::vector<CELL> hub_cells() {
    std::vector<CELL> cells;
    for (int h = 0; h < hub_count; h++)
        cells.push_back({hubs[h].x, hubs[h].y});
    return cells;
}

// Every link of the network as (i, j) pairs, i < j, after checking that the matrix is symmetric.
std::vector<std::pair<int, int>> link_pairs() {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < hub_count; i++)
        for (int j = 0; j < hub_count; j++) {
            EXPECT_EQ(hub_linked(hubs[i], j), hub_linked(hubs[j], i)) << i << "-" << j;
            if (i < j && hub_linked(hubs[i], j))
                pairs.push_back({i, j});
        }
    return pairs;
}

bool operator==(const CELL &a, const CELL &b) {
    return a.x == b.x && a.y == b.y;
}

// A corridor from (2, 5) east to (10, 5), then south to (10, 12): two dead ends and a corner.
void start_corridor() {
    start_fixture();
    fixture_room(2, 5, 10, 5);
    fixture_room(10, 5, 10, 12);
}

TEST(Waypoints, CorridorHasItsCornerAndDeadEndsLinkedInLine) {
    start_corridor();
    build_static_hubs(4);
    EXPECT_EQ(static_hub_count, 3);
    EXPECT_EQ(hub_cells(), (std::vector<CELL>{{2, 5}, {10, 5}, {10, 12}}));
    link_hubs();
    EXPECT_EQ(link_pairs(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));

    // A soldier halfway down: his hub and his two open neighbours cut the long line, and his
    // own hub links only along his column.
    fixture_soldier(0, 10, 9).vision[0] = 0;
    rebuild_dynamic_hubs();
    EXPECT_EQ(hub_cells(),
              (std::vector<CELL>{{2, 5}, {10, 5}, {10, 12}, {10, 9}, {10, 8}, {10, 10}}));
    EXPECT_EQ(hubs[3].type, HUB_SOLDIER);
    EXPECT_EQ(hubs[4].type, HUB_PLAIN);
    link_hubs();
    EXPECT_EQ(link_pairs(),
              (std::vector<std::pair<int, int>>{{0, 1}, {1, 4}, {2, 5}, {3, 4}, {3, 5}}));
}

TEST(Waypoints, HubCellsAreCornersEntrancesDeadEndsAndTunnelMouths) {
    start_fixture();
    fixture_room(10, 10, 20, 10);               // a corridor running east
    fixture_room(15, 11, 15, 14);               // a side passage south from (15, 10)
    fixture_room(30, 30, 34, 34);               // a room
    fixture_room(40, 40, 45, 40, LOGIC_TUNNEL); // a tunnel ending at floor
    fixture_room(46, 40, 48, 40);
    struct CASE {
        int x, y, expected;
        const char *what;
    } cases[] = {
        {10, 10, 1, "dead end"},
        {12, 10, 0, "straight corridor"},
        {15, 10, 1, "side entrance"},
        {15, 14, 1, "dead end of the side passage"},
        {30, 30, 0, "room corner, open to two sides"},
        {32, 32, 0, "room middle"},
        {45, 40, 1, "tunnel mouth"},
        {43, 40, 0, "inside the tunnel"},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(is_hub_cell(c.x, c.y), c.expected) << c.what;
}

TEST(Waypoints, NewerHubDeactivatesTheOlderOnItsCell) {
    start_fixture();
    fixture_room(0, 0, 9, 9);
    fixture_room(5, 5, 5, 5, LOGIC_TUNNEL);
    EXPECT_EQ(add_hub(3, 3, HUB_PLAIN), 1);
    EXPECT_EQ(add_hub(3, 3, HUB_ENEMY), 1);
    EXPECT_EQ(add_hub(-1, 3, HUB_PLAIN), -1);
    EXPECT_EQ(add_hub(5, 5, HUB_PLAIN), 1);
    EXPECT_EQ(hubs[0].active, 0);
    EXPECT_EQ(hubs[1].active, 1);
    EXPECT_EQ(find_hub_at(3, 3, 1), 1);
    remove_hub(1);
    EXPECT_EQ(find_hub_at(3, 3, 1), -1);
    EXPECT_EQ(find_hub_at(3, 3, 0), 1);
    EXPECT_EQ(hubs[2].type, HUB_TUNNEL) << "a plain hub on a tunnel cell";
    while (hub_count < MAX_HUBS)
        add_hub(hub_count % 10, 0, HUB_PLAIN);
    EXPECT_EQ(add_hub(1, 1, HUB_PLAIN), 0);
}

// Two hubs diagonally across the corner of a wall: the line passes between the corner cells.
TEST(Waypoints, DiagonalLinkNeedsOneOpenCornerCell) {
    struct CASE {
        bool wall_west, wall_south;
        int linked;
    } cases[] = {{true, true, 0}, {true, false, 1}, {false, true, 1}, {false, false, 1}};
    for (const CASE &c : cases) {
        // The corner cells of the step from (10, 10) to (11, 11) are (10, 11) and (11, 10).
        start_fixture();
        fixture_room(10, 10, 11, 11);
        if (c.wall_west)
            set_logic_cell(fixture_mission(), 10, 11, LOGIC_VOID);
        if (c.wall_south)
            set_logic_cell(fixture_mission(), 11, 10, LOGIC_VOID);
        add_hub(10, 10, HUB_PLAIN);
        add_hub(11, 11, HUB_PLAIN);
        link_hubs();
        EXPECT_EQ(hub_linked(hubs[0], 1), c.linked) << c.wall_west << c.wall_south;
        EXPECT_EQ(hub_linked(hubs[1], 0), c.linked) << c.wall_west << c.wall_south;
    }
}

TEST(Waypoints, StraightLineHubsLinkOnlyAlongRowAndColumn) {
    for (int type : {HUB_SOLDIER, HUB_PROTECT_MARKER, HUB_DOOR, HUB_TUNNEL, HUB_PLAIN}) {
        start_fixture();
        fixture_room(0, 0, 20, 20);
        add_hub(10, 10, type);
        add_hub(10, 15, HUB_PLAIN); // same column
        add_hub(16, 10, HUB_PLAIN); // same row
        add_hub(14, 13, HUB_PLAIN); // neither
        link_hubs();
        EXPECT_EQ(hub_linked(hubs[0], 1), 1) << type;
        EXPECT_EQ(hub_linked(hubs[0], 2), 1) << type;
        EXPECT_EQ(hub_linked(hubs[0], 3), type == HUB_PLAIN ? 1 : 0) << type;
    }
}

// A room with a closed door of each kind, a flame and an object: what the dynamic rebuild adds.
TEST(Waypoints, DynamicHubsCarryTheirWeightsAndExposure) {
    start_fixture();
    fixture_room(0, 0, 30, 10);
    add_hub(1, 1, HUB_PLAIN);
    static_hub_count = hub_count;
    fixture_door(DOOR_KIND_NORMAL, 5, 5);
    fixture_door(DOOR_KIND_BULKHEAD, 10, 5);
    fixture_door(DOOR_KIND_SECURITY, 15, 5);
    fixture_door(DOOR_KIND_NORMAL, 20, 5, DOOR_OPEN);
    fixture_item(ITEM_FLAME, 25, 5);
    fixture_item(4, 28, 8);
    SOLDIER &soldier = fixture_soldier(0, 1, 9);
    for (VISION_CELL &cell : soldier.vision)
        cell = 0;
    soldier.vision[25 * MAP_SIZE + 5] = VISION_OVERWATCH;
    soldier.overwatch = 1;
    fixture_enemy(3, 3);
    fixture_enemy(1, 1); // already on a hub: none of its own
    rebuild_dynamic_hubs();

    struct EXPECTED {
        int x, y, type, weight;
    } expected[] = {{5, 5, HUB_DOOR, 0},   {10, 5, HUB_DOOR, 1001}, {15, 5, HUB_DOOR, 250},
                    {25, 5, HUB_FLAME, 3}, {28, 8, HUB_PLAIN, 250}, {1, 9, HUB_SOLDIER, 0},
                    {3, 3, HUB_ENEMY, 20}, {20, 5, -2, 0}};
    for (const EXPECTED &e : expected) {
        int h = find_hub_at(e.x, e.y, 1);
        if (e.type == -2) {
            EXPECT_EQ(h, -1) << "an open door has no hub";
            continue;
        }
        ASSERT_NE(h, -1) << e.x << "," << e.y;
        EXPECT_GE(h, static_hub_count);
        EXPECT_EQ(hubs[h].type, e.type) << e.x << "," << e.y;
        EXPECT_EQ(hubs[h].weight, e.weight) << e.x << "," << e.y;
    }
    EXPECT_NE(find_hub_at(5, 4, 1), -1) << "a door's neighbours get hubs";
    EXPECT_NE(find_hub_at(24, 5, 1), -1) << "a flame's neighbours get hubs";
    int flame = find_hub_at(25, 5, 1);
    EXPECT_EQ(hubs[flame].exposure, 1 + VISION_OVERWATCH);
    EXPECT_EQ(hubs[flame].in_fire_arc, 1);
    EXPECT_EQ(hubs[find_hub_at(10, 5, 1)].exposure, 1) << "a door's hub is not weighed by sight";

    // Under flames that never burn out the flame's hub is disabled and linked to nothing.
    fixture_mission().unlimited_flames = 1;
    rebuild_dynamic_hubs();
    link_hubs();
    flame = find_hub_at(25, 5, 1);
    EXPECT_EQ(hubs[flame].type, HUB_DISABLED);
    for (int j = 0; j < hub_count; j++)
        ASSERT_EQ(hub_linked(hubs[flame], j), 0);
    EXPECT_EQ(hub_linked(hubs[find_hub_at(24, 5, 1)], find_hub_at(26, 5, 1)), 0)
        << "the line across the flame is held by its hub";
    // A second rebuild drops every dynamic hub and starts again from the static ones.
    int count = hub_count;
    rebuild_dynamic_hubs();
    EXPECT_EQ(hub_count, count);

    // Off overwatch the same cell counts as seen in the cone; every soldier on the map adds his
    // sight, one off the map nothing.
    fixture_mission().unlimited_flames = 0;
    soldier.overwatch = 0;
    SOLDIER &second = fixture_soldier(1, 2, 9);
    for (VISION_CELL &cell : second.vision)
        cell = 0;
    second.vision[25 * MAP_SIZE + 5] = 1;
    fixture_soldier(2, 3, 9).vision[25 * MAP_SIZE + 5] = VISION_OVERWATCH;
    current_soldier(2).status = SOLDIER_OFF_MAP;
    rebuild_dynamic_hubs();
    flame = find_hub_at(25, 5, 1);
    EXPECT_EQ(hubs[flame].exposure, 1 + VISION_IN_CONE + 1);
    EXPECT_EQ(hubs[flame].in_fire_arc, 0);
}

TEST(Waypoints, ProtectMarkerIsATargetUnlessGuarded) {
    start_fixture();
    fixture_room(0, 0, 10, 10);
    fixture_mission().objective_type = OBJECTIVE_PROTECT_AREAS;
    fixture_marker(2, 2);
    fixture_marker(6, 6);
    fixture_soldier(0, 6, 6).vision[0] = 0;
    rebuild_dynamic_hubs();
    EXPECT_EQ(hubs[find_hub_at(2, 2, 1)].type, HUB_PROTECT_MARKER);
    EXPECT_EQ(hubs[find_hub_at(2, 2, 1)].guarded, 0);
    EXPECT_EQ(hubs[find_hub_at(6, 6, 1)].type, HUB_SOLDIER);
    EXPECT_EQ(hubs[find_hub_at(6, 6, 1)].guarded, 1);
}

TEST(Waypoints, StaticNetworkAddsEntryPointsAndTunnelNeighbours) {
    start_fixture();
    fixture_room(10, 10, 20, 12); // a room
    fixture_room(21, 11, 25, 11, LOGIC_TUNNEL);
    fixture_entry_point(15, 11, FACING_NORTH);
    fixture_entry_point(16, 11, SPAWN_LURKING);
    build_static_hubs(4);
    EXPECT_NE(find_hub_at(15, 11, 1), -1) << "entry point";
    EXPECT_EQ(find_hub_at(16, 11, 1), -1) << "lurking blip";
    int end = find_hub_at(25, 11, 1);
    ASSERT_NE(end, -1) << "the tunnel's dead end";
    EXPECT_EQ(hubs[end].type, HUB_TUNNEL);
    EXPECT_EQ(static_hub_count, hub_count);

    // A map of version 5 or later brings its own hubs; the game adds the entry points and the
    // floor beside the tunnel hubs.
    start_fixture();
    fixture_room(10, 10, 20, 12);
    fixture_room(21, 11, 25, 11, LOGIC_TUNNEL);
    add_hub(21, 11, HUB_PLAIN); // as the map reader adds it
    fixture_entry_point(15, 11, FACING_NORTH);
    build_static_hubs(15);
    EXPECT_EQ(hub_cells(), (std::vector<CELL>{{21, 11}, {15, 11}, {20, 11}}));

    // The editor builds from its placed hubs and the map, whatever the version.
    int saved = program_mode;
    program_mode = PROGRAM_MODE_EDITOR;
    start_fixture();
    fixture_room(10, 10, 20, 10);
    manual_hubs[4] = {14, 10};
    build_static_hubs(15);
    program_mode = saved;
    EXPECT_EQ(hub_cells(), (std::vector<CELL>{{14, 10}, {10, 10}, {20, 10}}));
}

TEST(Waypoints, DeathsNearStaticHubsCountAndDecay) {
    start_fixture();
    fixture_room(0, 0, 20, 20);
    add_hub(5, 5, HUB_PLAIN);
    add_hub(8, 5, HUB_PLAIN);
    add_hub(9, 5, HUB_PLAIN);
    static_hub_count = 2;
    mark_hubs_near_death(5, 5);
    mark_hubs_near_death(5, 8);
    EXPECT_EQ(hubs[0].recent_deaths, 2);
    EXPECT_EQ(hubs[1].recent_deaths, 1); // 3 away, then 4.2 away
    EXPECT_EQ(hubs[2].recent_deaths, 0) << "dynamic hubs keep no count";
    decay_hub_deaths();
    decay_hub_deaths();
    EXPECT_EQ(hubs[0].recent_deaths, 0);
    EXPECT_EQ(hubs[1].recent_deaths, 0);

    // A kill marks the hubs around it.
    kill_enemy(-1, fixture_enemy(6, 6), 0, 0);
    EXPECT_EQ(hubs[0].recent_deaths, 1);
    EXPECT_EQ(hubs[1].recent_deaths, 1);
}

// The fast linking gives the matrix of the plain loops, one-way entries included: read literally,
// the walk from j to i can pass where the walk back does not, and the later pair of the loop then
// clears what the earlier one set.
TEST(Waypoints, LinkingMatchesThePlainLoopsOnRandomMaps) {
    int one_way = 0, links = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        build_random_board(seed);
        std::vector<std::vector<char>> expected = literal_link_matrix();
        link_hubs();
        for (int i = 0; i < MAX_HUBS; i++)
            for (int j = 0; j < MAX_HUBS; j++) {
                ASSERT_EQ(hub_linked(hubs[i], j), expected[i][j])
                    << "seed " << seed << " hubs " << i << " (" << hubs[i].x << "," << hubs[i].y
                    << ") and " << j << " (" << hubs[j].x << "," << hubs[j].y << ")";
                links += expected[i][j];
                one_way += expected[i][j] && !expected[j][i];
            }
    }
    EXPECT_GT(links, 300);
    EXPECT_GT(one_way, 0) << "the maps hold lines that pass one way only";
}

// A hall with a row of pillars one cell apart down column 45, a hub at (5, 50) and a column of
// hubs beyond the row at x = 85.
void start_pillar_hall() {
    start_fixture();
    fixture_room(0, 0, 99, 99);
    for (int y = 14; y <= 86; y += 2)
        set_logic_cell(fixture_mission(), 45, y, LOGIC_VOID);
    add_hub(5, 50, HUB_PLAIN);
    for (int y = 30; y <= 70; y++)
        add_hub(85, y, HUB_PLAIN);
}

// The row of pillars lies 40 cells east of the western hub: at that step the slopes its sweep
// keeps open would come apart into more pieces than it follows, so it keeps them whole, and
// every line beyond must still be walked through the row cell by cell. The hubs of the column
// beyond it link as the plain loops link them, some through the gaps and some not.
TEST(Waypoints, LinesPastARowOfPillarsTooFineToSweepMatchThePlainLoops) {
    start_pillar_hall();
    link_hubs();
    std::vector<std::vector<char>> expected = literal_link_matrix();
    int through = 0, blocked = 0;
    for (int i = 0; i < hub_count; i++)
        for (int j = 0; j < hub_count; j++) {
            ASSERT_EQ(hub_linked(hubs[i], j), expected[i][j]) << "hubs " << i << " and " << j;
            through += i == 0 && j > 0 && expected[i][j];
            blocked += i == 0 && j > 0 && !expected[i][j];
        }
    EXPECT_GT(through, 0);
    EXPECT_GT(blocked, 0);
}

int draw(int n) {
    return game_rand() % n;
}

bool free_floor(int x, int y) {
    return cell_logic(x, y) == LOGIC_NORMAL && find_enemy_at(x, y) == -1 &&
           find_soldier_at(x, y, -1) == -1;
}

bool draw_free_floor(int &x, int &y, int below = MAP_SIZE) {
    for (int tries = 0; tries < 1000; tries++) {
        x = draw(100);
        y = draw(100);
        if ((x < below || y < below) && free_floor(x, y))
            return true;
    }
    return false;
}

struct CHANGES {
    bool every_enemy; // else one enemy
    bool floor;       // the floor of cells, what objects block and whether flames burn out
};

// Between linkings an enemy (or every enemy) steps to a neighbour, a soldier or two jump across
// the map, now and then a door turns or a flame appears or dies out; with `floor`, now and then
// a cell turns to void or floor, an object starts or stops blocking and flames turn lasting.
void change_the_board(CHANGES changes) {
    bool every_enemy = changes.every_enemy;
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!every_enemy)
            e = draw(enemy_last_index + 1);
        if (enemies[e].x != -1) {
            int nx = enemies[e].x + draw(3) - 1, ny = enemies[e].y + draw(3) - 1;
            if (free_floor(nx, ny)) {
                enemies[e].x = nx;
                enemies[e].y = ny;
            }
        }
        if (!every_enemy)
            break;
    }
    // Now and then the whole squad moves, as between two enemy phases.
    int x, y;
    bool squad_moves = draw(5) == 0;
    for (int slot = 0; slot < 4; slot++) {
        SOLDIER &soldier = current_soldier(slot);
        if ((squad_moves || draw(12) == 0) && soldier.status == SOLDIER_ON_MAP &&
            draw_free_floor(x, y)) {
            soldier.x = x;
            soldier.y = y;
        }
    }
    if (draw(3) == 0 && door_count > 0) {
        DOOR &door = fixture_mission().doors[draw(door_count)];
        door.state = door.state == DOOR_CLOSED ? DOOR_OPEN : DOOR_CLOSED;
    }
    if (draw(4) == 0 && draw_free_floor(x, y))
        fixture_item(ITEM_FLAME, x, y);
    if (draw(4) == 0 && item_count > 0)
        fixture_mission().items[draw(item_count)].type = -1;
    if (changes.floor) {
        MISSION &mission = fixture_mission();
        if (draw(3) == 0) {
            x = draw(100);
            y = draw(100);
            int logic = get_logic_cell(mission, x, y) == LOGIC_NORMAL ? LOGIC_VOID : LOGIC_NORMAL;
            if (find_enemy_at(x, y) == -1 && find_soldier_at(x, y, -1) == -1)
                set_logic_cell(mission, x, y, logic);
        }
        if (draw(3) == 0 && item_count > 0)
            mission.items[draw(item_count)].blocks ^= 1;
        if (draw(5) == 0)
            mission.unlimited_flames ^= 1;
    }
    rebuild_dynamic_hubs();
}

// Links the board `rounds` times, changing it between, and compares every linking with the plain
// loops' matrix. Counts the hubs that kept their lines and those swept again.
void relink_against_plain_loops(const char *what, int rounds, CHANGES changes, int &kept,
                                int &swept) {
    forget_hub_lines();
    for (int round = 0; round < rounds; round++) {
        link_hubs();
        std::vector<std::vector<char>> expected = literal_link_matrix();
        for (int i = 0; i < hub_count; i++)
            for (int j = 0; j < hub_count; j++)
                ASSERT_EQ(hub_linked(hubs[i], j), expected[i][j])
                    << what << " round " << round << " hubs " << i << " (" << hubs[i].x << ","
                    << hubs[i].y << ") and " << j << " (" << hubs[j].x << "," << hubs[j].y << ")";
        if (round > 0) {
            swept += hub_lines_swept;
            kept += hub_lines_kept;
        }
        change_the_board(changes);
    }
}

// Between linkings the enemies and soldiers step, doors open and close and flames come and go;
// each linking keeps the lines the changes cannot touch and must still give the plain loops'
// matrix.
TEST(Waypoints, RelinkingAfterChangesMatchesThePlainLoops) {
    int kept = 0, swept = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        build_random_board(seed);
        std::string what = "seed " + std::to_string(seed);
        relink_against_plain_loops(what.c_str(), 7, {false, false}, kept, swept);
    }
    // The floor and what the objects block change too.
    for (unsigned seed = 7; seed <= 10; seed++) {
        build_random_board(seed);
        std::string what = "floor, seed " + std::to_string(seed);
        relink_against_plain_loops(what.c_str(), 8, {false, true}, kept, swept);
    }
    EXPECT_GT(kept, 0) << "no hub kept its lines";
    EXPECT_GT(swept, 0);
}

// The network's matrix against the plain loops', over every slot in use.
void expect_plain_loops_matrix(const std::string &what) {
    std::vector<std::vector<char>> expected = literal_link_matrix();
    for (int i = 0; i < hub_slots_used; i++)
        for (int j = 0; j < hub_slots_used; j++)
            ASSERT_EQ(hub_linked(hubs[i], j), expected[i][j])
                << what << " hubs " << i << " (" << hubs[i].x << "," << hubs[i].y << ") and " << j;
}

// Two enemies standing on hubs of their own trade cells.
void trade_two_enemies(const std::string &what) {
    std::vector<int> standing;
    for (int e = 0; e <= enemy_last_index; e++) {
        int h = enemies[e].x == -1 ? -1 : find_hub_at(enemies[e].x, enemies[e].y, 1);
        if (h != -1 && hubs[h].type == HUB_ENEMY)
            standing.push_back(e);
    }
    ASSERT_GE(standing.size(), 2u) << what;
    int a = standing[size_t(draw(int(standing.size())))];
    int b = standing[size_t(draw(int(standing.size()) - 1))];
    b = b == a ? standing.back() : b;
    std::swap(enemies[a].x, enemies[b].x);
    std::swap(enemies[a].y, enemies[b].y);
}

// A linking that finds the board as the last one left it lays the same links again, though the
// rebuild in between cleared the dynamic hubs' links and stray links were written by hand. Two
// enemies that trade cells leave every cell as it was but number the hubs otherwise: the enemies
// that stepped at the linking before are linked without sweeps of their own, and the lines they
// keep must hold under the new numbers.
TEST(Waypoints, RelinkingANetworkThatDidNotChangeMatchesThePlainLoops) {
    for (unsigned seed = 1; seed <= 8; seed++) {
        build_random_board(seed);
        std::string what = "seed " + std::to_string(seed);
        forget_hub_lines();
        link_hubs();
        expect_plain_loops_matrix(what + " first");
        rebuild_dynamic_hubs();
        set_hub_link(hubs[0], hub_count + 3, 1);
        set_hub_link(hubs[hub_count - 1], 0, !hub_linked(hubs[hub_count - 1], 0));
        link_hubs();
        expect_plain_loops_matrix(what + " again");
        for (int round = 0; round < 4; round++) {
            std::string now = what + " round " + std::to_string(round);
            change_the_board({true, false});
            link_hubs();
            expect_plain_loops_matrix(now + " stepped");
            trade_two_enemies(now);
            rebuild_dynamic_hubs();
            link_hubs();
            expect_plain_loops_matrix(now + " traded");
        }
    }
}

// A line that passes one way only: the walk from (10, 10) to (12, 12) asks the corners (11, 12)
// and (12, 11) of its last step only for soldiers and objects, while the walk back finds both
// closed by their hubs at its first step. The hub on (12, 12) need not walk its line back while
// the lower hub's line to it is laid; once two enemies trade the cells the numbers change sides
// and the line back must be walked after all, whether the hub on (12, 12) keeps its lines or,
// having just stepped there, is linked without a sweep of its own.
TEST(Waypoints, RelinkingAOneWayLineWhoseHubsTradeNumbersMatchesThePlainLoops) {
    for (bool stepped_there : {false, true}) {
        std::string what = stepped_there ? "stepped there" : "stood there";
        start_fixture();
        fixture_room(5, 5, 20, 20);
        add_hub(11, 12, HUB_PLAIN);
        add_hub(12, 11, HUB_PLAIN);
        static_hub_count = hub_count;
        const int at = stepped_there ? 14 : 12;
        int near = fixture_enemy(10, 10), far = fixture_enemy(at, at);
        rebuild_dynamic_hubs();
        forget_hub_lines();
        link_hubs();
        expect_plain_loops_matrix(what + " first");
        if (stepped_there) {
            enemies[far].x = enemies[far].y = 12;
            rebuild_dynamic_hubs();
            link_hubs();
            expect_plain_loops_matrix(what + " stepped");
        }
        std::swap(enemies[near].x, enemies[far].x);
        std::swap(enemies[near].y, enemies[far].y);
        rebuild_dynamic_hubs();
        link_hubs();
        expect_plain_loops_matrix(what + " traded");
        const int low = find_hub_at(12, 12, 1), high = find_hub_at(10, 10, 1);
        ASSERT_LT(low, high) << what;
        EXPECT_EQ(hub_linked(hubs[low], high), 1) << what;
        EXPECT_EQ(hub_linked(hubs[high], low), 0) << what << ": the line from (12, 12) is blocked";
    }
}

// Between two linkings only what the objects beside a line's end block changes, the hubs staying
// as they were: the walk from (10, 10) to (12, 12) ends past the corners (11, 12) and (12, 11)
// and passes only while one of them holds no blocking object, so the links must follow the
// objects though no hub moved.
TEST(Waypoints, RelinkingAfterOnlyAnObjectChangedMatchesThePlainLoops) {
    struct CASE {
        const char *what;
        int blocks_then; // of the object on (12, 11); the one on (11, 12) blocks
        void (*change)(ITEM &item);
    } cases[] = {
        {"taken away", 1, [](ITEM &item) { item.type = -1; }},
        {"no longer blocking", 1, [](ITEM &item) { item.blocks = 0; }},
        {"blocking now", 0, [](ITEM &item) { item.blocks = 1; }},
    };
    for (const CASE &c : cases) {
        start_fixture();
        fixture_room(5, 5, 20, 20);
        add_hub(10, 10, HUB_PLAIN);
        add_hub(12, 12, HUB_PLAIN);
        static_hub_count = hub_count;
        fixture_item(ITEM_FUEL_DRUM, 11, 12, 1);
        int changing = fixture_item(ITEM_FUEL_DRUM, 12, 11, c.blocks_then);
        rebuild_dynamic_hubs();
        forget_hub_lines();
        link_hubs();
        expect_plain_loops_matrix(std::string(c.what) + " first");
        const int was = hub_linked(hubs[1], 0);
        c.change(fixture_mission().items[changing]);
        rebuild_dynamic_hubs();
        link_hubs();
        expect_plain_loops_matrix(std::string(c.what) + " then");
        EXPECT_NE(hub_linked(hubs[1], 0), was) << c.what << ": the line from (10, 10)";
    }
}

// The hall of pillars, with an enemy walking down a column between the row and the hubs beyond
// it. Each linking sweeps the western hub again only from the enemy's column on, and must walk
// the lines beyond the row cell by cell as its first sweep had to, or it takes lines blocked by
// a pillar for clear.
TEST(Waypoints, RelinkingPastARowOfPillarsTooFineToSweepMatchesThePlainLoops) {
    start_pillar_hall();
    static_hub_count = hub_count;
    int enemy = fixture_enemy(60, 35);
    rebuild_dynamic_hubs();
    forget_hub_lines();
    link_hubs();
    expect_plain_loops_matrix("first");
    int through = 0, blocked = 0;
    for (int y = 36; y <= 64; y++) {
        enemies[enemy].y = y;
        rebuild_dynamic_hubs();
        link_hubs();
        std::string what = "enemy at (60, " + std::to_string(y) + ")";
        expect_plain_loops_matrix(what);
        for (int j = 1; j < hub_count; j++)
            (hub_linked(hubs[0], j) ? through : blocked)++;
    }
    EXPECT_GT(through, 0);
    EXPECT_GT(blocked, 0);
}

// Lines along the first rows and columns of the map, where a point just off a row rounds onto
// it: enemies and soldiers stepping there, every enemy every time.
TEST(Waypoints, RelinkingAlongTheMapsEdgesMatchesThePlainLoops) {
    int kept = 0, swept = 0;
    for (unsigned seed = 1; seed <= 4; seed++) {
        build_random_board(seed, true);
        int x, y;
        for (int e = 0; e <= enemy_last_index; e++)
            if (draw_free_floor(x, y, 3)) {
                enemies[e].x = x;
                enemies[e].y = y;
            }
        for (int slot = 0; slot < 2; slot++)
            if (current_soldier(slot).status == SOLDIER_ON_MAP && draw_free_floor(x, y, 3)) {
                current_soldier(slot).x = x;
                current_soldier(slot).y = y;
            }
        rebuild_dynamic_hubs();
        std::string what = "edges, seed " + std::to_string(seed);
        relink_against_plain_loops(what.c_str(), 10, {true, false}, kept, swept);
    }
    EXPECT_GT(kept, 0) << "no hub kept its lines";
    EXPECT_GT(swept, 0);
}

// Hubs that change without a step of anything on the board: one takes another type on its cell,
// one is left inactive where it stands, the last one goes and comes back. Each linking must see
// the cells of those hubs as changed and give the plain loops' matrix.
TEST(Waypoints, RelinkingAfterHubsChangedInPlaceMatchesThePlainLoops) {
    struct STEP {
        const char *what;
        void (*change)();
    } steps[] = {
        {"straight-line type", [] { hubs[0].type = HUB_SOLDIER; }},
        {"plain again", [] { hubs[0].type = HUB_PLAIN; }},
        {"inactive", [] { hubs[1].active = 0; }},
        {"active again", [] { hubs[1].active = 1; }},
        {"last one gone", [] { hub_count--; }},
        {"last one back", [] { hub_count++; }},
    };
    start_fixture();
    fixture_room(0, 0, 20, 20);
    fixture_room(22, 0, 30, 20);
    fixture_room(21, 10, 21, 10);
    add_hub(10, 10, HUB_PLAIN);
    add_hub(21, 10, HUB_PLAIN);
    add_hub(14, 13, HUB_PLAIN);
    add_hub(25, 4, HUB_PLAIN);
    add_hub(28, 16, HUB_PLAIN);
    forget_hub_lines();
    link_hubs();
    expect_plain_loops_matrix("first");
    for (const STEP &step : steps) {
        step.change();
        link_hubs();
        expect_plain_loops_matrix(step.what);
    }
    EXPECT_EQ(hub_linked(hubs[0], 2), 1) << "a plain hub links off its row and column";
}

} // namespace
