// Shared test helpers: a temporary game folder, the headless library, running the real program.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// Makes a fresh empty folder under the system's temporary folder, enters it for the length of the
// test and removes it afterwards. Paths of the game are relative, so the test's files live here.
struct TempGameFolder {
    std::string path;
    std::string previous;
    TempGameFolder();
    ~TempGameFolder();
    // Writes a file (parent folders made as needed), relative to the folder.
    void write(const std::string &relative, const std::string &contents) const;
    std::string read(const std::string &relative) const;
    bool exists(const std::string &relative) const;
};

// Runs the real game binary in `folder` with `args`, no display and no message box.
// Returns the exit status; `output` gets stdout and stderr together.
int run_game_binary(const std::string &folder, const std::string &args, std::string &output);

// Runs a shell command; its exit status, stdout in `output` (add 2>&1 for stderr).
int run_command(const std::string &command, std::string &output);

// Runs the real data-set generator into `folder`; true when it succeeded.
bool generate_data_set(const std::string &folder);
// Copies the data set that the build generated into `folder`: the files the generator writes,
// without running it again in every test process.
bool copy_built_data_set(const std::string &folder);

// A suite whose tests share one copy of the built data set in a temporary game folder.
class DataSetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    static std::filesystem::path at(const std::string &relative);

    static TempGameFolder *folder;
    static bool copied;
};

// Draws of a test's own, apart from the game's dice: below(n) is 0 .. n - 1.
struct FIXTURE_DRAW {
    unsigned state;
    int below(int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(n));
    }
};
