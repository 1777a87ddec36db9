// The item sheet (items.bmp): four flame frames, then four frames of each of the eight object
// kinds (recoverable data case, sample canister and relic; terminal; crate; nest pod; cryo
// chamber; fuel drum). Objects face north; terminals and cryo chambers show their wreck as frame 3.
#include <cmath>

#include "tools/draw_kit.h"

namespace {

// Object drawings use coordinates S times the sprite's size, with (44, 44) as the middle. Those
// numbers are written out by hand, so changing S means redrawing every object.
constexpr int S = 4;
constexpr int BIG = UNIT_SPRITE_SIZE * S;
constexpr float PI = 3.14159265f;

// Takes over `big` and destroys it; the caller must destroy the bitmap that comes back. An
// `outline` of -1 means none. The outline is added after shrinking, so it isn't thinned or blurred
// with the rest.
BITMAP *finish(BITMAP *big, int outline) {
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    if (outline != -1)
        outline_sprite(small, outline);
    return small;
}

// A lamp that blinks over the frames: on in frames 0 and 2, dim otherwise.
int lamp(int frame, int on) {
    return frame % 2 == 0 ? on : scale_colour(on, 45);
}

void data_case(BITMAP *b, int frame) {
    bevel_box(b, 18, 26, 70, 64, rgb(110, 116, 128), 4);
    rectfill(b, 36, 18, 52, 26, rgb(70, 74, 84));
    // MAGENTA opens a hole in the handle block and leaves a hoop 4 wide at the sides and 3 at the
    // top.
    rectfill(b, 40, 21, 48, 26, MAGENTA);
    rectfill(b, 24, 40, 64, 44, rgb(84, 88, 100));
    circlefill(b, 60, 34, 4, lamp(frame, rgb(120, 230, 140)));
}

void canister(BITMAP *b, int frame) {
    shaded_ellipse(b, 44, 44, 20, 20, rgb(120, 124, 136));
    circlefill(b, 44, 44, 12, rgb(60, 64, 72));
    // Colour and size change in turn: frames 1 and 3 are brighter, frame 2 is wider with radius
    // 10, and frame 0 is the resting state.
    int glow = frame == 1 || frame == 3 ? rgb(150, 200, 230) : rgb(110, 170, 210);
    circlefill(b, 44, 44, 8 + (frame == 2 ? 2 : 0), glow);
    for (int k = 0; k < 4; k++) {
        float a = k * PI / 2 + PI / 4;
        thick_line(b, 44 + std::cos(a) * 14, 44 + std::sin(a) * 14, 44 + std::cos(a) * 22,
                   44 + std::sin(a) * 22, 5, rgb(80, 84, 94));
    }
}

void relic(BITMAP *b, int frame) {
    int gold = rgb(170, 140, 80);
    // Five corners as x, y pairs. The smaller `inner` shape on top leaves a dark rim of the same
    // gold.
    int points[10] = {44, 14, 66, 36, 58, 70, 30, 70, 22, 36};
    polygon(b, 5, points, scale_colour(gold, 70));
    int inner[10] = {44, 20, 60, 38, 54, 64, 34, 64, 28, 38};
    polygon(b, 5, inner, gold);
    circlefill(b, 44, 44, 7, lamp(frame, rgb(200, 120, 220)));
}

void terminal(BITMAP *b, int frame) {
    // The wreck returns early, so the code below only ever draws frames 0 to 2.
    if (frame == 3) {
        bevel_box(b, 14, 30, 74, 70, rgb(70, 70, 76), 3);
        // Bars start 11 apart but end 9 apart, so each leans differently: the first goes from x =
        // 20 to 26, the last from 64 to 62.
        for (int k = 0; k < 5; k++)
            thick_line(b, 20 + k * 11, 34, 26 + k * 9, 60, 3, rgb(30, 30, 32));
        circlefill(b, 54, 46, 6, rgb(200, 120, 50));
        return;
    }
    bevel_box(b, 14, 30, 74, 70, rgb(104, 108, 120), 4);
    // The screen faces the user standing south of it.
    rectfill(b, 20, 50, 68, 64, rgb(18, 30, 26));
    for (int k = 0; k < 3; k++) {
        // Lengths are 10, 20, 30 in frame 0 and 20, 30, 10 in frame 1. Each line takes the length
        // of the one below it, so the text seems to scroll upwards.
        int length = 10 + ((frame + k) % 3) * 10;
        hline(b, 24, 53 + k * 4, 24 + length, rgb(110, 220, 150));
    }
    rectfill(b, 20, 36, 68, 44, rgb(80, 84, 94));
    for (int x = 24; x < 66; x += 8)
        rectfill(b, x, 38, x + 4, 42, rgb(150, 156, 168));
    circlefill(b, 66, 24, 4, lamp(frame, rgb(240, 190, 60)));
    rectfill(b, 64, 24, 68, 30, rgb(90, 94, 104));
}

// The crate doesn't move. It takes `frame` only to fit the by_type table, and its four cells come
// out the same.
void crate(BITMAP *b, int frame) {
    (void)frame;
    bevel_box(b, 16, 16, 72, 72, rgb(128, 116, 88), 4);
    rect(b, 22, 22, 66, 66, rgb(92, 84, 62));
    thick_line(b, 24, 24, 64, 64, 5, rgb(96, 88, 66));
    thick_line(b, 64, 24, 24, 64, 5, rgb(96, 88, 66));
    for (int x : {20, 68})
        for (int y : {20, 68})
            circlefill(b, x, y, 3, rgb(160, 150, 120));
}

void nest_pod(BITMAP *b, int frame) {
    // The frames add 0, 2, 3 and 1, so the pod swells and sinks back without a jump when the cycle
    // restarts.
    float swell = frame == 1 ? 2 : (frame == 2 ? 3 : (frame == 3 ? 1 : 0));
    // The limbs start at the centre and are drawn first, so the body hides their inner ends.
    for (int k = 0; k < 6; k++) {
        float a = k * PI / 3 + 0.3f;
        thick_line(b, 44, 44, 44 + std::cos(a) * 30, 44 + std::sin(a) * 30, 5, rgb(100, 80, 100));
    }
    shaded_ellipse(b, 44, 44, 20 + swell, 22 + swell, rgb(140, 110, 130));
    thick_line(b, 34, 38, 54, 38, 2, rgb(90, 60, 90));
    thick_line(b, 44, 26, 44, 38, 2, rgb(90, 60, 90));
}

void cryo_chamber(BITMAP *b, int frame) {
    if (frame == 3) {
        bevel_box(b, 20, 8, 68, 80, rgb(80, 84, 94), 3);
        rectfill(b, 28, 16, 60, 72, rgb(30, 34, 40));
        for (int k = 0; k < 6; k++)
            thick_line(b, 30 + k * 5, 20, 40 + k * 3, 70, 2, rgb(150, 170, 190));
        return;
    }
    bevel_box(b, 20, 8, 68, 80, rgb(120, 128, 142), 4);
    int frost = mix_colour(rgb(120, 170, 200), rgb(200, 230, 250), frame * 90);
    rectfill(b, 28, 16, 60, 72, frost);
    // The sleeper inside.
    ellipsefill(b, 44, 28, 7, 7, rgb(90, 110, 130));
    ellipsefill(b, 44, 52, 10, 18, rgb(90, 110, 130));
    // The shift is 0, 2 and 4 in frames 0 to 2, and one more step would equal the spacing of 6, so
    // the loop has no visible seam. The lowest line is at y = 70, still inside the pane. Coming
    // after the sleeper, the lines cross the figure.
    for (int y = 18; y < 72; y += 6)
        hline(b, 28, y + frame * 2 % 6, 60, mix_colour(frost, rgb(255, 255, 255), 60));
}

void fuel_drum(BITMAP *b, int frame) {
    shaded_ellipse(b, 44, 44, 24, 24, rgb(150, 70, 50));
    circle(b, 44, 44, 18, rgb(100, 46, 32));
    circlefill(b, 52, 36, 5, rgb(90, 92, 100));
    for (int k = 0; k < 3; k++) {
        // Three wedges stand 120 degrees apart, and each frame turns them by 10 degrees. The small
        // circle drawn last covers the point where they meet.
        float a = (k * 120 + frame * 10) * PI / 180;
        int points[6] = {44,
                         44,
                         44 + static_cast<int>(std::cos(a) * 14),
                         44 + static_cast<int>(std::sin(a) * 14),
                         44 + static_cast<int>(std::cos(a + 0.9f) * 14),
                         44 + static_cast<int>(std::sin(a + 0.9f) * 14)};
        polygon(b, 3, points, rgb(200, 170, 60));
    }
    circlefill(b, 44, 44, 4, rgb(40, 36, 30));
}

// Flames lick outwards from a bright core; each frame moves the tongues.
BITMAP *draw_flame_sprite(int frame) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    // The seed depends only on the frame number, so a frame doesn't change with the order in which
    // frames are drawn.
    ART_RANDOM random = art_random(0xF1A3 + frame);
    const int layers[3] = {rgb(190, 50, 20), rgb(240, 130, 30), rgb(255, 220, 110)};
    for (int layer = 0; layer < 3; layer++) {
        int tongues = 9;
        for (int k = 0; k < tongues; k++) {
            // Nine tongues stand 40 degrees apart, and each frame turns them by 0.37 of that,
            // about 15 degrees. The angle takes its random number before the reach does; swapping
            // the two would change every flame.
            float a = (k + frame * 0.37f) * 2 * PI / tongues + art_unit(random) * 0.4f;
            // Before the random factor the reach is 40, 29 and 18 for the three layers. Each layer
            // is smaller and brighter than the last and is painted over it.
            float reach = (40 - layer * 11) * (0.7f + art_unit(random) * 0.4f);
            float base = 12 - layer * 3;
            float cx = 44 + std::cos(a) * reach, cy = 44 + std::sin(a) * reach;
            // The tip lies at `reach`, and two points 1.2 radians to either side, close to the
            // centre, form the foot of the tongue.
            int points[6] = {static_cast<int>(cx),
                             static_cast<int>(cy),
                             44 + static_cast<int>(std::cos(a + 1.2f) * base),
                             44 + static_cast<int>(std::sin(a + 1.2f) * base),
                             44 + static_cast<int>(std::cos(a - 1.2f) * base),
                             44 + static_cast<int>(std::sin(a - 1.2f) * base)};
            polygon(big, 3, points, layers[layer]);
        }
        circlefill(big, 44, 44, static_cast<int>(26 - layer * 8), layers[layer]);
    }
    return finish(big, -1);
}

} // namespace

bool write_item_sheet() {
    BITMAP *sheet = new_sheet(ITEMS_SHEET_WIDTH, ITEMS_SHEET_HEIGHT);
    // Indexed by item type, so the order must match the rows that item_cell expects. Type 0 is the
    // flame, which has its own function, so its entry is null and the loop below starts at 1.
    void (*const by_type[ITEM_TYPE_COUNT])(BITMAP *, int) = {
        nullptr, data_case, canister, terminal, crate, nest_pod, cryo_chamber, relic, fuel_drum};
    for (int frame = 0; frame < ITEM_FRAME_COUNT; frame++) {
        BITMAP *flame = draw_flame_sprite(frame);
        place_cell(sheet, flame, item_cell(0, frame));
        destroy_bitmap(flame);
    }
    for (int type = 1; type < ITEM_TYPE_COUNT; type++)
        for (int frame = 0; frame < ITEM_FRAME_COUNT; frame++) {
            BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
            by_type[type](big, frame);
            // `finish` has already destroyed `big`, so only `cell` is left to free.
            BITMAP *cell = finish(big, rgb(14, 14, 18));
            place_cell(sheet, cell, item_cell(type, frame));
            destroy_bitmap(cell);
        }
    bool written = save_art_bitmap(sheet, "gfx/items.bmp");
    destroy_bitmap(sheet);
    return written;
}
