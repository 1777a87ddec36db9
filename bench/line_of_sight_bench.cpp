// One rebuild of the squad's line of sight for ten soldiers: on an open hall, a map of rooms
// joined by doors, halls of pillars and of crates, an open hall full of aliens, and every map
// of the default data set with the squad at its deployment points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_boards.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"

namespace {

void prepare_board() {
    start_blank_mission(0);
    door_count = item_count = objective_marker_count = 0;
    for (ENEMY &enemy : enemies)
        enemy.x = enemy.y = -1;
    enemy_last_index = -1;
}

bool is_squad_cell(int x, int y) {
    return x >= 45 && x <= 53 && (y == 44 || y == 54);
}

// Ten soldiers in two rows in the middle of the map, looking all four ways.
void deploy_squad() {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = 45 + (slot % 5) * 2;
        soldier.y = slot < 5 ? 44 : 54;
        soldier.facing = slot % 4;
        soldier.weapon = slot % 5 == 0 ? WEAPON_CANNON : WEAPON_BOLTER;
        soldier.ammo = soldier.weapon == WEAPON_CANNON ? 10 : AMMO_UNLIMITED;
    }
}

void open_map() {
    prepare_board();
    lay_open_hall(current_mission_record());
    deploy_squad();
}

// The rooms of the shared board, with two crates in each room.
void rooms_map() {
    prepare_board();
    MISSION &mission = current_mission_record();
    lay_rooms_with_doors(mission);
    for (int x = 0; x < MAP_SIZE && item_count + 2 <= MAX_ITEMS; x += 10)
        for (int y = 0; y < MAP_SIZE && item_count + 2 <= MAX_ITEMS; y += 10)
            for (int k = 0; k < 2; ++k) {
                ITEM &item = mission.items[item_count++];
                item = ITEM{};
                item.type = 4;
                item.x = x + 2 + k * 4;
                item.y = y + 2 + k * 3;
                item.blocks = 1;
                item.carrier = -1;
            }
    deploy_squad();
}

// A hall with a pillar one cell wide every `spacing` cells both ways.
void pillars_map(int spacing) {
    open_map();
    MISSION &mission = current_mission_record();
    for (int x = spacing / 2; x < MAP_SIZE; x += spacing)
        for (int y = spacing / 2; y < MAP_SIZE; y += spacing)
            if (!is_squad_cell(x, y))
                set_logic_cell(mission, x, y, LOGIC_VOID);
}

// A hall with crates on `percent` of the cells: blocking items while the item table lasts,
// then wreckage that fills the cell.
void crates_map(int percent) {
    open_map();
    MISSION &mission = current_mission_record();
    game_srand(7);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            if (is_squad_cell(x, y) || game_rand() % 100 >= percent)
                continue;
            if (item_count < MAX_ITEMS) {
                ITEM &item = mission.items[item_count++];
                item = ITEM{};
                item.type = 4;
                item.x = x;
                item.y = y;
                item.blocks = 1;
                item.carrier = -1;
            } else {
                set_logic_cell(mission, x, y, LOGIC_VOID);
            }
        }
}

// An open hall with 30 aliens spread over it, the near ones in sight.
void aliens_map() {
    open_map();
    game_srand(11);
    for (int k = 0; k < 30; ++k) {
        ENEMY &enemy = enemies[k];
        do {
            enemy.x = game_rand() % MAP_SIZE;
            enemy.y = game_rand() % MAP_SIZE;
        } while (is_squad_cell(enemy.x, enemy.y));
        enemy.amount = k % 3 == 0 ? BLIP_REVEALED : 2;
        enemy_last_index = k;
    }
    update_squad_los(); // the squad has seen some of them before the pass measured
}

// A map of the default data set, the squad at its deployment points.
bool data_set_map(int c, int m) {
    prepare_board();
    std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
    if (!load_mission_file(path.c_str(), 0, 0))
        return false;
    MISSION &mission = current_mission_record();
    door_count = mission.n_doors;
    item_count = mission.n_items;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const MARINE_SPAWN &spawn = mission.marine_spawns[slot];
        SOLDIER &soldier = current_soldier(slot);
        soldier.status = spawn.x == -1 ? SOLDIER_DEAD : SOLDIER_ON_MAP;
        soldier.x = spawn.x;
        soldier.y = spawn.y;
        soldier.facing = spawn.facing;
        soldier.weapon = WEAPON_BOLTER;
        soldier.ammo = AMMO_UNLIMITED;
    }
    return true;
}

void run_passes(benchmark::State &state) {
    for (auto _ : state)
        update_squad_los();
}

void BM_UpdateSquadLos_OpenMap(benchmark::State &state) {
    open_map();
    run_passes(state);
}
BENCHMARK(BM_UpdateSquadLos_OpenMap)->Unit(benchmark::kMillisecond);

void BM_UpdateSquadLos_Rooms(benchmark::State &state) {
    rooms_map();
    run_passes(state);
}
BENCHMARK(BM_UpdateSquadLos_Rooms)->Unit(benchmark::kMillisecond);

void BM_UpdateSquadLos_Pillars(benchmark::State &state) {
    pillars_map(int(state.range(0)));
    run_passes(state);
}
BENCHMARK(BM_UpdateSquadLos_Pillars)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_UpdateSquadLos_CratesPercent(benchmark::State &state) {
    crates_map(int(state.range(0)));
    run_passes(state);
}
BENCHMARK(BM_UpdateSquadLos_CratesPercent)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_UpdateSquadLos_ThirtyAliens(benchmark::State &state) {
    aliens_map();
    run_passes(state);
}
BENCHMARK(BM_UpdateSquadLos_ThirtyAliens)->Unit(benchmark::kMillisecond);

// One benchmark per map found in the game folder, named by campaign and mission.
const int data_set_benchmarks = [] {
    for (int c = 0; c < MAX_CAMPAIGNS; ++c)
        for (int m = 0; m < MAX_MISSIONS; ++m) {
            std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
            std::FILE *file = std::fopen(path.c_str(), "rb");
            if (!file)
                continue;
            std::fclose(file);
            std::string name =
                "BM_UpdateSquadLos_DataSet/" + std::to_string(c) + "/" + std::to_string(m);
            benchmark::RegisterBenchmark(name.c_str(), [c, m](benchmark::State &state) {
                if (!data_set_map(c, m)) {
                    state.SkipWithError("map not read");
                    return;
                }
                run_passes(state);
            })->Unit(benchmark::kMillisecond);
        }
    return 0;
}();

} // namespace
