// The chapters' sprite sheets (squads/<n>/sprites.bmp) and their layout files: portraits and
// emblems, the badge (a front view of the soldier assembled from parts), award icons, muzzle
// flashes, and the top-down soldier on the map with his weapons, kits and death pictures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/draw_kit.h"

const SQUAD_COLOURS squad_colours[2] = {
    // Chapter 0: cobalt armour, amber trim, red lenses, a chevron.
    {rgb(70, 96, 164),
     rgb(196, 150, 62),
     rgb(226, 84, 52),
     rgb(214, 168, 72),
     {rgb(255, 242, 206), rgb(204, 124, 36), rgb(214, 178, 112), rgb(56, 40, 22),
      rgb(112, 108, 104), rgb(24, 24, 30)},
     0,
     0},
    // Chapter 1: armour the red of embers, brass trim, lenses that glow like coals, a flame; an
    // interface of fire colours.
    {rgb(146, 52, 34),
     rgb(226, 164, 62),
     rgb(255, 190, 70),
     rgb(252, 128, 40),
     {rgb(255, 230, 196), rgb(232, 74, 34), rgb(244, 146, 96), rgb(74, 24, 10), rgb(128, 98, 86),
      rgb(30, 14, 10)},
     2,
     1},
};

void draw_squad_emblem(BITMAP *bmp, int x, int y, int w, int h, const SQUAD_COLOURS &colours) {
    float cx = x + w / 2.0f, cy = y + h / 2.0f, s = std::min(w, h) / 100.0f;
    int dark = scale_colour(colours.emblem, 30), main = colours.emblem;
    int light = mix_colour(colours.emblem, rgb(255, 255, 255), 110);
    // Wings.
    for (int side : {-1, 1})
        for (int k = 0; k < 5; k++) {
            float fx = cx + side * (18 + k * 7) * s, fy = cy - (14 - k * 5) * s;
            quad(bmp, cx + side * 14 * s, cy - 6 * s, fx, fy - 12 * s, fx + side * 6 * s,
                 fy + 6 * s, cx + side * 12 * s, cy + 10 * s, k % 2 ? main : light);
        }
    // Shield.
    int shield[10] = {static_cast<int>(cx - 20 * s), static_cast<int>(cy - 28 * s),
                      static_cast<int>(cx + 20 * s), static_cast<int>(cy - 28 * s),
                      static_cast<int>(cx + 20 * s), static_cast<int>(cy + 6 * s),
                      static_cast<int>(cx),          static_cast<int>(cy + 34 * s),
                      static_cast<int>(cx - 20 * s), static_cast<int>(cy + 6 * s)};
    polygon(bmp, 5, shield, dark);
    int inner[10] = {static_cast<int>(cx - 15 * s), static_cast<int>(cy - 23 * s),
                     static_cast<int>(cx + 15 * s), static_cast<int>(cy - 23 * s),
                     static_cast<int>(cx + 15 * s), static_cast<int>(cy + 4 * s),
                     static_cast<int>(cx),          static_cast<int>(cy + 27 * s),
                     static_cast<int>(cx - 15 * s), static_cast<int>(cy + 4 * s)};
    polygon(bmp, 5, inner, main);
    if (colours.mark == 2) {
        // A flame: tongues rising from a bright core.
        for (int pass = 0; pass < 2; pass++) {
            int colour = pass ? light : dark;
            float k = pass ? 0.6f : 1.0f;
            int points[14] = {
                static_cast<int>(cx),
                static_cast<int>(cy - 21 * s * k),
                static_cast<int>(cx + 5 * s * k),
                static_cast<int>(cy - 6 * s * k),
                static_cast<int>(cx + 11 * s * k),
                static_cast<int>(cy - 12 * s * k),
                static_cast<int>(cx + 11 * s * k),
                static_cast<int>(cy + 10 * s * k),
                static_cast<int>(cx),
                static_cast<int>(cy + 19 * s * k),
                static_cast<int>(cx - 11 * s * k),
                static_cast<int>(cy + 10 * s * k),
                static_cast<int>(cx - 8 * s * k),
                static_cast<int>(cy - 9 * s * k),
            };
            polygon(bmp, 7, points, colour);
        }
        return;
    }
    if (colours.mark == 1) {
        // A lightning bolt.
        const float bolt[4][2] = {{6, -20}, {-5, -1}, {5, 1}, {-6, 20}};
        for (int pass = 0; pass < 2; pass++)
            for (int k = 0; k < 3; k++)
                thick_line(bmp, cx + bolt[k][0] * s, cy + bolt[k][1] * s, cx + bolt[k + 1][0] * s,
                           cy + bolt[k + 1][1] * s, (pass ? 3 : 7) * s, pass ? light : dark);
        return;
    }
    // Chevron.
    thick_line(bmp, cx - 11 * s, cy - 8 * s, cx, cy + 4 * s, 7 * s, dark);
    thick_line(bmp, cx + 11 * s, cy - 8 * s, cx, cy + 4 * s, 7 * s, dark);
    thick_line(bmp, cx - 11 * s, cy - 8 * s, cx, cy + 4 * s, 3 * s, light);
    thick_line(bmp, cx + 11 * s, cy - 8 * s, cx, cy + 4 * s, 3 * s, light);
}

namespace {

constexpr int S = 4;
constexpr float PI = 3.14159265f;

// ---- sheet cells --------------------------------------------------------------------------------

// One cell of the chapter sheet: its picture and, for badge pieces, where it goes on the badge.
struct SQUAD_CELL {
    BITMAP *picture = nullptr;
    int dx = 0, dy = 0;
    int x = 0, y = 0; // place on the sheet, set by the packer
};

// Badge pieces are drawn at four times the size on a canvas that reaches beyond the badge on
// every side; BADGE_MARGIN_X/Y pixels of that margin lie left of and above the badge's origin.
constexpr int BADGE_MARGIN_X = 16, BADGE_MARGIN_Y = 8;
constexpr int BADGE_CANVAS_W = BADGE_BASE_WIDTH + 2 * BADGE_MARGIN_X;
constexpr int BADGE_CANVAS_H = BADGE_BASE_HEIGHT + 2 * BADGE_MARGIN_Y;

// Badge coordinates (1x, origin at the badge's top left) to canvas coordinates.
inline float BX(float x) {
    return (x + BADGE_MARGIN_X) * S;
}
inline float BY(float y) {
    return (y + BADGE_MARGIN_Y) * S;
}

BITMAP *new_badge_canvas() {
    return new_canvas(BADGE_CANVAS_W * S, BADGE_CANVAS_H * S, MAGENTA);
}

// Shrinks a badge canvas and crops it to its drawn pixels: the cell and its drawing offset.
SQUAD_CELL badge_piece(BITMAP *big, int outline) {
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    if (outline != -1)
        outline_sprite(small, outline);
    int x1 = small->w, y1 = small->h, x2 = -1, y2 = -1;
    for (int y = 0; y < small->h; y++)
        for (int x = 0; x < small->w; x++)
            if (getpixel(small, x, y) != MAGENTA) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = std::max(y2, y);
            }
    SQUAD_CELL cell;
    if (x2 < 0) {
        cell.picture = new_canvas(1, 1, MAGENTA);
    } else {
        cell.picture = new_canvas(x2 - x1 + 1, y2 - y1 + 1, MAGENTA);
        blit(small, cell.picture, x1, y1, 0, 0, x2 - x1 + 1, y2 - y1 + 1);
        cell.dx = x1 - BADGE_MARGIN_X;
        cell.dy = y1 - BADGE_MARGIN_Y;
    }
    destroy_bitmap(small);
    return cell;
}

SQUAD_CELL fixed_cell(BITMAP *picture) {
    SQUAD_CELL cell;
    cell.picture = picture;
    return cell;
}

// ---- the badge: a front view of the soldier -----------------------------------------------------

void pauldron(BITMAP *b, float cx, float cy, const SQUAD_COLOURS &c) {
    if (c.cut == 1) {
        // A flared plate: wide at the top, cut square below, a raised ridge down its middle.
        float side = cx < 26 ? -1.0f : 1.0f;
        // The flare rises over the shoulder in a point.
        quad(b, BX(cx - 12 * side), BY(cy - 12), BX(cx - 4 * side), BY(cy - 19), BX(cx + 14 * side),
             BY(cy - 11), BX(cx + 10 * side), BY(cy - 6), scale_colour(c.trim, 60));
        quad(b, BX(cx - 12 * side), BY(cy - 12), BX(cx + 12 * side), BY(cy - 9), BX(cx + 10 * side),
             BY(cy + 11), BX(cx - 8 * side), BY(cy + 11), scale_colour(c.trim, 60));
        quad(b, BX(cx - 10 * side), BY(cy - 10), BX(cx + 10 * side), BY(cy - 7), BX(cx + 8 * side),
             BY(cy + 9), BX(cx - 6 * side), BY(cy + 9), c.armour);
        thick_line(b, BX(cx - 10 * side), BY(cy - 10), BX(cx + 10 * side), BY(cy - 7), 1.5f * S,
                   c.trim);
        thick_line(b, BX(cx + side), BY(cy - 8), BX(cx + side), BY(cy + 8), 2 * S,
                   mix_colour(c.armour, rgb(255, 255, 255), 70));
        return;
    }
    ellipsefill(b, static_cast<int>(BX(cx)), static_cast<int>(BY(cy)), 11 * S, 12 * S,
                scale_colour(c.trim, 60));
    shaded_ellipse(b, BX(cx), BY(cy), 10 * S, 11 * S, c.armour);
    for (int k = 0; k < 3; k++)
        ellipse(b, static_cast<int>(BX(cx)), static_cast<int>(BY(cy)), 10 * S - k, 11 * S - k,
                c.trim);
}

// The badge's base figure on a badge canvas (four times the size).
BITMAP *badge_base_canvas(const SQUAD_COLOURS &c) {
    BITMAP *b = new_badge_canvas();
    int armour = c.armour, dark = scale_colour(c.armour, 55), under = rgb(46, 46, 52);
    // Backpack behind the shoulders.
    rectfill(b, BX(11), BY(6), BX(42), BY(18), scale_colour(armour, 70));
    for (float x : {15.0f, 35.0f})
        rectfill(b, BX(x), BY(2), BX(x + 4), BY(8), under);
    // Thighs and belt.
    rectfill(b, BX(16), BY(50), BX(25), BY(60), dark);
    rectfill(b, BX(28), BY(50), BX(37), BY(60), dark);
    rectfill(b, BX(15), BY(44), BX(38), BY(52), under);
    hline(b, BX(15), BY(47), BX(38), c.trim);
    // Arms down the sides to the gauntlets.
    thick_line(b, BX(8), BY(30), BX(12), BY(48), 8 * S, dark);
    thick_line(b, BX(45), BY(30), BX(41), BY(48), 8 * S, dark);
    shaded_ellipse(b, BX(14), BY(53), 5 * S, 5 * S, armour);
    shaded_ellipse(b, BX(39), BY(53), 5 * S, 5 * S, armour);
    // Chest plate with the chapter emblem.
    quad(b, BX(13), BY(16), BX(40), BY(16), BX(37), BY(46), BX(16), BY(46), armour);
    quad(b, BX(16), BY(18), BX(37), BY(18), BX(35), BY(32), BX(18), BY(32),
         mix_colour(armour, rgb(255, 255, 255), 40));
    thick_line(b, BX(26.5f), BY(32), BX(26.5f), BY(45), 1.5f * S, dark);
    draw_squad_emblem(b, static_cast<int>(BX(19)), static_cast<int>(BY(19)), 15 * S, 12 * S, c);
    pauldron(b, 7, 24, c);
    pauldron(b, 46, 24, c);
    if (c.cut == 1) {
        // The helm: a pointed brow, two horns swept back and one glowing slit.
        for (int side : {-1, 1})
            thick_line(b, BX(26.5f + side * 5), BY(7), BX(26.5f + side * 11), BY(-2), 2.5f * S,
                       c.trim);
        quad(b, BX(18.5f), BY(6), BX(34.5f), BY(6), BX(32), BY(21), BX(21), BY(21), armour);
        quad(b, BX(20), BY(6), BX(33), BY(6), BX(26.5f), BY(2), BX(26.5f), BY(2), armour);
        rectfill(b, BX(20), BY(11), BX(33), BY(13), dark);
        rectfill(b, BX(21), BY(11.5f), BX(32), BY(12.5f), c.visor);
        for (int k = 0; k < 3; k++)
            hline(b, BX(23), BY(16 + k * 1.5f), BX(30), scale_colour(armour, 60));
        return b;
    }
    // The helmet: a dome with a visor and a breathing grille.
    shaded_ellipse(b, BX(26.5f), BY(12), 8 * S, 9 * S, armour);
    thick_line(b, BX(26.5f), BY(3), BX(26.5f), BY(9), 2 * S, c.trim);
    rectfill(b, BX(20), BY(10), BX(33), BY(14), dark);
    ellipsefill(b, BX(23), BY(12), 2 * S, 1.5f * S, c.visor);
    ellipsefill(b, BX(30), BY(12), 2 * S, 1.5f * S, c.visor);
    rectfill(b, BX(23.5f), BY(16), BX(29.5f), BY(20), dark);
    for (int k = 0; k < 3; k++)
        hline(b, BX(24), BY(17 + k), BX(29), scale_colour(armour, 90));
    return b;
}

SQUAD_CELL draw_badge_base(const SQUAD_COLOURS &c) {
    BITMAP *b = badge_base_canvas(c);
    BITMAP *small = shrink_canvas(b, S);
    destroy_bitmap(b);
    BITMAP *base = new_canvas(BADGE_BASE_WIDTH, BADGE_BASE_HEIGHT, MAGENTA);
    blit(small, base, BADGE_MARGIN_X, BADGE_MARGIN_Y, 0, 0, BADGE_BASE_WIDTH, BADGE_BASE_HEIGHT);
    destroy_bitmap(small);
    outline_sprite(base, rgb(12, 12, 16));
    return fixed_cell(base);
}

// A bare head: face, hair and collar, covering the helmet. Faces 5..9 of a chapter that allows
// women are women's faces.
SQUAD_CELL draw_portrait(int face, bool female, const SQUAD_COLOURS &c) {
    ART_RANDOM random = art_random(0xFACE + face * 7 + (female ? 100 : 0));
    const int skins[5] = {rgb(226, 184, 150), rgb(196, 150, 112), rgb(150, 104, 74),
                          rgb(112, 76, 54), rgb(214, 170, 136)};
    const int hairs[5] = {rgb(40, 30, 24), rgb(120, 84, 40), rgb(170, 150, 110), rgb(70, 66, 64),
                          rgb(140, 52, 30)};
    int skin = skins[face % 5], hair = hairs[(face * 3 + 1) % 5];
    BITMAP *b = new_badge_canvas();
    // Collar ring of the armour.
    ellipsefill(b, BX(26.5f), BY(20), 10 * S, 4 * S, scale_colour(c.armour, 70));
    if (female && face % 2)
        // Long hair falling behind the shoulders.
        ellipsefill(b, BX(26.5f), BY(13), 9 * S, 11 * S, hair);
    shaded_ellipse(b, BX(26.5f), BY(12), 7 * S, 9 * S, skin);
    // Hair on top.
    int style = (face + art_range(random, 0, 1)) % 3;
    if (female) {
        ellipsefill(b, BX(26.5f), BY(6), 7.5f * S, 4.5f * S, hair);
        if (style == 0)
            circlefill(b, BX(26.5f), BY(2), 3 * S, hair);
    } else if (style == 0) {
        ellipsefill(b, BX(26.5f), BY(5), 7 * S, 3 * S, hair);
    } else if (style == 1) {
        rectfill(b, BX(24.5f), BY(1.5f), BX(28.5f), BY(6), hair); // crest
    }
    // Eyes, brows, nose, mouth.
    int eye = rgb(30, 26, 24);
    ellipsefill(b, BX(23.5f), BY(11), 1.6f * S, 1.0f * S, rgb(240, 240, 236));
    ellipsefill(b, BX(29.5f), BY(11), 1.6f * S, 1.0f * S, rgb(240, 240, 236));
    circlefill(b, BX(23.5f), BY(11), 0.8f * S, eye);
    circlefill(b, BX(29.5f), BY(11), 0.8f * S, eye);
    int brow = female ? scale_colour(hair, 80) : scale_colour(hair, 60);
    thick_line(b, BX(21.5f), BY(9), BX(25), BY(female ? 9 : 8.5f), 0.8f * S, brow);
    thick_line(b, BX(28), BY(female ? 9 : 8.5f), BX(31.5f), BY(9), 0.8f * S, brow);
    thick_line(b, BX(26.5f), BY(11.5f), BX(26), BY(14.5f), 0.7f * S, scale_colour(skin, 75));
    thick_line(b, BX(24.5f), BY(17), BX(28.5f), BY(17), 0.8f * S,
               female ? rgb(170, 90, 90) : scale_colour(skin, 60));
    if (!female && face % 2)
        // Stubble or a beard line.
        ellipsefill(b, BX(26.5f), BY(18), 5 * S, 2.5f * S, mix_colour(skin, hair, 140));
    if (face == 3 || face == 8)
        // An old scar across the cheek.
        thick_line(b, BX(28.5f), BY(9), BX(31.5f), BY(16), 0.7f * S, rgb(170, 80, 70));
    return badge_piece(b, rgb(12, 12, 16));
}

// Shoulder pads on the mission screen: a big pauldron seen from the side of the panel.
SQUAD_CELL draw_shoulder_pad(int kind, const SQUAD_COLOURS &c) {
    BITMAP *big = new_canvas(SHOULDER_PAD_WIDTH * S, SHOULDER_PAD_HEIGHT * S, MAGENTA);
    float cx = SHOULDER_PAD_WIDTH * S / 2.0f, cy = SHOULDER_PAD_HEIGHT * S / 2.0f;
    if (kind != 1) {
        int dark = scale_colour(c.armour, 45);
        if (c.cut == 1) {
            // A flared plate, cut square.
            quad(big, 2, 2, SHOULDER_PAD_WIDTH * S - 3, 2, SHOULDER_PAD_WIDTH * S - 14,
                 SHOULDER_PAD_HEIGHT * S - 3, 13, SHOULDER_PAD_HEIGHT * S - 3,
                 scale_colour(c.trim, 55));
            quad(big, 12, 10, SHOULDER_PAD_WIDTH * S - 13, 10, SHOULDER_PAD_WIDTH * S - 22,
                 SHOULDER_PAD_HEIGHT * S - 11, 21, SHOULDER_PAD_HEIGHT * S - 11, dark);
        } else {
            ellipsefill(big, cx, cy, cx - 2, cy - 2, scale_colour(c.trim, 55));
            ellipsefill(big, cx, cy, cx - 10, cy - 10, dark);
            for (int k = 0; k < 6; k++)
                ellipse(big, cx, cy, cx - 6 - k, cy - 6 - k, scale_colour(c.trim, 80));
        }
        if (kind == 0)
            draw_squad_emblem(
                big, static_cast<int>(cx - 50), static_cast<int>(cy - 40), 100, 80,
                SQUAD_COLOURS{
                    c.armour, c.trim, c.visor, scale_colour(c.emblem, 55), {}, c.mark, c.cut});
        if (kind == 2) {
            // The flamer's pad: a flame.
            int points[6] = {static_cast<int>(cx),      static_cast<int>(cy - 40),
                             static_cast<int>(cx + 24), static_cast<int>(cy + 30),
                             static_cast<int>(cx - 24), static_cast<int>(cy + 30)};
            polygon(big, 3, points, rgb(150, 70, 30));
            circlefill(big, cx, cy + 14, 16, rgb(170, 120, 40));
        }
        if (kind == 3) {
            // The cannon's pad: crossed shells.
            thick_line(big, cx - 30, cy + 26, cx + 30, cy - 26, 12, rgb(150, 120, 50));
            thick_line(big, cx - 30, cy - 26, cx + 30, cy + 26, 12, rgb(150, 120, 50));
            circlefill(big, cx, cy, 12, dark);
        }
    } else {
        // The sergeant's overlay: a laurel along the rim.
        for (int side : {-1, 1})
            for (int k = 0; k < 8; k++) {
                float a = (110 + k * 18) * PI / 180;
                float x = cx + side * std::cos(a) * (cx - 12), y = cy + std::sin(a) * (cy - 12);
                ellipsefill(big, x, y, 9, 5, rgb(170, 150, 70));
            }
    }
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    return fixed_cell(small);
}

// Badge equipment: weapons in the right hand (the viewer's right), kits in the left.
void draw_badge_weapon(BITMAP *b, int weapon, const SQUAD_COLOURS &c) {
    int gun = rgb(70, 72, 80), metal = rgb(150, 154, 164), casing = scale_colour(c.armour, 80);
    switch (weapon) {
    case 0: // bolter: a stubby rifle across the body
        thick_line(b, BX(22), BY(56), BX(44), BY(34), 5 * S, gun);
        quad(b, BX(30), BY(52), BX(36), BY(46), BX(40), BY(52), BX(34), BY(58), casing);
        thick_line(b, BX(42), BY(36), BX(48), BY(30), 2.5f * S, metal);
        rectfill(b, BX(33), BY(40), BX(37), BY(45), rgb(176, 140, 60));
        break;
    case 1: // flamer: a nozzle on a fuel canister
        thick_line(b, BX(24), BY(57), BX(46), BY(33), 4 * S, gun);
        shaded_ellipse(b, BX(33), BY(52), 5 * S, 4 * S, rgb(160, 80, 40));
        thick_line(b, BX(45), BY(34), BX(49), BY(30), 3.5f * S, metal);
        circlefill(b, BX(49), BY(30), 1.5f * S, rgb(250, 160, 60));
        break;
    case 2: // cannon: a heavy rotary weapon
        thick_line(b, BX(20), BY(58), BX(46), BY(32), 7 * S, gun);
        for (int k = -1; k <= 1; k++)
            thick_line(b, BX(42 + k), BY(36 + k), BX(50 + k), BY(28 + k), 1.5f * S, metal);
        shaded_ellipse(b, BX(28), BY(52), 6 * S, 5 * S, casing);
        break;
    case 3: // claws on both hands
        for (int side : {-1, 1}) {
            float x = side < 0 ? 14 : 39;
            shaded_ellipse(b, BX(x), BY(53), 6 * S, 6 * S, scale_colour(c.armour, 85));
            for (int k = -1; k <= 1; k++)
                thick_line(b, BX(x + k * 2.5f), BY(55), BX(x + k * 4), BY(64), 1.4f * S, metal);
        }
        break;
    case 4: // hammer: a long haft with a heavy head
        thick_line(b, BX(40), BY(60), BX(44), BY(22), 2.2f * S, rgb(90, 70, 50));
        bevel_box(b, BX(37), BY(16), BX(52), BY(26), metal, 2 * S);
        rectfill(b, BX(42), BY(18), BX(47), BY(24), rgb(90, 140, 220));
        break;
    case -1: // empty right hand
        shaded_ellipse(b, BX(39), BY(53), 5 * S, 5 * S, scale_colour(c.armour, 90));
        break;
    }
}

void draw_badge_kit(BITMAP *b, int kit, const SQUAD_COLOURS &c) {
    int metal = rgb(160, 164, 176);
    switch (kit) {
    case 0: // power glove: a heavy gauntlet
        shaded_ellipse(b, BX(13), BY(53), 7 * S, 7 * S, scale_colour(c.armour, 95));
        for (int k = 0; k < 3; k++)
            hline(b, BX(9), BY(51 + k * 2), BX(17), c.trim);
        break;
    case 1: // power sword, blade up
        thick_line(b, BX(12), BY(58), BX(9), BY(28), 2 * S, metal);
        thick_line(b, BX(12), BY(58), BX(9), BY(28), 0.8f * S, rgb(170, 210, 250));
        thick_line(b, BX(8), BY(52), BX(17), BY(52), 1.5f * S, c.trim);
        break;
    case 2: // chain fist: a toothed gauntlet
        shaded_ellipse(b, BX(13), BY(54), 7 * S, 8 * S, rgb(120, 110, 100));
        for (int y = 47; y < 62; y += 3)
            circlefill(b, BX(6), BY(y), 1.2f * S, metal);
        break;
    case 3: // storm shield held before the left side
        bevel_box(b, BX(1), BY(34), BX(17), BY(60), scale_colour(c.armour, 110), 2 * S);
        draw_squad_emblem(b, static_cast<int>(BX(3)), static_cast<int>(BY(40)), 12 * S, 12 * S, c);
        break;
    case -1: // empty left hand
        shaded_ellipse(b, BX(14), BY(53), 5 * S, 5 * S, scale_colour(c.armour, 90));
        break;
    }
}

// The carried objective in the left hand.
void draw_badge_item(BITMAP *b) {
    // Held by its handle: the hand drawn over it grips the top.
    rectfill(b, BX(9), BY(51), BX(15), BY(54), rgb(70, 74, 84));
    bevel_box(b, BX(3), BY(54), BX(18), BY(63), rgb(120, 124, 136), 2 * S);
    circlefill(b, BX(6), BY(57), 1.0f * S, rgb(120, 230, 140));
}

// Rank marks on the pauldrons: chevrons for ranks 1 to 3, a star for 4, a laurel for 5.
void draw_rank_mark(BITMAP *b, int rank) {
    int gold = rgb(226, 190, 80);
    if (rank <= 3) {
        float y = 20 + (rank - 1) * 4;
        thick_line(b, BX(42), BY(y), BX(46), BY(y + 3), 1.4f * S, gold);
        thick_line(b, BX(46), BY(y + 3), BX(50), BY(y), 1.4f * S, gold);
    } else if (rank == 4) {
        for (int k = 0; k < 5; k++) {
            float a = k * 2 * PI / 5 - PI / 2;
            thick_line(b, BX(7), BY(22), BX(7 + std::cos(a) * 4), BY(22 + std::sin(a) * 4),
                       1.3f * S, gold);
        }
    } else {
        for (int side : {-1, 1})
            for (int k = 0; k < 4; k++)
                ellipsefill(b, BX(7 + side * (5 - k)), BY(26 + k * 2), 1.2f * S, 0.8f * S, gold);
    }
}

// Close-combat scars: three claw rakes across the armour, at one of 15 places.
void draw_scar(BITMAP *b, int k) {
    const float places[15][2] = {{8, 22},  {44, 22}, {22, 26}, {32, 28}, {20, 38},
                                 {32, 40}, {26, 20}, {10, 32}, {42, 32}, {18, 48},
                                 {34, 48}, {24, 34}, {6, 28},  {46, 28}, {28, 44}};
    float x = places[k][0], y = places[k][1];
    float slant = (k % 3 - 1) * 0.8f;
    for (int r = 0; r < 3; r++)
        thick_line(b, BX(x + r * 1.8f), BY(y), BX(x + r * 1.8f + 3 + slant), BY(y + 5), 0.8f * S,
                   rgb(40, 36, 38));
}

void draw_bullet_hole(BITMAP *b, int size) {
    float r = 0.8f + size * 0.5f;
    circlefill(b, BX(26), BY(30), (r + 0.8f) * S, rgb(120, 110, 100));
    circlefill(b, BX(26), BY(30), r * S, rgb(24, 22, 22));
    if (size == 3)
        for (int k = 0; k < 5; k++) {
            float a = k * 2 * PI / 5;
            thick_line(b, BX(26), BY(30), BX(26 + std::cos(a) * 3.5f), BY(30 + std::sin(a) * 3.5f),
                       0.5f * S, rgb(40, 36, 34));
        }
}

// Addons: [0] helmet antenna (sergeant: bionic eye [9]), [1] helmet lamp (sergeant: headset [8]),
// [2] a cloth tabard, [3] grenades on the belt, [4] ammunition pouches, [5] studs on the left
// pauldron (mirrored to the right), [6] dog tags, [7] an honour cord on one pauldron (mirrored).
void draw_addon(BITMAP *b, int k, const SQUAD_COLOURS &c) {
    int metal = rgb(150, 154, 164);
    switch (k) {
    case 0:
        thick_line(b, BX(33), BY(8), BX(38), BY(-4), 0.8f * S, metal);
        circlefill(b, BX(38), BY(-4), 1.0f * S, c.visor);
        break;
    case 9:
        circlefill(b, BX(29.5f), BY(11), 1.8f * S, rgb(90, 92, 100));
        circlefill(b, BX(29.5f), BY(11), 1.0f * S, rgb(240, 60, 40));
        break;
    case 1:
        rectfill(b, BX(17), BY(8), BX(20), BY(12), metal);
        circlefill(b, BX(18.5f), BY(10), 1.2f * S, rgb(250, 240, 180));
        break;
    case 8:
        thick_line(b, BX(19), BY(10), BX(19), BY(15), 1.2f * S, rgb(60, 60, 66));
        thick_line(b, BX(19), BY(15), BX(24), BY(17), 0.6f * S, rgb(60, 60, 66));
        break;
    case 2:
        quad(b, BX(21), BY(50), BX(32), BY(50), BX(31), BY(61), BX(22), BY(61), rgb(150, 40, 36));
        hline(b, BX(22), BY(58), BX(31), c.trim);
        break;
    case 3:
        for (int g = 0; g < 3; g++)
            shaded_ellipse(b, BX(18 + g * 3), BY(48), 1.4f * S, 1.6f * S, rgb(90, 110, 70));
        break;
    case 4:
        for (int p = 0; p < 2; p++)
            bevel_box(b, BX(30 + p * 4), BY(46), BX(33 + p * 4), BY(50), rgb(110, 96, 70), S);
        break;
    case 5:
        for (int s = 0; s < 3; s++)
            circlefill(b, BX(3 + s * 3), BY(17 + (s % 2)), 1.0f * S, metal);
        break;
    case 6:
        thick_line(b, BX(22), BY(19), BX(26.5f), BY(27), 0.4f * S, metal);
        thick_line(b, BX(31), BY(19), BX(26.5f), BY(27), 0.4f * S, metal);
        rectfill(b, BX(25.5f), BY(27), BX(27.5f), BY(30), metal);
        break;
    case 7:
        for (int s = 0; s < 6; s++)
            circlefill(b, BX(2 + s * 1.6f), BY(30 + s * 1.2f), 0.9f * S, rgb(200, 170, 70));
        thick_line(b, BX(11), BY(37), BX(12), BY(42), 0.7f * S, rgb(200, 170, 70));
        break;
    }
}

// The rank badge from rank 3 up: a medal cross on the chest.
void draw_rank_badge(BITMAP *b) {
    int gold = rgb(226, 190, 80);
    thick_line(b, BX(37), BY(35), BX(37), BY(43), 2 * S, gold);
    thick_line(b, BX(33), BY(39), BX(41), BY(39), 2 * S, gold);
    circlefill(b, BX(37), BY(39), 1.4f * S, rgb(180, 40, 40));
}

// Pieces drawn on their own, then a horizontally mirrored badge offset for the paired addons.
SQUAD_CELL badge_piece_of(void (*draw)(BITMAP *, int, const SQUAD_COLOURS &), int k,
                          const SQUAD_COLOURS &c, int outline) {
    BITMAP *b = new_badge_canvas();
    draw(b, k, c);
    return badge_piece(b, outline);
}

// The mirrored copy of a piece drawn at offset dx sits at BADGE_BASE_WIDTH - dx - width.
int mirrored_dx(const SQUAD_CELL &cell) {
    return BADGE_BASE_WIDTH - cell.dx - cell.picture->w;
}

// ---- award icons --------------------------------------------------------------------------------

BITMAP *draw_award_icon(int k) {
    const int metals[4] = {rgb(176, 112, 60), rgb(190, 194, 204), rgb(226, 186, 70),
                           rgb(120, 200, 230)};
    const int ribbons[12] = {rgb(150, 30, 30),  rgb(30, 60, 150),  rgb(30, 120, 60),
                             rgb(150, 30, 30),  rgb(30, 60, 150),  rgb(30, 120, 60),
                             rgb(120, 40, 130), rgb(170, 120, 30), rgb(40, 130, 140),
                             rgb(140, 20, 20),  rgb(20, 20, 20),   rgb(200, 200, 210)};
    int metal = metals[std::min(3, k / 3)];
    BITMAP *big = new_canvas(AWARD_ICON_SIZE * S, AWARD_ICON_SIZE * S, MAGENTA);
    int w = big->w;
    quad(big, w / 2 - 10, 0, w / 2 + 10, 0, w / 2 + 6, 18, w / 2 - 6, 18, ribbons[k]);
    int shape = k % 3;
    if (shape == 0) {
        circlefill(big, w / 2, 28, 14, rgb(30, 24, 12));
        shaded_ellipse(big, w / 2, 28, 12, 12, metal);
    } else if (shape == 1) {
        thick_line(big, w / 2, 14, w / 2, 42, 10, rgb(30, 24, 12));
        thick_line(big, w / 2 - 14, 28, w / 2 + 14, 28, 10, rgb(30, 24, 12));
        thick_line(big, w / 2, 16, w / 2, 40, 6, metal);
        thick_line(big, w / 2 - 12, 28, w / 2 + 12, 28, 6, metal);
    } else {
        for (int p = 0; p < 10; p++) {
            float a = p * PI / 5 - PI / 2;
            float r = p % 2 ? 7 : 16;
            thick_line(big, w / 2, 28, w / 2 + std::cos(a) * r, 28 + std::sin(a) * r, 6, metal);
        }
    }
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    return small;
}

// ---- muzzle flashes -----------------------------------------------------------------------------

// Two frames for each of bolter, flamer and cannon, pointing up (ahead of the soldier). The game
// lays the picture so that the muzzle, at the soldier's front edge, is its row 5 for the bolter
// and row 9 for the flamer and cannon; the flash bursts there and reaches forward.
BITMAP *draw_soldier_flash(int k) {
    int weapon = k / 2, frame = k % 2;
    const int w = MUZZLE_FLASH_WIDTH * S, h = MUZZLE_FLASH_HEIGHT * S;
    BITMAP *big = new_canvas(w, h, MAGENTA);
    int base_y = (weapon == 0 ? 5 : 9) * S + S / 2;
    if (weapon == 1) {
        // The flamer's jet: long and orange, from the nozzle to the picture's top.
        int tip = frame == 0 ? 0 : 12;
        int points[6] = {w / 2, tip, 3, base_y + 6, w - 3, base_y + 6};
        polygon(big, 3, points, rgb(230, 100, 30));
        int inner[6] = {w / 2, tip + 10, 10, base_y + 4, w - 10, base_y + 4};
        polygon(big, 3, inner, rgb(255, 200, 90));
        circlefill(big, w / 2, base_y + 2, 6, rgb(255, 240, 180));
    } else {
        int spikes = weapon == 2 ? 7 : 5;
        float reach = (weapon == 2 ? 34.0f : 20.0f) * (frame == 0 ? 1.0f : 0.65f);
        for (int s = 0; s < spikes; s++) {
            float a = -PI / 2 + (s - spikes / 2) * 0.33f;
            thick_line(big, w / 2, base_y, w / 2 + std::cos(a) * reach * 0.5f,
                       base_y + std::sin(a) * reach, 4, rgb(250, 190, 70));
        }
        circlefill(big, w / 2, base_y, static_cast<int>(reach * 0.3f), rgb(255, 246, 200));
    }
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    return small;
}

// ---- the soldier on the map (tinted, so drawn in mid-tones) -------------------------------------

constexpr int U = UNIT_SPRITE_SIZE * S; // 88
constexpr float UC = U / 2.0f;

BITMAP *finish_unit(BITMAP *big, int outline) {
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    if (outline != -1)
        outline_sprite(small, outline);
    return small;
}

// The body: boots (stride -1, 0, 1), backpack, torso, the two great pauldrons and both forearms
// reaching forward to the hands (the weapon's grip on the right, the kit on the left). With
// `flat` not -1 everything is drawn in that one colour (the shadow).
constexpr float RIGHT_HAND_X = 72, LEFT_HAND_X = 20, HAND_Y = 22;
// The muzzle of every gun: where the game lays its muzzle flash.
constexpr float MUZZLE_X = 74, CANNON_MUZZLE_X = 78;

void unit_body(BITMAP *b, int stride, const SQUAD_COLOURS &c, int flat) {
    auto tone = [flat](int colour) { return flat >= 0 ? flat : colour; };
    int armour = c.armour, dark = scale_colour(c.armour, 58), trim = c.trim;
    float step = stride * 30.0f;
    // Boots: hidden under the body when standing; in a stride one reaches out ahead of the torso
    // and the other out behind the backpack, so that the walking frames read at 1x.
    for (int side : {-1, 1}) {
        int bx = side < 0 ? 34 : 54, by = static_cast<int>(50 + side * step);
        ellipsefill(b, bx, by, 8, 11, tone(scale_colour(armour, 38)));
        if (flat < 0 && stride != 0)
            ellipsefill(b, bx, by - 3, 5, 5, scale_colour(armour, 62));
    }
    // Backpack with two exhausts.
    rectfill(b, 27, 54, 61, 78, tone(dark));
    if (flat < 0) {
        bevel_box(b, 29, 56, 59, 76, scale_colour(armour, 78), 3);
        circlefill(b, 36, 72, 4, rgb(38, 38, 42));
        circlefill(b, 52, 72, 4, rgb(38, 38, 42));
    }
    // Forearms.
    thick_line(b, 64, 40, RIGHT_HAND_X, HAND_Y + 4, 11, tone(dark));
    thick_line(b, 24, 40, LEFT_HAND_X, HAND_Y + 4, 11, tone(dark));
    if (flat < 0) {
        thick_line(b, 64, 40, RIGHT_HAND_X, HAND_Y + 4, 5, scale_colour(armour, 85));
        thick_line(b, 24, 40, LEFT_HAND_X, HAND_Y + 4, 5, scale_colour(armour, 85));
        shaded_ellipse(b, RIGHT_HAND_X, HAND_Y, 6, 6, scale_colour(armour, 80));
        shaded_ellipse(b, LEFT_HAND_X, HAND_Y, 6, 6, scale_colour(armour, 80));
    } else {
        circlefill(b, RIGHT_HAND_X, HAND_Y, 6, flat);
        circlefill(b, LEFT_HAND_X, HAND_Y, 6, flat);
    }
    // Torso.
    if (flat >= 0)
        ellipsefill(b, 44, 48, 21, 16, flat);
    else {
        shaded_ellipse(b, 44, 48, 21, 16, armour);
        thick_line(b, 44, 38, 44, 60, 2, scale_colour(armour, 60));
    }
    // Pauldrons with their trim; the shoulders swing with the stride.
    for (int side : {-1, 1}) {
        float x = 44 + side * 21;
        int y = 46 + side * stride * 8;
        if (c.cut == 1) {
            // Flared plates, square-cut, with a ridge along the arm.
            rectfill(b, static_cast<int>(x) - 14, y - 15, static_cast<int>(x) + 14, y + 13,
                     tone(scale_colour(trim, 60)));
            // The flare: a point swept out and back from each plate.
            quad(b, x + side * 10, y - 15, x + side * 22, y - 8, x + side * 24, y + 16,
                 x + side * 10, y + 13, tone(scale_colour(trim, 60)));
            if (flat >= 0)
                continue;
            quad(b, x + side * 11, y - 12, x + side * 20, y - 6, x + side * 21, y + 12,
                 x + side * 11, y + 10, scale_colour(armour, 80));
            bevel_box(b, static_cast<int>(x) - 12, y - 13, static_cast<int>(x) + 12, y + 11, armour,
                      3);
            thick_line(b, x + side * 3, y - 12, x + side * 3, y + 10, 4,
                       mix_colour(armour, rgb(255, 255, 255), 60));
            hline(b, static_cast<int>(x) - 12, y - 13, static_cast<int>(x) + 12, trim);
            continue;
        }
        ellipsefill(b, static_cast<int>(x), y, 15, 15, tone(scale_colour(trim, 60)));
        if (flat >= 0)
            continue;
        shaded_ellipse(b, x, y, 13, 13, armour);
        for (int k = 0; k < 3; k++)
            circle(b, static_cast<int>(x), y, 13 - k, k == 1 ? trim : scale_colour(trim, 80));
        circlefill(b, static_cast<int>(x + side * 2), y - 2, 3, mix_colour(armour, c.emblem, 160));
    }
}

BITMAP *draw_unit_body(int stride, const SQUAD_COLOURS &c) {
    BITMAP *b = new_canvas(U, U, MAGENTA);
    unit_body(b, stride, c, -1);
    return finish_unit(b, rgb(12, 12, 16));
}

BITMAP *draw_unit_shadow_cell(const SQUAD_COLOURS &c) {
    BITMAP *shape = new_canvas(U, U, MAGENTA);
    unit_body(shape, 0, c, rgb(10, 10, 14));
    circlefill(shape, 44, 40, 12, rgb(10, 10, 14));
    rectfill(shape, 68, 4, 79, 40, rgb(10, 10, 14)); // the gun most soldiers carry
    BITMAP *b = new_canvas(U, U, MAGENTA);
    masked_blit(shape, b, 0, 0, 6, 8, U, U);
    destroy_bitmap(shape);
    return finish_unit(b, -1);
}

BITMAP *draw_unit_head(bool sergeant, const SQUAD_COLOURS &c) {
    BITMAP *b = new_canvas(U, U, MAGENTA);
    if (c.cut == 1) {
        if (sergeant) {
            // The leader goes hooded: a cowl of the chapter's colour, the face ahead.
            circlefill(b, 44, 42, 14, scale_colour(c.armour, 70));
            circlefill(b, 44, 42, 12, mix_colour(c.armour, rgb(40, 20, 10), 60));
            ellipsefill(b, 44, 31, 7, 5, rgb(206, 160, 120));
            thick_line(b, 44, 30, 44, 54, 3, c.trim);
        } else {
            // A helm with two horns swept back and one glowing slit ahead.
            shaded_ellipse(b, 44, 41, 12, 13, mix_colour(c.armour, rgb(255, 255, 255), 50));
            for (int side : {-1, 1})
                thick_line(b, 44 + side * 8, 38, 44 + side * 15, 54, 4, c.trim);
            rectfill(b, 36, 30, 52, 33, c.visor);
        }
        return finish_unit(b, rgb(12, 12, 16));
    }
    if (sergeant) {
        // A bare head seen from above: cropped hair, ears, the brow and nose ahead.
        circlefill(b, 44, 40, 12, rgb(196, 150, 112));
        ellipsefill(b, 44, 43, 11, 9, rgb(92, 66, 42));
        circlefill(b, 32, 40, 3, rgb(196, 150, 112));
        circlefill(b, 56, 40, 3, rgb(196, 150, 112));
        ellipsefill(b, 44, 29, 3, 3, rgb(206, 160, 120));
        ellipsefill(b, 44, 52, 9, 4, scale_colour(c.armour, 70)); // collar
    } else {
        shaded_ellipse(b, 44, 41, 12, 13, mix_colour(c.armour, rgb(255, 255, 255), 70));
        // Visor lenses at the front edge, a crest running back.
        quad(b, 35, 30, 53, 30, 51, 36, 37, 36, scale_colour(c.armour, 45));
        circlefill(b, 39, 32, 2, c.visor);
        circlefill(b, 49, 32, 2, c.visor);
        thick_line(b, 44, 38, 44, 53, 4, c.trim);
    }
    return finish_unit(b, rgb(12, 12, 16));
}

// Weapons in the right hand, muzzles at the front edge; kits in the left hand.
BITMAP *draw_unit_weapon(int weapon) {
    BITMAP *b = new_canvas(U, U, MAGENTA);
    int gun = rgb(78, 80, 88), metal = rgb(156, 160, 170), light = rgb(190, 194, 204);
    const float x = MUZZLE_X, y = HAND_Y;
    switch (weapon) {
    case 0: // bolter: a boxy rifle, magazine on the side
        bevel_box(b, x - 6, y - 16, x + 5, y + 20, gun, 2);
        rectfill(b, x - 2, y - 22, x + 1, y - 16, metal);
        rectfill(b, x - 12, y - 2, x - 6, y + 8, rgb(150, 120, 50));
        vline(b, x, y - 14, y + 16, light);
        break;
    case 1: // flamer: a nozzle ahead, the fuel tank by the hand
        bevel_box(b, x - 5, y - 18, x + 4, y + 16, gun, 2);
        rectfill(b, x - 3, y - 22, x + 2, y - 18, metal);
        circlefill(b, x, y - 22, 3, rgb(240, 150, 60));
        shaded_ellipse(b, x - 12, y + 8, 7, 9, rgb(168, 86, 44));
        break;
    case 2: { // cannon: a heavy rotary gun with its ammunition drum
        const float cx = CANNON_MUZZLE_X - 5;
        bevel_box(b, cx - 9, y - 12, cx + 9, y + 24, gun, 2);
        for (int k = -1; k <= 1; k++)
            rectfill(b, cx + 5 + k * 5 - 2, y - 22, cx + 5 + k * 5 + 1, y - 12, metal);
        rectfill(b, cx - 9, y - 14, cx + 9, y - 11, light);
        shaded_ellipse(b, cx - 16, y + 18, 8, 8, rgb(150, 120, 50));
        break;
    }
    case 3: // claws on both hands
        for (float hx : {LEFT_HAND_X, RIGHT_HAND_X}) {
            shaded_ellipse(b, hx, y, 8, 8, rgb(110, 106, 100));
            for (int k = -1; k <= 1; k++)
                thick_line(b, hx + k * 5, y - 4, hx + k * 7, y - 20, 3, light);
        }
        break;
    case 4: // hammer: a long haft and a heavy head ahead
        thick_line(b, RIGHT_HAND_X, y + 18, RIGHT_HAND_X, y - 12, 5, rgb(110, 86, 60));
        bevel_box(b, RIGHT_HAND_X - 12, y - 22, RIGHT_HAND_X + 10, y - 10, metal, 3);
        rectfill(b, RIGHT_HAND_X - 4, y - 19, RIGHT_HAND_X + 3, y - 13, rgb(90, 140, 220));
        break;
    }
    return finish_unit(b, rgb(12, 12, 16));
}

BITMAP *draw_unit_kit(int kit, const SQUAD_COLOURS &c) {
    BITMAP *b = new_canvas(U, U, MAGENTA);
    int metal = rgb(170, 174, 186);
    const float x = LEFT_HAND_X, y = HAND_Y;
    switch (kit) {
    case 0: // power glove: a heavy fist
        shaded_ellipse(b, x, y - 2, 10, 11, scale_colour(c.armour, 100));
        for (int k = 0; k < 3; k++)
            hline(b, x - 7, y - 8 + k * 5, x + 7, c.trim);
        break;
    case 1: // power sword, blade ahead
        thick_line(b, x, y + 2, x, y - 22, 5, metal);
        thick_line(b, x, y, x, y - 20, 2, rgb(170, 210, 250));
        thick_line(b, x - 7, y - 1, x + 7, y - 1, 4, c.trim);
        break;
    case 2: // chain fist: a toothed gauntlet
        shaded_ellipse(b, x, y - 3, 10, 12, rgb(122, 112, 102));
        for (int k = 0; k < 6; k++)
            circlefill(b, x - 9 + (k % 2) * 2, y - 12 + k * 4, 2, metal);
        break;
    case 3: // storm shield across the left front
        bevel_box(b, x - 16, y - 14, x + 10, y - 4, scale_colour(c.armour, 112), 3);
        circlefill(b, x - 3, y - 9, 3, c.emblem);
        break;
    }
    return finish_unit(b, rgb(12, 12, 16));
}

// The overwatch marker: a scanning arc ahead of the soldier, sweeping over eight frames.
// A band two pixels deep at 1x, closed by end ticks and ringed dark, so that it shows on any deck.
BITMAP *draw_overwatch_marker(int frame) {
    BITMAP *b = new_canvas(U, U, MAGENTA);
    auto at = [](float degrees, float r, float &x, float &y) {
        float t = (degrees - 90) * PI / 180;
        x = UC + std::cos(t) * r;
        y = UC + std::sin(t) * r;
    };
    float x1, y1, x2, y2;
    for (int a = -66; a < 66; a++) {
        at(a, 36, x1, y1);
        at(a + 1, 36, x2, y2);
        thick_line(b, x1, y1, x2, y2, 8, rgb(196, 172, 52));
    }
    for (int end : {-66, 66}) {
        at(end, 25, x1, y1);
        at(end, 40, x2, y2);
        thick_line(b, x1, y1, x2, y2, 7, rgb(196, 172, 52));
    }
    // The sweep: a bright stretch of the band running from side to side.
    float sweep = -54 + frame * 108.0f / 7;
    for (float a = sweep - 9; a < sweep + 9; a += 1) {
        at(a, 36, x1, y1);
        at(a + 1, 36, x2, y2);
        thick_line(b, x1, y1, x2, y2, 8, rgb(255, 246, 170));
    }
    return finish_unit(b, rgb(30, 24, 6));
}

// Death: corpses lying on the floor ([0]..[3]), the blood burst of the death animation ([4]..[6])
// and the single picture when there is no animation ([7]).
BITMAP *draw_death_cell(int k, const SQUAD_COLOURS &c) {
    ART_RANDOM random = art_random(0xDEAD + k);
    BITMAP *b = new_canvas(U, U, MAGENTA);
    int blood = rgb(130, 30, 26);
    if (k < 4) {
        for (int n = 0; n < 6; n++)
            circlefill(b, 44 + art_range(random, -24, 24), 44 + art_range(random, -24, 24),
                       art_range(random, 6, 12), blood);
        BITMAP *body = new_canvas(U, U, MAGENTA);
        unit_body(body, k % 3 - 1, c, -1);
        shaded_ellipse(body, 44, 36, 9, 10, scale_colour(c.armour, 80));
        BITMAP *turned = turned_copy(body, k);
        masked_blit(turned, b, 0, 0, 0, 0, U, U);
        destroy_bitmap(turned);
        destroy_bitmap(body);
    } else {
        int burst = k == 7 ? 3 : k - 4;
        for (int n = 0; n < 10 + burst * 6; n++) {
            float a = art_unit(random) * 2 * PI, d = art_unit(random) * (14 + burst * 10);
            circlefill(b, static_cast<int>(UC + std::cos(a) * d),
                       static_cast<int>(UC + std::sin(a) * d), art_range(random, 3, 7),
                       n % 4 ? blood : rgb(170, 50, 40));
        }
        for (int n = 0; n < 2 + burst; n++) {
            float x = art_range(random, 20, 68), y = art_range(random, 20, 68);
            circlefill(b, static_cast<int>(x), static_cast<int>(y), 4, scale_colour(c.armour, 80));
        }
    }
    return finish_unit(b, -1);
}

// ---- the chapter's large pictures ---------------------------------------------------------------

// The chapter's picture in the choosers: a soldier of the chapter before its emblem.
BITMAP *draw_chapter_portrait(const SQUAD_COLOURS &c) {
    const int n = CHAPTER_PORTRAIT_SIZE;
    BITMAP *big = new_canvas(n * S, n * S, 0);
    for (int y = 0; y < n * S; y++)
        hline(
            big, 0, y, n * S - 1,
            mix_colour(scale_colour(c.ui[3], 130), scale_colour(c.ui[5], 100), y * 256 / (n * S)));
    if (c.cut == 1) {
        // Embers rising from a glow below.
        ART_RANDOM random = art_random(0xE3B);
        for (int r = n * S / 2; r > 0; r -= 8)
            circlefill(big, n * S / 2, n * S + n * S / 8, r + n * S / 4,
                       mix_colour(scale_colour(c.ui[3], 120), c.ui[1], 200 - r * 200 / (n * S)));
        for (int k = 0; k < 70; k++) {
            int x = art_range(random, 0, n * S - 1), y = art_range(random, 0, n * S - 1);
            circlefill(big, x, y, art_range(random, 2, 6), k % 3 ? c.ui[1] : c.ui[0]);
        }
    } else {
        for (int k = 0; k < 16; k++) {
            float a = k * PI / 8;
            thick_line(big, n * S / 2, n * S / 3, n * S / 2 + std::cos(a) * n * S,
                       n * S / 3 + std::sin(a) * n * S, 10, scale_colour(c.ui[3], 160));
        }
    }
    SQUAD_COLOURS faint = c;
    faint.emblem = mix_colour(c.emblem, c.ui[3], 150);
    draw_squad_emblem(big, 10, 0, n * S - 20, n * S * 2 / 3, faint);
    BITMAP *portrait = shrink_canvas(big, S);
    destroy_bitmap(big);
    // The soldier at twice the badge's size, from the waist up.
    BITMAP *figure_big = badge_base_canvas(c);
    BITMAP *figure = shrink_canvas(figure_big, S / 2);
    destroy_bitmap(figure_big);
    outline_sprite(figure, rgb(10, 10, 14));
    int fx = (n - figure->w) / 2, fy = n - 2 * (BADGE_BASE_HEIGHT - 8) - 2 * BADGE_MARGIN_Y + 6;
    masked_blit(figure, portrait, 0, 0, fx, fy, figure->w, figure->h);
    destroy_bitmap(figure);
    rect(portrait, 0, 0, n - 1, n - 1, c.trim);
    rect(portrait, 1, 1, n - 2, n - 2, scale_colour(c.trim, 50));
    return portrait;
}

BITMAP *draw_scanner_logo(const SQUAD_COLOURS &c) {
    const int n = SCANNER_LOGO_SIZE;
    BITMAP *big = new_canvas(n * S, n * S, rgb(10, 16, 16));
    SQUAD_COLOURS dim = c;
    dim.emblem = rgb(34, 56, 52);
    draw_squad_emblem(big, 30, 30, n * S - 60, n * S - 60, dim);
    BITMAP *logo = shrink_canvas(big, S);
    destroy_bitmap(big);
    // Kept dim: the scanner's picture is drawn over it.
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
            putpixel(logo, x, y, scale_colour(getpixel(logo, x, y), 45));
    return logo;
}

// The commander: an older officer in a peaked cap with a headset, lit by his console from below
// left.
BITMAP *draw_commander(const SQUAD_COLOURS &c) {
    const int n = COMMANDER_PORTRAIT_SIZE;
    BITMAP *big = new_canvas(n * S, n * S, rgb(18, 22, 28));
    const float cx = n * S / 2.0f + 4;
    // A bridge screen glowing behind him.
    for (int y = 0; y < n * S; y++)
        hline(big, 0, y, n * S - 1,
              mix_colour(rgb(16, 24, 30), rgb(30, 40, 50), y * 256 / (n * S)));
    for (int y = 8; y < n * S; y += 6)
        hline(big, 0, y, 60, rgb(30, 60, 56));
    // Shoulders, collar and rank tabs.
    ellipsefill(big, cx, n * S + 20, 120, 70, scale_colour(c.armour, 70));
    ellipsefill(big, cx, n * S + 20, 112, 62, scale_colour(c.armour, 90));
    quad(big, cx - 30, 200, cx + 30, 200, cx + 18, 252, cx - 18, 252, rgb(40, 40, 46));
    rectfill(big, cx + 44, 214, cx + 70, 226, c.trim);
    rectfill(big, cx - 70, 214, cx - 44, 226, c.trim);
    // Neck and head.
    rectfill(big, cx - 22, 160, cx + 22, 206, rgb(150, 110, 90));
    int skin = rgb(196, 150, 122);
    ellipsefill(big, cx, 124, 48, 60, scale_colour(skin, 70));
    shaded_ellipse(big, cx - 2, 122, 45, 57, skin);
    // Grey hair at the temples, ears.
    ellipsefill(big, cx - 46, 108, 8, 18, rgb(150, 150, 150));
    ellipsefill(big, cx + 46, 108, 8, 18, rgb(130, 130, 130));
    ellipsefill(big, cx - 48, 124, 7, 12, scale_colour(skin, 85));
    ellipsefill(big, cx + 48, 124, 7, 12, scale_colour(skin, 70));
    bool bareheaded = c.cut == 1;
    if (bareheaded) {
        // The Cohort's commander goes bareheaded: cropped white hair and a brass gorget.
        ellipsefill(big, cx, 78, 50, 30, rgb(214, 210, 204));
        ellipsefill(big, cx, 92, 44, 16, skin);
        quad(big, cx - 40, 200, cx + 40, 200, cx + 30, 224, cx - 30, 224, c.trim);
    } else {
        // The cap with its badge and visor.
        ellipsefill(big, cx, 66, 62, 26, scale_colour(c.armour, 75));
        ellipsefill(big, cx, 62, 56, 20, scale_colour(c.armour, 95));
        quad(big, cx - 54, 80, cx + 54, 80, cx + 46, 96, cx - 46, 96, rgb(24, 24, 28));
        hline(big, cx - 52, 82, cx + 52, c.trim);
        draw_squad_emblem(big, static_cast<int>(cx - 18), 44, 36, 30, c);
    }
    // Brows, eyes in shadow, nose, mouth; the officer of the first chapter wears a moustache.
    for (int side : {-1, 1}) {
        thick_line(big, cx + side * 8, 104, cx + side * 32, 100 + (side > 0 ? 2 : 0), 6,
                   bareheaded ? rgb(190, 186, 180) : rgb(120, 116, 112));
        ellipsefill(big, cx + side * 20, 116, 11, 6, scale_colour(skin, 70));
        ellipsefill(big, cx + side * 20, 116, 8, 4, rgb(226, 222, 214));
        circlefill(big, cx + side * 20, 116, 3, bareheaded ? rgb(70, 50, 30) : rgb(40, 60, 70));
    }
    quad(big, cx - 2, 116, cx + 4, 116, cx + 8, 146, cx - 8, 146, scale_colour(skin, 80));
    hline(big, cx - 8, 146, cx + 8, scale_colour(skin, 60));
    if (!bareheaded)
        quad(big, cx - 26, 154, cx + 26, 154, cx + 20, 164, cx - 20, 164, rgb(150, 146, 140));
    thick_line(big, cx - 14, bareheaded ? 166 : 172, cx + 14, bareheaded ? 166 : 172, 3,
               rgb(120, 70, 62));
    // An old scar down the right cheek.
    thick_line(big, cx + 28, 120, cx + 34, 156, 3, rgb(166, 96, 86));
    // Headset: ear cup, boom and lamp.
    circlefill(big, cx - 50, 122, 13, rgb(44, 46, 52));
    circlefill(big, cx - 50, 122, 6, rgb(70, 72, 80));
    thick_line(big, cx - 50, 134, cx - 18, 170, 4, rgb(44, 46, 52));
    circlefill(big, cx - 18, 170, 5, bareheaded ? rgb(250, 150, 40) : rgb(220, 70, 40));
    BITMAP *portrait = shrink_canvas(big, S);
    destroy_bitmap(big);
    return portrait;
}

// ---- packing and the layout file ----------------------------------------------------------------

constexpr int SQUAD_SHEET_WIDTH = 512;

// Shelf packing in the order given, with one green pixel between neighbours.
int pack_cells(std::vector<SQUAD_CELL *> &cells) {
    int x = 0, y = 0, shelf = 0;
    for (SQUAD_CELL *cell : cells) {
        int w = cell->picture->w, h = cell->picture->h;
        if (x + w > SQUAD_SHEET_WIDTH) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        cell->x = x;
        cell->y = y;
        x += w + 1;
        shelf = std::max(shelf, h);
    }
    return y + shelf + 1;
}

struct LAYOUT_WRITER {
    std::string text = "V101\n";
    int count = 0;
    void value(int v) {
        text += std::to_string(v) + "\n";
        count++;
    }
    void at(const SQUAD_CELL &c) { // y, x
        value(c.y);
        value(c.x);
    }
    void sized(const SQUAD_CELL &c) { // h, w, y, x
        value(c.picture->h);
        value(c.picture->w);
        at(c);
    }
    void placed(const SQUAD_CELL &c) { // h, w, y, x, dy, dx
        sized(c);
        value(c.dy);
        value(c.dx);
    }
    void offset(int dy, int dx) {
        value(dy);
        value(dx);
    }
};

// Bullet hole places on the badge: the centre of each hole.
const int BULLET_HOLE_PLACES[22][2] = {{20, 22}, {30, 24}, {24, 30}, {34, 34}, {18, 36}, {28, 40},
                                       {4, 20},  {44, 20}, {8, 28},  {42, 28}, {16, 48}, {34, 48},
                                       {22, 6},  {30, 8},  {12, 40}, {38, 40}, {19, 54}, {31, 54},
                                       {26, 18}, {2, 32},  {47, 32}, {25, 44}};

// Every cell of a chapter sheet, named as the layout file lists them.
struct CHAPTER_CELLS {
    SQUAD_CELL portrait, logo, commander, pads[4], base, roles[3], faces[10];
    SQUAD_CELL parts[18]; // by badge part index; [10] is cut from ingame.bmp, not from here
    SQUAD_CELL scars[15], holes[3], addons[10], rank_badge;
    SQUAD_CELL flashes[6], awards[12], overwatch[8], unit[15], death[8];
};

SQUAD_CELL badge_drawing(void (*draw)(BITMAP *), int outline) {
    BITMAP *b = new_badge_canvas();
    draw(b);
    return badge_piece(b, outline);
}

// The pictures of the front end and the badge's base, role emblems and faces.
void draw_front_cells(CHAPTER_CELLS &cells, int chapter) {
    const SQUAD_COLOURS &c = squad_colours[chapter];
    cells.portrait = fixed_cell(draw_chapter_portrait(c));
    cells.logo = fixed_cell(draw_scanner_logo(c));
    cells.commander = fixed_cell(draw_commander(c));
    for (int k = 0; k < 4; k++)
        cells.pads[k] = draw_shoulder_pad(k, c);
    cells.base = draw_badge_base(c);
    // Sergeant: a gold cord across the chest; flamer: fuel tanks over the shoulders; cannon: an
    // ammunition belt over the shoulder.
    cells.roles[0] = badge_drawing(
        [](BITMAP *b) {
            for (int s = 0; s < 10; s++)
                circlefill(b, BX(14 + s * 2.2f), BY(18 + s * 1.6f), 0.9f * S, rgb(220, 186, 80));
        },
        -1);
    cells.roles[1] = badge_drawing(
        [](BITMAP *b) {
            for (int side : {-1, 1})
                shaded_ellipse(b, BX(26.5f + side * 11), BY(5), 3.5f * S, 4.5f * S,
                               rgb(160, 80, 40));
        },
        rgb(12, 12, 16));
    cells.roles[2] = badge_drawing(
        [](BITMAP *b) {
            for (int s = 0; s < 12; s++)
                rectfill(b, BX(40 - s * 2), BY(14 + s * 2.4f), BX(41.5f - s * 2), BY(16 + s * 2.4f),
                         rgb(190, 150, 60));
        },
        -1);
    // A chapter that allows women has women's faces 5..9.
    for (int k = 0; k < 10; k++)
        cells.faces[k] = draw_portrait(k, chapter == 1 && k >= 5, c);
}

// The badge's equipment, rank marks, scars, bullet holes, addons and rank badge.
void draw_badge_cells(CHAPTER_CELLS &cells, int chapter) {
    const SQUAD_COLOURS &c = squad_colours[chapter];
    const int weapon_part[6] = {15, 11, 1, 6, 8, 13}; // weapon -1, 0..4
    const int kit_part[5] = {16, 12, 0, 9, 14};       // kit -1, 0..3
    const int rank_part[5] = {3, 7, 2, 5, 4};         // rank 1..5
    for (int w = -1; w <= 4; w++) {
        BITMAP *b = new_badge_canvas();
        draw_badge_weapon(b, w, c);
        cells.parts[weapon_part[w + 1]] = badge_piece(b, rgb(12, 12, 16));
    }
    for (int k = -1; k <= 3; k++) {
        BITMAP *b = new_badge_canvas();
        draw_badge_kit(b, k, c);
        cells.parts[kit_part[k + 1]] = badge_piece(b, rgb(12, 12, 16));
    }
    for (int r = 1; r <= 5; r++) {
        BITMAP *b = new_badge_canvas();
        draw_rank_mark(b, r);
        cells.parts[rank_part[r - 1]] = badge_piece(b, -1);
    }
    cells.parts[17] = badge_drawing(draw_badge_item, rgb(12, 12, 16));
    cells.parts[10] = fixed_cell(new_canvas(1, 1, MAGENTA));
    for (int k = 0; k < 15; k++) {
        BITMAP *b = new_badge_canvas();
        draw_scar(b, k);
        cells.scars[k] = badge_piece(b, -1);
    }
    for (int k = 0; k < 3; k++) {
        BITMAP *b = new_badge_canvas();
        draw_bullet_hole(b, k + 1);
        cells.holes[k] = badge_piece(b, -1);
    }
    for (int k = 0; k < 10; k++)
        cells.addons[k] = badge_piece_of(draw_addon, k, c, -1);
    cells.rank_badge = badge_drawing(draw_rank_badge, rgb(12, 12, 16));
}

// Muzzle flashes, award icons and the tinted map pictures.
void draw_map_cells(CHAPTER_CELLS &cells, int chapter) {
    const SQUAD_COLOURS &c = squad_colours[chapter];
    for (int k = 0; k < 6; k++)
        cells.flashes[k] = fixed_cell(draw_soldier_flash(k));
    for (int k = 0; k < 12; k++)
        cells.awards[k] = fixed_cell(draw_award_icon(k));
    for (int k = 0; k < 8; k++)
        cells.overwatch[k] = fixed_cell(draw_overwatch_marker(k));
    cells.unit[0] = fixed_cell(draw_unit_head(true, c));
    cells.unit[1] = fixed_cell(draw_unit_head(false, c));
    for (int stride = -1; stride <= 1; stride++)
        cells.unit[3 + stride] = fixed_cell(draw_unit_body(stride, c));
    cells.unit[5] = fixed_cell(draw_unit_shadow_cell(c));
    for (int w = 0; w < 5; w++)
        cells.unit[6 + w] = fixed_cell(draw_unit_weapon(w));
    for (int k = 0; k < 4; k++)
        cells.unit[11 + k] = fixed_cell(draw_unit_kit(k, c));
    for (int k = 0; k < 8; k++)
        cells.death[k] = fixed_cell(draw_death_cell(k, c));
}

// Every cell that goes on the sheet, in packing order.
std::vector<SQUAD_CELL *> sheet_cells(CHAPTER_CELLS &cells) {
    std::vector<SQUAD_CELL *> list = {&cells.portrait, &cells.logo, &cells.commander, &cells.base};
    auto add = [&list](SQUAD_CELL *group, int n) {
        for (int k = 0; k < n; k++)
            list.push_back(&group[k]);
    };
    add(cells.pads, 4);
    add(cells.roles, 3);
    add(cells.faces, 10);
    for (int k = 0; k < 18; k++)
        if (k != 10)
            list.push_back(&cells.parts[k]);
    add(cells.scars, 15);
    add(cells.holes, 3);
    add(cells.addons, 10);
    add(cells.flashes, 6);
    add(cells.awards, 12);
    add(cells.overwatch, 8);
    add(cells.unit, 15);
    add(cells.death, 8);
    list.push_back(&cells.rank_badge);
    return list;
}

// The layout file, value by value in the order the chapter loader reads it.
LAYOUT_WRITER chapter_layout(const CHAPTER_CELLS &cells) {
    LAYOUT_WRITER layout;
    layout.at(cells.portrait);
    layout.at(cells.logo);
    layout.at(cells.commander);
    for (const SQUAD_CELL &pad : cells.pads)
        layout.at(pad);
    layout.at(cells.base);
    for (const SQUAD_CELL &role : cells.roles)
        layout.placed(role);
    for (const SQUAD_CELL &face : cells.faces)
        layout.placed(face);
    const int part_order[16] = {15, 16, 11, 12, 0, 1, 6, 8, 9, 13, 14, 3, 7, 2, 5, 4};
    for (int k : part_order)
        layout.placed(cells.parts[k]);
    for (const SQUAD_CELL &scar : cells.scars)
        layout.placed(scar);
    for (const SQUAD_CELL &hole : cells.holes)
        layout.sized(hole);
    const BITMAP *hole = cells.holes[0].picture;
    for (const auto &place : BULLET_HOLE_PLACES)
        layout.offset(place[1] - hole->h / 2, place[0] - hole->w / 2);
    for (int k = 0; k < 10; k++) {
        layout.placed(cells.addons[k]);
        if (k == 5 || k == 7)
            layout.offset(cells.addons[k].dy, mirrored_dx(cells.addons[k]));
    }
    layout.placed(cells.rank_badge);
    for (const SQUAD_CELL &flash : cells.flashes)
        layout.at(flash);
    layout.placed(cells.parts[17]);
    for (const SQUAD_CELL &award : cells.awards)
        layout.at(award);
    for (const SQUAD_CELL &marker : cells.overwatch)
        layout.at(marker);
    for (const SQUAD_CELL &cell : cells.unit)
        layout.at(cell);
    for (const SQUAD_CELL &cell : cells.death)
        layout.at(cell);
    return layout;
}

bool write_chapter_sheet(int chapter) {
    CHAPTER_CELLS cells;
    draw_front_cells(cells, chapter);
    draw_badge_cells(cells, chapter);
    draw_map_cells(cells, chapter);
    std::vector<SQUAD_CELL *> list = sheet_cells(cells);
    int height = pack_cells(list);
    BITMAP *sheet = new_sheet(SQUAD_SHEET_WIDTH, height);
    for (SQUAD_CELL *cell : list)
        place_cell(sheet, cell->picture, cell->x, cell->y);
    LAYOUT_WRITER layout = chapter_layout(cells);
    std::string folder = "squads/" + std::to_string(chapter) + "/";
    bool written = layout.count == LAYOUT_VERSION_101_VALUES &&
                   save_art_bitmap(sheet, folder + "sprites.bmp") &&
                   save_art_text(folder + "layout.dat", layout.text);
    // Chapter 0's layout is also the shared default.
    if (chapter == 0)
        written = save_art_text("squads/layout.dat", layout.text) && written;
    destroy_bitmap(sheet);
    for (SQUAD_CELL *cell : list)
        destroy_bitmap(cell->picture);
    destroy_bitmap(cells.parts[10].picture);
    return written;
}

} // namespace

bool write_chapter_sheets() {
    bool written = write_chapter_sheet(0);
    return write_chapter_sheet(1) && written;
}
