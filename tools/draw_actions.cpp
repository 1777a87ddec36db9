// The action icons (actions.bmp): 22 symbols as a soldier facing north sees them, then the same 22
// highlighted. Icons are drawn four times larger and shrunk, then outlined for the dark map.
#include <cmath>

#include "tools/draw_kit.h"

namespace {

// Each symbol is painted at 80 by 80 on a magenta canvas, shrunk by S to its final size and only
// then outlined. write_action_icons runs over the cells of the sheet, draw_action_icon makes one
// finished icon, and draw_icon_symbol picks the shapes for an icon number. Shapes paint over one
// another, so the order of calls decides what shows, and painting in MAGENTA, the mask colour,
// cuts a hole. Bitmaps pass to the caller, who must destroy them.
constexpr int S = 4;                      // drawing scale
constexpr int BIG = ACTION_ICON_SIZE * S; // 80
constexpr float C = BIG / 2.0f;           // centre
constexpr float PI = 3.14159265f;

// The enumerators index the colour table in group_colour, so both must keep the same order and
// length.
enum ICON_GROUP { GROUP_MOVE, GROUP_BACK, GROUP_USE, GROUP_ATTACK, GROUP_WATCH, GROUP_TOOL };

int group_colour(ICON_GROUP group, bool lit) {
    const int normal[] = {rgb(96, 206, 128), rgb(222, 166, 64), rgb(104, 160, 232),
                          rgb(226, 70, 56),  rgb(232, 212, 70), rgb(196, 200, 210)};
    int c = normal[group];
    return lit ? mix_colour(c, rgb(255, 255, 255), 110) : c;
}

// An arrow through (cx, cy) pointing at `degrees` (0 north, clockwise), `size` 1 for a full icon.
void arrow(BITMAP *big, float degrees, int colour, float cx = C, float cy = C, float size = 1) {
    // Screen y grows downwards, so north is (0, -1): 0 degrees gives dx 0, dy -1, and 90 gives dx
    // 1, dy 0.
    float a = degrees * PI / 180;
    float dx = std::sin(a), dy = -std::cos(a);
    // The direction turned by a quarter, used to spread the two rear corners of the head.
    float px = -dy, py = dx;
    // For a full arrow north from (40, 40) the shaft runs from y 66 to y 36, the tip is at y 10
    // and the head's base at y 42. The shaft ends 6 beyond the base, so no gap opens between them.
    float tail = 26 * size, head = 30 * size, neck = 4 * size;
    thick_line(big, cx - dx * tail, cy - dy * tail, cx + dx * neck, cy + dy * neck, 12 * size,
               colour);
    float tip_x = cx + dx * head, tip_y = cy + dy * head;
    float base_x = cx + dx * (neck - 6 * size), base_y = cy + dy * (neck - 6 * size);
    int points[6] = {static_cast<int>(tip_x),
                     static_cast<int>(tip_y),
                     static_cast<int>(base_x + px * 22 * size),
                     static_cast<int>(base_y + py * 22 * size),
                     static_cast<int>(base_x - px * 22 * size),
                     static_cast<int>(base_y - py * 22 * size)};
    polygon(big, 3, points, colour);
}

// A quarter-circle arrow turning from north towards east (clockwise) or west.
void turn_arrow(BITMAP *big, bool clockwise, int colour) {
    const float r = 28;
    float side = clockwise ? 1.0f : -1.0f;
    // The circle's centre moves away from the turning side to keep the arc and its head in the
    // canvas: clockwise it is (24, 56), otherwise (56, 56).
    float cx = C - side * 16, cy = C + 16;
    // The arc is a row of discs 2.6 degrees apart, little more than a pixel at this radius, so
    // they merge into one band. It stops at 78 degrees and the head covers the rest.
    for (int k = 0; k <= 30; k++) {
        float t = (-90.0f + side * k * 2.6f) * PI / 180;
        circlefill(big, static_cast<int>(cx + std::cos(t) * r),
                   static_cast<int>(cy + std::sin(t) * r), 6, colour);
    }
    // Clockwise this gives (52, 52), and the head points down from y 48 to y 72.
    float ex = cx + side * r, ey = cy - 4;
    int points[6] = {static_cast<int>(ex - 15), static_cast<int>(ey - 4),
                     static_cast<int>(ex + 15), static_cast<int>(ey - 4),
                     static_cast<int>(ex),      static_cast<int>(ey + 20)};
    polygon(big, 3, points, colour);
}

void crate(BITMAP *big, float x, float y, int colour) {
    rectfill(big, static_cast<int>(x - 16), static_cast<int>(y - 12), static_cast<int>(x + 16),
             static_cast<int>(y + 12), scale_colour(colour, 70));
    rect(big, static_cast<int>(x - 16), static_cast<int>(y - 12), static_cast<int>(x + 16),
         static_cast<int>(y + 12), colour);
    thick_line(big, x - 14, y - 10, x + 14, y + 10, 4, colour);
}

void door_halves(BITMAP *big, float gap, int colour) {
    // Each half moves by the gap, so the opening is twice as wide: 10 leaves the halves at 10..30
    // and 50..70, while 0 makes them meet at column 40.
    int g = static_cast<int>(gap);
    rectfill(big, 10, 14, 40 - g, 66, colour);
    rectfill(big, 40 + g, 14, 70, 66, colour);
    rectfill(big, 14, 18, 36 - g, 62, scale_colour(colour, 70));
    rectfill(big, 44 + g, 18, 66, 62, scale_colour(colour, 70));
}

void gear(BITMAP *big, int colour) {
    for (int k = 0; k < 8; k++) {
        float a = k * PI / 4;
        // The teeth reach 28 and the disc painted over them 21, so 7 pixels of each stay visible.
        thick_line(big, C, C, C + std::cos(a) * 28, C + std::sin(a) * 28, 10, colour);
    }
    circlefill(big, static_cast<int>(C), static_cast<int>(C), 21, colour);
    // The hole must come last, or the disc would fill it again.
    circlefill(big, static_cast<int>(C), static_cast<int>(C), 8, MAGENTA);
}

void crosshair(BITMAP *big, int colour) {
    for (int r = 18; r <= 23; r++)
        circle(big, static_cast<int>(C), static_cast<int>(C), r, colour);
    for (int k = 0; k < 4; k++) {
        float a = k * PI / 2;
        // The arms run from 12 to 34, crossing the ring and leaving a gap around the centre dot of
        // radius 4.
        thick_line(big, C + std::cos(a) * 12, C + std::sin(a) * 12, C + std::cos(a) * 34,
                   C + std::sin(a) * 34, 6, colour);
    }
    circlefill(big, static_cast<int>(C), static_cast<int>(C), 4, colour);
}

void eye(BITMAP *big, int colour) {
    // Painted from the outside in, each shape leaving a rim of the one before.
    ellipsefill(big, static_cast<int>(C), static_cast<int>(C), 32, 18, colour);
    ellipsefill(big, static_cast<int>(C), static_cast<int>(C), 26, 12, scale_colour(colour, 30));
    circlefill(big, static_cast<int>(C), static_cast<int>(C), 11, colour);
    circlefill(big, static_cast<int>(C), static_cast<int>(C), 5, scale_colour(colour, 25));
}

void draw_icon_symbol(BITMAP *big, int icon, bool lit) {
    // A number without a case draws nothing.
    switch (icon) {
    case 0:
    case 1:
    case 2:
        arrow(big, icon == 0 ? 0 : (icon == 1 ? 45 : -45), group_colour(GROUP_MOVE, lit));
        break;
    case 3:
    case 4:
        turn_arrow(big, icon == 3, group_colour(GROUP_MOVE, lit));
        break;
    case 5:
    case 6:
    case 7:
        arrow(big, icon == 5 ? 180 : (icon == 6 ? 135 : 225), group_colour(GROUP_BACK, lit));
        break;
    case 8:
    case 9: {
        int c = group_colour(GROUP_USE, lit);
        crate(big, C, C + 20, c);
        // At 0.6 the downward arrow ends at y 44, 4 above the crate's top edge at y 48.
        arrow(big, icon == 8 ? 0 : 180, mix_colour(c, rgb(255, 255, 255), 90), C, C - 14, 0.6f);
        break;
    }
    case 10:
    case 11:
        door_halves(big, icon == 10 ? 10 : 0, group_colour(GROUP_USE, lit));
        if (icon == 10) {
            // The arrows overlap the halves, so they follow them, and they take the lit colour
            // even on a normal icon to stand out.
            arrow(big, 270, group_colour(GROUP_USE, true), C - 18, C, 0.45f);
            arrow(big, 90, group_colour(GROUP_USE, true), C + 18, C, 0.45f);
        }
        break;
    case 12:
        gear(big, group_colour(GROUP_USE, lit));
        break;
    case 13: {
        int c = group_colour(GROUP_USE, lit);
        // Three rings of three circles each: radii 14 to 16, 22 to 24 and 30 to 32.
        for (int r = 14; r <= 30; r += 8)
            for (int k = 0; k < 3; k++)
                circle(big, static_cast<int>(C), static_cast<int>(C), r + k, c);
        arrow(big, 0, rgb(220, 240, 255));
        break;
    }
    case 14:
        crosshair(big, group_colour(GROUP_ATTACK, lit));
        break;
    case 15: {
        int c = group_colour(GROUP_ATTACK, lit);
        // A blade crossing a fist.
        thick_line(big, 16, 64, 62, 14, 10, rgb(210, 214, 224));
        thick_line(big, 22, 48, 34, 60, 8, c);
        rectfill(big, 38, 36, 62, 62, c);
        for (int k = 0; k < 3; k++)
            hline(big, 40, 42 + k * 7, 60, scale_colour(c, 55));
        break;
    }
    case 16:
        eye(big, group_colour(GROUP_WATCH, lit));
        break;
    case 17: {
        int c = group_colour(GROUP_TOOL, lit);
        thick_line(big, 18, 62, 52, 28, 12, c);
        circlefill(big, 56, 24, 16, c);
        // The notch lies about 8.5 from the head's centre, so with radius 8 it just breaks through
        // the rim at 16 and opens the jaw.
        circlefill(big, 62, 18, 8, MAGENTA);
        break;
    }
    case 18: {
        int c = group_colour(GROUP_ATTACK, lit);
        for (int k = 0; k < 12; k++) {
            float a = k * PI / 6;
            // Even spikes are long and odd ones short, which gives a ragged star.
            float r = k % 2 ? 20 : 34;
            thick_line(big, C, C, C + std::cos(a) * r, C + std::sin(a) * r, 12, c);
        }
        circlefill(big, static_cast<int>(C), static_cast<int>(C), 14, rgb(250, 220, 110));
        break;
    }
    case 19: {
        int c = group_colour(GROUP_TOOL, lit);
        for (int k = 0; k < 3; k++) {
            int x = 18 + k * 16;
            rectfill(big, x, 30, x + 10, 66, c);
            ellipsefill(big, x + 5, 28, 5, 12, rgb(220, 180, 80));
        }
        break;
    }
    case 20: {
        int c = group_colour(GROUP_ATTACK, lit);
        for (int k = 0; k < 5; k++) {
            // Five rays from -130 to -50 degrees, symmetrical about north, fan out from (40, 62).
            float a = (-130 + k * 20) * PI / 180;
            thick_line(big, C + std::cos(a) * 10, C + 22 + std::sin(a) * 10, C + std::cos(a) * 44,
                       C + 22 + std::sin(a) * 44, 5, c);
        }
        break;
    }
    case 21:
        eye(big, group_colour(GROUP_WATCH, lit));
        thick_line(big, 14, 66, 66, 14, 9, rgb(230, 60, 50));
        break;
    }
}

BITMAP *draw_action_icon(int icon, bool lit) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    // The glow goes under the symbol. Discs shrink from 36 to 30 while their colour brightens, so
    // the largest must be first or it would hide the others.
    if (lit)
        for (int r = 36; r >= 30; r--)
            circlefill(big, static_cast<int>(C), static_cast<int>(C), r,
                       rgb(40 + (36 - r) * 8, 44 + (36 - r) * 8, 52 + (36 - r) * 9));
    draw_icon_symbol(big, icon, lit);
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    // Outlining after the shrink keeps the outline at the icon's final resolution.
    outline_sprite(small, lit ? rgb(250, 250, 240) : rgb(10, 12, 14));
    return small;
}

} // namespace

bool write_action_icons() {
    BITMAP *sheet = new_sheet(ACTIONS_SHEET_WIDTH, ACTIONS_SHEET_HEIGHT);
    for (int k = 0; k < ACTION_ICON_COUNT; k++) {
        // Cells from 22 on repeat the symbols highlighted: k 25 is symbol 3, lit. Both 22s must
        // change together with the number of symbols.
        BITMAP *icon = draw_action_icon(k % 22, k >= 22);
        place_cell(sheet, icon, 0, ACTION_ICON_PITCH * k);
        destroy_bitmap(icon);
    }
    // The result is kept until the sheet is freed, so a failed save does not leak it.
    bool written = save_art_bitmap(sheet, "gfx/actions.bmp");
    destroy_bitmap(sheet);
    return written;
}
