// A small board of the rules drawn into memory bitmaps: the back buffer and the map view's layer
// caches at the game's size, and plain sprites of one colour with a marked top edge in the tables
// the map view draws from, so that a probe sees where a picture went and which way it turned.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>
#include <vector>

#include "tests/tactics/fixtures.h"

// A sprite of one colour whose top three rows have the second colour (its "nose": the picture's
// north, which turns with it); nose -1 none. Magenta outside, when inset is above 0.
BITMAP *probe_sprite(int w, int h, int colour, int nose = -1, int inset = 0);

class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Puts a made sprite into a table slot; the test frees it.
    BITMAP *place(BITMAP *&slot, BITMAP *sprite);
    // Soldier 0 (on the map) sees the cell with this vision level.
    void see(int x, int y, int level = 1);
    int pixel(int x, int y) const;
    int pixel_of(BITMAP *bmp, int x, int y) const;
    std::vector<BITMAP **> placed;
};

// A 32-bit pixel: red in bits 16 to 23, green 8 to 15, blue 0 to 7 (usable before the library
// starts, unlike makecol32).
constexpr int rgb(int r, int g, int b) {
    return r << 16 | g << 8 | b;
}
// The cell's screen origin for a view at (0, 0).
inline int ox(int x) {
    return x * 20 + 30;
}
inline int oy(int y) {
    return y * 20 + 8;
}
