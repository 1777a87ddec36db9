// The tileset: floor tiles (deck plating and corridor pieces), the door sheet, the roof props and
// the gameplay markers. Floors never use pure black, which means "no floor" to the lighting.
#include <cmath>
#include <cstdio>

#include "tools/draw_kit.h"
#include "tools/graphics.h"

namespace {

constexpr int T = FLOOR_TILE_SIZE;
constexpr int CELL = MAP_CELL_SIZE;
constexpr float PI = 3.14159265f;

int deck(int level) {
    return rgb(level * 92 / 100, level * 96 / 100, level);
}

// One deck plate: a square with a groove all round and a faint lip inside it, the same from every
// side, so that turned tiles meet without a seam; fine noise and corner rivets.
void plate(BITMAP *b, int x1, int y1, int x2, int y2, int level, ART_RANDOM &random, bool rivets) {
    rectfill(b, x1, y1, x2, y2, deck(level));
    rect(b, x1, y1, x2, y2, deck(level - 34));
    rect(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, deck(level + 14));
    add_noise(b, x1 + 2, y1 + 2, x2 - 2, y2 - 2, 4, random);
    if (rivets)
        for (int x : {x1 + 3, x2 - 3})
            for (int y : {y1 + 3, y2 - 3})
                putpixel(b, x, y, deck(level + 46));
}

void cell_plates(BITMAP *b, int cx1, int cy1, int cx2, int cy2, int base, int spread,
                 ART_RANDOM &random) {
    for (int cy = cy1; cy <= cy2; cy++)
        for (int cx = cx1; cx <= cx2; cx++)
            plate(b, cx * CELL, cy * CELL, cx * CELL + CELL - 1, cy * CELL + CELL - 1,
                  base + art_range(random, -spread, spread), random, true);
}

void scuffs(BITMAP *b, int count, ART_RANDOM &random) {
    for (int k = 0; k < count; k++) {
        float x = art_range(random, 4, T - 4), y = art_range(random, 4, T - 4);
        float a = art_unit(random) * PI;
        float l = art_range(random, 4, 18);
        int c = getpixel(b, static_cast<int>(x), static_cast<int>(y));
        if (c == MAGENTA)
            continue;
        // Kept inside its cell: tiles overlap cell by cell, and a cut mark would show the join.
        int cx = static_cast<int>(x) / CELL * CELL, cy = static_cast<int>(y) / CELL * CELL;
        set_clip_rect(b, cx + 2, cy + 2, cx + CELL - 3, cy + CELL - 3);
        thick_line(b, x, y, x + std::cos(a) * l, y + std::sin(a) * l, 1,
                   mix_colour(c, rgb(190, 190, 196), 70));
        set_clip_rect(b, 0, 0, T - 1, T - 1);
    }
    for (int k = 0; k < count / 3; k++) {
        int x = art_range(random, 0, 6) * CELL + 10, y = art_range(random, 0, 6) * CELL + 10;
        int r = art_range(random, 3, 7);
        for (int j = -r; j <= r; j++)
            for (int i = -r; i <= r; i++) {
                if (i * i + j * j > r * r)
                    continue;
                int c = getpixel(b, x + i, y + j);
                if (c != MAGENTA && c != -1)
                    putpixel(b, x + i, y + j, mix_colour(c, rgb(70, 60, 46), 80));
            }
    }
}

// Small features on single plates, so that a room of one tile does not repeat itself exactly:
// floor drains, stencilled chevrons and access panels.
void plate_details(BITMAP *b, int count, ART_RANDOM &random) {
    for (int k = 0; k < count; k++) {
        int x = art_range(random, 0, FLOOR_TILE_CELLS - 1) * CELL;
        int y = art_range(random, 0, FLOOR_TILE_CELLS - 1) * CELL;
        switch (art_range(random, 0, 2)) {
        case 0: // a drain
            circlefill(b, x + 10, y + 10, 5, deck(48));
            circle(b, x + 10, y + 10, 6, deck(120));
            for (int i = -3; i <= 3; i += 2)
                vline(b, x + 10 + i, y + 6, y + 14, deck(28));
            break;
        case 1: // a stencilled chevron pointing along the deck
            for (int i = 0; i < 3; i++) {
                thick_line(b, x + 5, y + 6 + i * 4, x + 10, y + 3 + i * 4, 1, rgb(132, 118, 70));
                thick_line(b, x + 10, y + 3 + i * 4, x + 15, y + 6 + i * 4, 1, rgb(132, 118, 70));
            }
            break;
        default: // an access panel with four screws
            bevel_box(b, x + 4, y + 4, x + 15, y + 15, deck(92), 1);
            for (int sx : {x + 6, x + 13})
                for (int sy : {y + 6, y + 13})
                    putpixel(b, sx, sy, deck(40));
            break;
        }
    }
}

void grating(BITMAP *b, int x1, int y1, int x2, int y2) {
    rectfill(b, x1, y1, x2, y2, deck(68));
    for (int y = y1 + 2; y < y2 - 1; y += 4)
        hline(b, x1 + 2, y, x2 - 2, deck(30));
    for (int x = x1 + 2; x < x2; x += 10)
        vline(b, x, y1 + 1, y2 - 1, deck(96));
    rect(b, x1, y1, x2, y2, deck(110));
}

// A hazard pad of one cell: a striped band round a plate. Pads lie cell by cell, so a tile laid
// over part of a field of them leaves whole pads, never half of one.
void hazard_pad(BITMAP *b, int x1, int y1, ART_RANDOM &random) {
    int x2 = x1 + CELL - 1, y2 = y1 + CELL - 1;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            putpixel(b, x, y, ((x + y) / 4) % 2 ? rgb(176, 146, 54) : rgb(52, 50, 48));
    rect(b, x1, y1, x2, y2, deck(52));
    plate(b, x1 + 4, y1 + 4, x2 - 4, y2 - 4, 96, random, false);
}

void checker_plate(BITMAP *b, int x1, int y1, int x2, int y2, ART_RANDOM &random) {
    plate(b, x1, y1, x2, y2, 96, random, true);
    for (int y = y1 + 4; y < y2 - 2; y += 6)
        for (int x = x1 + 4 + (y / 6 % 2) * 3; x < x2 - 2; x += 6) {
            putpixel(b, x, y, deck(160));
            putpixel(b, x + 1, y + 1, deck(70));
        }
}

// A corridor strip along cell row `row`, from column c1 to c2, `rows` rows high: plates with kick
// rails along both walls.
void corridor(BITMAP *b, int row, int rows, int c1, int c2, ART_RANDOM &random) {
    cell_plates(b, c1, row, c2, row + rows - 1, 90, 6, random);
    int top = row * CELL, bottom = (row + rows) * CELL - 1;
    int left = c1 * CELL, right = (c2 + 1) * CELL - 1;
    // The same rail on both sides and a dash in every cell: a piece turned end for end looks
    // the same, so runs of them show no joins.
    for (int k = 0; k < 3; k++) {
        hline(b, left, top + k, right, deck(k == 0 ? 140 : 80 - k * 10));
        hline(b, left, bottom - k, right, deck(k == 0 ? 140 : 80 - k * 10));
    }
    if (rows >= 3) {
        // A guide line down the middle of the hall.
        int mid = (top + bottom) / 2;
        for (int x = left; x <= right; x += CELL)
            rectfill(b, x + 6, mid - 1, x + 13, mid + 1, rgb(168, 150, 80));
    }
}

BITMAP *draw_floor_tile(int id) {
    ART_RANDOM random = art_random(0x7100 + id);
    BITMAP *b = new_canvas(T, T, MAGENTA);
    switch (id) {
    case TILE_PLATES_PLAIN:
        cell_plates(b, 0, 0, 6, 6, 88, 5, random);
        plate_details(b, 4, random);
        break;
    case TILE_PLATES_WORN:
        cell_plates(b, 0, 0, 6, 6, 82, 8, random);
        plate_details(b, 3, random);
        scuffs(b, 40, random);
        break;
    case TILE_PLATES_GRATING:
        cell_plates(b, 0, 0, 6, 6, 86, 5, random);
        for (int k = 0; k < 7; k += 2)
            for (int r = 2; r <= 4; r++)
                grating(b, k * CELL + 2, r * CELL + 2, k * CELL + CELL - 3, r * CELL + CELL - 3);
        break;
    case TILE_PLATES_HAZARD:
        cell_plates(b, 0, 0, 6, 6, 86, 5, random);
        for (int cy = 2; cy <= 4; cy++)
            for (int cx = 2; cx <= 4; cx++)
                if ((cx + cy) % 2 == 0)
                    hazard_pad(b, cx * CELL, cy * CELL, random);
        break;
    case TILE_PLATES_MACHINERY:
        cell_plates(b, 0, 0, 6, 6, 84, 6, random);
        // Service hatches, each inside one plate.
        for (int k = 0; k < 5; k++) {
            int x = art_range(random, 0, 6) * CELL + 3, y = art_range(random, 0, 6) * CELL + 3;
            rect(b, x, y, x + CELL - 7, y + CELL - 7, deck(40));
            rectfill(b, x + 1, y + 1, x + CELL - 8, y + CELL - 8, deck(72));
            for (int s = x + 3; s < x + CELL - 8; s += 3)
                vline(b, s, y + 3, y + CELL - 10, deck(44));
        }
        scuffs(b, 12, random);
        break;
    case TILE_PLATES_CHECKER:
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 7; x++)
                checker_plate(b, x * CELL, y * CELL, x * CELL + CELL - 1, y * CELL + CELL - 1,
                              random);
        break;
    case TILE_CORRIDOR:
        corridor(b, 3, 1, 0, 6, random);
        for (int x = 1; x < 7; x += 3) // guide lamps set into the deck
            rectfill(b, x * CELL + 8, 3 * CELL + 9, x * CELL + 11, 3 * CELL + 10,
                     rgb(150, 170, 110));
        break;
    case TILE_CORRIDOR_HALF:
        corridor(b, 3, 1, 3, 6, random);
        break;
    case TILE_HALL:
        corridor(b, 2, 3, 0, 6, random);
        break;
    case TILE_HALL_HALF:
        corridor(b, 2, 3, 2, 6, random);
        break;
    }
    // Keep pure black out of the floor.
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++)
            if (getpixel(b, x, y) == 0)
                putpixel(b, x, y, rgb(8, 8, 10));
    return b;
}

// ---- doors --------------------------------------------------------------------------------------

constexpr int D = DOOR_SPRITE_SIZE;

struct DOOR_LOOK {
    int leaf, trim;
    int thickness; // leaf width in pixels
};
const DOOR_LOOK door_looks[DOOR_KIND_COUNT] = {
    {rgb(112, 120, 134), rgb(150, 158, 170), 10}, // normal
    {rgb(120, 112, 96), rgb(170, 140, 60), 14},   // bulkhead: heavy, hazard-marked
    {rgb(118, 108, 120), rgb(170, 70, 60), 12},   // security: red locking strips
};

// The closed leaf: a slab running north to south across the corridor, split at row 17.
BITMAP *draw_closed_leaf(int kind) {
    const DOOR_LOOK &look = door_looks[kind];
    BITMAP *b = new_canvas(D, D, MAGENTA);
    int x1 = 17 - look.thickness / 2, x2 = x1 + look.thickness - 1;
    bevel_box(b, x1, 1, x2, D - 2, look.leaf, 1);
    // Panel ribs.
    for (int y = 5; y < D - 4; y += 5)
        hline(b, x1 + 2, y, x2 - 2, scale_colour(look.leaf, 70));
    if (kind == 1)
        for (int y = 1; y < D - 1; y++)
            for (int x = x1 + 2; x <= x2 - 2; x++)
                if (((x + y) / 3) % 2 == 0)
                    putpixel(b, x, y, look.trim);
    if (kind == 2) {
        vline(b, x1 + 2, 3, D - 4, look.trim);
        vline(b, x2 - 2, 3, D - 4, look.trim);
        rectfill(b, x1 + 3, 14, x2 - 3, 20, rgb(70, 66, 74));
        putpixel(b, 17, 16, rgb(230, 90, 70));
    }
    // The seam where the halves meet.
    hline(b, x1, 16, x2, scale_colour(look.leaf, 40));
    hline(b, x1, 17, x2, scale_colour(look.leaf, 130));
    return b;
}

// Open: the halves drawn back into the posts, as the opening animation leaves them.
BITMAP *draw_open_leaf(BITMAP *closed) {
    BITMAP *b = new_canvas(D, D, MAGENTA);
    blit(closed, b, 0, 10, 0, 0, D, 7);
    blit(closed, b, 0, 17, 0, 27, D, 7);
    return b;
}

// A wrecked leaf: torn halves, shards on the floor, scorch.
BITMAP *draw_wrecked_leaf(int kind, int variant) {
    const DOOR_LOOK &look = door_looks[kind];
    ART_RANDOM random = art_random(0xD00 + kind * 10 + variant);
    BITMAP *big = new_canvas(D * 4, D * 4, MAGENTA);
    int c = 68;
    for (int k = 0; k < 7; k++)
        circlefill(big, c + art_range(random, -20, 20), c + art_range(random, -30, 30),
                   art_range(random, 6, 14), rgb(46, 42, 40));
    int x1 = 68 - look.thickness * 2, x2 = 68 + look.thickness * 2;
    // Stubs still in the posts.
    rectfill(big, x1, 0, x2, 30 + variant * 6, look.leaf);
    rectfill(big, x1, D * 4 - 30 - variant * 4, x2, D * 4 - 1, look.leaf);
    // Bent shards.
    for (int k = 0; k < 3 + variant; k++) {
        float x = art_range(random, 40, 96), y = art_range(random, 30, 106);
        float a = art_unit(random) * 2 * PI;
        quad(big, x, y, x + std::cos(a) * 22, y + std::sin(a) * 22, x + std::cos(a + 0.6f) * 16,
             y + std::sin(a + 0.6f) * 16, x + std::cos(a + 2.2f) * 8, y + std::sin(a + 2.2f) * 8,
             k % 2 ? look.leaf : scale_colour(look.leaf, 70));
    }
    // Jagged torn edges.
    for (int k = 0; k < 6; k++) {
        int y = 30 + variant * 6;
        int points[6] = {x1 + k * (x2 - x1) / 6,       y,
                         x1 + (k + 1) * (x2 - x1) / 6, y,
                         x1 + k * (x2 - x1) / 6 + 4,   y + art_range(random, 6, 16)};
        polygon(big, 3, points, look.leaf);
    }
    BITMAP *b = shrink_canvas(big, 4);
    destroy_bitmap(big);
    return b;
}

// The base: a floor track under the door, visible once it is open or wrecked.
BITMAP *draw_door_base() {
    BITMAP *b = new_canvas(D, D, MAGENTA);
    rectfill(b, 10, 6, 23, 27, deck(74));
    rect(b, 10, 6, 23, 27, deck(120));
    vline(b, 16, 6, 27, deck(36));
    vline(b, 17, 6, 27, deck(36));
    for (int y = 8; y < 27; y += 4) {
        putpixel(b, 12, y, deck(140));
        putpixel(b, 21, y, deck(140));
    }
    return b;
}

// The frame: two heavy posts set into the walls north and south of the door cell.
BITMAP *draw_door_frame() {
    BITMAP *b = new_canvas(D, D, MAGENTA);
    for (int post = 0; post < 2; post++) {
        int y1 = post == 0 ? 0 : 26, y2 = post == 0 ? 7 : 33;
        bevel_box(b, 8, y1, 25, y2, deck(118), 2);
        rectfill(b, 12, post == 0 ? y2 - 2 : y1, 21, post == 0 ? y2 : y1 + 2, deck(50));
        putpixel(b, 10, y1 + 3, deck(170));
        putpixel(b, 23, y1 + 3, deck(170));
    }
    return b;
}

// ---- roof props ---------------------------------------------------------------------------------

constexpr int PW = ROOF_PROP_WIDTH, PH = ROOF_PROP_HEIGHT;
// Rows of a prop over its own cell; the rows before and after reach into the cells beside it.
constexpr int OWN_FIRST = 8, OWN_LAST = 27;

// The top of a wall seen from above: dark where it meets the hull's black, a steel slab, and a
// lit lip along the east edge where it meets the deck. Columns `from`..`to` (to the lip).
void wall_slab(BITMAP *b, int y1, int y2, int from, int to, int metal, bool lip_west) {
    for (int x = from; x <= to; x++) {
        int depth = lip_west ? to - x : x - from; // 0 at the black side
        int level = std::min(64, 18 + depth * 6);
        vline(b, x, y1, y2, scale_colour(metal, level));
    }
    int lip = lip_west ? from : to, inner = lip_west ? from + 1 : to - 1;
    vline(b, lip, y1, y2, scale_colour(metal, 130));
    vline(b, inner, y1, y2, scale_colour(metal, 90));
    // Panel joints and rivets along the slab.
    for (int y = y1 + 5; y < y2; y += 12) {
        hline(b, from + 3, y, to - 2, scale_colour(metal, 26));
        putpixel(b, lip_west ? from + 4 : to - 4, y + 3, scale_colour(metal, 110));
    }
}

void grille(BITMAP *b, int x1, int y1, int x2, int y2, int metal, bool across) {
    rect(b, x1, y1, x2, y2, metal);
    rect(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, scale_colour(metal, 70));
    // Slats two pixels apart: what crawls beneath shows between them.
    if (across)
        for (int y = y1 + 3; y < y2 - 1; y += 3)
            hline(b, x1 + 2, y, x2 - 2, scale_colour(metal, 85));
    else
        for (int x = x1 + 3; x < x2 - 1; x += 3)
            vline(b, x, y1 + 2, y2 - 2, scale_colour(metal, 85));
}

BITMAP *draw_roof_prop(int id) {
    ART_RANDOM random = art_random(0x400F + id);
    BITMAP *b = new_canvas(PW, PH, MAGENTA);
    int design = id % ROOF_PROP_DESIGNS;
    int metal = id < ROOF_PROP_DESIGNS ? rgb(132, 138, 150) : rgb(150, 120, 88);
    int top = 0, bottom = PH - 1;
    if (roof_prop_is_short(id)) {
        top = OWN_FIRST;
        bottom = OWN_LAST;
    }
    switch (design) {
    case PROP_AIR_DUCT:
        grille(b, 2, 0, PW - 3, PH - 1, metal, true);
        break;
    case PROP_VENT_FAN:
        grille(b, 1, top, PW - 2, bottom, metal, true);
        circle(b, 10, 18, 7, scale_colour(metal, 110));
        for (int k = 0; k < 4; k++) {
            float a = k * PI / 2 + 0.4f;
            thick_line(b, 10, 18, 10 + std::cos(a) * 6, 18 + std::sin(a) * 6, 1,
                       scale_colour(metal, 120));
        }
        break;
    case PROP_WALL_DOUBLE:
        wall_slab(b, top, bottom, 0, 9, metal, true);
        wall_slab(b, top, bottom, 10, PW - 1, metal, false);
        break;
    default:
        wall_slab(b, top, bottom, 0, PW - 1, metal, false);
        break;
    }
    switch (design) {
    case PROP_WALL_RIBBED:
        for (int y = top + 2; y < bottom; y += 4)
            hline(b, 8, y, PW - 4, scale_colour(metal, 78));
        break;
    case PROP_WALL_PIPES:
        for (int k = 0; k < 2; k++) {
            vline(b, 7 + k * 5, top, bottom, scale_colour(metal, 95));
            vline(b, 8 + k * 5, top, bottom, scale_colour(metal, 60));
        }
        for (int y = top + 6; y < bottom; y += 14)
            rectfill(b, 6, y, 14, y + 1, scale_colour(metal, 120));
        break;
    case PROP_WALL_LIT:
        vline(b, PW - 3, top + 3, bottom - 3, rgb(120, 200, 190));
        break;
    case PROP_WALL_END:
        hline(b, 4, top, PW - 1, scale_colour(metal, 110));
        hline(b, 4, bottom, PW - 1, scale_colour(metal, 40));
        break;
    case PROP_WALL_CONSOLE:
        bevel_box(b, 7, 11, PW - 4, 24, scale_colour(metal, 70), 1);
        rectfill(b, 9, 13, PW - 6, 18, rgb(30, 60, 52));
        for (int k = 0; k < 3; k++)
            putpixel(b, 10 + k * 2, 21, k == 1 ? rgb(230, 90, 60) : rgb(120, 230, 140));
        hline(b, 10, 15, PW - 7, rgb(110, 210, 170));
        break;
    case PROP_WALL_STRIPES:
        for (int y = top; y <= bottom; y++)
            for (int x = PW - 5; x < PW - 1; x++)
                putpixel(b, x, y, ((x + y) / 3) % 2 ? rgb(190, 156, 52) : rgb(40, 38, 36));
        break;
    case PROP_WALL_LAMP:
        rectfill(b, PW - 6, 13, PW - 2, 22, scale_colour(metal, 60));
        rectfill(b, PW - 5, 14, PW - 2, 21, rgb(250, 236, 170));
        break;
    case PROP_WALL_CABLES:
        for (int k = 0; k < 3; k++) {
            int colour = k == 1 ? rgb(150, 96, 60) : rgb(66, 66, 74);
            for (int y = top; y <= bottom; y++) {
                int x = 6 + k * 3 + static_cast<int>(std::sin((y + k * 5) * PI / 12) * 1.5f);
                putpixel(b, x, y, colour);
            }
        }
        break;
    case PROP_WALL_BROKEN:
        // A wall torn open: the slab gone from the middle, its girder ends showing.
        rectfill(b, 0, 13, PW - 4, 22, MAGENTA);
        for (int x = 0; x < PW - 4; x += 3) {
            putpixel(b, x, 12 + (x % 2), MAGENTA);
            putpixel(b, x, 23 - (x % 2), MAGENTA);
        }
        thick_line(b, 4, 12, 12, 23, 1, scale_colour(metal, 80));
        break;
    default:
        break;
    }
    add_noise(b, 0, 0, PW - 1, PH - 1, 2, random);
    return b;
}

// ---- gameplay markers ---------------------------------------------------------------------------

BITMAP *draw_gameplay_marker(int k) {
    BITMAP *big = new_canvas(80, 80, MAGENTA);
    ART_RANDOM random = art_random(0x6A0 + k);
    if (k == 0 || k == 1) {
        // The exit pad: rings that pulse outwards between the two frames.
        int colour = rgb(80, 200, 130);
        for (int r = 38; r >= 10; r -= 12) {
            int rr = k == 0 ? r : r - 6;
            for (int w = 0; w < 6; w++)
                circle(big, 40, 40, rr - w, colour);
        }
        circlefill(big, 40, 40, 6, rgb(170, 250, 200));
    } else if (k >= 2 && k <= 5) {
        // A tunnel mouth broken through the deck: a dark hole with torn plates and rubble.
        circlefill(big, 40, 40, 30, rgb(60, 56, 52));
        circlefill(big, 40 + (k - 3) * 2, 40, 24, rgb(22, 18, 16));
        for (int n = 0; n < 8; n++) {
            float a = (n * 45 + k * 20) * PI / 180;
            float x = 40 + std::cos(a) * 28, y = 40 + std::sin(a) * 28;
            quad(big, x, y, x + std::cos(a + 1) * 12, y + std::sin(a + 1) * 12,
                 x + std::cos(a) * 10, y + std::sin(a) * 10, x + std::cos(a - 1) * 12,
                 y + std::sin(a - 1) * 12, rgb(110, 112, 120));
        }
        for (int n = 0; n < 6; n++)
            circlefill(big, art_range(random, 12, 68), art_range(random, 12, 68), 3,
                       rgb(90, 84, 76));
    } else {
        // Objective zones: dashed corner brackets; the flame zone in orange with a flame mark.
        int colour = k == 6 ? rgb(200, 190, 80) : rgb(220, 120, 50);
        for (int s = 0; s < 4; s++) {
            int x = s % 2 ? 74 : 6, y = s / 2 ? 74 : 6;
            int dx = s % 2 ? -1 : 1, dy = s / 2 ? -1 : 1;
            thick_line(big, x, y, x + dx * 22, y, 6, colour);
            thick_line(big, x, y, x, y + dy * 22, 6, colour);
        }
        if (k == 7) {
            int points[6] = {40, 20, 54, 56, 26, 56};
            polygon(big, 3, points, colour);
            circlefill(big, 40, 50, 8, rgb(250, 210, 110));
        } else {
            circlefill(big, 40, 40, 6, colour);
        }
    }
    BITMAP *b = shrink_canvas(big, 4);
    destroy_bitmap(big);
    return b;
}

bool write_sheet(BITMAP *sheet, const char *relative) {
    bool written = save_art_bitmap(sheet, relative);
    destroy_bitmap(sheet);
    return written;
}

} // namespace

bool write_tileset() {
    bool written = true;
    for (int id = 0; id < FLOOR_TILE_COUNT; id++) {
        char name[32];
        snprintf(name, sizeof name, "tileset/tile_%03d.bmp", id);
        written = write_sheet(draw_floor_tile(id), name) && written;
    }
    BITMAP *doors = new_sheet(DOORS_SHEET_WIDTH, DOORS_SHEET_HEIGHT);
    auto put = [](BITMAP *sheet, BITMAP *cell, const SHEET_CELL &where) {
        place_cell(sheet, cell, where);
        destroy_bitmap(cell);
    };
    put(doors, draw_door_base(), DOOR_BASE_CELL);
    put(doors, draw_door_frame(), DOOR_FRAME_CELL);
    for (int kind = 0; kind < DOOR_KIND_COUNT; kind++) {
        BITMAP *closed = draw_closed_leaf(kind);
        put(doors, draw_open_leaf(closed), door_leaf_cell(kind, 1));
        for (int state = 2; state < DOOR_STATE_COUNT; state++)
            put(doors, draw_wrecked_leaf(kind, state - 2), door_leaf_cell(kind, state));
        put(doors, closed, door_leaf_cell(kind, 0));
    }
    written = write_sheet(doors, "tileset/doors.bmp") && written;
    BITMAP *props = new_sheet(ROOFPROPS_SHEET_WIDTH, ROOFPROPS_SHEET_HEIGHT);
    for (int p = 0; p < ROOF_PROP_COUNT; p++)
        put(props, draw_roof_prop(p), roof_prop_cell(p));
    written = write_sheet(props, "tileset/roofprops.bmp") && written;
    BITMAP *markers = new_sheet(GAMEPLAY_SHEET_WIDTH, GAMEPLAY_SHEET_HEIGHT);
    for (int k = 0; k < GAMEPLAY_MARKER_COUNT; k++)
        put(markers, draw_gameplay_marker(k), gameplay_marker_cell(k));
    return write_sheet(markers, "tileset/gameplay.bmp") && written;
}
