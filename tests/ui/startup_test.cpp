// Start-up: the window width from the options and the command line, and the real program run
// without a display in folders with and without the data set.
#include "ui/startup.h"

#include <allegro.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/program.h"
#include "render/logo_scheme.h"
#include "render/sheet_layouts.h"
#include "tests/support/test_support.h"
#include "ui/command_line.h"

namespace {

// A roster list of `count` names.
std::string names(int count) {
    std::string list;
    for (int n = 0; n < count; n++)
        list += "Name " + std::to_string(n) + "\n";
    return list;
}

// Every file the start-up check asks for, empty but for what start-up reads before it would
// open a window: ten names, one chapter's sprite sheet and a logo image that passes its check.
void write_required_files(const TempGameFolder &folder) {
    const char *const required[] = {
        "data/language.txt",    "data/names.txt",        "squads/layout.dat",
        "squads/0/sprites.bmp", "gfx/actions.bmp",       "gfx/enemies.bmp",
        "gfx/hudcolors.bmp",    "gfx/ingame.bmp",        "gfx/items.bmp",
        "gfx/logos.bmp",        "gfx/menu.bmp",          "gfx/font_small.pcx",
        "gfx/font_medium.pcx",  "gfx/font_large.pcx",    "tileset/doors.bmp",
        "tileset/gameplay.bmp", "tileset/roofprops.bmp", "tileset/tile_000.bmp",
        "missions/0/0.map",
    };
    for (const char *path : required)
        folder.write(path, "");
    folder.write("data/names.txt", names(10));
    BITMAP *sheet = create_bitmap_ex(32, 130, 130);
    clear_to_color(sheet, makecol32(40, 40, 40));
    save_bitmap("squads/0/sprites.bmp", sheet, nullptr);
    destroy_bitmap(sheet);
    BITMAP *picture = create_bitmap_ex(32, LOGO_PICTURE_WIDTH, LOGO_PICTURE_HEIGHT);
    clear_to_color(picture, makecol32(90, 60, 30));
    BITMAP *logo = scramble_logo_picture(picture);
    save_bitmap("gfx/logos.bmp", logo, nullptr);
    destroy_bitmap(logo);
    destroy_bitmap(picture);
}

void start_with(std::vector<const char *> args) {
    program_mode = PROGRAM_MODE_GAME;
    resolution_forced = 0;
    window_width = 640;
    args.insert(args.begin(), "derelict");
    parse_command_line(int(args.size()), const_cast<char **>(args.data()));
    load_startup_options();
}

// An options file holding these window sizes and a music volume of 20.
void write_options(int resolution, int max_resolution, int win_resolution) {
    set_window_size_defaults();
    set_option_defaults();
    OPTIONS.resolution = resolution;
    OPTIONS.max_resolution = max_resolution;
    OPTIONS.win_resolution = win_resolution;
    OPTIONS.vol_music = 20;
    save_options();
}

} // namespace

TEST(StartupOptions, TheWindowWidthComesFromTheFileUnlessTheCommandLineFixedIt) {
    TempGameFolder folder;
    folder.write("data/language.txt", "");

    start_with({});
    EXPECT_EQ(window_width, 640); // no file: the starting values
    EXPECT_EQ(OPTIONS.resolution, 640);

    write_options(1024, 1280, 1600);
    OPTIONS.vol_music = 66;
    start_with({});
    EXPECT_EQ(window_width, 1024);
    EXPECT_EQ(OPTIONS.max_resolution, 1280);
    EXPECT_EQ(OPTIONS.vol_music, 20);

    start_with({"-resolution", "800"});
    EXPECT_EQ(resolution_forced, 1);
    EXPECT_EQ(window_width, 800);
    EXPECT_EQ(OPTIONS.resolution, 800);
    EXPECT_EQ(OPTIONS.max_resolution, 800);
    EXPECT_EQ(OPTIONS.win_resolution, -1);
    EXPECT_EQ(OPTIONS.vol_music, 20);

    start_with({"-resolution", "800", "-fullscreen"});
    EXPECT_EQ(window_width, 640);
    EXPECT_EQ(OPTIONS.fullscreen, 1);
    OPTIONS.fullscreen = 0;

    // Not a number: the 640 window, the file's sizes ignored, and the size free to change later.
    start_with({"-resolution", "big"});
    EXPECT_EQ(resolution_forced, 0);
    EXPECT_EQ(window_width, 640);
    EXPECT_EQ(OPTIONS.resolution, 640);
    EXPECT_EQ(OPTIONS.max_resolution, -1);
    EXPECT_EQ(OPTIONS.win_resolution, -1);
    EXPECT_EQ(OPTIONS.vol_music, 20);
}

TEST(StartupProgram, WithoutTheDataSetItSaysSoAndEnds) {
    TempGameFolder folder;
    std::string output;
    EXPECT_EQ(run_game_binary(folder.path, "", output), 0);
    EXPECT_EQ(output, "No campaigns or single missions could be found.\n");
}

TEST(StartupProgram, ItNamesTheLastMissingFileInTheCheckOrder) {
    TempGameFolder folder;
    write_required_files(folder);
    std::remove("gfx/menu.bmp");
    std::remove("tileset/doors.bmp");
    std::string output;
    EXPECT_EQ(run_game_binary(folder.path, "-editor", output), 0);
    EXPECT_EQ(output, "File tileset/doors.bmp could not be found.\n");
    EXPECT_FALSE(folder.exists("data/options.dat"));
}

TEST(StartupProgram, WithTheDataItStartsAndWritesTheOptionsBack) {
    TempGameFolder folder;
    write_required_files(folder);
    std::string output;
    EXPECT_EQ(run_game_binary(folder.path, "-resolution 800", output), 0);
    EXPECT_EQ(output, "");
    // Labels of keys the empty language file lacks show as ERROR.
    std::string options = folder.read("data/options.dat");
    const std::string start = "// *** RESOLUTIONS ***\n// ERROR\n800\n// ERROR\n800\n";
    EXPECT_EQ(options.substr(0, start.size()), start);
}

TEST(StartupProgram, AChapterWithTooFewNamesEndsTheGame) {
    TempGameFolder folder;
    write_required_files(folder);
    folder.write("data/names.txt", names(9));
    std::string output;
    EXPECT_EQ(run_game_binary(folder.path, "", output), 0);
    EXPECT_EQ(output, "Less than 10 soldier names a names.txt file.\n");
}

TEST(StartupProgram, AChapterSheetThatDoesNotLoadLeavesNoChapter) {
    TempGameFolder folder;
    write_required_files(folder);
    folder.write("squads/0/sprites.bmp", "");
    std::string output;
    EXPECT_EQ(run_game_binary(folder.path, "", output), 0);
    EXPECT_EQ(output, "No chapters found in the Chapters directory.\n");
}
