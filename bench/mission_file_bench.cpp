// Reading and writing a full mission map, as every mission start and every fuzzing input does,
// and the mission reset that each read begins with.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/bench_folder.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/waypoint_tables.h"

namespace {

constexpr int MAP_HUB_COUNT = 300;

// Every cell of both grids set, every table full but the waypoints, which a large map has a few
// hundred of (adding each looks at all before it, which is the network's own cost).
void build_full_mission() {
    presentation_enabled = 0;
    reset_mission(0, 0);
    MISSION &mission = mission_at(0, 0);
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            set_logic_cell(mission, x, y, (x * 7 + y) % 5 - 1);
            mission.sound_material[x * MAP_SIZE + y] = (x + y) % 4;
        }
    for (int i = 0; i < MAP_HUB_COUNT; i++)
        add_hub(i * 7 % MAP_SIZE, i * 3 % MAP_SIZE, HUB_PLAIN);
    for (int i = 0; i < MAX_FLOOR_TILES; i++)
        mission.floor_tiles[i] = FLOOR_TILE{i % 100, 3 + i % 94, 3 + i / 94 % 94, i % 4};
    for (int i = 0; i < MAX_ROOF_PROPS; i++)
        mission.roof_props[i] = ROOF_PROP{i % ROOF_PROP_KINDS, i % MAP_SIZE, i / MAP_SIZE, i % 4};
    for (int i = 0; i < MAX_ITEMS; i++) {
        ITEM &item = mission.items[i];
        item.type = i % 9;
        item.x = i % MAP_SIZE;
        item.y = i / MAP_SIZE;
        item.frame = 0;
        item.facing = 0;
    }
    for (int i = 0; i < MAX_DOORS; i++)
        mission.doors[i] = DOOR{DOOR_KIND_NORMAL, i % MAP_SIZE, 50 + i / MAP_SIZE, 0, 0};
}

void BM_LoadMissionFile(benchmark::State &state) {
    BenchFolder folder("missions/0");
    build_full_mission();
    save_mission_file(0, 0, 0);
    std::string path = make_mission_map_path(0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(load_mission_file(path.c_str(), 0, 0));
}
BENCHMARK(BM_LoadMissionFile)->Unit(benchmark::kMicrosecond);

void BM_SaveMissionFile(benchmark::State &state) {
    BenchFolder folder("missions/0");
    build_full_mission();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_mission_file(0, 0, 0));
}
BENCHMARK(BM_SaveMissionFile)->Unit(benchmark::kMicrosecond);

// The part of every read that is not the reading: emptying the mission and the waypoint tables.
void BM_ResetMission(benchmark::State &state) {
    for (auto _ : state)
        reset_mission(0, 0);
}
BENCHMARK(BM_ResetMission)->Unit(benchmark::kMicrosecond);

} // namespace
