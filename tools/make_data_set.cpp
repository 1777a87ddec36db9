// Writes the game's default data set into the game folder given on the command line: every
// text, name, campaign and picture the game reads, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

namespace fs = std::filesystem;

// The list of what the last run wrote, kept in the game folder.
static const char *const GENERATED_LIST = ".generated_files";

// Every file under the folder written since `mark` was touched, relative to the folder.
static std::vector<std::string> files_written_since(const fs::path &folder, const fs::path &mark) {
    std::vector<std::string> written;
    fs::file_time_type started = fs::last_write_time(mark);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path() != mark && entry.last_write_time() >= started)
            written.push_back(fs::relative(entry.path(), folder).string());
    }
    return written;
}

// Files an earlier run wrote and this one did not are removed, so a changed generator leaves
// nothing stale behind; what the game itself wrote into the folder (options, progress, saved
// missions, screenshots) was never on the list and stays.
static void remove_stale_files(const fs::path &folder, const std::vector<std::string> &written) {
    std::ifstream old_list(folder / GENERATED_LIST);
    std::string file;
    while (std::getline(old_list, file)) {
        bool again = false;
        for (const std::string &now : written)
            again = again || now == file;
        std::error_code ignored;
        if (!again)
            fs::remove(folder / file, ignored);
    }
    std::ofstream list(folder / GENERATED_LIST, std::ios::trunc);
    for (const std::string &now : written)
        list << now << "\n";
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_data_set <game folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    start_headless_library();
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path mark = fs::path(folder) / ".generating";
    std::ofstream(mark).put('\n');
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
    remove_stale_files(folder, files_written_since(folder, mark));
    fs::remove(mark, error);
    return 0;
}
