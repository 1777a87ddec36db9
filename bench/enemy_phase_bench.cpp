// One whole enemy phase, headless, with 30 enemies on the first map of the default data set: the
// noise, the entry points and reinforcements, the plans and every pass of turns, fights, doors
// and steps, with the squad's overwatch fire. The board is laid anew, untimed, before each phase.
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/waypoint_tables.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"

namespace {

bool free_floor(int x, int y) {
    return cell_logic(x, y) == LOGIC_NORMAL && find_door_at(x, y, 0) == -1 &&
           find_soldier_at(x, y, -1) == -1 && find_enemy_at(x, y) == -1 &&
           find_item_at(x, y, 0) == -1;
}

// The map read afresh, the squad at its deployment with every third soldier on overwatch, the
// map's own blips and aliens at random up to `count` enemies.
bool lay_board(int count) {
    if (load_mission_file(make_mission_map_path(0, 0).c_str(), 0, 0) != 1)
        return false;
    presentation_enabled = 0;
    game_srand(11);
    current_chapter = current_campaign = current_mission = 0;
    reset_mission_state();
    MISSION &mission = current_mission_record();
    door_count = mission.n_doors;
    item_count = mission.n_items;
    objective_marker_count = mission.n_objective_markers;
    enemy_spawn_count = mission.n_enemy_spawns;
    marine_spawn_count = mission.n_marine_spawns;
    round_number = 2;
    alive_soldiers = 0;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = current_soldier(slot);
        const MARINE_SPAWN &spawn = mission.marine_spawns[slot];
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = spawn.x;
        soldier.y = spawn.y;
        soldier.facing = spawn.facing;
        soldier.weapon = spawn.weapon;
        soldier.defence = spawn.defence;
        soldier.ammo = spawn.weapon == WEAPON_BOLTER ? AMMO_UNLIMITED : 10;
        soldier.overwatch = slot % 3 == 0 && spawn.weapon == WEAPON_BOLTER;
        soldier.jammed = 0;
        soldier.carried_item = -1;
        alive_soldiers++;
    }
    update_squad_los();
    setup_mission_enemies();
    while (enemy_last_index + 1 < count) {
        int x = game_rand() % MAP_SIZE, y = game_rand() % MAP_SIZE;
        if (!free_floor(x, y) || get_squad_visibility(x, y, 0, -1, 0) > 0)
            continue;
        int e = create_enemy(x, y, game_rand() % 4, -1, 6);
        if (e == -1)
            break;
        enemies[e].target_mode = e % 4;
        enemies[e].wakeup_round = 0;
    }
    ai_turn = 1;
    return true;
}

void BM_RunEnemyPhase(benchmark::State &state) {
    if (chdir(GAME_FOLDER) != 0 || !lay_board(int(state.range(0)))) {
        state.SkipWithError("the first map is not in the game folder");
        return;
    }
    int enemies_at_start = 0, soldiers_left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lay_board(int(state.range(0)));
        enemies_at_start = enemy_last_index + 1;
        state.ResumeTiming();
        run_enemy_phase();
        benchmark::DoNotOptimize(enemies[0].x);
        soldiers_left = alive_soldiers;
    }
    state.counters["enemies"] = enemies_at_start;
    state.counters["soldiers_left"] = soldiers_left;
}
BENCHMARK(BM_RunEnemyPhase)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
