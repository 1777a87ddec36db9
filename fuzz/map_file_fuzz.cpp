// Feeds arbitrary bytes to the map reader as a map file: a hand-made or damaged map must never
// read or write outside the mission's tables. Then the mission is written and read back.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"

static std::string map_path;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    start_headless_library();
    presentation_enabled = 0;
    char folder[] = "/tmp/derelict-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return 1;
    std::string missions = std::string(folder) + "/missions/29";
    std::string command = "mkdir -p '" + missions + "'";
    if (system(command.c_str()) != 0)
        return 1;
    map_path = make_mission_map_path(SINGLE_MISSIONS_CAMPAIGN, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *file = fopen(map_path.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    if (load_mission_file(map_path.c_str(), SINGLE_MISSIONS_CAMPAIGN, 0))
        save_mission_file(SINGLE_MISSIONS_CAMPAIGN, 0, 0);
    return 0;
}
