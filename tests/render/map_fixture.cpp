// The memory board of the map view's tests.
#include "tests/render/map_fixture.h"

#include "core/platform.h"
#include "core/program.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/mission.h"
#include "tactics/view.h"

// Filling with magenta first leaves the inset border transparent for masked drawing. With w = 22
// and inset = 9 the colour covers 9 to 12, a 4-pixel dot. The caller owns the bitmap.
BITMAP *probe_sprite(int w, int h, int colour, int nose, int inset) {
    BITMAP *sprite = create_bitmap_ex(32, w, h);
    clear_to_color(sprite, makecol32(255, 0, 255));
    rectfill(sprite, inset, inset, w - 1 - inset, h - 1 - inset, colour);
    if (nose != -1)
        rectfill(sprite, inset, inset, w - 1 - inset, inset + 2, nose);
    return sprite;
}

// SetUp and TearDown both walk this list, so a layer added here is created and freed alike.
static BITMAP **const layer_slots[] = {&back_buffer,       &floor_layer, &roof_layer,
                                       &tunnel_mask_layer, &fog_layer,   &los_light_mask,
                                       &lightmap};

void MapViewTest::SetUp() {
    start_fixture();
    game_width = 640;
    game_height = 480;
    program_mode = PROGRAM_MODE_GAME;
    for (BITMAP **slot : layer_slots) {
        destroy_bitmap_ptr(slot);
        *slot = create_bitmap_ex(32, 640, 480);
        // Allegro does not clear a new bitmap, and the tests count on black.
        clear_to_color(*slot, 0);
    }
    floor_layer_dirty = 1;
    roof_layer_dirty = 1;
    animation_in_progress = 0;
    wait_interrupted = 0;
    tick_counter = 0;
    view_srand(1);
}

void MapViewTest::TearDown() {
    for (BITMAP **slot : placed)
        destroy_bitmap_ptr(slot);
    placed.clear();
    for (BITMAP **slot : layer_slots)
        destroy_bitmap_ptr(slot);
    for (BITMAP *&square : status_squares)
        destroy_bitmap_ptr(&square);
}

// The slot's address is remembered, not the bitmap, so TearDown frees what the slot holds by then;
// the slot has to outlive the test.
BITMAP *MapViewTest::place(BITMAP *&slot, BITMAP *sprite) {
    destroy_bitmap_ptr(&slot);
    slot = sprite;
    placed.push_back(&slot);
    return sprite;
}

// A watcher not yet on the map is put at (99, 99), away from the small boards; one already placed
// keeps his cell.
void MapViewTest::see(int x, int y, int level) {
    SOLDIER &watcher = current_soldier(0);
    if (watcher.status != SOLDIER_ON_MAP)
        fixture_soldier(0, 99, 99);
    watcher.vision[x * MAP_SIZE + y] = level;
}

int MapViewTest::pixel(int x, int y) const {
    return getpixel(back_buffer, x, y);
}

int MapViewTest::pixel_of(BITMAP *bmp, int x, int y) const {
    return getpixel(bmp, x, y);
}
