// The front end's sheets: menu.bmp (doors, popup, progress bar, frame pieces, background tile,
// title, cursor), hudcolors.bmp for each chapter and the protected logo image.
#include <cmath>

#include "render/logo_scheme.h"
#include "tools/draw_kit.h"

namespace {

// The title image and the logo banner both draw this at scale 4 and centre it by its measured
// width, so a longer title eats into the margins of both.
const char *const GAME_TITLE = "DERELICT";

// The level is the blue channel, with red and green a little lower for a cold grey: level 100
// gives (88, 94, 100). Levels below 0 or above 255 are caught by the clamp in rgb.
int steel(int level) {
    return rgb(level * 88 / 100, level * 94 / 100, level);
}

// Deck-plate texture: brushed steel with faint horizontal streaks.
void brushed_steel(BITMAP *bmp, int x1, int y1, int x2, int y2, int level, ART_RANDOM &random) {
    for (int y = y1; y <= y2; y++) {
        // One offset is held for the entire row and makes the streak; the smaller one per pixel
        // adds grain. Together they stray at most 7 from the level, so 78 gives 71 to 85.
        int streak = art_range(random, -4, 4);
        for (int x = x1; x <= x2; x++) {
            int n = streak + art_range(random, -3, 3);
            putpixel(bmp, x, y, steel(level + n));
        }
    }
}

// Shadow disc, then a highlight up and to the left, then a dark dot at the lower right, to match
// the top left light of the kit's shapes. Level 90 uses 60, 140 and 35.
void rivet(BITMAP *bmp, int x, int y, int level) {
    circlefill(bmp, x, y, 2, steel(level - 30));
    circlefill(bmp, x - 1, y - 1, 1, steel(level + 50));
    putpixel(bmp, x + 1, y + 1, steel(level - 55));
}

void hazard_stripes(BITMAP *bmp, int x1, int y1, int x2, int y2, int phase) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            // Pixels with the same x + y share a band, which gives diagonals ten pixels wide that
            // step one pixel left per row. The sum must not be negative: division rounds towards
            // zero, so the band around zero would be twice as wide.
            bool yellow = ((x + y + phase) / 10) % 2 == 0;
            putpixel(bmp, x, y, yellow ? rgb(196, 160, 38) : rgb(34, 32, 30));
        }
}

// The closed menu doors: two heavy halves meeting in the middle, drawn over the whole 640 x 480.
void draw_menu_doors(BITMAP *sheet, ART_RANDOM &random) {
    // The layers are painted from back to front, and several later ones rely on covering earlier
    // ones. Only the horizontal positions and the seam follow the size constants; the panels,
    // bolts, lamps and lettering have fixed rows for a height of 480.
    const int w = MENU_DOORS_WIDTH, h = MENU_DOORS_HEIGHT, mid = w / 2;
    brushed_steel(sheet, 0, 0, w - 1, h - 1, 78, random);
    // Big panels, two per half, each recessed with a bevel.
    for (int half = 0; half < 2; half++) {
        // With a width of 640 the panels span columns 24 to 286 and 354 to 615, which leaves the
        // middle free for the bolts and the seam.
        int left = half == 0 ? 24 : mid + 34;
        int right = half == 0 ? mid - 34 : w - 25;
        const int tops[2] = {28, 254}, bottoms[2] = {226, 452};
        for (int p = 0; p < 2; p++) {
            rect(sheet, left - 2, tops[p] - 2, right + 2, bottoms[p] + 2, steel(40));
            for (int y = tops[p]; y <= bottoms[p]; y++)
                for (int x = left; x <= right; x++) {
                    // The steel already there is darkened instead of painted over, so its streaks
                    // run on through the recess.
                    int c = getpixel(sheet, x, y);
                    putpixel(sheet, x, y, scale_colour(c, 86));
                }
            hline(sheet, left - 1, tops[p] - 1, right + 1, steel(120));
            vline(sheet, left - 1, tops[p] - 1, bottoms[p] + 1, steel(112));
            hline(sheet, left - 1, bottoms[p] + 1, right + 1, steel(46));
            vline(sheet, right + 1, tops[p] - 1, bottoms[p] + 1, steel(46));
            // Diagonal braces in each panel.
            for (int k = -1; k <= 1; k++) {
                // The three lines start three pixels apart but share their end point, so the brace
                // narrows towards the bottom right.
                thick_line(sheet, left + 10, tops[p] + 10 + k * 3, right - 10, bottoms[p] - 10, 1,
                           steel(58));
            }
            // Drawn after the braces so that the rivets lie on top. In the left half they run from
            // column 32 to 256 in steps of 28.
            for (int x = left + 8; x <= right - 8; x += 28) {
                rivet(sheet, x, tops[p] + 7, 90);
                rivet(sheet, x, bottoms[p] - 7, 90);
            }
        }
        // Handles of the locking bolts.
        int bolt_x = half == 0 ? mid - 30 : mid + 8;
        for (int y : {120, 240, 360}) {
            bevel_box(sheet, bolt_x, y - 12, bolt_x + 22, y + 12, steel(104), 2);
            rectfill(sheet, bolt_x + 6, y - 3, bolt_x + 16, y + 3, steel(44));
        }
    }
    // The seam: hazard-striped edges with interlocking teeth.
    hazard_stripes(sheet, mid - 14, 0, mid + 13, h - 1, 0);
    // Each 40-row step puts the right tooth in its upper half and the left tooth in its lower
    // half, so the two sides interlock. The height should stay a multiple of 40 for the pattern to
    // end on a whole step.
    for (int y = 0; y < h; y += 40) {
        rectfill(sheet, mid - 2, y, mid + 1, y + 19, rgb(20, 20, 22));
        rectfill(sheet, mid - 14, y + 20, mid - 11, y + 39, steel(58));
        rectfill(sheet, mid + 10, y, mid + 13, y + 19, steel(58));
    }
    // The lock plate over the seam: a bevelled ring of bolts around an iris.
    const int cy = h / 2;
    circlefill(sheet, mid, cy, 78, steel(30));
    // Single circles from the outside in give the ring its slope, from level 70 at radius 76 to
    // level 130 at radius 56.
    for (int r = 76; r >= 56; r--)
        circle(sheet, mid, cy, r, steel(70 + (76 - r) * 3));
    circlefill(sheet, mid, cy, 55, steel(44));
    // Twelve rivets 30 degrees apart, at radius 66, midway between the ring's edges at 56 and 76.
    for (int k = 0; k < 12; k++) {
        float a = k * 3.14159265f / 6;
        rivet(sheet, mid + static_cast<int>(std::cos(a) * 66),
              cy + static_cast<int>(std::sin(a) * 66), 120);
    }
    for (int k = 0; k < 8; k++) {
        float a = k * 3.14159265f / 4 + 0.2f;
        // The centre is given as both the first and the last corner, which turns the quad into a
        // triangular blade. Blades start every 0.785 radians but span only 0.7, so a sliver of the
        // darker disc shows between them.
        quad(sheet, mid, cy, mid + std::cos(a) * 54, cy + std::sin(a) * 54,
             mid + std::cos(a + 0.7f) * 54, cy + std::sin(a + 0.7f) * 54, mid, cy,
             steel(k % 2 ? 62 : 74));
        thick_line(sheet, mid, cy, mid + std::cos(a) * 54, cy + std::sin(a) * 54, 2, steel(34));
    }
    // The hub comes after the blades to hide the point where they all meet.
    circlefill(sheet, mid, cy, 14, steel(96));
    circlefill(sheet, mid - 3, cy - 3, 6, steel(130));
    // The gap is drawn after the lock so that it splits the plate and the hub as well. It takes
    // one column from each half.
    vline(sheet, mid - 1, 0, h - 1, rgb(8, 8, 10));
    vline(sheet, mid, 0, h - 1, rgb(8, 8, 10));
    // Warning lamps and a stencilled number on each half.
    for (int half = 0; half < 2; half++) {
        // Columns mid - 100 and mid + 99 mirror each other about the gap, which lies between two
        // pixels, and both clear the lock's radius of 78.
        int lx = half == 0 ? mid - 100 : mid + 99;
        circlefill(sheet, lx, 240, 7, rgb(60, 20, 14));
        circlefill(sheet, lx, 240, 5, rgb(176, 52, 30));
        circlefill(sheet, lx - 2, 238, 2, rgb(250, 170, 120));
    }
    draw_lettering(sheet, "D-07", 50, 236, 2, steel(135), steel(95), steel(36));
    draw_lettering(sheet, "SEALED", mid + 120, 236, 2, steel(135), steel(95), steel(36));
    // Noise goes on last so that the flat shapes and the lettering get the same grain as the
    // steel.
    add_noise(sheet, 0, 0, w - 1, h - 1, 2, random);
}

// The popup box: a popup shows as much of its left part as its title needs, the loading popup all
// of it. Titles never outgrow the picture, so its right border shows only at full width; the
// accent line runs the whole width, under any title.
void draw_popup_box(BITMAP *sheet, ART_RANDOM &random) {
    const SHEET_CELL &c = POPUP_PIECE_CELLS[0];
    BITMAP *box = new_canvas(c.w, c.h, 0);
    for (int y = 0; y < c.h; y++)
        hline(box, 0, y, c.w - 1, rgb(22 + y / 6, 26 + y / 6, 34 + y / 5));
    // Every fourth row replaces the gradient with one flat colour, which gives faint scan lines.
    // The borders follow, so these rows do not cut through them.
    for (int y = 0; y < c.h; y += 4)
        hline(box, 0, y, c.w - 1, rgb(30, 34, 44));
    hline(box, 0, 0, c.w - 1, rgb(120, 130, 150));
    hline(box, 0, 1, c.w - 1, rgb(70, 78, 96));
    hline(box, 0, 2, c.w - 1, rgb(40, 46, 58));
    hline(box, 0, c.h - 3, c.w - 1, rgb(40, 46, 58));
    hline(box, 0, c.h - 2, c.w - 1, rgb(24, 26, 32));
    hline(box, 0, c.h - 1, c.w - 1, rgb(96, 104, 122));
    vline(box, 0, 0, c.h - 1, rgb(120, 130, 150));
    vline(box, 1, 1, c.h - 2, rgb(70, 78, 96));
    vline(box, c.w - 2, 1, c.h - 2, rgb(40, 46, 58));
    vline(box, c.w - 1, 0, c.h - 1, rgb(96, 104, 122));
    // A thin accent line between the lines of text and the buttons.
    hline(box, 2, 56, c.w - 3, rgb(110, 96, 52));
    // A dark row directly below makes the accent stand out. Both rows are fixed, so moving the
    // text or the buttons of a popup means moving them too.
    hline(box, 2, 57, c.w - 3, rgb(30, 28, 22));
    // The rectangle stops short of the border lines, so these keep their exact colours.
    add_noise(box, 2, 3, c.w - 3, c.h - 4, 2, random);
    place_cell(sheet, box, c);
    destroy_bitmap(box);
}

void draw_progress_pieces(BITMAP *sheet) {
    const SHEET_CELL &frame = POPUP_PIECE_CELLS[1];
    BITMAP *f = new_canvas(frame.w, frame.h, steel(70));
    // From the outside in: two bevel pixels, one of plain plate, one dark line, then the trough
    // from pixel 4 on. The trough is filled before the dark line is drawn around it.
    bevel_box(f, 0, 0, frame.w - 1, frame.h - 1, steel(84), 2);
    rectfill(f, 4, 4, frame.w - 5, frame.h - 5, rgb(10, 12, 16));
    rect(f, 3, 3, frame.w - 4, frame.h - 4, steel(40));
    place_cell(sheet, f, frame);
    destroy_bitmap(f);
    const SHEET_CELL &fill = POPUP_PIECE_CELLS[2];
    BITMAP *b = new_canvas(fill.w, fill.h, 0);
    for (int y = 0; y < fill.h; y++) {
        // The distance from the middle row sets the shade, so the bar looks round. In a fill ten
        // pixels high, row 0 gives 256, the dark end, and row 5 gives 0, the bright one.
        int t = std::abs(y * 2 - fill.h) * 256 / fill.h;
        int colour = mix_colour(rgb(250, 200, 90), rgb(150, 80, 16), t);
        hline(b, 0, y, fill.w - 1, colour);
    }
    // Notches every eight pixels divide the bar into segments. They leave out the first and last
    // row, so the edges stay unbroken.
    for (int x = 6; x < fill.w; x += 8)
        vline(b, x, 1, fill.h - 2, rgb(120, 66, 14));
    place_cell(sheet, b, fill);
    destroy_bitmap(b);
}

// Frame pieces: a four-pixel border profile (outer dark, bright, mid, inner dark) for every edge;
// the tall bottom corners carry an amber bracket.
void draw_frame_pieces(BITMAP *sheet) {
    const int profile[4] = {rgb(16, 18, 22), rgb(150, 160, 178), rgb(88, 96, 112), rgb(34, 38, 46)};
    for (int k = 0; k < 8; k++) {
        const SHEET_CELL &c = FRAME_PIECE_CELLS[k];
        BITMAP *p = new_canvas(c.w, c.h, profile[3]);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                // Distance into the border from the box's outside, per edge.
                int from_left = x, from_right = c.w - 1 - x;
                int from_top = y, from_bottom = c.h - 1 - y;
                int d = 3;
                // The pieces run clockwise from the top left corner: even numbers are corners, odd
                // ones are edges. Reordering FRAME_PIECE_CELLS would need the same change here and
                // in the bracket test below.
                bool left = k == 0 || k == 6 || k == 7, right = k == 2 || k == 3 || k == 4;
                bool top = k == 0 || k == 1 || k == 2, bottom = k == 4 || k == 5 || k == 6;
                if (left)
                    d = std::min(d, from_left);
                if (right)
                    d = std::min(d, from_right);
                if (top)
                    d = std::min(d, from_top);
                if (bottom)
                    d = std::min(d, from_bottom);
                // d is the distance from the nearest outer edge, capped at 3. Corners take the
                // smaller of their two distances, so the lines of both edges meet there: pixel (1,
                // 5) of the top left corner has d = 1, the bright line.
                putpixel(p, x, y, profile[d]);
            }
        if (k == 4 || k == 6) {
            // The amber bracket: the lower part of the side edges glows.
            for (int y = 4; y < c.h - 4; y++) {
                // The columns swap between the two corners so that the brighter one is on the
                // inner side of both. The first and last four rows keep the plain profile.
                int x = k == 4 ? 1 : 2;
                putpixel(p, x, y, rgb(210, 150, 50));
                putpixel(p, k == 4 ? 2 : 1, y, rgb(150, 96, 30));
            }
        }
        place_cell(sheet, p, c);
        destroy_bitmap(p);
    }
}

// The menu background tile: dark grating, seams on its left and top edges so copies form a grid.
void draw_menu_tile(BITMAP *sheet, ART_RANDOM &random) {
    const SHEET_CELL &c = MENU_BG_TILE_CELL;
    BITMAP *t = new_canvas(c.w, c.h, rgb(20, 22, 28));
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            // Slots are four pixels wide with bars of two between them, and nine high with bars of
            // three. The conditions on x and y keep a solid margin, so no slot is cut by the seams
            // or the tile's edge.
            bool slot = (x % 6 < 4) && (y % 12 < 9) && x > 3 && y > 3 && x < c.w - 3 && y < c.h - 3;
            int base = slot ? 12 : 26;
            putpixel(t, x, y, rgb(base, base + 2, base + 7));
        }
    // A light line with a dark one beside it reads as a groove. The right and bottom edges get
    // none, because the next copy brings its own and the seam would double.
    hline(t, 0, 0, c.w - 1, rgb(44, 48, 58));
    hline(t, 0, 1, c.w - 1, rgb(10, 11, 14));
    vline(t, 0, 0, c.h - 1, rgb(44, 48, 58));
    vline(t, 1, 0, c.h - 1, rgb(10, 11, 14));
    for (int x : {8, c.w - 8})
        for (int y : {8, c.h - 8}) {
            circlefill(t, x, y, 2, rgb(48, 52, 62));
            putpixel(t, x - 1, y - 1, rgb(80, 86, 98));
        }
    add_noise(t, 0, 0, c.w - 1, c.h - 1, 2, random);
    place_cell(sheet, t, c);
    destroy_bitmap(t);
}

void draw_title_image(BITMAP *sheet) {
    const SHEET_CELL &c = TITLE_IMAGE_CELL;
    BITMAP *t = new_canvas(c.w, c.h, MAGENTA);
    const int scale = 4;
    int w = lettering_width(GAME_TITLE, scale);
    // Starting at row 1 leaves row 0 for the outline, which reaches one pixel beyond the letters.
    draw_lettering(t, GAME_TITLE, (c.w - w) / 2, 1, scale, rgb(236, 226, 196), rgb(150, 110, 50),
                   rgb(22, 18, 14));
    place_cell(sheet, t, c);
    destroy_bitmap(t);
}

// The mouse cursor: a targeting reticle centred on its hot spot.
void draw_mouse_cursor(BITMAP *sheet) {
    const SHEET_CELL &c = MOUSE_CURSOR_CELL;
    const int h = MOUSE_CURSOR_HOT_SPOT;
    BITMAP *big = new_canvas(c.w * 4, c.h * 4, MAGENTA);
    // Each finished pixel comes from a 4 x 4 block, so adding 2 puts the centre in the middle of
    // the block that shrinks to the hot spot.
    int cx = h * 4 + 2, cy = h * 4 + 2;
    int dark = rgb(12, 14, 10), bright = rgb(120, 250, 140);
    circle(big, cx, cy, 26, dark);
    for (int r = 23; r <= 25; r++)
        circle(big, cx, cy, r, dark);
    // The bright ring is three pixels thick between dark ones, which shrinks to a thin line with
    // dark edging that shows up on light and dark backgrounds.
    for (int r = 20; r <= 22; r++)
        circle(big, cx, cy, r, bright);
    for (int r = 17; r <= 19; r++)
        circle(big, cx, cy, r, dark);
    const int arms[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (auto &a : arms) {
        // The dark bar is wider and two pixels longer at both ends, so it frames the bright one
        // drawn over it. With its round cap it reaches 40 pixels from the centre, 10 after
        // shrinking, and it leaves a gap around the centre dot.
        thick_line(big, cx + a[0] * 10, cy + a[1] * 10, cx + a[0] * 36, cy + a[1] * 36, 8, dark);
        thick_line(big, cx + a[0] * 12, cy + a[1] * 12, cx + a[0] * 34, cy + a[1] * 34, 3, bright);
    }
    circlefill(big, cx, cy, 3, bright);
    BITMAP *small = shrink_canvas(big, 4);
    place_cell(sheet, small, c);
    destroy_bitmap(small);
    destroy_bitmap(big);
}

bool write_menu_sheet() {
    // One source runs through the doors, the popup box and the tile in turn. Reordering these
    // calls, or drawing one more number in an earlier one, changes the noise of all that follow.
    ART_RANDOM random = art_random(0x3E1);
    BITMAP *sheet = new_sheet(MENU_SHEET_WIDTH, MENU_SHEET_HEIGHT);
    draw_menu_doors(sheet, random);
    draw_popup_box(sheet, random);
    draw_progress_pieces(sheet);
    draw_frame_pieces(sheet);
    draw_menu_tile(sheet, random);
    draw_title_image(sheet);
    draw_mouse_cursor(sheet);
    // The result is kept so that the sheet is destroyed whether or not the file could be written.
    bool written = save_art_bitmap(sheet, "gfx/menu.bmp");
    destroy_bitmap(sheet);
    return written;
}

bool write_hud_colours(const SQUAD_COLOURS &colours, const char *relative) {
    BITMAP *sheet = new_canvas(HUD_COLORS_SHEET_WIDTH, HUD_COLORS_SHEET_HEIGHT, 0);
    // Each colour is a single pixel at its own place in the table, so the six must be written
    // exactly, with no noise or shading. The rest of the sheet stays black.
    for (int k = 0; k < 6; k++)
        putpixel(sheet, HUD_COLOR_PIXELS[k][0], HUD_COLOR_PIXELS[k][1], colours.ui[k]);
    bool written = save_art_bitmap(sheet, relative);
    destroy_bitmap(sheet);
    return written;
}

// The logo picture before scrambling: the banner across the top (black background, which the
// credits show as transparent) and the emblem at the bottom right (magenta background).
BITMAP *draw_logo_picture() {
    BITMAP *picture = new_canvas(LOGO_PICTURE_WIDTH, LOGO_PICTURE_HEIGHT, MAGENTA);
    const SHEET_CELL &b = LOGO_BANNER_CELL;
    rectfill(picture, b.x, b.y, b.x + b.w - 1, b.y + b.h - 1, 0);
    const int scale = 4;
    int w = lettering_width(GAME_TITLE, scale);
    int x = b.x + (b.w - w) / 2;
    // Five rows fade from bronze to dark brown, with weights from 0 to 240. They start at row 40,
    // below the lettering, whose outline ends at row 36.
    for (int k = 0; k < 5; k++)
        hline(picture, b.x + 8, b.y + 40 + k, b.x + b.w - 9,
              mix_colour(rgb(150, 100, 30), rgb(40, 28, 10), k * 60));
    draw_lettering(picture, GAME_TITLE, x, b.y + 4, scale, rgb(240, 232, 206), rgb(154, 112, 52),
                   rgb(70, 40, 12));

    const SHEET_CELL &e = LOGO_EMBLEM_CELL;
    BITMAP *big = new_canvas(e.w * 4, e.h * 4, MAGENTA);
    int cx = big->w / 2, cy = big->h / 2;
    // Discs laid on one another leave rims of 12 and 18 pixels, which become 3 and 4.5 after
    // shrinking by 4.
    circlefill(big, cx, cy, 226, rgb(30, 24, 16));
    circlefill(big, cx, cy, 214, rgb(170, 120, 44));
    circlefill(big, cx, cy, 196, rgb(18, 20, 28));
    // Stars.
    ART_RANDOM random = art_random(0x51A5);
    for (int k = 0; k < 60; k++) {
        // The two numbers are drawn in separate declarations, which fixes x before y; as arguments
        // of one call their order would be up to the compiler.
        int sx = cx + art_range(random, -180, 180), sy = cy + art_range(random, -180, 180);
        // Points in the corners of the square fall outside the circle and are dropped, not drawn
        // again, so there may be fewer than 60 stars. With a radius of up to 4 they stay inside
        // the dark disc of 196.
        if ((sx - cx) * (sx - cx) + (sy - cy) * (sy - cy) < 185 * 185)
            circlefill(big, sx, sy, art_range(random, 1, 4), rgb(190, 200, 220));
    }
    // The derelict: a long hull seen from below-left, broken at the stern.
    int hull = rgb(92, 98, 112);
    // All corners of the ship lie within 196 of the centre, so it does not run over the rim. The
    // stern piece shares two corners with the hull and joins it without a gap.
    quad(big, cx - 170, cy + 30, cx + 120, cy - 60, cx + 150, cy - 20, cx - 150, cy + 70, hull);
    quad(big, cx - 120, cy + 10, cx + 40, cy - 40, cx + 60, cy - 80, cx - 90, cy - 30,
         rgb(70, 76, 90));
    quad(big, cx + 120, cy - 60, cx + 176, cy - 76, cx + 186, cy - 40, cx + 150, cy - 20,
         rgb(60, 64, 76));
    // Seven lit ports climb 12 pixels for every 36 to the right, close to the slope of the hull.
    for (int k = 0; k < 7; k++)
        circlefill(big, cx - 120 + k * 36, cy + 34 - k * 12, 6, rgb(240, 180, 90));
    thick_line(big, cx - 150, cy + 70, cx + 150, cy - 20, 6, rgb(40, 42, 50));
    BITMAP *emblem = shrink_canvas(big, 4);
    // A plain copy is enough, since the magenta around the emblem lands on the picture's own
    // magenta.
    blit(emblem, picture, 0, 0, e.x, e.y, e.w, e.h);
    destroy_bitmap(emblem);
    destroy_bitmap(big);
    return picture;
}

bool write_logo_image() {
    BITMAP *picture = draw_logo_picture();
    BITMAP *stored = scramble_logo_picture(picture);
    // The null test comes before saving, and the scrambled picture is a separate bitmap, so both
    // are destroyed here.
    bool written = stored && save_art_bitmap(stored, "gfx/logos.bmp");
    if (stored)
        destroy_bitmap(stored);
    destroy_bitmap(picture);
    return written;
}

} // namespace

bool write_menu_graphics() {
    bool written = write_menu_sheet();
    // The call stands before && so that it runs even after an earlier failure. With written first,
    // a failed menu.bmp would also skip the files after it.
    written = write_hud_colours(squad_colours[0], "gfx/hudcolors.bmp") && written;
    written = write_hud_colours(squad_colours[1], "squads/1/gfx/hudcolors.bmp") && written;
    return write_logo_image() && written;
}
