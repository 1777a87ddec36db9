// The enemy's planning: linking the waypoint network at 40, 300 and 2000 hubs, the tables' share
// of a map read, one full plan (dynamic rebuild, links, paths) for 10, 30 and 100 enemies on a map
// of rooms, and one plan for 30 enemies and the search of every entry point on each map of the
// default data set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_boards.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/pathfinder.h"
#include "tactics/waypoints.h"

namespace {

void prepare_board(int c, int m) {
    presentation_enabled = 0;
    game_srand(7);
    current_chapter = 0;
    current_campaign = c;
    current_mission = m;
    for (ENEMY &enemy : enemies)
        enemy.x = enemy.y = -1;
    enemy_last_index = -1;
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        current_soldier(slot).status = SOLDIER_OFF_MAP;
    for (int &noise : noise_map)
        noise = 0;
}

// Rooms of 9 by 9 cells behind walls one cell thick, joined by a door gap in the middle of every
// wall, every other door closed: the beside-the-gap cells make some 360 static hubs.
void rooms_map() {
    prepare_board(0, 0);
    reset_mission(0, 0);
    MISSION &mission = current_mission_record();
    door_count = item_count = objective_marker_count = 0;
    mission.objective_type = OBJECTIVE_KILL_ALIENS;
    lay_rooms_with_doors(mission);
}

// The static network with exactly `count` hubs: the map's own hub cells, spread evenly when there
// are more, then plain hubs on free floor drawn at random.
void network_of(int count) {
    reset_waypoint_tables();
    std::vector<int> cells, others;
    for (int x = 1; x < MAP_SIZE - 1; x++)
        for (int y = 1; y < MAP_SIZE - 1; y++)
            if (cell_logic(x, y) == LOGIC_NORMAL)
                (is_hub_cell(x, y) ? cells : others).push_back(x * MAP_SIZE + y);
    std::vector<int> chosen;
    for (size_t i = 0; i < cells.size() && int(chosen.size()) < count; i++)
        if (int(cells.size()) <= count ||
            i * count / cells.size() != (i + 1) * count / cells.size())
            chosen.push_back(cells[i]);
    while (int(chosen.size()) < count && !others.empty()) {
        size_t pick = size_t(game_rand()) * others.size() / 32768;
        chosen.push_back(others[pick]);
        others.erase(others.begin() + long(pick));
    }
    for (int cell : chosen)
        add_hub(cell / MAP_SIZE, cell % MAP_SIZE, HUB_PLAIN);
    static_hub_count = hub_count;
}

void BM_LinkHubs(benchmark::State &state) {
    rooms_map();
    network_of(int(state.range(0)));
    for (auto _ : state) {
        forget_hub_lines();
        link_hubs();
    }
    int links = 0;
    for (int h = 0; h < hub_count; h++)
        for (int j = 0; j < hub_count; j++)
            links += hub_linked(hubs[h], j);
    state.counters["hubs"] = hub_count;
    state.counters["links"] = links;
}
BENCHMARK(BM_LinkHubs)->Arg(40)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

// What each map read costs the waypoint tables: the reset that starts it (after a network of
// `count` hubs, linked, was in use) and the map's hubs added again.
void BM_ResetAndReadNetwork(benchmark::State &state) {
    rooms_map();
    network_of(int(state.range(0)));
    link_hubs();
    std::vector<int> cells;
    for (int h = 0; h < hub_count; h++)
        cells.push_back(hubs[h].x * MAP_SIZE + hubs[h].y);
    for (auto _ : state) {
        reset_waypoint_tables();
        for (int cell : cells)
            add_hub(cell / MAP_SIZE, cell % MAP_SIZE, HUB_PLAIN);
        static_hub_count = hub_count;
    }
}
BENCHMARK(BM_ResetAndReadNetwork)->Arg(0)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Plain floor without a door, a soldier or an enemy on it.
bool is_free_floor(int x, int y) {
    return cell_logic(x, y) == LOGIC_NORMAL && find_door_at(x, y, 0) == -1 &&
           find_soldier_at(x, y, -1) == -1 && find_enemy_at(x, y) == -1;
}

bool random_floor(int &x, int &y) {
    for (int tries = 0; tries < 10000; tries++) {
        x = game_rand() % MAP_SIZE;
        y = game_rand() % MAP_SIZE;
        if (is_free_floor(x, y))
            return true;
    }
    return false;
}

// The squad on the given cells (or at random), `count` enemies of every target mode at random
// elsewhere, and the squad's sight as it stands.
void deploy(int count, const MISSION *spawns) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = current_soldier(slot);
        int x = spawns ? spawns->marine_spawns[slot].x : 0,
            y = spawns ? spawns->marine_spawns[slot].y : 0;
        if (!spawns || !is_on_map(x, y))
            random_floor(x, y);
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = x;
        soldier.y = y;
        soldier.facing = slot % 4;
        soldier.weapon = slot % 5 == 0 ? WEAPON_CANNON : WEAPON_BOLTER;
        soldier.ammo = soldier.weapon == WEAPON_CANNON ? 10 : AMMO_UNLIMITED;
        soldier.overwatch = slot % 3 == 0;
    }
    update_squad_los();
    for (int i = 0; i < count; i++) {
        int x, y;
        if (!random_floor(x, y))
            break;
        ENEMY &enemy = enemies[i];
        enemy.x = x;
        enemy.y = y;
        enemy.amount = BLIP_REVEALED;
        enemy.target_mode = i % 4;
        enemy.aggressive = 1 + i % 3;
        enemy.kind = i % 2;
        enemy.ap = 6;
        enemy_last_index = i;
    }
}

// A fresh plan each time: every enemy chooses anew, as after it was seen.
void forget_targets() {
    for (int e = 0; e <= enemy_last_index; e++) {
        enemies[e].target_hub = enemies[e].previous_target_hub = -1;
        enemies[e].target_id = -1;
    }
}

// Plans every enemy afresh, as after each of them was seen, and counts what the plan found.
void run_plans(benchmark::State &state) {
    for (auto _ : state) {
        forget_targets();
        plan_enemy_moves(-1, 0, 0);
    }
    int planned = 0;
    for (int e = 0; e <= enemy_last_index; e++)
        planned += enemies[e].target_hub != -1;
    state.counters["hubs"] = hub_count;
    state.counters["with_target"] = planned;
}

void BM_PlanEnemyMoves(benchmark::State &state) {
    rooms_map();
    network_of(300);
    deploy(int(state.range(0)), nullptr);
    run_plans(state);
}
BENCHMARK(BM_PlanEnemyMoves)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// Reads map m of campaign c from the build's game folder and deploys the squad and 30 enemies.
bool prepare_default_map(benchmark::State &state, int c, int m) {
    if (chdir(GAME_FOLDER) != 0 ||
        load_mission_file(make_mission_map_path(c, m).c_str(), c, m) != 1) {
        state.SkipWithError("the map is not in the game folder");
        return false;
    }
    prepare_board(c, m);
    MISSION &mission = current_mission_record();
    door_count = mission.n_doors;
    item_count = mission.n_items;
    objective_marker_count = mission.n_objective_markers;
    deploy(30, &mission);
    return true;
}

// The links of a default map's network with its dynamic hubs, as before every plan, all walked
// afresh.
void link_default_map(benchmark::State &state, int c, int m) {
    if (!prepare_default_map(state, c, m))
        return;
    rebuild_dynamic_hubs();
    for (auto _ : state) {
        forget_hub_lines();
        link_hubs();
    }
    state.counters["hubs"] = hub_count;
}

// The dynamic rebuild and the links after five of the 30 enemies stepped to a free neighbour
// (or back), as between the passes of an enemy phase.
void relink_default_map(benchmark::State &state, int c, int m) {
    if (!prepare_default_map(state, c, m))
        return;
    rebuild_dynamic_hubs();
    link_hubs();
    int turn = 0;
    bool moved[5] = {};
    for (auto _ : state) {
        // Five enemies step east where they can, and at the next turn back.
        for (int k = 0; k < 5; k++) {
            ENEMY &enemy = enemies[(turn / 2 * 5 + k) % 30];
            if (turn % 2 == 0) {
                moved[k] = enemy.x != -1 && is_free_floor(enemy.x + 1, enemy.y);
                enemy.x += moved[k] ? 1 : 0;
            } else if (moved[k]) {
                enemy.x -= 1;
            }
        }
        turn = (turn + 1) % 12;
        rebuild_dynamic_hubs();
        link_hubs();
    }
    state.counters["hubs"] = hub_count;
    state.counters["swept"] = hub_lines_swept;
}

// One plan for 30 enemies on a map of the default data set.
void plan_on_default_map(benchmark::State &state, int c, int m) {
    if (prepare_default_map(state, c, m))
        run_plans(state);
}

// The search of every entry point of a default map for the reinforcements, on its network as it
// stands with the squad and 30 enemies; counts the entry points that reach a target.
// The entry points count from the second round on; the round and their count are put back after,
// so that the benchmarks that follow play as before.
void score_entries_on_default_map(benchmark::State &state, int c, int m) {
    if (!prepare_default_map(state, c, m))
        return;
    const int round_before = round_number, spawns_before = enemy_spawn_count;
    enemy_spawn_count = current_mission_record().n_enemy_spawns;
    round_number = 2;
    rebuild_dynamic_hubs();
    link_hubs();
    for (auto _ : state)
        score_entry_points();
    int reached = 0;
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++)
        reached += current_mission_record().enemy_spawns[i].path_score != -1;
    state.counters["entries"] = enemy_spawn_count;
    state.counters["reaching"] = reached;
    round_number = round_before;
    enemy_spawn_count = spawns_before;
}

const int default_maps_registered = [] {
    std::string folder = GAME_FOLDER;
    for (int c = 0; c < MAX_CAMPAIGNS; c++)
        for (int m = 0; m < MAX_MISSIONS; m++) {
            std::string path =
                folder + "/missions/" + std::to_string(c) + "/" + std::to_string(m) + ".map";
            if (access(path.c_str(), R_OK) != 0)
                continue;
            std::string map = std::to_string(c) + "/" + std::to_string(m);
            benchmark::RegisterBenchmark(("BM_LinkHubs_DefaultMap/" + map).c_str(),
                                         link_default_map, c, m)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_RelinkHubs_DefaultMap/" + map).c_str(),
                                         relink_default_map, c, m)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_PlanEnemyMoves_DefaultMap/" + map).c_str(),
                                         plan_on_default_map, c, m)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_ScoreEntryPoints_DefaultMap/" + map).c_str(),
                                         score_entries_on_default_map, c, m)
                ->Unit(benchmark::kMicrosecond);
        }
    return 1;
}();

} // namespace
