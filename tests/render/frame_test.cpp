// Frame composition and presentation into memory bitmaps: which layers a range draws and in what
// order, the scaling of the back buffer into the window, and what present_frame adds: the
// screenshot of one press, the cursor one frame behind the animation flag, the hold bar.
#include "render/frame.h"

#include <allegro.h>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "render/front_end_graphics.h"
#include "render/window.h"
#include "tactics/action_table.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/view.h"
#include "tests/support/test_support.h"

namespace {

std::vector<int> drawn;           // the layers in the order they drew
std::vector<int> animating_while; // animation_in_progress seen by each layer
// A table entry holds a plain function without arguments, so the layer number has to be part of
// the function's type. Each instance is a separate function that knows its own number.
template <int L> void record_layer() {
    drawn.push_back(L);
    animating_while.push_back(animation_in_progress);
    // Layer L marks column L of the top row. The red value is L + 1 so that layer 0 leaves
    // something other than black.
    putpixel(back_buffer, L, 0, makecol32(L + 1, 0, 0));
}

// Expands the sequence 0 to N - 1 into one recorder per number, so the array index equals the
// layer that the function reports.
template <int... L>
std::array<void (*)(), sizeof...(L)> recorders(std::integer_sequence<int, L...>) {
    return {record_layer<L>...};
}

// Puts the renderer's globals into a known windowed state with memory bitmaps, and keeps a copy of
// the layer table so that a test may replace its entries.
struct FrameTest : ::testing::Test {
    std::array<RENDER_LAYER, RENDER_LAYER_COUNT> saved_table;
    void SetUp() override {
        presentation_enabled = 1;
        game_width = 640;
        game_height = 480;
        back_buffer = create_bitmap_ex(32, 640, 480);
        // White can't be mistaken for a layer's mark or for the black that the real first layer
        // paints.
        clear_to_color(back_buffer, makecol32(255, 255, 255));
        for (int i = 0; i < RENDER_LAYER_COUNT; i++)
            saved_table[i] = render_layer_table[i];
        drawn.clear();
        animating_while.clear();
        ai_turn = 0;
        animation_in_progress = 0;
        OPTIONS.fullscreen = 0;
        OPTIONS.smooth320 = 0;
    }
    void TearDown() override {
        // The table is global. Recorders left in it would be called by later tests and would write
        // through a back buffer that is destroyed just below.
        for (int i = 0; i < RENDER_LAYER_COUNT; i++)
            render_layer_table[i] = saved_table[i];
        destroy_bitmap_ptr(&back_buffer);
        destroy_bitmap_ptr(&window_buffer);
        presentation_enabled = 0;
        window_width = 640;
        ai_turn = 0;
        drag_anchor_view_x = drag_anchor_view_y = -1;
        clear_input_snapshot();
    }
    // Only the draw function of an entry is replaced; its other contents stay as they were.
    // TearDown undoes this.
    void record_every_layer() {
        auto calls = recorders(std::make_integer_sequence<int, RENDER_LAYER_COUNT>());
        for (int i = 0; i < RENDER_LAYER_COUNT; i++)
            render_layer_table[i].draw = calls[i];
    }
    void make_window_buffer(int width) {
        // The width has to be set first, because window_height() takes no argument and the height
        // of the new bitmap must suit the new width.
        window_width = width;
        destroy_bitmap_ptr(&window_buffer);
        window_buffer = create_bitmap_ex(32, width, window_height());
    }
};

// Both ends are included, and a first number above the last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> layers;
    for (int l = first; l <= last; l++)
        layers.push_back(l);
    return layers;
}

TEST_F(FrameTest, ARangeDrawsItsLayersInOrderAndNothingElse) {
    struct CASE {
        int first, last;
        std::vector<int> layers;
    };
    // There are twenty layers, 0 to 19, and both ends of a range are cut to that: -2 to 1 draws 0
    // and 1, while 9 to 20 stops at 19. A reversed range such as 5 to 3 draws nothing.
    const CASE cases[] = {
        {0, 20, range(0, 19)}, {19, 20, {19}},       {5, 3, {}},
        {3, 7, range(3, 7)},   {-2, 1, range(0, 1)}, {9, 20, range(9, 19)},
    };
    record_every_layer();
    for (const CASE &c : cases) {
        drawn.clear();
        clear_to_color(back_buffer, makecol32(255, 255, 255));
        render_layers_on_screen(c.first, c.last, 0);
        EXPECT_EQ(drawn, c.layers) << c.first << ".." << c.last;
        // The composed row: each drawn layer left its mark, the others the white behind it.
        for (int l = 0; l < RENDER_LAYER_COUNT; l++) {
            // The unclipped limits can be used here because l itself runs only over layers that
            // exist.
            bool in = l >= c.first && l <= c.last;
            EXPECT_EQ(getpixel(back_buffer, l, 0),
                      in ? makecol32(l + 1, 0, 0) : makecol32(255, 255, 255))
                << "layer " << l << " of " << c.first << ".." << c.last;
        }
    }
}

TEST_F(FrameTest, AnimatingHoldsTheFlagForTheCallOnly) {
    record_every_layer();
    render_layers_on_screen(0, 7, 1);
    render_layers_on_screen(9, 20, 0);
    // The first call adds eight records, layers 0 to 7, and the second appends layers 9 to 19.
    // Index 8 is therefore the first one drawn without the flag.
    for (size_t i = 0; i < animating_while.size(); i++)
        EXPECT_EQ(animating_while[i], i < 8 ? 1 : 0) << "layer " << drawn[i];
    EXPECT_EQ(animation_in_progress, 0);

    animation_in_progress = 1; // set by the caller: a layer range cannot clear it
    // Passing 0 means that the call doesn't raise the flag; it doesn't mean lower it. What the
    // caller had set must survive the call.
    render_layers_on_screen(9, 20, 0);
    EXPECT_EQ(animation_in_progress, 1);
}

TEST_F(FrameTest, TheRealTableClearsToBlackFirst) {
    // No recorders are installed here, so this runs the real layer 0. The buffer was white after
    // SetUp, so black proves that it was painted.
    render_layers_on_screen(0, 0, 0);
    EXPECT_EQ(getpixel(back_buffer, 320, 240), makecol32(0, 0, 0));
}

// A back buffer whose every pixel differs from its neighbours.
void fill_pattern(BITMAP *b) {
    // Red moves by 7 per column and green by 5 per row, wrapping at 256, so a scaler that reads
    // one pixel off returns a different colour.
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            putpixel(b, x, y, makecol32((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
}

TEST_F(FrameTest, A320WindowIsSmoothedByTwoByTwoAverages) {
    fill_pattern(back_buffer);
    OPTIONS.smooth320 = 1;
    make_window_buffer(320);
    scale_back_buffer();
    // The samples include the last row and column, 239 and 319, whose blocks end exactly at 479
    // and 639 in the back buffer.
    for (int y : {0, 17, 239})
        for (int x : {0, 1, 150, 319}) {
            int r = 0, g = 0, b = 0;
            // k walks the block: k % 2 is the column and k / 2 the row. For window pixel 1,0 the
            // reds are 14, 21, 14 and 21, and 70 / 4 gives 17, so the average is rounded down for
            // each channel.
            for (int k = 0; k < 4; k++) {
                int c = getpixel(back_buffer, 2 * x + k % 2, 2 * y + k / 2);
                r += getr32(c);
                g += getg32(c);
                b += getb32(c);
            }
            EXPECT_EQ(getpixel(window_buffer, x, y), makecol32(r / 4, g / 4, b / 4))
                << x << "," << y;
        }
}

TEST_F(FrameTest, EachWindowWidthScalesByItsRule) {
    fill_pattern(back_buffer);
    putpixel(back_buffer, 5, 5, makecol32(255, 0, 255)); // the mask colour
    struct CASE {
        int width, smooth, fullscreen;
        int (*source_x)(int); // the back-buffer column a window column shows
    };
    const CASE cases[] = {
        {320, 0, 0, [](int x) { return 2 * x; }},     // stretched, not smoothed
        {1280, 0, 0, [](int x) { return x / 2; }},    // doubled
        {640, 0, 1, [](int x) { return x; }},         // full screen, centred
        {960, 0, 0, [](int x) { return x * 2 / 3; }}, // stretched
    };
    for (const CASE &c : cases) {
        OPTIONS.smooth320 = c.smooth;
        OPTIONS.fullscreen = c.fullscreen;
        make_window_buffer(c.width);
        scale_back_buffer();
        double scale = double(c.width) / 640;
        for (int x : {0, 1, 2, 3, c.width / 2 + 1, c.width - 1}) {
            // Following the 4:3 diagonal keeps the probe inside every window size. At width 960
            // the last column, 959, gives row 719, which maps back to row 479 and column 639.
            int y = int(x * 0.75);
            int sx = c.source_x(x), sy = int(y / scale);
            int want = getpixel(back_buffer, sx, sy);
            if (want == makecol32(255, 0, 255))
                continue;
            EXPECT_EQ(getpixel(window_buffer, x, y), want)
                << "width " << c.width << " at " << x << "," << y;
        }
    }
}

// Adds what presenting a frame needs: a window as large as the back buffer, so positions match one
// to one, and a temporary folder that receives the screenshots.
struct PresentFrameTest : FrameTest {
    TempGameFolder folder;
    void SetUp() override {
        FrameTest::SetUp();
        make_window_buffer(640);
        program_mode = PROGRAM_MODE_GAME;
        in_front_end = 1;
        OPTIONS.hidehudonscreenshots = 1;
        OPTIONS.framerate = 1;
        system_cursor_hidden = 0;
        // The latch remembers a key that is still held. Left set by an earlier test, it would
        // swallow the first press here.
        screenshot_key_latch = 0;
        hovered_action = -1;
        action_hover_frames = 0;
    }
    void TearDown() override {
        in_front_end = 1;
        animation_in_progress = 0;
        system_cursor_hidden = 0;
        hovered_action = -1;
        action_hover_frames = 0;
        hold_progress = 0;
        destroy_bitmap_ptr(&mouse_cursor);
        // The base part comes last and destroys the two buffers, after this fixture has reset its
        // own globals.
        FrameTest::TearDown();
    }
    // Counts upwards from 0.bmp and stops at the first missing number, so it relies on the shots
    // being numbered without gaps.
    int screenshots() {
        int n = 0;
        while (folder.exists("screenshots/" + std::to_string(n) + ".bmp"))
            n++;
        return n;
    }
};

TEST_F(PresentFrameTest, HoldingPrintScreenTakesOneShot) {
    // Writing a placeholder file makes the screenshots folder exist before the first shot is
    // saved.
    folder.write("screenshots/.keep", "");
    input.keys[KEY_PRTSCR] = 1;
    for (int frame = 0; frame < 3; frame++)
        present_frame_on_screen();
    EXPECT_EQ(screenshots(), 1);
    // One frame with the key up is needed between the shots; it releases the latch so that the
    // next press counts again.
    input.keys[KEY_PRTSCR] = 0;
    present_frame_on_screen();
    input.keys[KEY_PRTSCR] = 1;
    present_frame_on_screen();
    EXPECT_EQ(screenshots(), 2);
}

TEST_F(PresentFrameTest, InAMissionTheShotLeavesOutTheHeadUpDisplay) {
    folder.write("screenshots/.keep", "");
    record_every_layer();
    input.keys[KEY_PRTSCR] = 1;
    in_front_end = 0;
    present_frame_on_screen();
    // The shot composes the picture again without layers 7 and 15 to 18. The list built here is
    // what remains, in drawing order.
    std::vector<int> without_hud = range(0, 6);
    for (int l : range(8, 14))
        without_hud.push_back(l);
    without_hud.push_back(19);
    EXPECT_EQ(drawn, without_hud);

    drawn.clear();
    input.keys[KEY_PRTSCR] = 0;
    present_frame_on_screen();
    in_front_end = 1; // the front end's frame is grabbed as it is
    input.keys[KEY_PRTSCR] = 1;
    present_frame_on_screen();
    // This covers two frames: the one with the key released and the front end's shot. Neither may
    // run a layer, yet the second still saves a file.
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(screenshots(), 2);
}

TEST_F(PresentFrameTest, TheSoftwareCursorFollowsTheAnimationOneFrameLate) {
    mouse_cursor = create_bitmap_ex(32, 19, 19);
    clear_to_color(mouse_cursor, makecol32(0, 255, 0));
    clear_to_color(back_buffer, makecol32(0, 0, 80));
    input.mouse_x = 100;
    input.mouse_y = 200;
    // The probe lies five pixels up and left of the pointer, so it turns green only if the sprite
    // extends to that side of the pointer's position.
    auto cursor_drawn = [] { return getpixel(window_buffer, 95, 195) == makecol32(0, 255, 0); };

    animation_in_progress = 1;
    present_frame_on_screen();
    EXPECT_EQ(system_cursor_hidden, 1);
    EXPECT_FALSE(cursor_drawn()) << "the first frame only hides the pointer";
    present_frame_on_screen();
    EXPECT_TRUE(cursor_drawn());
    // Only the start is delayed. When the flag drops, a single frame both brings the system
    // pointer back and stops drawing the sprite.
    animation_in_progress = 0;
    present_frame_on_screen();
    EXPECT_EQ(system_cursor_hidden, 0);
    EXPECT_FALSE(cursor_drawn());
}

TEST_F(PresentFrameTest, TheHoldBarStaysInsideTheWindow) {
    const int white = makecol32(255, 255, 255);
    clear_to_color(back_buffer, makecol32(0, 0, 0));
    hovered_action = ACTION_SELF_DESTRUCT;
    hold_progress = 100;
    action_hover_frames = 26;
    struct CASE {
        int mouse_x, mouse_y, bar_left, bar_top;
    };
    // A full bar runs from x - 25 to x + 25 and 9 high; x clamped to 27..613, y at most 469.
    const CASE cases[] = {{0, 0, 2, 32}, {300, 100, 280, 132}, {639, 479, 588, 469}};
    for (const CASE &c : cases) {
        input.mouse_x = c.mouse_x;
        input.mouse_y = c.mouse_y;
        present_frame_on_screen();
        // Two opposite corners must be white and the columns beside the bar must not be. The
        // limits 27 and 613 leave a column free at either side, so those outside probes still lie
        // in the window.
        EXPECT_EQ(getpixel(window_buffer, c.bar_left, c.bar_top), white) << c.mouse_x;
        EXPECT_EQ(getpixel(window_buffer, c.bar_left + 50, c.bar_top + 8), white) << c.mouse_x;
        EXPECT_NE(getpixel(window_buffer, c.bar_left + 51, c.bar_top), white) << c.mouse_x;
        EXPECT_NE(getpixel(window_buffer, c.bar_left - 1, c.bar_top), white) << c.mouse_x;
    }
    // The bar needs more than 25 hover frames. The pointer hasn't moved since the last case, so
    // the probe is where the bar was, and it is black again because each frame copies the back
    // buffer over the window.
    action_hover_frames = 25; // not held long enough yet
    present_frame_on_screen();
    EXPECT_NE(getpixel(window_buffer, 588, 469), white);
}

TEST_F(PresentFrameTest, DSetsTheDebugLevelRoundAndTheEditorShowsNoOverlay) {
    void (*library_rest)(int) = frame_rest;
    // The rest is called through a pointer, so an empty function removes the real waiting. The old
    // one is kept and must be put back at the end.
    frame_rest = [](int) {}; // the fixed rest after each step
    debug_mode = 1;
    debug_overlay = 0;
    key[KEY_D] = 1; // held in the library's key array: the rest's slices read it again
    take_input_snapshot();
    std::vector<int> levels;
    // The key has no latch here: holding it advances the level on each frame, and after 3 it
    // returns to 0.
    for (int frame = 0; frame < 5; frame++) {
        present_frame_on_screen();
        levels.push_back(debug_overlay);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 0, 1}));

    program_mode = PROGRAM_MODE_EDITOR;
    // D is still held, so an unchanged level of 1 shows that the editor ignores the key.
    present_frame_on_screen();
    EXPECT_EQ(debug_overlay, 1);
    program_mode = PROGRAM_MODE_GAME;
    // The key array belongs to the library and isn't cleared by the fixture, so the next snapshot
    // would still see D held down.
    key[KEY_D] = 0;
    debug_mode = 0;
    debug_overlay = 0;
    frame_rest = library_rest;
}

} // namespace
