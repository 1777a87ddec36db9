// The mission in progress, written after every action the player takes: the running mission put
// into its record and text, the text read back, the durable write of the file in place of the
// old one, and the start-up's load laid over the tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/bench_folder.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/resume.h"

namespace {

// A mission late in its play: the whole squad on the map, a full decal ring, forty enemies,
// fifty flames, lights and half the map explored row by row in mixed rows (the longest form).
void build_late_mission() {
    presentation_enabled = 0;
    chapter_count = campaign_count = 1;
    campaigns[0].mission_count = 1;
    current_chapter = current_campaign = current_mission = 0;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 0;
    reset_mission(0, 0);
    reset_mission_state();
    MISSION &mission = mission_at(0, 0);
    mission.n_doors = 60;
    mission.n_objective_markers = 8;
    mission.n_enemy_spawns = 12;
    mission.n_items = 40;
    for (int i = 0; i < 40; i++)
        mission.items[i] = {1 + i % 8, i, 10, -1, 0, 0, 0, 1, -1, 0, 0};
    for (int i = 40; i < 90; i++)
        mission.items[i] = {ITEM_FLAME, i, 20, 2, 0, 1, 0, 1, -1, 0, 1};
    for (int i = 0; i < 30; i++)
        mission.lights[i] = {2, 0x99ff00, i, 30, 0, 0, 12, 1, -1, 0, 0, 1, 0, 0};
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = current_soldier(slot);
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = 10 + slot;
        soldier.y = 40;
        soldier.carried_item = -1;
    }
    for (int i = 0; i < FLOOR_DECAL_COUNT; i++)
        floor_decals[i] = {i % 5, i % MAP_SIZE, 50, i % 4, i % 8};
    floor_decal_count = FLOOR_DECAL_COUNT;
    for (int e = 0; e < 40; e++) {
        enemies[e].x = e * 2;
        enemies[e].y = 60;
        enemies[e].target_id = -1;
        enemies[e].target_x = enemies[e].target_y = enemies[e].home_x = enemies[e].home_y = -1;
    }
    enemy_last_index = 39;
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            explored_cells[x * MAP_SIZE + y] = y < 50 ? (x + y) % 3 - 1 : 0;
    round_number = 12;
}

void BM_WriteSavedMission(benchmark::State &state) {
    build_late_mission();
    static SAVED_MISSION saved;
    std::string text; // as the game does, one string written over and over
    for (auto _ : state) {
        capture_saved_mission(saved);
        write_saved_mission(saved, 0, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_WriteSavedMission);

// The same after every action as a mission plays: one soldier has stepped and turned and a few
// cells of a row came into view, so those parts of the text are written afresh.
void BM_WriteSavedMissionAfterAStep(benchmark::State &state) {
    build_late_mission();
    static SAVED_MISSION saved;
    std::string text;
    int step = 0;
    for (auto _ : state) {
        SOLDIER &soldier = current_soldier(step % SQUAD_SIZE);
        soldier.x = 10 + step % SQUAD_SIZE + (step / SQUAD_SIZE) % 2 * SQUAD_SIZE;
        soldier.facing = step % 4;
        soldier.ap = step % 5;
        for (int x = 0; x < 3; x++)
            explored_cells[((step + x) % MAP_SIZE) * MAP_SIZE + 60 + step % 20] = step % 2;
        step++;
        capture_saved_mission(saved);
        write_saved_mission(saved, 0, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_WriteSavedMissionAfterAStep);

void BM_ReadSavedMission(benchmark::State &state) {
    build_late_mission();
    static SAVED_MISSION saved;
    capture_saved_mission(saved);
    const std::string text = write_saved_mission(saved, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_saved_mission(text, saved));
}
BENCHMARK(BM_ReadSavedMission);

// What the mission loop does after every action: the file written, synced and put in place.
void BM_SaveGameInProgress(benchmark::State &state) {
    BenchFolder folder("data");
    build_late_mission();
    for (auto _ : state)
        save_game_in_progress(0);
}
BENCHMARK(BM_SaveGameInProgress)->Unit(benchmark::kMicrosecond);

// The start-up's load: the file read into the staging record and laid over the tables. The
// slots after the mission's own items are freed first, as a fresh setup leaves them, for the
// flames to go back to.
void BM_LoadGameInProgress(benchmark::State &state) {
    BenchFolder folder("data");
    build_late_mission();
    save_game_in_progress(0);
    MISSION &mission = mission_at(0, 0);
    for (auto _ : state) {
        for (int i = mission.n_items; i < MAX_ITEMS; i++)
            mission.items[i].type = -1;
        benchmark::DoNotOptimize(load_game_in_progress());
    }
}
BENCHMARK(BM_LoadGameInProgress)->Unit(benchmark::kMicrosecond);

} // namespace
