// The real program in a window of a private X server: the width it opens at, the probe bounded
// by the desktop, refused widths, and a print-screen screenshot against the back buffer.
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

#include "core/options.h"
#include "tests/support/test_support.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int START_SECONDS = 60; // the sanitizer build loads every mission map first

struct WindowTest : ::testing::Test {
    TempGameFolder folder;
    XVFB_SERVER server;
    GAME_PROCESS game;

    void SetUp() override { ASSERT_TRUE(copy_built_data_set(folder.path)); }
    void TearDown() override {
        wait_for_game(game, 0);
        stop_xvfb(server);
    }
    void start(int desktop_w, int desktop_h, const std::string &args) {
        server = start_xvfb(desktop_w, desktop_h);
        ASSERT_NE(server.display, -1) << "Xvfb did not start";
        game = start_game_on(server, folder.path, args);
    }
    // The frames begin once start-up is over; the statistics are the last thing it writes.
    void wait_for_frames() {
        ASSERT_TRUE(wait_for_file(folder.path + "/data/stats.dat", START_SECONDS));
    }
    // The window once start-up is over: the probe opens and closes windows of its own before.
    std::string open_window() {
        wait_for_frames();
        std::string window = wait_for_game_window(server, START_SECONDS);
        EXPECT_NE(window, "") << folder.read("output.txt");
        return window;
    }
    void quit() {
        wait_for_frames();
        EXPECT_EQ(press_until_game_ends(server, game, "Escape", 30), 0)
            << folder.read("output.txt");
    }
    void read_options() {
        set_window_size_defaults();
        set_option_defaults();
        ASSERT_EQ(load_options(), 1);
    }
};

TEST_F(WindowTest, TheFirstStartProbesTheDesktopAndOpensAt640) {
    start(1280, 1024, "");
    std::string window = open_window();
    EXPECT_EQ(window_size(server, window), "640x480");
    quit();
    read_options();
    EXPECT_EQ(OPTIONS.resolution, 640);
    EXPECT_EQ(OPTIONS.max_resolution, 1280);
    EXPECT_EQ(OPTIONS.win_resolution, 1280);
}

TEST_F(WindowTest, AForcedWidthOpensWithoutAProbe) {
    start(1280, 1024, "-resolution 1000");
    std::string window = open_window();
    EXPECT_EQ(window_size(server, window), "1000x750");
    quit();
    read_options();
    EXPECT_EQ(OPTIONS.max_resolution, 1000) << "a probe would have measured 1280";
    EXPECT_EQ(OPTIONS.win_resolution, 1280);
}

TEST_F(WindowTest, TheProbeStopsAtTheDesktopAndAStoredWidthAboveItIsLowered) {
    // A desktop between the 320 steps; the stored width is larger than it.
    set_window_size_defaults();
    set_option_defaults();
    OPTIONS.resolution = 1280;
    save_options();
    start(1100, 900, "");
    std::string window = open_window();
    EXPECT_EQ(window_size(server, window), "1100x825");
    quit();
    read_options();
    EXPECT_EQ(OPTIONS.max_resolution, 1100);
    EXPECT_EQ(OPTIONS.win_resolution, 1100);
}

TEST_F(WindowTest, RefusedWidthsEndTheProgramWithTheirMessage) {
    struct CASE {
        int desktop_w, desktop_h;
        const char *args;
        const char *message;
    };
    const CASE cases[] = {
        {1280, 1024, "-resolution 2000", "Game window cannot be larger than Windows resolution.\n"},
        {600, 500, "-fullscreen", "Game window cannot be larger than Windows resolution.\n"},
        // A number beyond any width holds at the largest int and is too wide for any desktop.
        {1280, 1024, "-resolution 99999999999",
         "Game window cannot be larger than Windows resolution.\n"},
        {1280, 1024, "-resolution -800", "Failed to force size of game window.\n"},
    };
    for (const CASE &c : cases) {
        start(c.desktop_w, c.desktop_h, c.args);
        EXPECT_EQ(wait_for_game(game, START_SECONDS), 0) << c.args;
        EXPECT_EQ(folder.read("output.txt"), c.message) << c.args;
        stop_xvfb(server);
    }
}

TEST_F(WindowTest, PrintScreenSavesTheBackBufferOncePerPress) {
    std::filesystem::create_directories(folder.path + "/screenshots");
    start(1280, 1024, "-resolution 1280");
    open_window();
    hold_key(server, "Print", 400); // held over several frames
    ASSERT_TRUE(wait_for_file(folder.path + "/screenshots/0.bmp", 10));
    EXPECT_FALSE(folder.exists("screenshots/1.bmp")) << "one shot for one press";
    hold_key(server, "Print");
    ASSERT_TRUE(wait_for_file(folder.path + "/screenshots/1.bmp", 10));
    quit();
    EXPECT_FALSE(folder.exists("screenshots/2.bmp"));

    // The shot is the 640 x 480 back buffer, not the doubled window: here the closed menu
    // doors, the top of the menu sheet.
    BITMAP *shot = load_bitmap((folder.path + "/screenshots/0.bmp").c_str(), nullptr);
    BITMAP *menu = load_bitmap((folder.path + "/gfx/menu.bmp").c_str(), nullptr);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(shot->w, 640);
    ASSERT_EQ(shot->h, 480);
    int differing = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            differing += getpixel(shot, x, y) != getpixel(menu, x, y);
    EXPECT_EQ(differing, 0);
    destroy_bitmap(shot);
    destroy_bitmap(menu);
}

TEST_F(WindowTest, PauseHoldsTheGameUntilPausePressedAgain) {
    start(1280, 1024, "");
    open_window();
    // One press pauses, whatever is pressed then, until the next.
    xdotool(server, "mousemove 50 50 key Pause sleep 0.5"); // a frame or more sees it first
    hold_key(server, "Escape");
    EXPECT_EQ(wait_for_game(game, 1), -1) << "ended by ESC while paused";
}

TEST_F(WindowTest, AfterThePauseTheGameGoesOn) {
    start(1280, 1024, "");
    open_window();
    xdotool(server, "mousemove 50 50 key Pause sleep 0.5");
    hold_key(server, "Escape");
    xdotool(server, "key Pause sleep 0.5"); // past the pause's closing rest
    EXPECT_EQ(press_until_game_ends(server, game, "Escape", 30), 0) << folder.read("output.txt");
}

} // namespace
