// Writes the game's default data set into the game folder given on the command line: every
// text, name, campaign and picture the game reads, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/platform.h"
#include "tools/content.h"
#include "tools/graphics.h"
#include "tools/maps.h"
#include "tools/sounds.h"

// The folders the game looks in, made up front so that every writer finds its place.
static const char *const data_set_folders[] = {
    "data", "gfx", "tileset", "snd", "squads/0", "squads/1/data", "missions/0", "missions/29",
};

static bool make_folder_tree(const std::string &folder) {
    for (const char *relative : data_set_folders) {
        std::error_code error;
        std::filesystem::create_directories(folder + "/" + relative, error);
        if (error)
            return false;
    }
    return true;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_data_set <game folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    start_headless_library();
    struct STEP {
        const char *what;
        bool done;
    };
    const STEP steps[] = {
        {"folders", make_folder_tree(folder)},
        {"graphics", write_graphics_data_set(folder.c_str())},
        {"language texts", write_language_files(folder)},
        {"soldier names and chapters", write_name_files(folder)},
        {"campaign texts", write_campaign_files(folder)},
        {"mission maps", write_mission_maps(folder.c_str())},
        {"sounds", write_sound_data_set(folder.c_str())},
    };
    for (const STEP &step : steps) {
        if (!step.done) {
            fprintf(stderr, "make_data_set: could not write the %s into %s\n", step.what,
                    folder.c_str());
            return 1;
        }
    }
    return 0;
}
