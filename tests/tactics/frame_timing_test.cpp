// Frame pacing on a fake clock: the slices of a rest, what input may cut short, the input
// latch, the automatic pacing, and the mouse scale.
#include "tactics/frame_timing.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "tactics/mission.h"

namespace {

// Each slice advances the fake clock by its length and may change what is held.
std::vector<int> slices;
std::function<void(int slice)> on_slice;

void fake_rest(int ms) {
    slices.push_back(ms);
    advance_fake_clock(ms);
    if (on_slice)
        on_slice(int(slices.size()));
}

struct WaitFrameTest : ::testing::Test {
    void (*library_rest)(int) = frame_rest;
    void SetUp() override {
        presentation_enabled = 1;
        set_fake_clock(10000);
        frame_rest = fake_rest;
        slices.clear();
        on_slice = nullptr;
        in_front_end = 0;
        ai_turn = 0;
        input_latch = 0;
        animation_in_progress = 0;
        drag_anchor_view_x = drag_anchor_view_y = -1;
        framerate_auto = 0;
        OPTIONS.framerate = 1;
        mouse_b = 0;
        key[KEY_S] = 0;
        clear_keybuf();
    }
    void TearDown() override {
        mouse_b = 0;
        key[KEY_S] = 0;
        presentation_enabled = 0;
        frame_rest = library_rest;
        use_real_clock();
        in_front_end = 1;
    }
    // A frame that took `elapsed` ms, then its wait.
    void frame(int elapsed, int budget, int mode) {
        wait_frame(-1337, 0);
        advance_fake_clock(elapsed);
        wait_frame(budget, mode);
    }
};

TEST_F(WaitFrameTest, RestsInSlicesOfAtMostTenMilliseconds) {
    struct CASE {
        int elapsed, budget, mode;
        std::vector<int> slices;
        int planned_rest;
    };
    const CASE cases[] = {
        {0, 25, 0, {10, 10, 5}, 25},  {0, 20, 0, {10, 10, 0}, 20}, {15, 40, 0, {10, 10, 5}, 25},
        {30, 25, 1, {10, 10, 5}, 25}, // a fixed wait ignores the frame's own time
        {60, 50, 0, {}, -10},         // over budget: no rest at all
        {50, 50, 2, {0}, 0},
    };
    for (const CASE &c : cases) {
        slices.clear();
        frame(c.elapsed, c.budget, c.mode);
        EXPECT_EQ(slices, c.slices) << c.elapsed << " of " << c.budget << " mode " << c.mode;
        EXPECT_EQ(last_wait_rest_ms, c.planned_rest);
        EXPECT_EQ(last_wait_budget_ms, c.budget);
        EXPECT_EQ(wait_interrupted, 0);
    }
}

TEST_F(WaitFrameTest, OnlyModeZeroIsCutShortByAClick) {
    mouse_b = 1;
    frame(0, 250, 1);
    EXPECT_EQ(slices.size(), 26u); // 25 slices of 10 and the closing 0
    EXPECT_EQ(wait_interrupted, 0);

    slices.clear();
    frame(0, 250, 2);
    EXPECT_EQ(slices.size(), 26u);
    EXPECT_EQ(wait_interrupted, 0);

    slices.clear();
    frame(0, 250, 0);
    EXPECT_EQ(slices, std::vector<int>{10});
    EXPECT_EQ(wait_interrupted, 1);

    mouse_b = 2; // the right button too
    slices.clear();
    frame(0, 250, 0);
    EXPECT_EQ(slices.size(), 1u);
}

TEST_F(WaitFrameTest, TheLatchHoldsWhileAKeyIsHeldAndClearsAfterRelease) {
    input_latch = 1;
    key[KEY_S] = 1;
    mouse_b = 1;
    std::vector<int> latch_after_slice;
    on_slice = [&](int slice) {
        latch_after_slice.push_back(input_latch);
        if (slice == 3) {
            key[KEY_S] = 0;
            mouse_b = 0;
        }
    };
    frame(0, 50, 0);
    EXPECT_EQ(wait_interrupted, 0) << "the click was latched";
    EXPECT_EQ(slices.size(), 6u);
    // on_slice runs before its slice is looked at: the release after slice 3 frees the latch in
    // that same look, and the wait goes on to its end.
    EXPECT_EQ(latch_after_slice, (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(input_latch, 0);
}

TEST_F(WaitFrameTest, TheLatchIsLeftAloneInTheFrontEnd) {
    in_front_end = 1;
    input_latch = 1;
    frame(0, 30, 0);
    EXPECT_EQ(input_latch, 1);
}

TEST_F(WaitFrameTest, AutomaticPacingRaisesTheStepOnlyForOverrunFramesOfFiftyOrMore) {
    struct CASE {
        int elapsed, budget, mode, start, expected;
    };
    const CASE cases[] = {
        {60, 50, 0, 1, 2},   // over budget
        {30, 50, 0, 1, 1},   // 0 is less than 1
        {120, 100, 0, 2, 3}, // 2 against 2
        {60, 50, 0, 20, 20}, // the top
        {60, 50, 1, 1, 1},   // fixed waits never pace
        {10, 5, 0, 1, 1},    // a short menu frame: 0 against 0 must not count
        {0, 20, 2, 1, 1},    // nor a short step of an animation
    };
    framerate_auto = 1;
    for (const CASE &c : cases) {
        OPTIONS.framerate = c.start;
        frame(c.elapsed, c.budget, c.mode);
        EXPECT_EQ(OPTIONS.framerate, c.expected) << c.elapsed << " of " << c.budget;
    }
    framerate_auto = 0;
    OPTIONS.framerate = 1;
    frame(60, 50, 0);
    EXPECT_EQ(OPTIONS.framerate, 1) << "without automatic pacing";
}

TEST_F(WaitFrameTest, NeverSleepsWithoutPresentationAndFreesTheLatch) {
    presentation_enabled = 0;
    input_latch = 1;
    frame(0, 250, 1);
    EXPECT_TRUE(slices.empty());
    EXPECT_EQ(input_latch, 0);
}

TEST(GameMouse, ScalesFromTheWindowToTheGameScreen) {
    struct CASE {
        int window, mx, my, x, y;
    };
    const CASE cases[] = {{1280, 999, 959, 499, 479},
                          {640, 17, 33, 17, 33},
                          {320, 100, 7, 200, 14},
                          {1000, 999, 749, 639, 479}};
    int saved = window_width;
    for (const CASE &c : cases) {
        window_width = c.window;
        mouse_x = c.mx;
        mouse_y = c.my;
        EXPECT_EQ(get_game_mouse_x(), c.x) << c.window;
        EXPECT_EQ(get_game_mouse_y(), c.y) << c.window;
    }
    window_width = saved;
    mouse_x = mouse_y = 0;
}

} // namespace
