// The enemy's pathfinder on tiny maps with known routes, and the search against the plain one on
// random maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/pathfinder.h"
#include "tactics/waypoints.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/literal_network.h"

namespace {

// A board for a kill-aliens mission, where a soldier's hub adds nothing for the objective.
void start_board() {
    start_fixture();
    fixture_mission().objective_type = OBJECTIVE_KILL_ALIENS;
}

SOLDIER &unseen_soldier(int slot, int x, int y) {
    SOLDIER &soldier = fixture_soldier(slot, x, y);
    for (VISION_CELL &cell : soldier.vision)
        cell = 0;
    soldier.weapon = WEAPON_BOLTER;
    soldier.defence = DEFENCE_PG;
    soldier.overwatch = 0;
    return soldier;
}

int plain_enemy(int x, int y) {
    int e = fixture_enemy(x, y);
    ENEMY &enemy = enemies[e];
    enemy.target_mode = 0;
    enemy.aggressive = 1;
    enemy.kind = 0;
    enemy.target_hub = enemy.previous_target_hub = enemy.path_score = -1;
    enemy.target_id = -1;
    return e;
}

void expect_step(const ENEMY &enemy, int i, int dx, int dy) {
    EXPECT_EQ(enemy.steps[i][0], dx) << "step " << i;
    EXPECT_EQ(enemy.steps[i][1], dy) << "step " << i;
}

// A corridor from (2, 5) east to (10, 5) and south to (10, 12), the enemy at one end and a
// soldier at the other.
TEST(Pathfinder, CorridorPathHasTheCostOfItsHubs) {
    start_board();
    fixture_room(2, 5, 10, 5);
    fixture_room(10, 5, 10, 12);
    build_static_hubs(4); // 0 (2, 5), 1 (10, 5), 2 (10, 12)
    unseen_soldier(0, 10, 12);
    int e = plain_enemy(2, 5);
    plan_enemy_moves(e, 0, 0);
    const ENEMY &enemy = enemies[e];
    // The soldier's hub is 3 and his open neighbour (10, 11) is 4; the enemy stands on hub 0.
    ASSERT_EQ(enemy.target_hub, 3);
    EXPECT_EQ(enemy.path_length, 4);
    EXPECT_EQ(enemy.path_hubs[0], 0);
    EXPECT_EQ(enemy.path_hubs[1], 1);
    EXPECT_EQ(enemy.path_hubs[2], 4);
    EXPECT_EQ(enemy.path_hubs[3], 3);
    EXPECT_EQ(enemy.path_hubs[4], -1);
    EXPECT_EQ(enemy.path_score, 8 + 6 + 1); // one cost per cell of each line, nothing added
    EXPECT_EQ(enemy.target_id, 0);
    EXPECT_EQ(enemy.target_x, 10);
    EXPECT_EQ(enemy.target_y, 12);
    EXPECT_EQ(enemy.replanned, 1);
    // The descent cuts the corner: seven steps east, then south-east past it.
    EXPECT_EQ(enemy.target_distance, 14);
    for (int i = 0; i < 7; i++)
        expect_step(enemy, i, 1, 0);
    expect_step(enemy, 7, 1, 1);
    EXPECT_EQ(get_step_cell(10, 5).cost, 8);
    EXPECT_EQ(get_step_cell(10, 5).direction, 4);
    EXPECT_EQ(get_step_cell(10, 12).direction, STEP_GOAL);

    // A soldier with claws on the goal makes it dearer; far off (depth over 6) three times so.
    current_soldier(0).weapon = WEAPON_CLAWS;
    plan_enemy_moves(e, 0, 0);
    EXPECT_EQ(enemies[e].path_score, 15 + 3 * 4);
}

// Two ways from the west passage to a soldier in the east one: north (20 cells) and south (30).
void start_two_ways() {
    start_board();
    fixture_room(2, 5, 20, 5);
    fixture_room(2, 12, 20, 12);
    fixture_room(2, 5, 2, 12);
    fixture_room(20, 5, 20, 12);
    build_static_hubs(4);
    unseen_soldier(0, 20, 6);
}

TEST(Pathfinder, DoorsOnTheWay) {
    struct CASE {
        const char *what;
        int door_kind;                 // -1 none
        int first_dy, distance, score; // the descent cuts the two corners of either way
    } cases[] = {
        {"no door: the north way", -1, -1, 19, 20},
        {"a normal door is opened on the way", DOOR_KIND_NORMAL, -1, 19, 20},
        {"a bulkhead is not: the south way", DOOR_KIND_BULKHEAD, 1, 28, 30},
        {"nor a security door", DOOR_KIND_SECURITY, 1, 28, 30},
    };
    for (const CASE &c : cases) {
        start_two_ways();
        if (c.door_kind != -1)
            fixture_door(c.door_kind, 11, 5);
        int e = plain_enemy(2, 6);
        plan_enemy_moves(e, 0, 0);
        const ENEMY &enemy = enemies[e];
        EXPECT_EQ(enemy.target_id, 0) << c.what;
        EXPECT_EQ(enemy.path_score, c.score) << c.what;
        EXPECT_EQ(enemy.target_distance, c.distance) << c.what;
        EXPECT_EQ(enemy.steps[0][1], c.first_dy) << c.what;
        if (c.door_kind == DOOR_KIND_NORMAL) {
            EXPECT_EQ(get_step_cell(11, 5).cost, 10) << "the traced way runs through the door";
            EXPECT_NE(get_step_cell(12, 5).cost, STEP_UNREACHED);
        }
    }
}

// In an open hall the traced line runs along a row; noise in front of the enemy makes the step
// around it cheaper than the step into it.
TEST(Pathfinder, NoiseTurnsTheStepAside) {
    for (int noise : {0, 20}) {
        start_board();
        fixture_room(0, 0, 40, 20);
        unseen_soldier(0, 25, 10);
        int e = plain_enemy(5, 10);
        noise_map[6 * MAP_SIZE + 10] = noise;
        plan_enemy_moves(e, 0, 0);
        const ENEMY &enemy = enemies[e];
        EXPECT_EQ(enemy.target_id, 0);
        EXPECT_EQ(enemy.steps[0][0], 1) << noise;
        if (noise == 0)
            EXPECT_EQ(enemy.steps[0][1], 0);
        else
            EXPECT_NE(enemy.steps[0][1], 0) << "the noisy cell is avoided";
        EXPECT_EQ(enemy.target_distance, 20) << noise;
        noise_map[6 * MAP_SIZE + 10] = 0;
    }
}

// A corridor with the enemy between two soldiers, both far: A 8 cells west (cost 8), B 10 cells
// east (cost 10). The search meets B first, as it tries the higher hubs first.
TEST(Pathfinder, TargetModeChoosesAmongFarSoldiers) {
    struct CASE {
        int mode, soldier;
        const char *what;
    } cases[] = {
        {0, 0, "the cheapest"},
        {2, 1, "the dearest far one, kept by the second search"},
        {3, 0, "the last found"},
    };
    for (const CASE &c : cases) {
        start_board();
        fixture_room(10, 10, 40, 10);
        build_static_hubs(4);
        unseen_soldier(0, 17, 10);
        unseen_soldier(1, 35, 10);
        int e = plain_enemy(25, 10);
        enemies[e].target_mode = c.mode;
        plan_enemy_moves(e, 0, 0);
        EXPECT_EQ(enemies[e].target_id, c.soldier) << c.what;
        EXPECT_EQ(enemies[e].path_score, c.soldier == 0 ? 8 : 10) << c.what;
        EXPECT_EQ(enemies[e].target_mode, c.mode) << "the mode is the enemy's own again";
    }
    // Seen by the squad, an enemy turns to mode 0 and aggressiveness 1.
    start_board();
    fixture_room(10, 10, 40, 10);
    build_static_hubs(4);
    unseen_soldier(0, 17, 10).vision[25 * MAP_SIZE + 10] = VISION_SEEN;
    unseen_soldier(1, 35, 10);
    int e = plain_enemy(25, 10);
    enemies[e].target_mode = 2;
    enemies[e].aggressive = 3;
    plan_enemy_moves(e, 0, 0);
    EXPECT_EQ(enemies[e].target_mode, 0);
    EXPECT_EQ(enemies[e].aggressive, 1);
    EXPECT_EQ(enemies[e].target_id, 0);
}

// In a protect-items mission every hub that is neither a marker's nor guarded costs more as a
// target: 4 near, 16 times 3 far.
TEST(Pathfinder, ProtectMissionsWeighSoldiersByDistance) {
    for (int distance : {5, 7}) {
        start_board();
        fixture_mission().objective_type = OBJECTIVE_PROTECT_ITEMS;
        fixture_room(10, 10, 30, 10);
        build_static_hubs(4);
        unseen_soldier(0, 10 + distance, 10);
        int e = plain_enemy(10, 10);
        plan_enemy_moves(e, 0, 0);
        EXPECT_EQ(enemies[e].path_score, distance + (distance < 6 ? 4 : 48)) << distance;
    }
}

TEST(Pathfinder, TraceStepsAlongTheLineToTheNextHub) {
    start_fixture();
    fixture_room(0, 0, 20, 20);
    add_hub(10, 10, HUB_PLAIN);
    add_hub(13, 11, HUB_SOLDIER);
    int e = plain_enemy(10, 10);
    ENEMY &enemy = enemies[e];
    enemy.path_hubs[0] = 0;
    enemy.path_hubs[1] = 1;
    enemy.path_hubs[2] = -1;
    enemy.target_x = 13;
    enemy.target_y = 11;
    trace_path_along_hubs(e);
    // Positions (10.5, 10.5), (11.5, 10.83), (12.5, 11.17): three cells heading south-east.
    const int cells[3][2] = {{10, 10}, {11, 10}, {12, 11}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(get_step_cell(cells[i][0], cells[i][1]).cost, i);
        EXPECT_EQ(get_step_cell(cells[i][0], cells[i][1]).direction, 3);
    }
    EXPECT_EQ(get_step_cell(13, 11).cost, 3);
    EXPECT_EQ(get_step_cell(13, 11).direction, STEP_GOAL);
    EXPECT_EQ(get_step_cell(11, 11).cost, STEP_UNREACHED);
    EXPECT_EQ(get_step_cell(30, 30).cost, STEP_NEVER);
    EXPECT_EQ(get_step_cell(-1, 5).cost, STEP_NEVER);
}

TEST(Pathfinder, EnemyOffTheNetworkHasNoTarget) {
    start_board();
    fixture_room(2, 5, 10, 5);
    build_static_hubs(4);
    unseen_soldier(0, 10, 5);
    int e = plain_enemy(2, 5);
    plan_enemy_moves(e, 0, 0);
    ASSERT_NE(enemies[e].target_hub, -1);
    // Moved without a rebuild: no hub on its cell, so no way into the network.
    enemies[e].x = 4;
    enemies[e].target_id = -1;
    plan_enemy_moves(e, 1, 0);
    EXPECT_EQ(enemies[e].target_hub, -1);
    EXPECT_EQ(enemies[e].target_distance, 0);
    expect_step(enemies[e], 0, 0, 0);
}

TEST(Pathfinder, TurnsOfTheFlood) {
    const int expected[8][5] = {{0, 7, 1, 6, 2},   {1, 0, 2, 7, 3},   {2, 1, 3, 0, 4},
                                {3, 2, 4, -1, -1}, {4, 3, 5, -1, -1}, {5, 4, 6, -1, -1},
                                {6, 5, 7, -1, -1}, {7, 6, 0, -1, -1}};
    for (int b = 0; b < 8; b++)
        for (int choice = 0; choice < 5; choice++)
            EXPECT_EQ(get_turned_direction(b, choice), expected[b][choice]) << b << "," << choice;
    EXPECT_EQ(get_turned_direction(9, 0), 7) << "anything else reads as 7";
    EXPECT_EQ(get_turned_direction(2, 5), -1);
}

TEST(Pathfinder, SearchMatchesThePlainOneOnRandomMaps) {
    int targets = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int e = -MAX_ENEMY_SPAWNS; e <= enemy_last_index; e++) {
            if (e < 0 && fixture_mission().enemy_spawns[-1 - e].x == -1)
                continue;
            game_srand(seed);
            SEARCH_RESULT fast = game_search(e);
            game_srand(seed);
            SEARCH_RESULT plain = literal_search(e);
            EXPECT_TRUE(fast == plain) << "seed " << seed << " searcher " << e;
            targets += fast.path_score != -1;
        }
    }
    EXPECT_GT(targets, 100);
}

// The game's search and the plain one of enemy e from the record `start`, seeded alike; the enemy
// is left as it was.
std::pair<SEARCH_RESULT, SEARCH_RESULT> search_both_ways(int e, const ENEMY &start, unsigned seed) {
    const ENEMY before = enemies[e];
    enemies[e] = start;
    game_srand(seed);
    SEARCH_RESULT fast = game_search(e);
    enemies[e] = start;
    game_srand(seed);
    SEARCH_RESULT plain = literal_search(e);
    enemies[e] = before;
    return {fast, plain};
}

// An enemy's walk reads its links with their costs times its aggressiveness, made for each
// aggressiveness up to 3; beyond that it searches as the plain search does. In every target mode
// and at every aggressiveness from none to beyond those it finds what the plain search finds.
TEST(Pathfinder, EveryAggressivenessSearchesAsThePlainOne) {
    int targets = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int e = 0; e <= enemy_last_index; e++)
            for (int mode = 0; mode < 4; mode++)
                for (int aggressive = 0; aggressive <= 4; aggressive++) {
                    ENEMY start = enemies[e];
                    start.target_mode = mode;
                    start.aggressive = aggressive;
                    auto [fast, plain] = search_both_ways(e, start, seed);
                    EXPECT_TRUE(fast == plain) << "seed " << seed << " enemy " << e << " mode "
                                               << mode << " aggressive " << aggressive;
                    targets += fast.target_hub != -1;
                }
    }
    EXPECT_GT(targets, 300);
}

// A path holds at most MAX_PATH_HUBS hubs, the target with them: the search goes on from no hub
// at the place before the last. On a chain of hubs one cell apart from the enemy's, a soldier 99
// hubs on is reached and one 100 on is not, unless a link past one hub of the chain shortens the
// way. In every target mode the search finds what the plain search finds.
TEST(Pathfinder, PathEndsAtItsMostHubs) {
    const struct {
        int soldier;
        bool shortened, reached;
    } cases[] = {{99, false, true}, {100, false, false}, {100, true, true}};
    static_assert(MAX_PATH_HUBS == 100, "the chain's soldiers stand about the last place");
    for (const auto &c : cases)
        for (int mode = 0; mode < 4; mode++) {
            start_board();
            const int chain = 104;
            for (int i = 0; i < chain; i++)
                add_hub(i < 100 ? i : 199 - i, i < 100 ? 10 : 11, HUB_PLAIN);
            auto link = [](int a, int b) {
                set_hub_link(hubs[a], b, 1);
                set_hub_link(hubs[b], a, 1);
            };
            for (int i = 0; i + 1 < chain; i++)
                link(i, i + 1);
            if (c.shortened)
                link(10, 12);
            for (int h = 0; h < hub_count; h++) {
                hubs[h].exposure = 1;
                hubs[h].in_fire_arc = 0;
            }
            hubs[c.soldier].type = HUB_SOLDIER;
            int e = plain_enemy(0, 10);
            enemies[e].target_mode = mode;
            auto [fast, plain] = search_both_ways(e, enemies[e], 1);
            EXPECT_TRUE(fast == plain) << "soldier " << c.soldier << " mode " << mode;
            EXPECT_EQ(fast.target_hub, c.reached ? c.soldier : -1)
                << "soldier " << c.soldier << " mode " << mode;
        }
}

// A search on a network as the search before found it keeps that search's tables. Each part of
// the network that the tables are made of, changed on its own between two searches on or beside
// the path found first, leaves a search that finds what the plain search finds; so do the entry
// points' searches after it, whose links cost a hub's weight without what an enemy adds.
TEST(Pathfinder, SearchAfterAChangeOfTheNetworkMatchesThePlainOne) {
    using CHANGE = void (*)(int before, int target);
    const std::pair<const char *, CHANGE> changes[] = {
        {"nothing", [](int, int) {}},
        {"exposure", [](int before, int) { hubs[before].exposure += 3; }},
        {"weight", [](int before, int) { hubs[before].weight += 5; }},
        {"recent deaths", [](int before, int) { hubs[before].recent_deaths += 4; }},
        {"fire arc", [](int, int target) { hubs[target].in_fire_arc += 2; }},
        {"cell", [](int before, int) { hubs[before].x += 2; }},
        // Not onto another hub's cell, which the plain search would take for a new start.
        {"row",
         [](int before, int) {
             if (find_hub_at(hubs[before].x, hubs[before].y + 2, 0) == -1)
                 hubs[before].y += 2;
         }},
        // An enemy's links cost as before, an entry point's more.
        {"weight for deaths",
         [](int, int) {
             for (int h = 0; h < hub_count; h++) {
                 hubs[h].weight += 5;
                 hubs[h].recent_deaths -= 5;
             }
         }},
        {"inactive", [](int before, int) { hubs[before].active = 0; }},
        {"unlinked",
         [](int before, int target) {
             set_hub_link(hubs[before], target, 0);
             set_hub_link(hubs[target], before, 0);
         }},
        {"type", [](int, int target) { hubs[target].type = HUB_PLAIN; }},
        {"soldier",
         [](int, int target) {
             for (int s = 0; s < SQUAD_SIZE; s++) {
                 SOLDIER &soldier = current_soldier(s);
                 if (soldier.x != hubs[target].x || soldier.y != hubs[target].y)
                     continue;
                 soldier.weapon = soldier.weapon == WEAPON_FLAMER ? WEAPON_CLAWS : WEAPON_FLAMER;
             }
         }},
        // What every target adds rises or falls, and with it the floors of a mode-0 search.
        {"every soldier",
         [](int, int) {
             int weapon = current_soldier(0).weapon == WEAPON_FLAMER ? WEAPON_CLAWS : WEAPON_FLAMER;
             for (int s = 0; s < SQUAD_SIZE; s++)
                 current_soldier(s).weapon = weapon;
         }},
    };
    auto search_entry_points = [](SEARCH_RESULT (*search)(int)) {
        std::vector<SEARCH_RESULT> results;
        for (int i = 0; i < MAX_ENEMY_SPAWNS; i++)
            if (fixture_mission().enemy_spawns[i].x != -1)
                results.push_back(search(-1 - i));
        return results;
    };
    int changed = 0, entries_changed = 0;
    for (unsigned seed = 1; seed <= 8; seed++)
        for (const auto &[name, change] : changes) {
            build_random_board(seed);
            link_hubs();
            bool entries_searched = false; // after the first change of each board
            for (int e = 0; e <= enemy_last_index; e++) {
                // Mode 0 also stops on floors made with the tables.
                ENEMY start = enemies[e];
                start.target_mode = e % 2 == 0 ? 0 : start.target_mode;
                enemies[e] = start;
                game_srand(seed);
                SEARCH_RESULT first = game_search(e);
                enemies[e] = start;
                if (first.target_hub == -1 || first.path_length < 1)
                    continue;
                const bool entries_too = !entries_searched;
                entries_searched = true;
                std::vector<SEARCH_RESULT> entries_before;
                if (entries_too)
                    entries_before = search_entry_points(game_search);
                change(first.path_hubs[size_t(first.path_length - 1)], first.target_hub);
                auto [fast, plain] = search_both_ways(e, start, seed);
                EXPECT_TRUE(fast == plain) << "seed " << seed << " enemy " << e << " " << name;
                changed += !(plain == first);
                if (!entries_too)
                    continue;
                const std::vector<SEARCH_RESULT> entries = search_entry_points(game_search);
                const std::vector<SEARCH_RESULT> entries_plain =
                    search_entry_points(literal_search);
                for (size_t k = 0; k < entries.size(); k++) {
                    EXPECT_TRUE(entries[k] == entries_plain[k])
                        << "seed " << seed << " enemy " << e << " entry point " << k << " " << name;
                    entries_changed += !(entries_plain[k] == entries_before[k]);
                }
            }
        }
    EXPECT_GT(changed, 30);
    EXPECT_GT(entries_changed, 10);
}

// Hubs that lower a path's cost keep the entry points off their own table: they search the
// links as the enemies do, on costs of their own. Entry points and enemies searched in turn on
// held tables find what each finds alone.
TEST(Pathfinder, HeldTablesSearchAsAloneWhereLinksLowerTheCost) {
    int targets = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int h = 0; h < hub_count; h += 3)
            hubs[h].weight = -2 - h % 5;
        const std::vector<ENEMY> start(enemies, enemies + MAX_ENEMIES);
        std::vector<SEARCH_RESULT> alone;
        for (int e = -MAX_ENEMY_SPAWNS; e <= enemy_last_index; e++) {
            game_srand(seed);
            alone.push_back(game_search(e));
            targets += alone.back().path_score != -1;
        }
        std::copy(start.begin(), start.end(), enemies);
        hold_search_tables(1);
        for (int e = -MAX_ENEMY_SPAWNS; e <= enemy_last_index; e++) {
            game_srand(seed);
            EXPECT_TRUE(game_search(e) == alone[size_t(e + MAX_ENEMY_SPAWNS)])
                << "seed " << seed << " searcher " << e;
        }
        hold_search_tables(0);
    }
    EXPECT_GT(targets, 50);
}

// An entry point on a hub that its search does not go on from: a soldier's, which it reaches at
// once, or a flame that never burns out, which shuts it in. Both end as the plain search ends.
TEST(Pathfinder, EntryPointOnATargetOrAShutHubSearchesAsThePlainOne) {
    int at_once = 0, shut_in = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        build_random_board(seed);
        link_hubs();
        MISSION &m = fixture_mission();
        const SOLDIER &soldier = current_soldier(0);
        int flame = -1;
        for (int i = 0; i < m.n_items; i++)
            if (m.items[i].type == ITEM_FLAME && m.items[i].x != -1)
                flame = i;
        if (m.n_enemy_spawns < 2 || soldier.x == -1 || flame == -1)
            continue;
        m.enemy_spawns[0].x = soldier.x;
        m.enemy_spawns[0].y = soldier.y;
        m.enemy_spawns[1].x = m.items[flame].x;
        m.enemy_spawns[1].y = m.items[flame].y;
        for (int e = -2; e <= -1; e++) {
            SEARCH_RESULT fast = game_search(e);
            SEARCH_RESULT plain = literal_search(e);
            EXPECT_TRUE(fast == plain) << "seed " << seed << " searcher " << e;
            at_once += e == -1 && fast.target_distance == 0;
            shut_in += e == -2 && m.unlimited_flames == 1 && fast.path_score == -1;
        }
    }
    EXPECT_GT(at_once, 0);
    EXPECT_GT(shut_in, 0);
}

// A mode-0 search of an enemy that held a target before spreads the floor around it only as far
// as its guesses read it: from the record `start`, seeded alike, it leaves every hub with the
// cost, and the enemy with the target, that the floor spread in whole leaves. The enemy is left
// as it was.
void expect_floor_spread_as_the_whole(int e, const ENEMY &start, unsigned seed,
                                      const std::string &what) {
    const ENEMY before = enemies[e];
    SEARCH_RESULT found[2];
    std::vector<int> costs[2];
    for (int whole : {0, 1}) {
        floors_spread_whole = whole;
        enemies[e] = start;
        game_srand(seed);
        found[whole] = game_search(e);
        for (int h = 0; h < hub_count; h++)
            costs[whole].push_back(last_search_cost(h));
    }
    floors_spread_whole = false;
    enemies[e] = before;
    EXPECT_TRUE(found[0] == found[1]) << what;
    EXPECT_TRUE(costs[0] == costs[1]) << what;
}

// A mode-0 search of enemy e at this aggressiveness, with `previous` held before, finds what the
// plain one finds (and, with a target held before, the floor spread as the whole leaves).
SEARCH_RESULT expect_mode_zero_as_plain(int e, int aggressive, int previous, unsigned seed,
                                        const std::string &where) {
    ENEMY start = enemies[e];
    start.target_mode = 0;
    start.aggressive = aggressive;
    start.previous_target_hub = previous;
    auto [fast, plain] = search_both_ways(e, start, seed);
    const std::string what = where + " aggressive " + std::to_string(aggressive) + " previous " +
                             std::to_string(previous);
    EXPECT_TRUE(fast == plain) << what;
    if (previous != -1)
        expect_floor_spread_as_the_whole(e, start, seed, what);
    return fast;
}

// A mode-0 search takes what the plain one takes, however dear the target is against the
// cheapest way to any, at every aggressiveness, with none held before or with a soldier's hub
// held before (a far target other than that is not taken then, and the floor around that one is
// spread only as far as the search reads it).
TEST(Pathfinder, ModeZeroSearchMatchesThePlainOneOnRandomMaps) {
    int targets = 0;
    for (unsigned seed = 1; seed <= 16; seed++) {
        build_random_board(seed);
        link_hubs();
        std::vector<int> held_before = {-1};
        for (int h = 0; h < hub_count; h++)
            if (hubs[h].type == HUB_SOLDIER && hubs[h].active == 1)
                held_before.push_back(h);
        for (int e = 0; e <= enemy_last_index; e++)
            for (int aggressive = 1; aggressive <= 3; aggressive++)
                for (int previous : held_before) {
                    const std::string where =
                        "seed " + std::to_string(seed) + " enemy " + std::to_string(e);
                    const SEARCH_RESULT fast =
                        expect_mode_zero_as_plain(e, aggressive, previous, seed, where);
                    targets += fast.target_hub != -1;
                }
    }
    EXPECT_GT(targets, 500);
}

// A target a few cells from the start adds its penalty there, near or at six cells, or its far
// one on a longer way round: a mode-0 search of an enemy that stands close to a soldier takes
// what the plain one takes in every mission whose targets weigh by distance, with that soldier's
// hub held before or none (see expect_floor_spread_as_the_whole).
TEST(Pathfinder, ModeZeroSearchNearASoldierMatchesThePlainOne) {
    const int objectives[] = {OBJECTIVE_FLAME, OBJECTIVE_RECOVER, OBJECTIVE_PROTECT_AREAS,
                              OBJECTIVE_PROTECT_ITEMS, OBJECTIVE_KILL_ALIENS};
    int near = 0, far = 0;
    for (unsigned seed = 1; seed <= 24; seed++) {
        build_random_board(seed);
        const SOLDIER &soldier = current_soldier(int(seed % 4));
        if (soldier.x == -1 || enemy_last_index < 0)
            continue;
        // The enemy a few cells from the soldier, farther with each seed.
        int reach = 1 + int(seed % 7), placed = 0;
        for (int dx = -reach; dx <= reach && !placed; dx++)
            for (int dy = -reach; dy <= reach && !placed; dy++) {
                int x = soldier.x + dx, y = soldier.y + dy;
                if (std::max(std::abs(dx), std::abs(dy)) == reach && x >= 0 && y >= 0 &&
                    x < MAP_SIZE && y < MAP_SIZE &&
                    get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL &&
                    can_enter_cell(x, y, 0, 0, -1) == 1) {
                    enemies[0].x = x;
                    enemies[0].y = y;
                    placed = 1;
                }
            }
        if (!placed)
            continue;
        rebuild_dynamic_hubs();
        link_hubs();
        int soldier_hub = find_hub_at(soldier.x, soldier.y, 1);
        for (int objective : objectives)
            for (int aggressive = 1; aggressive <= 3; aggressive++)
                for (int previous : {-1, soldier_hub}) {
                    fixture_mission().objective_type = objective;
                    const std::string where =
                        "seed " + std::to_string(seed) + " objective " + std::to_string(objective);
                    const SEARCH_RESULT fast =
                        expect_mode_zero_as_plain(0, aggressive, previous, seed, where);
                    near += fast.target_hub != -1 && fast.target_distance < 6;
                    far += fast.target_hub != -1 && fast.target_distance >= 6;
                }
    }
    EXPECT_GT(near, 50);
    EXPECT_GT(far, 20);
}

// Outside debug mode a search may stop early where nothing it would still find changes its
// result; in debug mode, which shows them, it leaves the plain search's costs in every hub.
TEST(Pathfinder, DebugModeLeavesThePlainCostsOnRandomMaps) {
    std::vector<std::string> differing;
    int searches = 0;
    debug_mode = 1;
    for (unsigned seed = 1; seed <= 20; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int e = -MAX_ENEMY_SPAWNS; e <= enemy_last_index; e++) {
            if (e < 0 && fixture_mission().enemy_spawns[-1 - e].x == -1)
                continue;
            if (e >= 0 && seed % 2 == 0)
                enemies[e].target_mode = 0;
            game_srand(seed);
            game_search(e);
            std::vector<int> fast(hub_count);
            for (int h = 0; h < hub_count; h++)
                fast[h] = hubs[h].best_cost;
            game_srand(seed);
            literal_search(e);
            for (int h = 0; h < hub_count; h++)
                if (fast[h] != hubs[h].best_cost && differing.size() < 5)
                    differing.push_back("seed " + std::to_string(seed) + " searcher " +
                                        std::to_string(e) + " hub " + std::to_string(h));
            searches++;
        }
    }
    debug_mode = 0;
    EXPECT_TRUE(differing.empty()) << differing[0];
    EXPECT_GT(searches, 100);
}

// A board whose ways run long: a corridor winds through the map column by column, with a room
// on each column and pillars here and there, and entry points and soldiers stand at random on
// it, seeing cells at random. Many of an entry point's paths there meet the depth limit.
void build_winding_board(unsigned seed) {
    start_board();
    game_srand(seed);
    auto draw = [](int n) { return game_rand() % n; };
    const int columns = 5 + draw(5), gap = 90 / columns;
    for (int c = 0; c < columns; c++) {
        const int x = 3 + c * gap, y = 10 + draw(70);
        fixture_room(x, 3, x + draw(3), 96);
        if (c > 0)
            fixture_room(x - gap, c % 2 ? 96 : 3, x, c % 2 ? 96 : 3);
        fixture_room(x - 1 - draw(3), y, x + 2 + draw(4), y + 2 + draw(6));
    }
    auto random_floor = [&](int &x, int &y) {
        do {
            x = draw(100);
            y = draw(100);
        } while (get_logic_cell(fixture_mission(), x, y) != LOGIC_NORMAL);
    };
    int x, y;
    for (int i = 0; i < 30; i++) {
        random_floor(x, y);
        set_logic_cell(fixture_mission(), x, y, LOGIC_VOID);
    }
    for (int i = 0; i < 4; i++) {
        random_floor(x, y);
        fixture_entry_point(x, y, FACING_NORTH);
    }
    build_static_hubs(4);
    // The soldiers see cells here and there, which makes the hubs there dearer to go by.
    for (int s = 0; s < 3; s++) {
        random_floor(x, y);
        SOLDIER &soldier = unseen_soldier(s, x, y);
        for (int c = 0; c < 2000; c++)
            soldier.vision[draw(MAP_CELLS)] = 1 + draw(3);
    }
    rebuild_dynamic_hubs();
}

// Searches each entry point of the board as the game does and plainly, outside debug mode and
// in it, where every hub must be left with the plain search's cost too. Counts the searches and
// those that reach no target or one at more than half the depth limit.
void expect_entries_search_as_plain(unsigned seed, int &searches, int &far) {
    for (int debug : {0, 1}) {
        debug_mode = debug;
        for (int i = 0; i < fixture_mission().n_enemy_spawns; i++) {
            SEARCH_RESULT fast = game_search(-1 - i);
            std::vector<int> costs(hub_count);
            for (int h = 0; h < hub_count; h++)
                costs[h] = hubs[h].best_cost;
            SEARCH_RESULT plain = literal_search(-1 - i);
            EXPECT_TRUE(fast == plain) << "seed " << seed << " entry " << i;
            for (int h = 0; debug && h < hub_count; h++)
                EXPECT_EQ(costs[h], hubs[h].best_cost)
                    << "seed " << seed << " entry " << i << " hub " << h;
            searches++;
            far += fast.path_score == -1 || fast.target_distance > SEARCH_DEPTH_LIMIT / 2;
        }
    }
    debug_mode = 0;
}

// Where ways run long, an entry point's walk passes by links that cannot improve on what the
// hub they lead to holds, or that lead beyond the depth limit; it finds what the plain search
// finds and, in debug mode, leaves its costs in every hub.
TEST(Pathfinder, EntryPointsSearchAsThePlainOneWhereWaysRunLong) {
    int searches = 0, far = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        build_winding_board(seed);
        link_hubs();
        expect_entries_search_as_plain(seed, searches, far);
    }
    EXPECT_EQ(searches, 240);
    EXPECT_GT(far, 40);
}

// An open hall with objects about it: its hubs see one another across it, so that the lists an
// entry point's walk reads for each link do not all fit in its table, and the links whose list
// finds no room read their hub's whole list. The search still goes as the plain one goes.
TEST(Pathfinder, EntryPointsSearchAsThePlainOneInAnOpenHall) {
    start_board();
    auto draw = [](int n) { return game_rand() % n; };
    fixture_room(1, 1, 98, 98);
    for (int i = 0; i < 40; i++)
        fixture_item(3 + draw(4), 2 + draw(96), 2 + draw(96));
    for (int i = 0; i < 4; i++)
        fixture_entry_point(2 + draw(96), 2 + draw(96), FACING_NORTH);
    build_static_hubs(4);
    for (int s = 0; s < 3; s++) {
        SOLDIER &soldier = unseen_soldier(s, 2 + draw(96), 2 + draw(96));
        for (int c = 0; c < 2000; c++)
            soldier.vision[draw(MAP_CELLS)] = 1 + draw(3);
    }
    rebuild_dynamic_hubs();
    link_hubs();
    int searches = 0, far = 0;
    expect_entries_search_as_plain(1, searches, far);
    EXPECT_EQ(searches, 8);
    EXPECT_LT(far, 4);
}

// A network made by hand: a chain of hubs from the entry point runs 195 cells to hub p, whose
// links lead to a target y 5 cells on and to a hub x between them, 2 cells from each (the
// whole parts of the distances along a diagonal). The link to y is one cell too long, but the
// way through x is not, dear as it is: the search reaches y that way, at 199 cells.
TEST(Pathfinder, EntryPointGoesRoundALinkTooLongForTheDepthLimit) {
    for (int debug : {0, 1}) {
        debug_mode = debug;
        start_board();
        fixture_entry_point(0, 0, FACING_NORTH);
        const int cells[][2] = {{0, 0}, {90, 0}, {90, 90}, {75, 90}, {77, 92}, {79, 94}};
        for (const auto &cell : cells)
            add_hub(cell[0], cell[1], HUB_PLAIN);
        const int p = 3, x = 4, y = 5;
        hubs[y].type = HUB_SOLDIER;
        auto link = [](int a, int b) {
            set_hub_link(hubs[a], b, 1);
            set_hub_link(hubs[b], a, 1);
        };
        for (int h = 0; h < p; h++)
            link(h, h + 1);
        link(p, x);
        link(p, y);
        link(x, y);
        for (int h = 0; h < hub_count; h++) {
            hubs[h].exposure = h == x ? 10 : 1;
            hubs[h].in_fire_arc = 0;
        }
        SEARCH_RESULT fast = game_search(-1);
        EXPECT_EQ(fast.target_distance, 199);
        EXPECT_EQ(fast.path_score, 195 + 20 + 2);
        EXPECT_TRUE(fast == literal_search(-1));
    }
    debug_mode = 0;
}

// Searches entry point 0 this many times, as the game does and plainly: each search must reach a
// target at this depth as the plain one does and, in debug mode, leave its cost in every hub, which
// `costs` holds after the last.
void expect_entry_searches_as_plain(int searches, int target_distance, std::vector<int> &costs) {
    for (int i = 0; i < searches; i++) {
        SEARCH_RESULT fast = game_search(-1);
        costs.assign(hub_count, 0);
        for (int h = 0; h < hub_count; h++)
            costs[h] = hubs[h].best_cost;
        ASSERT_EQ(fast.target_distance, target_distance) << "search " << i;
        ASSERT_TRUE(fast == literal_search(-1)) << "search " << i;
        for (int h = 0; debug_mode && h < hub_count; h++)
            ASSERT_EQ(costs[h], hubs[h].best_cost) << "search " << i << " hub " << h;
    }
}

// A network made by hand: from the entry point the search first reaches a target 99 cells off,
// then goes along a row of hubs to hub a, 90 cells on, and from there down a column to hub f,
// 190 cells on, whose sixteen links are all too long to take. A link of a to a target 5 cells on
// comes after its way down. So the walk meets the too long links while a is on its path with that
// link left, and what it fills from f must end at a: the search reaches the nearer target, at 95
// cells, as the plain search does. The walk fills after a count of too long links that goes on
// from one search to the next, so the search runs often enough to fill at f.
TEST(Pathfinder, EntryPointGoesOnFromTheHubBeforeWhatItFills) {
    for (int debug : {0, 1}) {
        debug_mode = debug;
        start_board();
        fixture_entry_point(0, 0, FACING_NORTH);
        add_hub(0, 0, HUB_PLAIN);
        add_hub(95, 0, HUB_SOLDIER);
        for (int x = 10; x <= 90; x += 10)
            add_hub(x, 0, HUB_PLAIN);
        const int a = hub_count - 1;
        for (int y = 10; y <= 90; y += 10)
            add_hub(90, y, HUB_PLAIN);
        add_hub(80, 90, HUB_PLAIN);
        const int f = hub_count - 1;
        for (int x = 60; x < 76; x++)
            add_hub(x, 70, HUB_PLAIN);
        add_hub(0, 99, HUB_SOLDIER);
        const int near = 1, far = hub_count - 1;
        auto link = [](int from, int to) {
            set_hub_link(hubs[from], to, 1);
            set_hub_link(hubs[to], from, 1);
        };
        link(0, far);
        link(0, near + 1);
        for (int h = near + 1; h < f; h++)
            link(h, h + 1);
        link(a, near);
        for (int h = f + 1; h < far; h++)
            set_hub_link(hubs[f], h, 1);
        for (int h = 0; h < hub_count; h++) {
            hubs[h].exposure = 1;
            hubs[h].in_fire_arc = 0;
        }
        std::vector<int> costs;
        expect_entry_searches_as_plain(80, 95, costs);
    }
    debug_mode = 0;
}

// A network made by hand where a fill must give up. The entry point's hub s leads to hub r, whose
// links reach a target t 12 cells on, then hub c, 101 cells on, whose sixteen links are all too
// long to take, then two ways to hub y that cost the same: through b1 and b2, 192 cells, and
// through a, dearer to enter, 102 cells. The walk goes the long way first, so that y's link to z,
// 15 cells on, is too long for it and z is never reached: what it fills from c must give up there,
// or z takes a cost. Then the costs must be put back: a's link to w is dear enough that w is not
// yet filled from when the fill gives up, and the walk, going on through a and w, reaches z2. A
// link of s to a target n, 3 cells off, comes last. The walk fills after a count of too long links
// that goes on from one search to the next, so the search runs often enough to fill at c.
TEST(Pathfinder, EntryPointGivesUpAFillWhereAWayAsDearIsTooLong) {
    for (int debug : {0, 1}) {
        debug_mode = debug;
        start_board();
        auto new_hub = [](int x, int y, int type) {
            add_hub(x, y, type);
            hubs[hub_count - 1].exposure = 1;
            hubs[hub_count - 1].weight = 0;
            hubs[hub_count - 1].in_fire_arc = 0;
            return hub_count - 1;
        };
        // The walk tries each hub's links from the highest index down.
        const int n = new_hub(0, 5, HUB_SOLDIER), s = new_hub(0, 2, HUB_PLAIN);
        fixture_entry_point(0, 2, FACING_NORTH);
        const int r = new_hub(0, 0, HUB_PLAIN), a = new_hub(0, 50, HUB_PLAIN);
        const int w = new_hub(0, 80, HUB_PLAIN), z2 = new_hub(0, 95, HUB_PLAIN);
        const int y = new_hub(50, 50, HUB_PLAIN), z = new_hub(50, 65, HUB_PLAIN);
        const int b2 = new_hub(95, 50, HUB_PLAIN), b1 = new_hub(95, 0, HUB_PLAIN);
        const int c = new_hub(0, 99, HUB_PLAIN);
        for (int k = 0; k < 16; k++)
            set_hub_link(hubs[c], new_hub(99, k, HUB_PLAIN), 1);
        const int t = new_hub(10, 0, HUB_SOLDIER);
        hubs[a].weight = 90;
        hubs[w].exposure = 2;
        auto link = [](int from, int to) {
            set_hub_link(hubs[from], to, 1);
            set_hub_link(hubs[to], from, 1);
        };
        const int pairs[][2] = {{s, n},  {s, r}, {r, t}, {r, c}, {r, b1}, {b1, b2},
                                {b2, y}, {r, a}, {a, y}, {y, z}, {a, w},  {w, z2}};
        for (const auto &pair : pairs)
            link(pair[0], pair[1]);
        std::vector<int> costs;
        expect_entry_searches_as_plain(80, 3, costs);
        if (debug) {
            EXPECT_EQ(costs[y], 2 + 190);
            EXPECT_EQ(costs[z], -1);
            EXPECT_EQ(costs[z2], 2 + 140 + 60 + 15);
        }
    }
    debug_mode = 0;
}

// A network whose links do not all fit in the search's tables (they hold 1 << 18): before the
// entry point's hub s come hub o, with its link to the target t, then 512 hubs linked each to
// each, and one more linked to as many of them as fill the tables but one. So s's link to t, 5
// cells on, is the last that fits, and its link to o, 2 cells from s and from t, is beyond the
// tables. Going through o reaches t in fewer cells, and more cheaply: the search must not stop at
// the way it takes first, straight to t, as a least depth counted over the tables alone would.
TEST(Pathfinder, EntryPointGoesOnByLinksBeyondTheTables) {
    auto new_hub = [](int x, int y, int type) {
        add_hub(x, y, type);
        return hub_count - 1;
    };
    for (int debug : {0, 1}) {
        debug_mode = debug;
        start_board();
        fixture_entry_point(75, 90, FACING_NORTH);
        const int o = new_hub(77, 92, HUB_PLAIN), first = hub_count, all = 512;
        for (int i = 0; i < all; i++)
            new_hub(i % 64, i / 64, HUB_PLAIN);
        for (int a = first; a < first + all; a++)
            for (int b = first; b < first + all; b++)
                set_hub_link(hubs[a], b, a != b);
        const int filler = new_hub(0, 20, HUB_PLAIN), fills = (1 << 18) - 2 - all * (all - 1);
        for (int b = first; b < first + fills; b++)
            set_hub_link(hubs[filler], b, 1);
        const int s = new_hub(75, 90, HUB_PLAIN), t = new_hub(79, 94, HUB_SOLDIER);
        set_hub_link(hubs[o], t, 1);
        set_hub_link(hubs[s], t, 1);
        set_hub_link(hubs[s], o, 1);
        for (int h = 0; h < hub_count; h++) {
            hubs[h].exposure = 1;
            hubs[h].in_fire_arc = 0;
        }
        SEARCH_RESULT fast = game_search(-1);
        EXPECT_EQ(fast.target_distance, 4);
        EXPECT_EQ(fast.path_score, 4);
        EXPECT_TRUE(fast == literal_search(-1));
    }
    debug_mode = 0;
}

// A plan searches each enemy once or twice on one network; its choice is the plain searches'
// choice, random draws included. Some enemies hold a target from before, some do not.
TEST(Pathfinder, PlanChoosesAsThePlainSearchesOnRandomMaps) {
    int chosen = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int e = 0; e <= enemy_last_index; e++) {
            if (seed % 2 == 0)
                enemies[e].target_hub = enemies[e].previous_target_hub = e % 2 == 0 ? e : -1;
            ENEMY before = enemies[e];
            game_srand(seed);
            SEARCH_RESULT plain = literal_choice(e);
            int plain_draw = game_rand();
            enemies[e] = before;
            game_srand(seed);
            plan_enemy_moves(e, 1, 0);
            int draw = game_rand();
            const ENEMY &enemy = enemies[e];
            EXPECT_EQ(enemy.target_hub, plain.target_hub) << "seed " << seed << " enemy " << e;
            EXPECT_EQ(enemy.path_score, plain.path_score) << "seed " << seed << " enemy " << e;
            // The plan counts the target itself in the path's length.
            EXPECT_EQ(enemy.path_length, plain.path_length + (plain.target_hub != -1))
                << "seed " << seed << " enemy " << e;
            EXPECT_TRUE(std::equal(plain.path_hubs.begin(), plain.path_hubs.end(), enemy.path_hubs))
                << "seed " << seed << " enemy " << e;
            EXPECT_EQ(draw, plain_draw) << "seed " << seed << " enemy " << e;
            chosen += enemy.target_hub != -1;
            enemies[e] = before;
        }
    }
    EXPECT_GT(chosen, 60);
}

// The blocked enemies planned together choose, step and draw as when each is planned alone.
TEST(Pathfinder, EnemiesPlannedTogetherAsEachAlone) {
    int planned = 0;
    for (unsigned seed = 1; seed <= 20; seed++) {
        build_random_board(seed);
        link_hubs();
        for (int e = 0; e <= enemy_last_index; e++) {
            enemies[e].blocked = (e + int(seed)) % 3 != 0;
            if (seed % 2 == 0)
                enemies[e].target_hub = enemies[e].previous_target_hub = e % 2 == 0 ? e : -1;
        }
        std::vector<ENEMY> before(enemies, enemies + MAX_ENEMIES);
        game_srand(seed);
        for (int e = 0; e <= enemy_last_index; e++)
            if (enemies[e].blocked)
                plan_enemy_moves(e, 1, 0);
        std::vector<ENEMY> alone(enemies, enemies + MAX_ENEMIES);
        const int alone_draw = game_rand();
        std::copy(before.begin(), before.end(), enemies);
        game_srand(seed);
        plan_chosen_enemies([](int e) { return enemies[e].blocked != 0; });
        EXPECT_EQ(game_rand(), alone_draw) << "seed " << seed;
        for (int e = 0; e <= enemy_last_index; e++) {
            EXPECT_EQ(std::memcmp(&enemies[e], &alone[size_t(e)], sizeof(ENEMY)), 0)
                << "seed " << seed << " enemy " << e;
            planned += enemies[e].blocked && enemies[e].target_hub != -1;
        }
    }
    EXPECT_GT(planned, 20);
}

// Plans enemy e as the game does and checks its choice and its step plan (left in `game`)
// against the plain search, flood and descent, seeded alike; false when the plan has no target.
// The enemy is left as planned.
bool plan_as_plainly(int e, unsigned seed, STEP_PLAN &game) {
    const ENEMY before = enemies[e];
    game_srand(seed);
    literal_choice(e);
    ENEMY chosen = enemies[e];
    enemies[e] = before;
    game_srand(seed);
    plan_enemy_moves(e, 1, 0);
    if (enemies[e].target_hub == -1 || chosen.target_hub != enemies[e].target_hub) {
        EXPECT_EQ(enemies[e].target_hub, chosen.target_hub) << "seed " << seed;
        return false;
    }
    const ENEMY after = enemies[e];
    game = game_step_plan(e);
    chosen.target_x = after.target_x;
    chosen.target_y = after.target_y;
    enemies[e] = chosen;
    EXPECT_TRUE(plans_agree(game, literal_step_plan(e))) << "seed " << seed << " enemy " << e;
    enemies[e] = after;
    return true;
}

// The trace, the flood and the descent leave the plain ones' steps and distance, and their field
// as far as the descent may read it (plans_agree): in a plan, and alone from chains of other
// lengths (the flood's bound), with noise on the floor, tunnels, and the enemy's phase and the
// squad's.
TEST(Pathfinder, StepFieldIsThePlainFloodsOnRandomMaps) {
    int planned = 0, walked = 0, marked = 0, loose = 0;
    for (unsigned seed = 1; seed <= 24; seed++) {
        build_random_board(seed);
        for (int i = 0; i < 60; i++) {
            int x = 1 + game_rand() % 98, y = 1 + game_rand() % 98;
            if (get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL)
                set_logic_cell(fixture_mission(), x, y, LOGIC_TUNNEL);
        }
        for (int i = 0; i < 40; i++) {
            int x = 1 + game_rand() % 98, y = 1 + game_rand() % 98;
            if (get_logic_cell(fixture_mission(), x, y) == LOGIC_NORMAL)
                fixture_door(DOOR_KIND_NORMAL, x, y, i % 3 == 0 ? DOOR_OPEN : DOOR_CLOSED);
        }
        build_static_hubs(4);
        rebuild_dynamic_hubs();
        for (int i = 0; i < 4000; i++)
            noise_map[game_rand() % MAP_CELLS] = game_rand() % 5;
        ai_turn = seed % 2;
        link_hubs();
        for (int e = 0; e <= enemy_last_index; e++) {
            // The flood enters no soldier's cell but the selected one's.
            selected_soldier = (seed + e) % 5 - 1;
            const ENEMY before = enemies[e];
            STEP_PLAN game;
            if (!plan_as_plainly(e, seed, game)) {
                enemies[e] = before;
                continue;
            }
            const ENEMY after = enemies[e];
            planned++;
            walked += game.target_distance > 0;
            // A traced way made dear, so that the flood finds cheaper ways past it to the goal.
            const auto noise = std::vector<int>(noise_map, noise_map + MAP_CELLS);
            for (int i = 0; i < MAP_CELLS; i++)
                if (game.field[i].direction >= 0 && game.field[i].direction < 8)
                    noise_map[i] += 6;
            for (int length : {0, 2, 9, 30, 260}) {
                enemies[e] = after;
                enemies[e].target_distance = length;
                trace_path_along_hubs(e);
                flood_step_field(e, get_step_cell(after.x, after.y).direction, after.x, after.y, 0,
                                 0);
                marked += enemies[e].target_distance == FLOOD_GOAL_MARKED;
                follow_step_field(e, 0);
                game = game_step_plan(e);
                enemies[e] = after;
                enemies[e].target_distance = length;
                EXPECT_TRUE(plans_agree(game, literal_step_plan(e), &loose))
                    << "seed " << seed << " enemy " << e << " length " << length;
            }
            std::copy(noise.begin(), noise.end(), noise_map);
            enemies[e] = before;
        }
    }
    ai_turn = 0;
    EXPECT_GT(planned, 40);
    EXPECT_GT(walked, 30);
    EXPECT_GT(marked, 15);
    EXPECT_GT(loose, 1000) << "the flood's moves past the goal's neighbours are made";
}

// The game never makes noise below zero, and where none is the flood and the descent spare tests
// that such noise needs; over noise of -1 they are still the plain ones, with costs that stay or
// fall from cell to cell and cells that keep their cost where the flood's cost falls to zero.
TEST(Pathfinder, StepFieldIsThePlainFloodsWhereNoiseFallsBelowZero) {
    int planned = 0, walked = 0;
    for (unsigned seed = 31; seed <= 40; seed++) {
        build_random_board(seed);
        build_static_hubs(4);
        rebuild_dynamic_hubs();
        for (int i = 0; i < 6000; i++)
            noise_map[game_rand() % MAP_CELLS] = game_rand() % 6 - 1;
        link_hubs();
        for (int e = 0; e <= enemy_last_index; e++) {
            const ENEMY before = enemies[e];
            STEP_PLAN game;
            if (plan_as_plainly(e, seed, game)) {
                planned++;
                walked += game.target_distance > 0;
            }
            enemies[e] = before;
        }
    }
    std::fill(std::begin(noise_map), std::end(noise_map), 0);
    EXPECT_GT(planned, 15);
    EXPECT_GT(walked, 10);
}

// A chain longer than the goal's mark bounds the flood until a branch marks the goal; the bound
// then falls below the costs of the cells that branch came through, which make no further move.
// In a small maze over dear noise, from enemies in one corner with no chain to trace or one hub
// to trace to, toward goals in the far corner, the flood leaves the plain one's steps and distance,
// and its field as far as the descent may read it.
TEST(Pathfinder, StepFieldIsThePlainFloodsWhereTheGoalLowersTheBound) {
    constexpr int low = 40, side = 25, corner = 4, chain = 300;
    int lowered = 0, loose = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        start_fixture(seed);
        fixture_room(low, low, low + side, low + side);
        for (int x = low; x <= low + side; x++)
            for (int y = low; y <= low + side; y++)
                if (game_rand() % 100 < 40)
                    set_logic_cell(fixture_mission(), x, y, LOGIC_VOID);
        for (int &noise : noise_map)
            noise = 5 + game_rand() % 4;
        build_static_hubs(4);
        ai_turn = seed % 2;
        // A floor cell in the corner of the maze beyond `from` (its low corner when step is 1).
        auto floor_near = [](int from, int step, int &x, int &y) {
            do {
                x = from + step * (game_rand() % corner);
                y = from + step * (game_rand() % corner);
            } while (cell_logic(x, y) != LOGIC_NORMAL);
        };
        for (int i = 0; i < 4; i++) {
            int x, y;
            floor_near(low + side, -1, x, y);
            fixture_enemy(x, y);
        }
        for (int e = 0; e <= enemy_last_index; e++)
            for (int goal = 0; goal < 6; goal++) {
                ENEMY &enemy = enemies[e];
                floor_near(low, 1, enemy.target_x, enemy.target_y);
                std::fill(std::begin(enemy.path_hubs), std::end(enemy.path_hubs), -1);
                if (goal % 2 == 1 && hub_count > 0)
                    enemy.path_hubs[0] = game_rand() % hub_count;
                const ENEMY chosen = enemy;
                enemy.target_distance = chain;
                trace_path_along_hubs(e);
                flood_step_field(e, get_step_cell(chosen.x, chosen.y).direction, chosen.x, chosen.y,
                                 0, 0);
                lowered += enemy.target_distance == FLOOD_GOAL_MARKED;
                follow_step_field(e, 0);
                const STEP_PLAN game = game_step_plan(e);
                enemy = chosen;
                enemy.target_distance = chain;
                EXPECT_TRUE(plans_agree(game, literal_step_plan(e), &loose))
                    << "seed " << seed << " enemy " << e << " goal " << goal;
            }
    }
    std::fill(std::begin(noise_map), std::end(noise_map), 0);
    ai_turn = 0;
    EXPECT_GT(lowered, 100);
    EXPECT_GT(loose, 100) << "the flood's moves past the goal's neighbours are made";
}

TEST(Pathfinder, WalkDistanceStopsAtClosedDoorsUnlessKept) {
    start_fixture();
    fixture_room(0, 0, 10, 0);
    unseen_soldier(0, 8, 0);
    fixture_door(DOOR_KIND_NORMAL, 5, 0);
    EXPECT_EQ(get_walk_distance_to_soldier(2, 0, 0, 0, 0), 12);
    EXPECT_EQ(get_walk_distance_to_soldier(2, 0, 0, 0, 1), 6);
    EXPECT_EQ(get_walk_distance_to_soldier(2, 0, -1, 0, 1), 6);
    EXPECT_EQ(get_walk_distance_to_soldier(8, 0, 0, 0, 0), 0);
}

// The flood gives what the plain recursive walk gives, from cells near the soldiers and far from
// them, for one soldier and for any, with doors closed, open or kept.
TEST(Pathfinder, WalkDistanceIsThePlainWalksOnRandomMaps) {
    int near = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        build_random_board(seed);
        for (int d = 0; d < door_count; d++)
            fixture_mission().doors[d].state = game_rand() % 2 ? DOOR_CLOSED : DOOR_OPEN;
        for (int i = 0; i < 300; i++) {
            const SOLDIER &anchor = current_soldier(game_rand() % SQUAD_SIZE);
            int x = anchor.x - 9 + game_rand() % 19, y = anchor.y - 9 + game_rand() % 19;
            int s = game_rand() % (SQUAD_SIZE + 1) - 1, keep = game_rand() % 2;
            int plain = literal_walk_distance(x, y, s, keep);
            EXPECT_EQ(get_walk_distance_to_soldier(x, y, s, 0, keep), plain)
                << "seed " << seed << " from " << x << "," << y << " to " << s << " keep " << keep;
            near += plain < 12;
        }
    }
    EXPECT_GT(near, 250);
}

} // namespace
