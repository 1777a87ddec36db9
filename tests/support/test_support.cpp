// Test helpers and the test programs' main: the library starts headless, presentation off.
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "core/platform.h"

namespace fs = std::filesystem;

// Gives tests a throwaway current folder, a way to run shell commands and the built game, and a
// copy of the data set shared by a suite. The constructor makes a uniquely named folder and enters
// it; the destructor returns to the previous one and deletes it. The current folder belongs to the
// whole process, so nested folders must end in reverse order. DataSetTest keeps one such folder
// from its suite's set-up to its tear-down.
TempGameFolder::TempGameFolder() {
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "derelict-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    char *made = mkdtemp(pattern.data());
    if (!made)
        abort();
    path = made;
    fs::current_path(path);
}

TempGameFolder::~TempGameFolder() {
    fs::current_path(previous);
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ignored);
}

void TempGameFolder::write(const std::string &relative, const std::string &contents) const {
    fs::path file = fs::path(path) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << contents;
}

// A missing file reads as an empty string; exists() tells the two apart.
std::string TempGameFolder::read(const std::string &relative) const {
    std::ifstream in(fs::path(path) / relative, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool TempGameFolder::exists(const std::string &relative) const {
    return fs::exists(fs::path(path) / relative);
}

int run_game_binary(const std::string &folder, const std::string &args, std::string &output) {
    // `args` is left unquoted so that the shell splits it into separate arguments.
    return run_command("cd '" + folder + "' && env -u DISPLAY DERELICT_NO_DIALOG=1 '" +
                           GAME_BINARY + "' " + args + " 2>&1",
                       output);
}

int run_command(const std::string &command, std::string &output) {
    output.clear();
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool generate_data_set(const std::string &folder) {
    // The tool lies beside the game folder: for build/game this gives build/make_data_set. A
    // trailing slash in GAME_FOLDER would make it build/game/make_data_set.
    std::string tool = (fs::path(GAME_FOLDER).parent_path() / "make_data_set").string();
    std::string command = "'" + tool + "' '" + folder + "' >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool copy_built_data_set(const std::string &folder) {
    // Exactly what the generator wrote, as it lists it: anything else in the build's game folder
    // (a game started there, say) stays out of the test.
    std::ifstream list(fs::path(GAME_FOLDER) / ".generated_files");
    std::string relative;
    int copied = 0;
    while (std::getline(list, relative)) {
        std::error_code error;
        fs::path target = fs::path(folder) / relative;
        // An error here needs no check of its own: copy_file overwrites it and fails itself when
        // the folder is missing.
        fs::create_directories(target.parent_path(), error);
        fs::copy_file(fs::path(GAME_FOLDER) / relative, target,
                      fs::copy_options::overwrite_existing, error);
        if (error)
            return false;
        copied++;
    }
    // A missing or empty list copies nothing and counts as failure.
    return copied > 0;
}

TempGameFolder *DataSetTest::folder = nullptr;
bool DataSetTest::copied = false;

void DataSetTest::SetUpTestSuite() {
    folder = new TempGameFolder();
    // Only recorded here; SetUp asserts it, so each test of the suite reports the failed copy.
    copied = copy_built_data_set(folder->path);
}

void DataSetTest::TearDownTestSuite() {
    delete folder;
    folder = nullptr;
}

void DataSetTest::SetUp() {
    ASSERT_TRUE(copied) << "the build's data set could not be copied";
}

fs::path DataSetTest::at(const std::string &relative) {
    return fs::path(folder->path) / relative;
}

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    start_headless_library();
    presentation_enabled = 0;
    return RUN_ALL_TESTS();
}
