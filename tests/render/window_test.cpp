// The window's headless parts: the search for the widest window, and screenshot numbering.
#include "render/window.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/shutdown.h"
#include "tests/support/test_support.h"

namespace {

int widest = 0;
std::vector<int> tried;
int flaky_800_asked = 0;

// Opens every width up to `widest` and logs each request, so a test can check the order of the
// attempts as well as the result.
int opens_up_to_widest(int width) {
    tried.push_back(width);
    return width <= widest;
}

TEST(FindMaxWindowWidth, StopsAtTheWidestThatOpens) {
    struct CASE {
        int widest, found;
    };
    // 639 finds nothing because 640 is the narrowest width tried. 1919 gives 1910 because the
    // search's last step is 10.
    const CASE cases[] = {{639, -1},    {640, 640},   {700, 700},   {800, 800},
                          {1000, 1000}, {1280, 1280}, {1919, 1910}, {1920, 1920}};
    for (const CASE &c : cases) {
        widest = c.widest;
        EXPECT_EQ(find_max_window_width(opens_up_to_widest), c.found) << "up to " << c.widest;
    }
}

TEST(FindMaxWindowWidth, TriesTheSeriesThenHalvesItsStep) {
    widest = 800; // 960 does not open: the refinement finds 800 first
    // The previous test leaves its widths in the shared log.
    tried.clear();
    EXPECT_EQ(find_max_window_width(opens_up_to_widest), 800);
    // 640 opens and 960 does not, so the step of 320 is halved: 640 + 160 = 800 opens, then 880,
    // 840, 820 and 810 (steps of 80, 40, 20 and 10) all fail.
    EXPECT_EQ(tried, (std::vector<int>{640, 960, 800, 880, 840, 820, 810}));
}

TEST(FindMaxWindowWidth, AsksFor800OnceMoreWhenNothingAbove640Opened) {
    flaky_800_asked = 0;
    auto opens_800_the_second_time = [](int width) {
        // Only the second request for 800 succeeds. Every other width above 640 fails, so the
        // refinement alone would end at 640.
        if (width == 800)
            return ++flaky_800_asked == 2 ? 1 : 0;
        return width <= 640 ? 1 : 0;
    };
    EXPECT_EQ(find_max_window_width(opens_800_the_second_time), 800);
    EXPECT_EQ(flaky_800_asked, 2);
}

struct ScreenshotTest : ::testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        back_buffer = create_bitmap_ex(32, 64, 48);
        clear_to_color(back_buffer, makecol32(10, 20, 30));
        // One odd pixel away from the corner and the diagonal shows a copy that is shifted or
        // flipped.
        putpixel(back_buffer, 3, 4, makecol32(200, 100, 50));
    }
    void TearDown() override {
        destroy_bitmap_ptr(&back_buffer);
        destroy_bitmap_ptr(&grabbed_screen);
    }
    void take() {
        grab_screen();
        save_screenshot();
        // Saving uses up the grabbed copy, also when no file could be written.
        EXPECT_EQ(grabbed_screen, nullptr);
    }
};

TEST_F(ScreenshotTest, TheFirstFreeNumberGetsTheBackBuffer) {
    // With 0, 1 and 3 taken, the first shot fills the gap at 2 and the second has to skip 3 and
    // land on 4.
    folder.write("screenshots/0.bmp", "x");
    folder.write("screenshots/1.bmp", "x");
    folder.write("screenshots/3.bmp", "x");
    take();
    ASSERT_TRUE(folder.exists("screenshots/2.bmp"));
    BITMAP *shot = load_bitmap("screenshots/2.bmp", nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 48);
    EXPECT_EQ(getpixel(shot, 3, 4), makecol32(200, 100, 50));
    EXPECT_EQ(getpixel(shot, 0, 0), makecol32(10, 20, 30));
    destroy_bitmap(shot);
    EXPECT_EQ(folder.read("screenshots/3.bmp"), "x");
    take();
    EXPECT_TRUE(folder.exists("screenshots/4.bmp"));
}

TEST_F(ScreenshotTest, NothingIsWrittenWhenAllNamesAreTakenOrTheFolderIsMissing) {
    take(); // no screenshots folder: silently lost
    EXPECT_FALSE(folder.exists("screenshots"));
    // The first write also makes the folder. The checks below name 999 and 1000, so they go with a
    // limit of 1000.
    for (int n = 0; n < SCREENSHOT_LIMIT; n++)
        folder.write("screenshots/" + std::to_string(n) + ".bmp", "x");
    take();
    EXPECT_FALSE(folder.exists("screenshots/1000.bmp"));
    EXPECT_EQ(folder.read("screenshots/999.bmp"), "x");
}

// Without a display only the memory bitmaps are made, each of the mode's own size.
TEST(OpenGameWindow, EachProgramModeGetsItsBitmaps) {
    struct CASE {
        int mode, width, height;
        bool caches;
    };
    // The chapters mode starts from 640 x 480 below as the game does, yet must get 460 x 122: its
    // size follows from the mode, not from those globals.
    const CASE cases[] = {{PROGRAM_MODE_GAME, 640, 480, true},
                          {PROGRAM_MODE_EDITOR, 800, 600, false},
                          {PROGRAM_MODE_CHAPTERS, 460, 122, false}};
    for (const CASE &c : cases) {
        TempGameFolder folder;
        program_mode = c.mode;
        game_width = c.mode == PROGRAM_MODE_EDITOR ? 800 : 640; // the editor sets its own
        game_height = c.mode == PROGRAM_MODE_EDITOR ? 600 : 480;
        // Cleared so that the check after the call proves that this call set the hook.
        unload_graphics_at_shutdown = nullptr;
        open_game_window();
        ASSERT_NE(back_buffer, nullptr);
        EXPECT_EQ(back_buffer->w, c.width) << c.mode;
        EXPECT_EQ(back_buffer->h, c.height) << c.mode;
        EXPECT_EQ(getpixel(back_buffer, 0, 0), makecol32(0, 0, 0));
        // The game mode runs first, so the null pointers expected in the later modes also depend
        // on the unload having cleared these.
        for (BITMAP *cache : {tunnel_mask_layer, floor_layer, roof_layer, fog_layer, los_light_mask,
                              lightmap, status_squares[0], status_squares[2]})
            EXPECT_EQ(cache != nullptr, c.caches) << c.mode;
        EXPECT_EQ(window_buffer, nullptr) << "no window to scale into";
        if (c.caches) {
            EXPECT_EQ(floor_layer->w, 640);
            EXPECT_EQ(status_squares[1]->w, 18);
            EXPECT_EQ(getpixel(status_squares[1], 9, 9), makecol32(255, 0, 0));
            // getpixel gives -1 outside a bitmap, so a yellow pixel in row 17 also shows that the
            // square is at least 18 high.
            EXPECT_EQ(getpixel(status_squares[2], 0, 17), makecol32(255, 255, 0));
        }
        ASSERT_NE(unload_graphics_at_shutdown, nullptr);
        unload_graphics_at_shutdown();
        EXPECT_EQ(back_buffer, nullptr);
        EXPECT_EQ(lightmap, nullptr);
    }
    program_mode = PROGRAM_MODE_GAME;
    game_width = 640;
    game_height = 480;
    unload_graphics_at_shutdown = nullptr;
}

} // namespace
