// One rebuild of the squad's line of sight for ten soldiers: on an open hall, a map of rooms
// joined by doors, halls of pillars and of crates, an open hall full of aliens, and every map
// of the default data set with the squad at its deployment points. Each map is measured three
// ways: every soldier traced afresh (BM_UpdateSquadLos_), nothing changed since the last pass
// (BM_UpdateSquadLosKept_: every grid checked and kept), and one soldier turning to and fro
// (BM_UpdateSquadLosOneTurns_: he is traced again, the others keep what he does not change).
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

enum PASS_MODE { EVERY_SOLDIER_AFRESH, NOTHING_CHANGED, ONE_TURNS };

void run_passes(benchmark::State &state, PASS_MODE mode = EVERY_SOLDIER_AFRESH) {
    los_reuse_traces = mode != EVERY_SOLDIER_AFRESH;
    update_squad_los();
    SOLDIER &turning = current_soldier(0);
    const int facing = turning.facing;
    for (auto _ : state) {
        if (mode == ONE_TURNS)
            turning.facing = turning.facing == facing ? (facing + 1) % 4 : facing;
        update_squad_los();
    }
    turning.facing = facing;
    los_reuse_traces = 1;
}

// Registers the three ways of a map prepared by `prepare` (false: not read).
template <typename PREPARE> void register_map(const std::string &name, PREPARE prepare) {
    struct WAY {
        const char *prefix;
        PASS_MODE mode;
    } ways[] = {{"BM_UpdateSquadLos_", EVERY_SOLDIER_AFRESH},
                {"BM_UpdateSquadLosKept_", NOTHING_CHANGED},
                {"BM_UpdateSquadLosOneTurns_", ONE_TURNS}};
    for (const WAY &way : ways) {
        const PASS_MODE mode = way.mode;
        benchmark::RegisterBenchmark((way.prefix + name).c_str(), [prepare,
                                                                   mode](benchmark::State &state) {
            if (!prepare()) {
                state.SkipWithError("map not read");
                return;
            }
            run_passes(state, mode);
        })->Unit(benchmark::kMillisecond);
    }
}

const int map_benchmarks = [] {
    register_map("OpenMap", [] { return open_map(), true; });
    register_map("Rooms", [] { return rooms_map(), true; });
    for (int spacing : {4, 8})
        register_map("Pillars/" + std::to_string(spacing),
                     [spacing] { return pillars_map(spacing), true; });
    for (int percent : {2, 10})
        register_map("CratesPercent/" + std::to_string(percent),
                     [percent] { return crates_map(percent), true; });
    register_map("ThirtyAliens", [] { return aliens_map(), true; });
    // One per map found in the game folder, named by campaign and mission.
    for (int c = 0; c < MAX_CAMPAIGNS; ++c)
        for (int m = 0; m < MAX_MISSIONS; ++m) {
            std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
            std::FILE *file = std::fopen(path.c_str(), "rb");
            if (!file)
                continue;
            std::fclose(file);
            register_map("DataSet/" + std::to_string(c) + "/" + std::to_string(m),
                         [c, m] { return data_set_map(c, m); });
        }
    return 0;
}();

} // namespace
