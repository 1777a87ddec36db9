// Whole missions of the default data set played headless by the tests' scripted player, from
// setup to their end: the time the tactical rules take per executed action.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_folder.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/scripted_player.h"

namespace {

constexpr int MISSION_ROUNDS = 30;

// Plays map m of campaign c with the dice seeded by `seed`; false when the map is missing.
bool play_data_set_mission(int c, int m, unsigned seed, SCRIPTED_MISSION_RESULT &result) {
    static const int started = (start_headless_library(), 1);
    (void)started;
    presentation_enabled = 0;
    start_fixture(seed);
    std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
    if (!load_mission_file(path.c_str(), 0, 0))
        return false;
    result = play_scripted_mission(MISSION_ROUNDS, nullptr);
    return true;
}

void BM_ScriptedMission(benchmark::State &state) {
    const int c = int(state.range(0)), m = int(state.range(1));
    // Played in an empty folder: the mission setup reads the mission in play again from its file
    // when one is there, and in the game folder, where other benchmarks leave the process, every
    // map would be played as mission 0 of campaign 0.
    BenchFolder folder("");
    SCRIPTED_MISSION_RESULT result;
    double actions = 0;
    for (auto _ : state) {
        if (!play_data_set_mission(c, m, 1, result)) {
            state.SkipWithError("map not read");
            return;
        }
        actions += double(result.trace.size());
    }
    state.counters["actions"] = double(result.trace.size());
    state.counters["rounds"] = result.rounds;
    // Seconds per executed action over all the missions played.
    state.counters["per_action"] =
        benchmark::Counter(actions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScriptedMission)
    ->ArgsProduct({{0, 29}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

} // namespace
