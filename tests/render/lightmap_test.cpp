// The lightmap on a small board: the soldiers' capsules of light, light only in sight, the fog
// of war, the darkness of each quality at chosen cells, coloured lights and their dark moments.
#include "render/lightmap.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "core/options.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tests/render/map_fixture.h"

namespace {

// White on the back buffer turns any darkening into a readable number. Magenta is the colour
// Allegro's masked drawing skips in 32 bits, so in the fog it marks the opening.
constexpr int WHITE = rgb(255, 255, 255), BLACK = 0, MAGENTA = rgb(255, 0, 255);

// One channel is enough where the light is grey. getpixel returns -1 off the bitmap, which would
// read here as 255, so probes have to stay within 640 by 480.
int light_at(int x, int y) {
    return getr32(getpixel(lightmap, x, y));
}

// A test sets options and mission values, calls build_lightmap_on_screen to fill lightmap,
// cell_light and fog_layer, and then reads those or paints the back buffer and calls
// draw_lighting_layer over it. A change of ambient light, soldiers or flames needs a new build,
// while coloured lights and the choice to lay the fog are read at drawing time.
class Lightmap : public MapViewTest {
  protected:
    // The base SetUp has to come first, because it allocates floor_layer and starts the board that
    // the room and the mission values are set on.
    void SetUp() override {
        MapViewTest::SetUp();
        fixture_room(0, 0, 40, 30);
        MISSION &m = fixture_mission();
        m.ambient_light = 55;
        m.halo_radius = 100;
        m.fog_distance = 40;
        m.scanner_mode = 0;
        OPTIONS.lightmap_quality = LIGHT_QUALITY_HIGH;
        OPTIONS.lightmap_by_los = 0;
        OPTIONS.lightmap_antialias_steps = 0;
        OPTIONS.lightmap_flames = 1;
        OPTIONS.coloredlights = 0;
        clear_to_color(floor_layer, rgb(90, 90, 90)); // floor everywhere
    }
};

TEST_F(Lightmap, ASoldiersLightReachesFarAheadAndALittleBehindHim) {
    for (int f = 0; f < 4; f++) {
        fixture_soldier(0, 10, 10, f);
        build_lightmap_on_screen(-1, -1, -1);
        // Subtracting the facing goes behind him and adding it goes ahead; swapping dx and dy goes
        // to his side.
        int cx = ox(10) + 11, cy = oy(10) + 11, dx = FACING_DX[f], dy = FACING_DY[f];
        // The widest ring (radius 100) reaches 100 / 10 + 10 = 20 pixels behind his centre.
        EXPECT_EQ(light_at(cx - 21 * dx, cy - 21 * dy), 55) << f;
        EXPECT_GT(light_at(cx - 19 * dx, cy - 19 * dy), 55) << f;
        // 55 + 190 = 245 stays under 255, so the channel's limit does not cut the sum.
        EXPECT_EQ(light_at(cx + 40 * dx, cy + 40 * dy), 55 + 10 * 19) << f; // the brightest ring
        EXPECT_EQ(light_at(cx + 120 * dy, cy + 120 * dx), 55) << f;         // far to his side
    }
}

// His light ends 20 pixels behind him, so a shift of 10 moves that edge to 30: 29 is lit and 31 is
// not. Soldier 1 stands 200 pixels east, beyond the first light, so a reading at gx is his own.
TEST_F(Lightmap, AMovingSoldierTakesHisLightAndHisGroupsAlong) {
    fixture_soldier(0, 10, 10, FACING_NORTH);
    fixture_soldier(1, 20, 10, FACING_NORTH);
    int cx = ox(10) + 11, cy = oy(10) + 11, gx = ox(20) + 11;
    move_group_flags[1] = 1;
    build_lightmap_on_screen(0, 0, 10); // ten pixels south of his cell
    EXPECT_GT(light_at(cx, cy + 29), 55);
    EXPECT_EQ(light_at(cx, cy + 31), 55);
    EXPECT_GT(light_at(gx, cy + 29), 55); // the group moves with him
    move_group_flags[1] = 0;
    build_lightmap_on_screen(0, 0, 10);
    EXPECT_EQ(light_at(gx, cy + 29), 55);
}

TEST_F(Lightmap, FullAmbientLightDrawsNoRingsAndDarkensNothing) {
    fixture_mission().ambient_light = 255;
    fixture_soldier(0, 10, 10);
    build_lightmap_on_screen(-1, -1, -1);
    clear_to_color(back_buffer, WHITE);
    draw_lighting_layer();
    EXPECT_EQ(getpixel(back_buffer, ox(10) + 11, oy(10) - 30), WHITE);
    EXPECT_EQ(getpixel(back_buffer, 600, 400), WHITE);
}

TEST_F(Lightmap, InSightOnlyALitAreaBehindAClosedDoorStaysDarkWhileAFlameGlows) {
    OPTIONS.lightmap_by_los = 1;
    fixture_door(DOOR_KIND_NORMAL, 12, 10);
    fixture_item(ITEM_FLAME, 20, 20);
    SOLDIER &s = fixture_soldier(0, 10, 10, FACING_EAST);
    for (int x = 10; x <= 12; x++)
        s.vision[x * MAP_SIZE + 10] = VISION_SEEN; // the door's cell is seen but closed
    build_lightmap_on_screen(-1, -1, -1);
    EXPECT_GT(light_at(ox(11) + 10, oy(10) + 10), 55);
    EXPECT_EQ(light_at(ox(13) + 10, oy(10) + 10), 55); // within his light, behind the door
    EXPECT_GT(light_at(ox(20) + 11, oy(20) + 11), 55); // out of sight, around the flame
    // The build reads this option, so the lightmap has to be built again before the flame's glow
    // is gone.
    OPTIONS.lightmap_flames = 0;
    build_lightmap_on_screen(-1, -1, -1);
    EXPECT_EQ(light_at(ox(20) + 11, oy(20) + 11), 55);
}

TEST_F(Lightmap, SmoothingLaysTheLightOutInFourPixelBlocksInsideTheOuterRing) {
    OPTIONS.lightmap_by_los = 1;
    OPTIONS.lightmap_antialias_steps = 3;
    SOLDIER &s = fixture_soldier(0, 10, 10, FACING_EAST);
    for (int x = 10; x <= 16; x++)
        s.vision[x * MAP_SIZE + 10] = VISION_SEEN;
    build_lightmap_on_screen(-1, -1, -1);
    // A block around the edge of the light holds one value, between ambient and the brightest.
    int bx = (ox(10) + 11) / 4 * 4, by = (oy(10) + 4) / 4 * 4;
    // The block starts at x = 241 / 4 * 4 = 240 and y = 212 / 4 * 4 = 212, and its 16 pixels must
    // all equal this first one.
    int v = light_at(bx, by);
    EXPECT_GT(v, 55);
    for (int y = by; y < by + 4; y++)
        for (int x = bx; x < bx + 4; x++)
            EXPECT_EQ(light_at(x, y), v);
    // Spans count blocks, not pixels: row 212 / 4 = 53 has to include column 240 / 4 = 60.
    EXPECT_GE(light_row_spans[by / 4].first, 1);
    EXPECT_LE(light_row_spans[by / 4].first, bx / 4);
    EXPECT_GE(light_row_spans[by / 4].last, bx / 4);
}

TEST_F(Lightmap, DarknessOfEachQualityAtALitCellAFloorlessCellAndABrightCorner) {
    struct CASE {
        int quality, lit, floorless, bright_corner;
    };
    // Ambient 155 everywhere: 100 - 155 * 100 / 255 = 40 % black over white leaves 153. A
    // floorless cell counts as unlit for the cells' qualities. Quality 3 refines bright cells.
    const CASE cases[] = {{LIGHT_QUALITY_HIGH, 153, 153, 255},
                          {LIGHT_QUALITY_LOW, 153, 0, 153},
                          {LIGHT_QUALITY_NONE, 255, 255, 255},
                          {LIGHT_QUALITY_COMBINED, 153, 0, 255}};
    fixture_mission().ambient_light = 155;
    rectfill(floor_layer, ox(4), oy(4), ox(7) - 1, oy(7) - 1, BLACK); // around cell (5, 5)
    for (const CASE &c : cases) {
        OPTIONS.lightmap_quality = c.quality;
        build_lightmap_on_screen(-1, -1, -1);
        // Painted after the build, which would overwrite it. LOW has already stored the cell's
        // value and stays at 153, while HIGH and COMBINED read the lightmap when drawing and show
        // the block.
        rectfill(lightmap, 175, 152, 178, 155, WHITE); // one full block in cell (7, 7)
        clear_to_color(back_buffer, WHITE);
        draw_lighting_layer();
        EXPECT_NEAR(getr32(getpixel(back_buffer, ox(2) + 10, oy(2) + 10)), c.lit, 1) << c.quality;
        EXPECT_NEAR(getr32(getpixel(back_buffer, ox(5) + 10, oy(5) + 10)), c.floorless, 1)
            << c.quality;
        EXPECT_NEAR(getr32(getpixel(back_buffer, 176, 154)), c.bright_corner, 1) << c.quality;
    }
}

// Under COMBINED a dim cell keeps its number, 60, and a bright one holds the marker
// CELL_LIGHT_REFINED instead. LOW stores 120 as it is.
TEST_F(Lightmap, CellValuesAverageTheReadingsThatHaveLight) {
    OPTIONS.lightmap_quality = LIGHT_QUALITY_COMBINED;
    fixture_mission().ambient_light = 60;
    build_lightmap_on_screen(-1, -1, -1);
    EXPECT_EQ(cell_light[3][3], 60);
    fixture_mission().ambient_light = 120; // above 100: refined block by block
    build_lightmap_on_screen(-1, -1, -1);
    EXPECT_EQ(cell_light[3][3], CELL_LIGHT_REFINED);
    OPTIONS.lightmap_quality = LIGHT_QUALITY_LOW;
    build_lightmap_on_screen(-1, -1, -1);
    EXPECT_EQ(cell_light[3][3], 120);
}

// Ambient light of 155 covers the whole map, so a 0 can come only from the missing floor or from
// the bounds, 639 and 479. The floor is blacked out after the build, so get_light_at has to look
// at floor_layer during the call.
TEST_F(Lightmap, LightAtAPointIsNoneOffTheScreenAndWhereThereIsNoFloor) {
    fixture_mission().ambient_light = 155;
    build_lightmap_on_screen(-1, -1, -1);
    rectfill(floor_layer, 100, 100, 110, 110, BLACK);
    EXPECT_EQ(get_light_at(50, 50), 155);
    EXPECT_EQ(get_light_at(105, 105), 0);
    EXPECT_EQ(get_light_at(-1, 50), 0);
    EXPECT_EQ(get_light_at(640, 50), 0);
    EXPECT_EQ(get_light_at(50, 480), 0);
}

// Quality NONE leaves the fog as the one thing that can darken the white. Cell (5, 5) starts at x
// = 130, so the opening covers 121 to 160, with black at 120 and 161.
TEST_F(Lightmap, FogOfWarOpensAroundExploredCells) {
    fixture_mission().scanner_mode = 1;
    OPTIONS.lightmap_quality = LIGHT_QUALITY_NONE;
    explored_cells[5 * MAP_SIZE + 5] = 1;
    build_lightmap_on_screen(-1, -1, -1);
    // Forty pixels square, from 9 pixels before the cell's origin.
    EXPECT_EQ(getpixel(fog_layer, ox(5) - 9, oy(5) - 9), MAGENTA);
    EXPECT_EQ(getpixel(fog_layer, ox(5) + 30, oy(5) + 30), MAGENTA);
    EXPECT_EQ(getpixel(fog_layer, ox(5) - 10, oy(5)), BLACK);
    EXPECT_EQ(getpixel(fog_layer, ox(5) + 31, oy(5)), BLACK);
    clear_to_color(back_buffer, WHITE);
    draw_lighting_layer();
    EXPECT_EQ(getpixel(back_buffer, ox(5) + 10, oy(5) + 10), WHITE);
    EXPECT_EQ(getpixel(back_buffer, ox(9), oy(9)), BLACK);
    // Without a new build, fog_layer still holds the fog of mode 1.
    fixture_mission().scanner_mode = 2; // fog built but not laid
    clear_to_color(back_buffer, WHITE);
    draw_lighting_layer();
    EXPECT_EQ(getpixel(back_buffer, ox(9), oy(9)), WHITE);
}

TEST_F(Lightmap, ColouredLightShinesAfterItsDarkMoments) {
    OPTIONS.coloredlights = 1;
    OPTIONS.lightmap_quality = LIGHT_QUALITY_LOW;
    fixture_mission().ambient_light = 255; // the cells darken nothing
    // The later draws at LOW use the cell values made here, so a change of colour can only come
    // from the light.
    build_lightmap_on_screen(-1, -1, -1);
    LIGHT &light = fixture_mission().lights[0];
    light = {};
    light.state = LIGHT_ON;
    light.x = light.y = 8;
    light.radius = 30;
    light.colour = rgb(255, 0, 0);
    light.flicker_mode = 1;
    light.countdown = 35;
    int px = ox(8) + 11, py = oy(8) + 11;
    OPTIONS.lightmap_quality = LIGHT_QUALITY_NONE; // no coloured lights at all
    clear_to_color(back_buffer, WHITE);
    draw_lighting_layer();
    EXPECT_EQ(light.countdown, 35);
    OPTIONS.lightmap_quality = LIGHT_QUALITY_LOW;
    // The back buffer is not cleared between frames, so a light drawn too early would leave its
    // mark on green.
    for (int frame = 1; frame <= 5; frame++) {
        draw_lighting_layer();
        EXPECT_EQ(getg32(getpixel(back_buffer, px, py)), 255) << frame; // 34 .. 30: dark
    }
    draw_lighting_layer(); // 29: it shines, multiplied in at alpha 160
    EXPECT_EQ(light.countdown, 29);
    EXPECT_EQ(getr32(getpixel(back_buffer, px, py)), 255);
    // Red times 255 keeps its value, while green is multiplied by 0 at 160 parts of 256: 255 - 159
    // = 96.
    EXPECT_NEAR(getg32(getpixel(back_buffer, px, py)), 255 - 255 * 160 / 256, 2);
}

TEST_F(Lightmap, ColouredLightMultipliesLikeTheLibrarysBlender) {
    OPTIONS.coloredlights = 1;
    OPTIONS.lightmap_quality = LIGHT_QUALITY_LOW; // the cells darken nothing at full light
    fixture_mission().ambient_light = 255;
    build_lightmap_on_screen(-1, -1, -1);
    LIGHT &light = fixture_mission().lights[0];
    light = {};
    light.state = LIGHT_ON;
    light.x = 0; // partly off the screen's left edge
    light.y = 5;
    light.dx = -30;
    light.radius = 25;
    light.colour = rgb(250, 180, 60);
    // The pattern feeds many channel values to the blend, so a difference in rounding shows that a
    // plain background could hide.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            putpixel(back_buffer, x, y, rgb(x & 255, y & 255, (x * y) & 255));
    BITMAP *want = create_bitmap_ex(32, 640, 480);
    blit(back_buffer, want, 0, 0, 0, 0, 640, 480);
    BITMAP *disc = create_bitmap_ex(32, 50, 50);
    clear_to_color(disc, MAGENTA);
    // The circle reaches from 0 to 50 but the bitmap ends at 49, so the light must lose the same
    // last row and column.
    circlefill(disc, 25, 25, 25, light.colour);
    set_multiply_blender(255, 255, 0, 160);
    // The left edge is 30 + 11 - 30 - 25 = -14, so 14 columns fall off the screen.
    draw_trans_sprite(want, disc, ox(0) + 11 - 30 - 25, oy(5) + 11 - 25);
    draw_lighting_layer();
    int differing = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            differing += getpixel(back_buffer, x, y) != getpixel(want, x, y);
    EXPECT_EQ(differing, 0);
    destroy_bitmap(disc);
    destroy_bitmap(want);
}

// The zeroed light, the flame and the soldier share cell (0, 0), near the screen's corner. With no
// ambient light the far pixel must turn black, whichever small radius is used.
TEST_F(Lightmap, TinyRadiiNeitherDivideByZeroNorDrawOutside) {
    OPTIONS.coloredlights = 1;
    OPTIONS.lightmap_flames = 2;
    OPTIONS.lightmap_by_los = 1;
    OPTIONS.lightmap_antialias_steps = 10;
    MISSION &m = fixture_mission();
    m.ambient_light = 0;
    m.halo_radius = 1;
    fixture_item(ITEM_FLAME, 0, 0);
    fixture_soldier(0, 0, 0);
    for (int radius : {0, 1, 3}) {
        LIGHT &light = m.lights[0];
        light = {};
        light.state = LIGHT_ON;
        light.radius = radius;
        light.flame_flicker = 1;
        light.colour = rgb(0, 255, 0);
        build_lightmap_on_screen(-1, -1, -1);
        clear_to_color(back_buffer, WHITE);
        draw_lighting_layer();
        EXPECT_EQ(getpixel(back_buffer, 600, 400), BLACK) << radius;
    }
}

TEST_F(Lightmap, ScannerHoverMarksItsCell) {
    OPTIONS.lightmap_quality = LIGHT_QUALITY_NONE;
    scanner_hover_x = 3;
    scanner_hover_y = 4;
    clear_to_color(back_buffer, BLACK);
    draw_lighting_layer();
    // Reset before the checks, because these globals outlive the test and would mark the cell in
    // later ones.
    scanner_hover_x = scanner_hover_y = -1;
    EXPECT_EQ(getpixel(back_buffer, ox(3) + 1, oy(4) + 1), WHITE);
    EXPECT_EQ(getpixel(back_buffer, ox(3) + 20, oy(4) + 20), WHITE);
    // White lies at about half inside the frame, 255 / 2 = 127, while the cell's column 0 stays
    // untouched.
    EXPECT_NEAR(getr32(getpixel(back_buffer, ox(3) + 8, oy(4) + 8)), 127, 1);
    EXPECT_EQ(getpixel(back_buffer, ox(3), oy(4) + 8), BLACK);
}

} // namespace
