// The drawing helpers: their percent arguments, shading, the menu doors and the framed box.
#include <allegro.h>
#include <gtest/gtest.h>
#include <set>

#include "core/program.h"
#include "render/blend/blend.h"
#include "render/draw.h"
#include "render/front_end_graphics.h"
#include "render/window.h"
#include "tests/render/sheet_probe.h"

namespace {

// A back buffer of the game's size for the length of a test.
class DrawHelpers : public ::testing::Test {
  protected:
    // The buffer is a global shared with the drawing code, so the old bitmap is destroyed before
    // the pointer is overwritten; otherwise it would leak.
    void SetUp() override {
        destroy_bitmap_ptr(&back_buffer);
        back_buffer = create_bitmap_ex(32, game_width, game_height);
        // The three channels differ, so a swapped channel shows up in a full colour comparison.
        // The red value 40 is the base of the expected results in the rectangle test.
        clear_to_color(back_buffer, makecol32(40, 80, 120));
    }
    void TearDown() override { destroy_bitmap_ptr(&back_buffer); }
};

// getr32 unpacks a 32-bit pixel whatever colour depth the library is set to, which matches the
// depth of the bitmaps created here.
int channel_r(int c) {
    return getr32(c);
}

// The percentage is a transparency: 0 paints the colour solid and 100 leaves the background as it
// was.
TEST_F(DrawHelpers, TranslucentRectTakesItsTransparency) {
    struct CASE {
        int percent, want_red; // white over red 40
    };
    // Alpha (100 - percent) * 255 / 100: 255, 0, 127 (the exact average) and 191.
    const CASE cases[] = {{0, 255}, {100, 40}, {50, 147}, {25, 40 + (215 * 191) / 256}};
    // At 25 percent the alpha is 191, so red is 40 + 215 * 191 / 256 = 40 + 160 = 200. At 50
    // percent that formula would give 146, but 147 is expected, the halved sum (40 + 255) / 2.
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, makecol32(40, 80, 120));
        // The arguments are left, top, width and height, so the rectangle covers columns 10 to 39
        // and rows 20 to 24. The first two checks read opposite corners, the last two the pixels
        // just past the right and bottom edges.
        draw_translucent_rect(10, 20, 30, 5, c.percent, makecol32(255, 255, 255), nullptr);
        EXPECT_EQ(channel_r(getpixel(back_buffer, 10, 20)), c.want_red) << c.percent;
        EXPECT_EQ(channel_r(getpixel(back_buffer, 39, 24)), c.want_red) << c.percent;
        EXPECT_EQ(channel_r(getpixel(back_buffer, 40, 24)), 40) << c.percent;
        EXPECT_EQ(channel_r(getpixel(back_buffer, 10, 25)), 40) << c.percent;
    }
    draw_translucent_rect(0, 0, 0, 5, 0, 0, nullptr); // no size: nothing, no bitmap of no size
    draw_translucent_rect(0, 0, 5, -1, 0, 0, nullptr);
    // With transparency 0 and colour 0, a rectangle drawn by mistake would have turned this corner
    // solid black.
    EXPECT_EQ(getpixel(back_buffer, 0, 0), makecol32(40, 80, 120));
}

// Here the percentage is an opacity, the reverse of the rectangle's argument: 100 is solid and 0
// draws nothing visible.
TEST_F(DrawHelpers, TranslucentSpriteTakesItsOpacity) {
    BITMAP *sprite = create_bitmap_ex(32, 4, 4);
    clear_to_color(sprite, makecol32(255, 255, 255));
    // One corner holds the mask colour. Drawn at 5,5, it lands on 5,5 itself, while the white
    // pixel 1,1 lands on 6,6.
    putpixel(sprite, 0, 0, BLEND_MASK_COLOUR);
    struct CASE {
        int percent, want; // white over black: the alpha itself
    };
    // The alpha is percent * 255 / 100 rounded down, so 33 gives 8415 / 100 = 84 and 50 gives 127.
    const CASE cases[] = {{100, 255}, {50, 127}, {33, 84}, {0, 0}};
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, 0);
        draw_translucent_sprite(sprite, back_buffer, 5, 5, c.percent);
        EXPECT_EQ(channel_r(getpixel(back_buffer, 6, 6)), c.want) << c.percent;
        EXPECT_EQ(getpixel(back_buffer, 5, 5), 0) << "the mask colour stays clear";
    }
    destroy_bitmap(sprite);
}

// The percentage is the brightness that remains. Each channel is scaled on its own and rounded
// down: at 33 percent, 3 becomes 0, 100 becomes 33 and 255 becomes 84.
TEST_F(DrawHelpers, ShadePixel) {
    struct CASE {
        int x, y, percent, before, after;
    };
    const CASE cases[] = {
        {1, 1, 100, makecol32(200, 100, 50), makecol32(200, 100, 50)},
        {1, 1, 50, makecol32(200, 101, 51), makecol32(100, 50, 25)},
        {1, 1, 0, makecol32(200, 100, 50), 0},
        {1, 1, 33, makecol32(3, 100, 255), makecol32(0, 33, 84)},
        {1, 1, 50, 0, 0},                                      // black stays
        {-1, 1, 0, makecol32(9, 9, 9), makecol32(9, 9, 9)},    // outside the game
        {639, 480, 0, makecol32(9, 9, 9), makecol32(9, 9, 9)}, //
        {639, 479, 0, makecol32(9, 9, 9), 0},                  // the last pixel
    };
    for (const CASE &c : cases) {
        // For a position outside the game the probe is the nearest edge pixel, so -1,1 watches 0,1
        // and 639,480 watches 639,479. The function itself still gets the unclamped position and
        // must leave that neighbour alone.
        int px = std::clamp(c.x, 0, 639), py = std::clamp(c.y, 0, 479);
        putpixel(back_buffer, px, py, c.before);
        shade_pixel(c.x, c.y, c.percent, nullptr);
        EXPECT_EQ(getpixel(back_buffer, px, py), c.after) << c.x << "," << c.y << " " << c.percent;
    }
}

// Gives each door and frame piece one flat colour of its own, so a single pixel read from the back
// buffer tells which piece was drawn there.
class MenuPieces : public DrawHelpers {
  protected:
    void SetUp() override {
        // The base set-up is hidden by this override and has to be called by name, or there would
        // be no back buffer to draw into.
        DrawHelpers::SetUp();
        menu_door_left = create_bitmap_ex(32, 320, 480);
        menu_door_right = create_bitmap_ex(32, 320, 480);
        clear_to_color(menu_door_left, makecol32(255, 0, 0));
        clear_to_color(menu_door_right, makecol32(0, 0, 255));
        // The pieces run clockwise from the top left corner: even indices are corners, odd ones
        // edges. An edge is one pixel long in the direction it is repeated, and the two bottom
        // corners are 27 high instead of 4.
        const int sizes[8][2] = {{4, 4}, {1, 4}, {4, 4}, {4, 1}, {4, 27}, {1, 4}, {4, 27}, {4, 1}};
        for (int k = 0; k < 8; k++) {
            frame_pieces[k] = create_bitmap_ex(32, sizes[k][0], sizes[k][1]);
            // Red 10 + k identifies piece k, so the expected colours 10 to 17 below read directly
            // as piece numbers 0 to 7.
            clear_to_color(frame_pieces[k], makecol32(10 + k, 0, 0));
        }
    }
    void TearDown() override {
        destroy_bitmap_ptr(&menu_door_left);
        destroy_bitmap_ptr(&menu_door_right);
        for (BITMAP *&piece : frame_pieces)
            destroy_bitmap_ptr(&piece);
        DrawHelpers::TearDown();
    }
};

TEST_F(MenuPieces, DoorsCloseOverTheWholeWidthAndOpenToTheEdges) {
    // An opening of 0 means closed: the two 320-wide doors meet between columns 319 and 320.
    draw_menu_doors_on_screen(0);
    EXPECT_EQ(getpixel(back_buffer, 319, 240), makecol32(255, 0, 0));
    EXPECT_EQ(getpixel(back_buffer, 320, 240), makecol32(0, 0, 255));
    EXPECT_EQ(getpixel(back_buffer, 639, 479), makecol32(0, 0, 255));
    clear_to_color(back_buffer, 0);
    // Each door moves outwards by the given amount. At 300, 320 - 300 = 20 columns of the left
    // door remain, 0 to 19, and the right door starts at 320 + 300 = 620.
    draw_menu_doors_on_screen(300);
    EXPECT_EQ(getpixel(back_buffer, 19, 0), makecol32(255, 0, 0));
    EXPECT_EQ(getpixel(back_buffer, 20, 0), 0);
    EXPECT_EQ(getpixel(back_buffer, 619, 0), 0);
    EXPECT_EQ(getpixel(back_buffer, 620, 0), makecol32(0, 0, 255));
}

TEST_F(MenuPieces, FrameBoxEdgesCornersAndFills) {
    // The first four arguments are two opposite corners, both inside the box, not a position and a
    // size. The bottom corner pieces therefore start at row 150 - 27 + 1 = 124, the row probed for
    // the bottom left one.
    draw_frame_box(100, 100, 200, 150, 0, 0, makecol32(0, 255, 0));
    EXPECT_EQ(getpixel(back_buffer, 150, 125), makecol32(40, 80, 120)) << "mode 0: no fill";
    EXPECT_EQ(getpixel(back_buffer, 100, 100), makecol32(10, 0, 0)); // top left corner
    EXPECT_EQ(getpixel(back_buffer, 150, 101), makecol32(11, 0, 0)); // top edge
    EXPECT_EQ(getpixel(back_buffer, 197, 100), makecol32(12, 0, 0)); // top right corner
    EXPECT_EQ(getpixel(back_buffer, 199, 110), makecol32(13, 0, 0)); // right edge
    EXPECT_EQ(getpixel(back_buffer, 199, 148), makecol32(14, 0, 0)); // bottom right corner
    EXPECT_EQ(getpixel(back_buffer, 150, 148), makecol32(15, 0, 0)); // bottom edge
    EXPECT_EQ(getpixel(back_buffer, 101, 124), makecol32(16, 0, 0)); // bottom left, 27 tall
    EXPECT_EQ(getpixel(back_buffer, 101, 110), makecol32(17, 0, 0)); // left edge
    // Mode 1 fills with the solid colour. The right edge is drawn after the fill, or column 340
    // would show green.
    draw_frame_box(300, 300, 340, 340, 1, 0, makecol32(0, 255, 0));
    EXPECT_EQ(getpixel(back_buffer, 320, 320), makecol32(0, 255, 0));
    EXPECT_EQ(getpixel(back_buffer, 340, 310), makecol32(13, 0, 0)); // the edge over the fill
    // Mode 2 blends the fill by the percentage before the colour: black at 50 halves the
    // background 40, 80, 120 to 20, 40, 60.
    draw_frame_box(400, 300, 440, 340, 2, 50, makecol32(0, 0, 0));
    EXPECT_EQ(getpixel(back_buffer, 420, 320), makecol32(20, 40, 60));
    // A box too small for its edges draws its corners only, and nothing wraps around.
    clear_to_color(back_buffer, 0);
    // The box is only 3 rows high, so bottom corners placed as above would span rows -14 to 12 and
    // overlap the top ones. The top left piece must still be the one visible at 10,10.
    draw_frame_box(10, 10, 14, 12, 0, 0, 0);
    EXPECT_EQ(getpixel(back_buffer, 10, 10), makecol32(10, 0, 0));
    EXPECT_EQ(getpixel(back_buffer, 9, 10), 0);
    EXPECT_EQ(getpixel(back_buffer, 18, 10), 0);
}

// The colours found in a rectangle of the back buffer.
std::set<int> colours_in(int x, int y, int w, int h) {
    // A set drops positions and counts, so callers compare exactly which colours occur. The
    // rectangle must lie inside the buffer, because getpixel returns -1 outside it and that would
    // join the set.
    std::set<int> found;
    for (int v = y; v < y + h; v++)
        for (int u = x; u < x + w; u++)
            found.insert(getpixel(back_buffer, u, v));
    return found;
}

// An entry whose index equals the selected one takes the first two interface colours, another
// entry the next two, and index -1 a fixed grey-blue. The last four arguments replace those
// colours one by one, with -1 meaning keep the default.
TEST_F(DrawHelpers, MenuEntriesTakeTheirColours) {
    font_large = font; // the library's own font stands in for the game's
    set_ui_colors(makecol32(250, 0, 0), makecol32(0, 0, 250), makecol32(0, 250, 0),
                  makecol32(0, 0, 90), 0, 0);
    const int background = makecol32(40, 80, 120);
    struct CASE {
        int index, selected, c1, c2, c3, c4;
        std::set<int> want;
    };
    const CASE cases[] = {
        {-1, 0, -1, -1, -1, -1, {background, makecol32(50, 50, 75)}},
        {2, 2, -1, -1, -1, -1, {background, makecol32(250, 0, 0), makecol32(0, 0, 250)}},
        {1, 2, -1, -1, -1, -1, {background, makecol32(0, 250, 0), makecol32(0, 0, 90)}},
        {2,
         2,
         makecol32(1, 1, 1),
         makecol32(2, 2, 2),
         -1,
         -1,
         {background, makecol32(1, 1, 1), makecol32(2, 2, 2)}},
        {1,
         2,
         -1,
         -1,
         makecol32(3, 3, 3),
         -1,
         {background, makecol32(3, 3, 3), makecol32(0, 0, 90)}},
    };
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, background);
        draw_menu_entry("NO_SUCH_KEY", 320, 100, c.index, c.selected, c.c1, c.c2, c.c3, c.c4);
        // The whole set is compared, so an unexpected extra colour fails as surely as a missing
        // one.
        EXPECT_EQ(colours_in(280, 98, 80, 12), c.want) << "index " << c.index;
    }
    // The font belongs to the library, so the pointer must not stay behind for code that frees the
    // game's fonts. The interface colours are global too and are put back for later tests.
    font_large = nullptr;
    init_ui_colors();
}

TEST_F(DrawHelpers, ShadowedTextHasABlackCopyOnEitherDiagonal) {
    const int yellow = makecol32(255, 255, 0);
    draw_text_shadowed("I", 100, 100, yellow);
    // The first and the last pixel of the glyph in reading order: the copy one pixel up and left
    // shows above the first, the copy one pixel down and right below the last.
    int first_x = -1, first_y = -1, last_x = -1, last_y = -1;
    // Rows are scanned outside columns, so a yellow pixel up and left of the first one would have
    // been met earlier. That position therefore cannot belong to the glyph, and the same holds
    // below the last one.
    for (int y = 95; y < 115; y++)
        for (int x = 95; x < 115; x++)
            if (getpixel(back_buffer, x, y) == yellow) {
                if (first_x < 0)
                    first_x = x, first_y = y;
                last_x = x, last_y = y;
            }
    // Without a yellow pixel the positions stay at -1 and the checks below would probe meaningless
    // places, so the test stops here.
    ASSERT_GE(first_x, 0);
    EXPECT_EQ(getpixel(back_buffer, first_x - 1, first_y - 1), 0);
    EXPECT_EQ(getpixel(back_buffer, last_x + 1, last_y + 1), 0);
    EXPECT_EQ(colours_in(90, 90, 30, 30), (std::set<int>{0, yellow, makecol32(40, 80, 120)}));
}

// The tile is 146 by 138, so 640 by 480 needs five columns and four rows, with the last ones cut
// off at the edges.
TEST_F(MenuPieces, BackgroundTilesTheBufferMasked) {
    menu_bg_tile = create_bitmap_ex(32, 146, 138);
    clear_to_color(menu_bg_tile, makecol32(7, 7, 7));
    putpixel(menu_bg_tile, 5, 5, BLEND_MASK_COLOUR);
    draw_menu_background();
    EXPECT_EQ(colours_in(0, 0, 640, 480),
              (std::set<int>{makecol32(7, 7, 7), makecol32(40, 80, 120)}));
    // The masked pixel is checked in the last column and row of tiles, at 589,419, where the
    // untouched background must show through.
    EXPECT_EQ(getpixel(back_buffer, 146 * 4 + 5, 138 * 3 + 5), makecol32(40, 80, 120));
    EXPECT_EQ(getpixel(back_buffer, 639, 479), makecol32(7, 7, 7));
    // The fixture frees the doors and the frame pieces but not this tile.
    destroy_bitmap_ptr(&menu_bg_tile);
}

// Setting and advancing both return the new position, and a negative step moves back up: 40, then
// 51, then 50.
TEST_F(DrawHelpers, TextCursor) {
    EXPECT_EQ(set_text_cursor_y(40), 40);
    EXPECT_EQ(advance_text_cursor_y(11), 51);
    EXPECT_EQ(advance_text_cursor_y(-1), 50);
    EXPECT_EQ(get_text_cursor_y(), 50);
}

} // namespace
