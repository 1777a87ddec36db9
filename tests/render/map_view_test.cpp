// The map-bound layers probed on a small board: where each picture lands, which way it turns,
// how translucent it is, and what the view leaves out.
#include "render/map_view.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "core/options.h"
#include "core/program.h"
#include "render/mission_graphics.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/view.h"
#include "tests/render/map_fixture.h"

namespace {

// Draws layers of a small test board into the back buffer and reads single pixels back to check
// them. A test builds its board with the fixture helpers, puts flat-coloured probe sprites into
// the global picture tables, calls a draw function and compares pixels at offsets from ox() and
// oy(), a cell's screen origin. Floor and roof go through cached layers, so their tests also work
// the dirty flags. The board, option, tick and vision globals are shared state: a loop over cases
// has to rebuild or clear what the previous case left.
constexpr int GREY = rgb(100, 100, 100), RED = rgb(200, 0, 0), BLUE = rgb(0, 0, 200);
// BLACK equals the colour the back buffer is cleared to, so expecting it at a point amounts to
// saying that nothing visible was drawn there.
constexpr int WHITE = rgb(255, 255, 255), BLACK = 0, MAGENTA = rgb(255, 0, 255);

// One channel is enough to measure translucency: a red or white probe blended over black leaves
// red in proportion to its opacity, so 200 at half strength reads as 100.
int red(int c) {
    return getr32(c);
}

using MapView = MapViewTest;

// The mirror acts after the turn, along the screen's axes. With rotation 1 the nose moves from the
// top to the right edge, and mirror_x then takes it to the left, (1, 70). Mirroring first would
// leave the top nose where it was and the turn would end on the right.
TEST_F(MapView, FloorTilesTurnAndMirrorIntoTheCachedLayer) {
    struct CASE {
        int rotation, mirror_x, mirror_y;
        int nose_x, nose_y; // a point of the tile's marked edge, from the tile's corner
    };
    // The nose marks the tile's top rows; a quarter turn moves it to the right edge.
    const CASE cases[] = {{0, 0, 0, 70, 1}, {1, 0, 0, 138, 70}, {2, 0, 0, 70, 138},
                          {3, 0, 0, 1, 70}, {0, 0, 1, 70, 138}, {1, 1, 0, 1, 70},
                          {0, 1, 1, 70, 1}}; // mirror_x wins over mirror_y
    place(tile_bitmaps[4], probe_sprite(140, 140, GREY, RED));
    for (const CASE &c : cases) {
        MISSION &m = fixture_mission();
        m.n_floor_tiles = 1;
        m.floor_tiles[0] = {4, 2, 3, c.rotation};
        mission_entry(0, 0).mirror_x = c.mirror_x;
        mission_entry(0, 0).mirror_y = c.mirror_y;
        // Without the flag the cached layer of the previous case would be shown again.
        floor_layer_dirty = 1;
        draw_floor_layer_on_screen(1);
        int x0 = ox(2) + 1, y0 = oy(3) + 1;
        EXPECT_EQ(pixel(x0 + c.nose_x, y0 + c.nose_y), RED)
            << c.rotation << c.mirror_x << c.mirror_y;
        // The point opposite the nose must have the plain colour, which rules out a nose drawn on
        // both edges.
        EXPECT_EQ(pixel(x0 + 140 - c.nose_x, y0 + 140 - c.nose_y), GREY) << c.rotation;
        EXPECT_EQ(pixel(x0 - 1, y0 + 70), BLACK);
        EXPECT_EQ(floor_layer_dirty, 0);
        // Rebuilding the floor clears its own flag and raises the roof's, so the roof is rebuilt
        // after the floor.
        EXPECT_EQ(roof_layer_dirty, 1);
    }
}

// A tile is 140 pixels, seven cells of 20. With view_x at 10, a tile at x 4 covers columns 4 to 10
// and still shows its last one, while a tile at x 3 ends at column 9 and is skipped.
TEST_F(MapView, FloorLayerIsRebuiltOnlyWhenDirtyAndCullsTilesOutsideTheView) {
    MISSION &m = fixture_mission();
    place(tile_bitmaps[0], probe_sprite(140, 140, GREY));
    view_x = 10;
    m.n_floor_tiles = 2;
    m.floor_tiles[0] = {0, 4, 0, 0}; // reaches into the screen's left edge
    m.floor_tiles[1] = {0, 3, 8, 0}; // x must lie above view_x - 7: left out
    draw_floor_layer_on_screen(1);
    EXPECT_EQ(pixel(10, 100), GREY);
    EXPECT_EQ(pixel(10, 200), BLACK);
    m.n_floor_tiles = 0; // no floor at all, but the cache still shows the old one
    draw_floor_layer_on_screen(1);
    EXPECT_EQ(pixel(10, 100), GREY);
    // The emptied tile list reaches the screen once the flag is set; code that changes the floor
    // has to raise it.
    floor_layer_dirty = 1;
    draw_floor_layer_on_screen(1);
    EXPECT_EQ(pixel(10, 100), BLACK);
}

// Option 1 draws a zone at full strength, 2 at half and 0 not at all. A finished marker disappears
// in a flame mission but stays in a recover mission, and a kill-aliens mission shows no zone even
// with the option on.
TEST_F(MapView, ObjectiveZonesByMissionTypeAndOption) {
    struct CASE {
        int objective, option, marker_state, want_red;
    };
    const CASE cases[] = {
        {OBJECTIVE_SECURE, 1, MARKER_OPEN, 200},  {OBJECTIVE_SECURE, 2, MARKER_OPEN, 100},
        {OBJECTIVE_SECURE, 0, MARKER_OPEN, 0},    {OBJECTIVE_KILL_ALIENS, 1, MARKER_OPEN, 0},
        {OBJECTIVE_FLAME, 1, MARKER_OPEN, 200},   {OBJECTIVE_FLAME, 1, MARKER_DONE, 0},
        {OBJECTIVE_RECOVER, 1, MARKER_DONE, 200},
    };
    // Both zone pictures get the same red, so the check does not depend on which of the two a
    // mission type uses.
    place(gameplay_markers[6], probe_sprite(20, 20, rgb(200, 0, 0)));
    place(gameplay_markers[7], probe_sprite(20, 20, rgb(200, 0, 0)));
    for (const CASE &c : cases) {
        // A fresh board keeps the marker of the previous case from adding its colour; the probe
        // sprites placed before the loop outlast it.
        start_fixture();
        fixture_mission().objective_type = c.objective;
        OPTIONS.objective_icons = c.option;
        fixture_mission().objective_markers[fixture_marker(4, 4)].state = c.marker_state;
        floor_layer_dirty = 1;
        draw_floor_layer_on_screen(1);
        EXPECT_NEAR(red(pixel(ox(4) + 10, oy(4) + 10)), c.want_red, 1)
            << c.objective << " option " << c.option;
    }
}

// The two pictures are cross-faded by the tick: the first alone at 0, the second alone at 8, and
// an even mix at 4 and 12, so red 200 and blue 200 become 100 and 100 halfway in both directions.
TEST_F(MapView, EscapeMarkersBlinkInTheCachedLayer) {
    fixture_mission().objective_type = OBJECTIVE_ESCAPE;
    fixture_marker(1, 1);
    place(gameplay_markers[0], probe_sprite(20, 20, rgb(200, 0, 0)));
    place(gameplay_markers[1], probe_sprite(20, 20, rgb(0, 0, 200)));
    const struct {
        int tick, want;
    } phases[] = {
        {0, rgb(200, 0, 0)}, {8, rgb(0, 0, 200)}, {4, rgb(100, 0, 100)}, {12, rgb(100, 0, 100)}};
    for (auto phase : phases) {
        tick_counter = phase.tick;
        draw_floor_layer_on_screen(1); // not dirty after the first: drawn into the cache itself
        EXPECT_EQ(pixel(ox(1) + 5, oy(1) + 5), phase.want) << phase.tick;
    }
}

TEST_F(MapView, DoorLeafTurnsWithItsDoorUnderItsFrame) {
    fixture_map({"#####", "#...#", "#...#"});
    // Slots 0 and 1 hold the base and the frame shared by the door kinds; the leaves follow, five
    // states to a kind.
    place(door_sprites[2 + 5 * DOOR_KIND_BULKHEAD + DOOR_OPEN], probe_sprite(34, 34, GREY, RED));
    place(door_sprites[1], probe_sprite(34, 34, BLUE, -1, 15));
    place(door_sprites[0], probe_sprite(34, 34, WHITE, BLACK));
    fixture_door(DOOR_KIND_BULKHEAD, 2, 1, DOOR_OPEN, 1);
    draw_doors();
    // The 34-pixel picture is larger than its 20-pixel cell: it starts 6 pixels before the cell's
    // origin and reaches 8 past its far edge.
    int x = ox(2) - 6, y = oy(1) - 6;
    EXPECT_EQ(pixel(x + 32, y + 8), RED); // the leaf's top is now its right side
    EXPECT_EQ(pixel(x + 1, y + 8), GREY);
    EXPECT_EQ(pixel(x + 16, y + 16), BLUE); // the frame over it
    // The leaf's pixels have to go first, or they could be mistaken for the base drawn next.
    clear_to_color(back_buffer, 0);
    draw_door_bases();
    EXPECT_EQ(pixel(x + 32, y + 8), BLACK);
    // This white pixel proves that the base was drawn; the black one on the right would look the
    // same on an empty buffer. Together they show that the base turns with its door.
    EXPECT_EQ(pixel(x + 1, y + 8), WHITE);
}

TEST_F(MapView, DoorsShowOnlyInsideTheViewAndWithTheOptionWhereExplored) {
    place(door_sprites[2], probe_sprite(34, 34, GREY));
    fixture_door(DOOR_KIND_NORMAL, 3, 3);
    fixture_door(DOOR_KIND_NORMAL, 30, 3); // beyond view_x + 29
    OPTIONS.door_los = 1;
    draw_doors();
    EXPECT_EQ(pixel(ox(3) + 5, oy(3) + 5), BLACK);
    explored_cells[3 * MAP_SIZE + 3] = 1;
    // Cells are indexed x * MAP_SIZE + y. The far door is marked explored too, so that the view's
    // limit is what keeps it hidden.
    explored_cells[30 * MAP_SIZE + 3] = 1;
    draw_doors();
    EXPECT_EQ(pixel(ox(3) + 5, oy(3) + 5), GREY);
    EXPECT_EQ(pixel(ox(29) + 20, oy(3) + 5), BLACK);
}

// Fresh soot has 60 % opacity and loses 10 points per step of age: 60 - 3 * 10 = 30 at age 3, and
// nothing is left at 6. Permanent soot stands outside this scale at a fixed 40.
TEST_F(MapView, SootFadesWithItsAge) {
    place(decal_sprites[8 * DECAL_ROW_SOOT + 0], probe_sprite(22, 22, WHITE));
    place(decal_sprites[8 * DECAL_ROW_SOOT + 1], probe_sprite(22, 22, WHITE));
    const struct {
        int age, percent;
    } cases[] = {{0, 60}, {3, 30}, {5, 10}, {SOOT_PERMANENT, 40}, {6, 0}};
    for (auto c : cases) {
        clear_to_color(back_buffer, 0);
        soot_marks[1] = {2, 2, 1, c.age};
        draw_soot_marks();
        EXPECT_NEAR(red(pixel(ox(2) + 11, oy(2) + 11)), 255 * c.percent / 100, 2) << c.age;
        // The next case overwrites the slot anyway; freeing it matters after the last one, so that
        // no mark stays in the table.
        soot_marks[1].age = SOOT_FREE;
    }
}

TEST_F(MapView, DecalsOnVentsAreFaintAndSprayTrailsArePushedAlongTheirTurn) {
    fixture_map({"......", "......", "..v...", "......"});
    place(decal_sprites[8 * DECAL_SPRAY_TRAIL + 1], probe_sprite(22, 22, WHITE));
    place(decal_sprites[8 * DECAL_DEBRIS], probe_sprite(22, 22, WHITE));
    floor_decals[0] = {DECAL_SPRAY_TRAIL, 4, 1, 2, 1}; // rotation 2: five pixels up
    floor_decals[1] = {DECAL_DEBRIS, 2, 2, 0, 0};      // on the vent
    floor_decal_count = 2;
    draw_floor_decals();
    // Pushed five pixels up, the 22 rows run from -5 to 16 relative to the cell, so row -5 is
    // covered and row 17 is the first one below the picture.
    EXPECT_EQ(pixel(ox(4) + 11, oy(1) - 5), WHITE);
    EXPECT_EQ(pixel(ox(4) + 11, oy(1) + 17), BLACK);
    // On the vent white is drawn at 33 %, about 84 of 255, where the trail on plain floor keeps
    // its full 255.
    EXPECT_NEAR(red(pixel(ox(2) + 11, oy(2) + 11)), 255 * 33 / 100, 2);
}

TEST_F(MapView, ObjectsToRecoverShowOnlyWhileSeenOrOncePickedUp) {
    fixture_map({"......", "......"});
    place(object_sprites[4 * ITEM_DATA_CASE], probe_sprite(22, 22, GREY));
    place(object_sprites[4 * ITEM_CRATE], probe_sprite(22, 22, BLUE));
    int item = fixture_item(ITEM_DATA_CASE, 1, 1);
    fixture_item(ITEM_CRATE, 3, 1);
    draw_items();
    EXPECT_EQ(pixel(ox(1) + 5, oy(1) + 5), BLACK);
    // The crate needs no line of sight; hiding unseen items applies to the data case, an object to
    // recover.
    EXPECT_EQ(pixel(ox(3) + 5, oy(1) + 5), BLUE);
    see(1, 1);
    draw_items();
    EXPECT_EQ(pixel(ox(1) + 5, oy(1) + 5), GREY);
    clear_to_color(back_buffer, 0);
    // Sight is taken away again so that picked_up alone accounts for the item being visible.
    see(1, 1, VISION_UNSEEN);
    fixture_mission().items[item].picked_up = 1;
    draw_items();
    EXPECT_EQ(pixel(ox(1) + 5, oy(1) + 5), GREY);
    clear_to_color(back_buffer, 0);
    // Being carried outweighs picked_up, which is still set: an item in someone's hands is not
    // drawn on the floor.
    fixture_mission().items[item].carrier = 2;
    draw_items();
    EXPECT_EQ(pixel(ox(1) + 5, oy(1) + 5), BLACK);
}

TEST_F(MapView, FlameOnAClosedDoorShowsOnlyOverTheUnitsWhereItsFramesAdvance) {
    fixture_map({"#.#", "#.#", "#.#"});
    // Green tells the four frames apart while red stays at 200, so the opacity check further down
    // holds whichever frame is drawn.
    for (int f = 0; f < 4; f++)
        place(object_sprites[f], probe_sprite(22, 22, rgb(200, 40 * f, 0)));
    fixture_door(DOOR_KIND_NORMAL, 1, 1);
    int on_door = fixture_item(ITEM_FLAME, 1, 1);
    int open = fixture_item(ITEM_FLAME, 1, 2);
    draw_items();
    EXPECT_EQ(pixel(ox(1) + 11, oy(1) + 11), BLACK);
    EXPECT_EQ(pixel(ox(1) + 11, oy(2) + 11), rgb(200, 0, 0));
    // draw_items must leave the frame alone as well as the picture, since draw_flames does the
    // stepping for a flame on a door.
    EXPECT_EQ(fixture_mission().items[on_door].frame, 0);
    draw_flames(1);
    EXPECT_EQ(fixture_mission().items[on_door].frame, 1);
    EXPECT_EQ(fixture_mission().items[open].frame, 0); // a plain flame is not animated
    // Over the door the flame is drawn at half strength: 200 becomes 100 on black.
    EXPECT_NEAR(red(pixel(ox(1) + 11, oy(1) + 11)), 100, 1);
    animation_in_progress = 1; // frozen during animations
    draw_flames(1);
    EXPECT_EQ(fixture_mission().items[on_door].frame, 1);
}

// A terminal wraps after frame 2 and a nest pod after frame 3. Pod and crate also make a quarter
// turn per step, facing 3 going back to 0, while the terminal keeps its facing. The wrecked frame
// is a resting state outside the cycle.
TEST_F(MapView, AnimatedItemsStepTheirFramesAndWreckedOnesRest) {
    struct CASE {
        int type, frame, facing, want_frame, want_facing;
    };
    const CASE cases[] = {{ITEM_TERMINAL, 2, 0, 0, 0},
                          {ITEM_TERMINAL, ITEM_WRECKED_FRAME, 0, ITEM_WRECKED_FRAME, 0},
                          {ITEM_NEST_POD, 3, 3, 0, 0},
                          {ITEM_CRATE, 1, 2, 2, 3}};
    for (const CASE &c : cases) {
        start_fixture();
        int i = fixture_item(c.type, 2, 2);
        ITEM &item = fixture_mission().items[i];
        item.animated = 1;
        item.frame = c.frame;
        item.facing = c.facing;
        draw_item(i, 0, 0, 0);
        EXPECT_EQ(item.frame, c.want_frame) << c.type;
        EXPECT_EQ(item.facing, c.want_facing) << c.type;
        wait_interrupted = 1; // an interrupted wait holds the frames
        draw_item(i, 0, 0, 0);
        EXPECT_EQ(item.frame, c.want_frame) << c.type;
        // Left set, the flag would freeze the next case before its first step.
        wait_interrupted = 0;
    }
}

TEST_F(MapView, RoofPropsHangOverTheirCellAndTheRoofCacheFollowsTheFloor) {
    place(roof_prop_sprites[3], probe_sprite(20, 36, GREY, RED));
    MISSION &m = fixture_mission();
    m.n_roof_props = 1;
    m.roof_props[0] = {3, 5, 5, 0};
    draw_roof_layer();
    // The prop lies at (8, 0) of a 36-pixel square laid at the cell's origin less (7, 7).
    EXPECT_EQ(pixel(ox(5) + 1, oy(5) - 7), RED);
    // The prop's last pixel: from its corner at (1, -7), 20 columns and 36 rows end at (20, 28).
    // Column 0, probed next, lies just outside.
    EXPECT_EQ(pixel(ox(5) + 20, oy(5) + 28), GREY);
    EXPECT_EQ(pixel(ox(5), oy(5) + 10), BLACK);
    m.n_roof_props = 0;
    clear_to_color(back_buffer, 0);
    draw_roof_layer(); // cached: still there
    EXPECT_EQ(pixel(ox(5) + 20, oy(5) + 28), GREY);
    draw_floor_layer_on_screen(1); // dirty floor: the roof is rebuilt too
    // The floor has to be drawn before the roof here, because the floor's rebuild is what marks
    // the roof cache as stale.
    draw_roof_layer();
    EXPECT_EQ(pixel(ox(5) + 20, oy(5) + 28), BLACK);
}

TEST_F(MapView, EntryPointGradientDarkensFromItsOpenSide) {
    struct CASE {
        int direction, dx, dy, percent; // a pixel from the base point and its brightness
    };
    // Depth r, column c from the outer edge: corner table, then 5 % darker a row.
    const CASE cases[] = {
        {0, -2, 0, 95},  // r 0, c 8
        {0, 21, 0, 95},  // its mirror, 29 - c
        {0, 0, 0, 100},  // r 0, c 10: untouched
        {0, 2, 15, 25},  // r 15: 100 - 75
        {0, 5, 25, 0},   // r 25: black
        {2, 2, 4, 25},   // south: depth counted up from row 19
        {1, 4, 2, 25},   // east: depth from column 19 leftwards
        {3, 15, 29, 25}, // west: c 0 at the far side, 29 - c
    };
    for (const CASE &c : cases) {
        start_fixture();
        // On white the remaining brightness can be read directly as a percentage: 25 % gives 255 *
        // 25 / 100 = 63.
        clear_to_color(back_buffer, WHITE);
        fixture_mission().enemy_spawns[fixture_entry_point(5, 5, c.direction)].show_gradient = 1;
        draw_entry_points();
        EXPECT_EQ(red(pixel(5 * 20 + 31 + c.dx, 5 * 20 + 9 + c.dy)), 255 * c.percent / 100)
            << c.direction << " " << c.dx << "," << c.dy;
    }
}

// In scanner mode 0 the first round decides; in mode 2 an entry point also has to be discovered.
// The editor ignores both conditions.
TEST_F(MapView, EntryPointsHiddenUntilActiveOrDiscoveredButAlwaysShownInTheEditor) {
    struct CASE {
        int first_round, scanner_mode, discovered, editor, shaded;
    };
    const CASE cases[] = {
        {1, 0, 0, 0, 1}, {3, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 1, 0, 1}, {3, 2, 0, 1, 1}};
    for (const CASE &c : cases) {
        start_fixture();
        program_mode = c.editor ? PROGRAM_MODE_EDITOR : PROGRAM_MODE_GAME;
        clear_to_color(back_buffer, WHITE);
        ENEMY_SPAWN &spawn =
            fixture_mission().enemy_spawns[fixture_entry_point(5, 5, 0, c.first_round)];
        spawn.show_gradient = 1;
        spawn.discovered = c.discovered;
        fixture_mission().scanner_mode = c.scanner_mode;
        draw_entry_points();
        // The game draws the map 31 pixels further right and 9 lower than the editor. The probe 25
        // rows deep is where the gradient has reached black, so shaded or not is a plain yes or
        // no.
        int bx = c.editor ? 100 : 131, by = c.editor ? 100 : 109;
        EXPECT_EQ(red(pixel(bx + 5, by + 25)) == 0, c.shaded == 1)
            << c.first_round << " mode " << c.scanner_mode << " editor " << c.editor;
    }
    // The mode is a global, so it is put back for the tests that follow.
    program_mode = PROGRAM_MODE_GAME;
}

TEST_F(MapView, TunnelMaskHoldsTheFloorOnTheTunnelSideWithAHoleAtTheMouth) {
    fixture_map({"...", ".t.", "...", "..."});
    set_logic_cell(fixture_mission(), 1, 0, LOGIC_TUNNEL);
    fixture_mission().opened_tunnels[0] = {0, 1, 1, 0, 1};
    // The mouth's own cell ends up as ordinary floor, which leaves the north neighbour as the
    // tunnel side.
    set_logic_cell(fixture_mission(), 1, 1, LOGIC_NORMAL);
    // The mask takes its floor from the back buffer; filling that with grey separates copied floor
    // from the magenta of the holes.
    clear_to_color(back_buffer, GREY);
    build_tunnel_mask();
    int x = ox(1), y = oy(1);
    EXPECT_EQ(pixel_of(tunnel_mask_layer, x + 2, y - 18), GREY);    // the north rectangle
    EXPECT_EQ(pixel_of(tunnel_mask_layer, x + 11, y + 8), MAGENTA); // the disc of the mouth
    EXPECT_EQ(pixel_of(tunnel_mask_layer, x + 25, y + 5), MAGENTA); // east is no tunnel
}

} // namespace
