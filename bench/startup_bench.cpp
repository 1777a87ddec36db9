// Start-up with the catalogue filled to its limit: 29 campaigns of 30 missions and 30 single
// missions, every map read (and the campaign missions turned and mirrored) by
// load_all_missions. The maps are the default data set's, repeated to fill the slots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/records.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own holding the full catalogue's maps, entered for the benchmark's
// length; empty path when it could not be made.
struct FullCatalogueFolder {
    std::string path, previous;
    FullCatalogueFolder() {
        std::vector<fs::path> maps;
        for (int c = 0; c < MAX_CAMPAIGNS; ++c)
            for (int m = 0; m < MAX_MISSIONS; ++m) {
                fs::path map = fs::path(GAME_FOLDER) / make_mission_map_path(c, m);
                if (fs::exists(map))
                    maps.push_back(map);
            }
        char folder[] = "/tmp/derelict-catalogue-XXXXXX";
        if (maps.empty() || !mkdtemp(folder))
            return;
        std::error_code error;
        int next = 0;
        for (int c = 0; c < MAX_CAMPAIGNS && !error; ++c)
            for (int m = 0; m < MAX_MISSIONS && !error; ++m) {
                fs::path target = fs::path(folder) / make_mission_map_path(c, m);
                fs::create_directories(target.parent_path(), error);
                if (!error)
                    fs::copy_file(maps[next++ % maps.size()], target, error);
            }
        previous = fs::current_path(error).string();
        if (!error && chdir(folder) == 0)
            path = folder;
    }
    ~FullCatalogueFolder() {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            return;
        std::error_code error;
        if (!path.empty())
            fs::remove_all(path, error);
    }
};

void fill_catalogue() {
    campaign_count = MAX_FOUND_CAMPAIGNS;
    for (int c = 0; c < MAX_CAMPAIGNS; ++c)
        campaigns[c].mission_count = MAX_MISSIONS;
}

void BM_LoadAllMissions_FullCatalogue(benchmark::State &state) {
    presentation_enabled = 0;
    FullCatalogueFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no catalogue folder");
        return;
    }
    OPTIONS.rotation = 0; // the campaign missions are turned and mirrored as at a real start
    game_srand(1);
    for (auto _ : state) {
        fill_catalogue();
        load_all_missions(nullptr);
    }
    state.counters["maps"] = MAX_CAMPAIGNS * MAX_MISSIONS;
}
BENCHMARK(BM_LoadAllMissions_FullCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
