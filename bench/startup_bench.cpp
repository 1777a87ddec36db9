// Start-up with the catalogue filled to its limit: 29 campaigns of 30 missions and 30 single
// missions, every map read (and the campaign missions turned and mirrored) by
// load_all_missions. The maps are the default data set's, repeated to fill the slots. The
// process's resident memory afterwards is reported beside the time.
#include <benchmark/benchmark.h>

#include <cstdio>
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

// A game folder of its own holding the catalogue's maps, entered for the benchmark's length;
// empty path when it could not be made. Full: every slot filled with the data set's maps in
// turn; else the data set's maps in their own slots.
struct CatalogueFolder {
    std::string path, previous;
    explicit CatalogueFolder(bool full) {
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
                fs::path own = fs::path(GAME_FOLDER) / make_mission_map_path(c, m);
                if (!full && !fs::exists(own))
                    continue;
                fs::path target = fs::path(folder) / make_mission_map_path(c, m);
                fs::create_directories(target.parent_path(), error);
                if (!error)
                    fs::copy_file(full ? maps[next++ % maps.size()] : own, target, error);
            }
        previous = fs::current_path(error).string();
        if (!error && chdir(folder) == 0)
            path = folder;
    }
    ~CatalogueFolder() {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            return;
        std::error_code error;
        if (!path.empty())
            fs::remove_all(path, error);
    }
};

// Resident memory of the process in megabytes, as the kernel counts it.
double resident_megabytes() {
    long pages = 0, resident = 0;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The campaigns and missions found in the folder entered, as the catalogue would list them.
void count_catalogue() {
    campaign_count = 0;
    for (int c = 0; c < MAX_CAMPAIGNS; ++c) {
        int &count = campaigns[c].mission_count;
        for (count = 0; count < MAX_MISSIONS && fs::exists(make_mission_map_path(c, count));)
            ++count;
        if (c < MAX_FOUND_CAMPAIGNS && count > 0)
            campaign_count = c + 1;
    }
}

// Argument 1: the full catalogue; 0: the default data set.
void BM_LoadAllMissions(benchmark::State &state) {
    presentation_enabled = 0;
    CatalogueFolder folder(state.range(0) == 1);
    if (folder.path.empty()) {
        state.SkipWithError("no catalogue folder");
        return;
    }
    OPTIONS.rotation = 0; // the campaign missions are turned and mirrored as at a real start
    game_srand(1);
    count_catalogue();
    int maps = 0;
    for (const CAMPAIGN &campaign : campaigns)
        maps += campaign.mission_count;
    for (auto _ : state)
        load_all_missions(nullptr);
    state.counters["maps"] = maps;
    // What the catalogue keeps resident once read (run this benchmark alone to see it bare).
    state.counters["resident_MB"] = resident_megabytes();
}
BENCHMARK(BM_LoadAllMissions)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
