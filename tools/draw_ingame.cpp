// The head-up display sheet (ingame.bmp): scanner frame and pieces, panel pips and switches, rank
// insignia and medals, markers, the end-of-round buttons and the fallen soldier's plate.
#include <cmath>

#include "tools/draw_kit.h"

namespace {

constexpr float PI = 3.14159265f;

// A small picture drawn pixel by pixel from rows of characters: '.' transparent, other characters
// index `palette` ('a' = palette[0], ...).
void put_rows(BITMAP *sheet, const SHEET_CELL &cell, const char *const *rows, const int *palette) {
    // The canvas starts out all MAGENTA, so a '.' pixel only has to be skipped to stay
    // transparent.
    BITMAP *p = new_canvas(cell.w, cell.h, MAGENTA);
    // A short row ends at its terminator and leaves the rest of the line transparent. Nothing
    // checks the number of rows or the letters: `rows` must hold at least cell.h strings, and each
    // letter must have an entry in `palette`.
    for (int y = 0; y < cell.h; y++)
        for (int x = 0; x < cell.w && rows[y][x]; x++)
            if (rows[y][x] != '.')
                putpixel(p, x, y, palette[rows[y][x] - 'a']);
    place_cell(sheet, p, cell);
    destroy_bitmap(p);
}

// Paints from back to front: dotted grid, range rings, three nested borders, then the brackets.
// Later layers overwrite earlier ones, so the order decides what stays visible.
void draw_scanner_frame(BITMAP *sheet) {
    const SHEET_CELL &c = SCANNER_FRAME_CELL;
    BITMAP *f = new_canvas(c.w, c.h, MAGENTA);
    int grid = rgb(34, 66, 58);
    // One k serves as column and as row and is limited by c.w alone, so the grid counts on a cell
    // about as high as it is wide.
    for (int k = 10; k < c.w - 5; k += 10) {
        // Steps of 2 make dotted lines. They start at 3 because the borders take pixels 0 to 2 on
        // every side.
        for (int y = 3; y < c.h - 3; y += 2)
            putpixel(f, k, y, grid);
        for (int x = 3; x < c.w - 3; x += 2)
            putpixel(f, x, k, grid);
    }
    // Range rings around the centre.
    for (int r : {24, 48})
        for (int a = 0; a < 360; a += 3) {
            // Every third degree gives 120 dots to a ring. With r = 24 and a = 30 the offsets are
            // 20.8 and 12, which round to the pixel (71, 62). Plain truncation would pull the dots
            // towards the centre and make the ring uneven.
            float t = a * PI / 180;
            putpixel(f, 50 + static_cast<int>(std::lround(std::cos(t) * r)),
                     50 + static_cast<int>(std::lround(std::sin(t) * r)), rgb(44, 90, 76));
        }
    // Each rectangle lies one pixel inside the one before. Together they fill a border three
    // pixels wide, which is why the grid and the brackets begin at 3.
    rect(f, 0, 0, c.w - 1, c.h - 1, rgb(20, 24, 28));
    rect(f, 1, 1, c.w - 2, c.h - 2, rgb(90, 100, 112));
    rect(f, 2, 2, c.w - 3, c.h - 3, rgb(42, 48, 56));
    // Corner brackets.
    int bracket = rgb(120, 200, 170);
    // sx and sy pick the corner, while dx and dy make both arms run inwards from it. For sx = 1
    // the arm starts at c.w - 4, the last column inside the border, and goes left for 9 pixels.
    for (int sx : {0, 1})
        for (int sy : {0, 1}) {
            int x = sx ? c.w - 4 : 3, y = sy ? c.h - 4 : 3;
            int dx = sx ? -1 : 1, dy = sy ? -1 : 1;
            for (int k = 0; k < 9; k++) {
                putpixel(f, x + dx * k, y, bracket);
                putpixel(f, x, y + dy * k, bracket);
            }
        }
    place_cell(sheet, f, c);
    destroy_bitmap(f);
}

void draw_scanner_pieces(BITMAP *sheet) {
    // Letters in the rows below are positions in this list, 'a' to 'k'. Add new colours at the
    // end, since an entry put in the middle would recolour every later letter.
    const int pal[] = {rgb(20, 60, 30),   rgb(110, 236, 130), rgb(255, 255, 220),
                       rgb(250, 230, 60), rgb(120, 96, 20),   rgb(250, 96, 86),
                       rgb(120, 24, 20),  rgb(200, 40, 36),   rgb(176, 184, 200),
                       rgb(96, 100, 126), rgb(255, 60, 50)};
    // The pieces have five rows of five characters, so their cells may be at most five pixels
    // high. A smaller cell shows only the top left part of its drawing.
    const char *soldier[] = {".aaa.", "abbba", "abbba", "abbba", ".aaa."};
    const char *selected[] = {".bbb.", "bcccb", "bcccb", "bcccb", ".bbb."};
    const char *objective[] = {"..d..", ".ded.", "deeed", ".ded.", "..d.."};
    const char *enemy[] = {".ggg.", "gfffg", "gfffg", "gfffg", ".ggg."};
    const char *blip[] = {".hhh.", "h...h", "h.k.h", "h...h", ".hhh."};
    const char *solid[] = {"iiiii", "iiiii", ".....", ".....", "....."};
    const char *light[] = {"jjjjj", ".....", ".....", ".....", "....."};
    const char *entry[] = {"ggggg", ".ggg.", "..g..", ".....", "....."};
    // Same shape as `entry` in the bright red 'k' instead of the dark red 'g', so only the colour
    // changes between the two marks.
    const char *entry_busy[] = {"kkkkk", ".kkk.", "..k..", ".....", "....."};
    // The position in this array is the number given to scanner_piece_cell, so the order must
    // match the cell layout. The entry marks and `light` have cells of their own and are placed
    // separately.
    const char *const *pieces[6] = {soldier, selected, objective, enemy, blip, solid};
    for (int k = 0; k < 6; k++)
        put_rows(sheet, scanner_piece_cell(k), pieces[k], pal);
    put_rows(sheet, SCANNER_MARK_CELLS[0], entry, pal);
    put_rows(sheet, SCANNER_MARK_CELLS[1], entry_busy, pal);
    put_rows(sheet, SCANNER_MARK_CELLS[2], light, pal);
}

void draw_panel_small_pieces(BITMAP *sheet) {
    // This palette is separate from the scanner's and gives the same letters other colours: 'b' is
    // amber here but green there. Rows can't be moved between the two functions without changing
    // their letters.
    const int pal[] = {rgb(16, 18, 20),   rgb(232, 190, 80),  rgb(120, 200, 250),
                       rgb(70, 74, 84),   rgb(236, 70, 56),   rgb(250, 236, 90),
                       rgb(150, 110, 40), rgb(180, 186, 200), rgb(255, 246, 200),
                       rgb(60, 110, 150), rgb(120, 40, 30)};
    // Rank insignia: one to three chevrons, a star, a star over a chevron.
    const char *rank1[] = {".......", ".......", "h.....h", "bh...hb",
                           ".bh.hb.", "..bhb..", "...b..."};
    const char *rank2[] = {"h.....h", "bh...hb", ".bhhhb.", "hbbhbbh",
                           "bh.b.hb", ".bh.hb.", "..bhb.."};
    const char *rank3[] = {"bh...hb", ".bh.hb.", "hbbhbbh", ".bh.hb.",
                           "hbbhbbh", ".bh.hb.", "..bhb.."};
    const char *rank4[] = {"...i...", "..ibi..", "ibbbbbi", ".ibbbi.",
                           ".ibibi.", "ib...bi", "......."};
    const char *rank5[] = {"...i...", "iiibiii", ".ibbbi.", ".ib.bi.",
                           "h.....h", "bh...hb", ".bbhbb."};
    // Ordered from the lowest rank to the highest, because k picks both the drawing and its cell.
    const char *const *ranks[5] = {rank1, rank2, rank3, rank4, rank5};
    for (int k = 0; k < 5; k++)
        put_rows(sheet, hud_rank_insignia_cell(k), ranks[k], pal);
    // Pips: action points amber, command points blue, empty dark; jammed forms red.
    const char *ap[] = {"abbbba", "abiiba", "abbbba", "abggba", "aaaaaa"};
    const char *cp[] = {"acccca", "acicca", "acccca", "ajjjja", "aaaaaa"};
    // The '.' pixels in the middle keep the pip hollow, so whatever lies behind it shows through.
    const char *empty[] = {"adddda", "a....a", "a....a", "adddda", "aaaaaa"};
    const char *ap_jam[] = {"aeeeea", "aeiiea", "aeeeea", "akkkka", "aaaaaa"};
    // Differs from `ap_jam` only in its second row, which lacks the pale 'i' highlight. That
    // highlight is all that tells the two jammed pips apart.
    const char *cp_jam[] = {"aeeeea", "aeeeea", "aeeeea", "akkkka", "aaaaaa"};
    const char *empty_jam[] = {"akkkka", "a....a", "a....a", "akkkka", "aaaaaa"};
    // Cell 0 of each pair holds the normal form and cell 1 the jammed one.
    put_rows(sheet, HUD_AP_PIP_CELLS[0], ap, pal);
    put_rows(sheet, HUD_CP_PIP_CELLS[0], cp, pal);
    put_rows(sheet, HUD_EMPTY_PIP_CELLS[0], empty, pal);
    put_rows(sheet, HUD_AP_PIP_CELLS[1], ap_jam, pal);
    put_rows(sheet, HUD_CP_PIP_CELLS[1], cp_jam, pal);
    put_rows(sheet, HUD_EMPTY_PIP_CELLS[1], empty_jam, pal);
    // Ammunition: full shells and empty slots; yellow on overwatch.
    const char *ammo[] = {".i.", "bib", "bbb", "bbb", "bbb", "ggg", "aaa"};
    const char *ammo_empty[] = {"...", "d.d", "d.d", "d.d", "d.d", "ddd", "aaa"};
    const char *ammo_ow[] = {".i.", "fif", "fff", "fff", "fff", "ggg", "aaa"};
    // The empty slot also changes from grey 'd' to 'g' on overwatch, so a weapon with no shells
    // left still shows its mode.
    const char *ammo_ow_empty[] = {"...", "g.g", "g.g", "g.g", "g.g", "ggg", "aaa"};
    // Index 0 is the ordinary look and index 1 the overwatch look, for shells, empty slots and the
    // reload marker alike.
    put_rows(sheet, HUD_AMMO_PIP_CELLS[0], ammo, pal);
    put_rows(sheet, HUD_AMMO_EMPTY_CELLS[0], ammo_empty, pal);
    put_rows(sheet, HUD_AMMO_PIP_CELLS[1], ammo_ow, pal);
    put_rows(sheet, HUD_AMMO_EMPTY_CELLS[1], ammo_ow_empty, pal);
    // Reload marker: a shell with a turn arrow.
    const char *reload[] = {".ccc..", "c...c.", "c..ccc", "c...c.", ".c....", "..cc.."};
    const char *reload_ow[] = {".fff..", "f...f.", "f..fff", "f...f.", ".f....", "..ff.."};
    put_rows(sheet, HUD_RELOAD_CELLS[0], reload, pal);
    put_rows(sheet, HUD_RELOAD_CELLS[1], reload_ow, pal);
    // Overlay switches: line of fire (crosshair), line of sight (eye), overwatch range (arc).
    const char *lof_off[] = {"...d...", ".ddddd.", ".d.d.d.", "dddadd.",
                             ".d.d.d.", ".ddddd.", "...d..."};
    const char *lof_on[] = {"...e...", ".eeeee.", ".e.e.e.", "eeeieee",
                            ".e.e.e.", ".eeeee.", "...e..."};
    const char *los_off[] = {".......", "..ddd..", ".d...d.", "d..d..d",
                             ".d...d.", "..ddd..", "......."};
    const char *los_on[] = {".......", "..ccc..", ".c...c.", "c.cic.c",
                            ".c...c.", "..ccc..", "......."};
    const char *ow_off[] = {"ddddddd", "d.....d", ".d...d.", "..d.d..",
                            "...d...", ".......", "...d..."};
    // Unlike the hollow off form, the arc is filled with 'b', so the two states differ in shape as
    // well as colour.
    const char *ow_on[] = {"fffffff", "fbbbbbf", ".fbbbf.", "..fbf..",
                           "...f...", ".......", "...f..."};
    // For all three switches cell 0 is off and cell 1 is on.
    put_rows(sheet, HUD_LOF_ICON_CELLS[0], lof_off, pal);
    put_rows(sheet, HUD_LOF_ICON_CELLS[1], lof_on, pal);
    put_rows(sheet, HUD_LOS_ICON_CELLS[0], los_off, pal);
    put_rows(sheet, HUD_LOS_ICON_CELLS[1], los_on, pal);
    put_rows(sheet, HUD_OWRANGE_ICON_CELLS[0], ow_off, pal);
    put_rows(sheet, HUD_OWRANGE_ICON_CELLS[1], ow_on, pal);
    // Service stripes: a silver bar, and the gold bar of five more missions.
    const char *stripe[] = {"ahhhhha", "ahiiiha", "ahhhhha", "ahhhhha", "ahdddha", "aaaaaaa"};
    const char *stripe_gold[] = {"abbbbba", "abiiiba", "abbbbba", "abbbbba", "abgggba", "aaaaaaa"};
    put_rows(sheet, SERVICE_STRIPE_CELLS[0], stripe, pal);
    put_rows(sheet, SERVICE_STRIPE_CELLS[1], stripe_gold, pal);
}

// Markers drawn four times larger and shrunk.
template <typename Draw> void put_smooth(BITMAP *sheet, const SHEET_CELL &cell, Draw draw) {
    // `draw` works in coordinates four times those of the cell, so a stroke 4 wide ends up about
    // one pixel wide. The canvas starts as MAGENTA, and whatever `draw` leaves alone stays
    // transparent.
    BITMAP *big = new_canvas(cell.w * 4, cell.h * 4, MAGENTA);
    draw(big);
    BITMAP *small = shrink_canvas(big, 4);
    place_cell(sheet, small, cell);
    // shrink_canvas hands back a second bitmap, so both have to be destroyed here. `draw` must not
    // keep or destroy the canvas it is given.
    destroy_bitmap(small);
    destroy_bitmap(big);
}

void draw_markers(BITMAP *sheet) {
    // Move-group marker: a green chevron on the soldier's back, pointing where he faces.
    put_smooth(sheet, GROUP_MARKER_CELL, [](BITMAP *b) {
        int dark = rgb(10, 30, 14), green = rgb(110, 240, 120);
        // Corner points are x, y pairs in the enlarged scale: the tip (26, 2) lands near (6.5,
        // 0.5) in the cell. The green triangle lies inside this dark one, which leaves a dark rim.
        int outer[6] = {26, 2, 50, 44, 2, 44};
        polygon(b, 3, outer, dark);
        int inner[6] = {26, 10, 43, 40, 9, 40};
        polygon(b, 3, inner, green);
        // Painting MAGENTA cuts a notch into the base and turns the triangle into a chevron. It
        // has to come after both fills, or they would close it again.
        int cut[6] = {26, 24, 34, 40, 18, 40};
        polygon(b, 3, cut, MAGENTA);
    });
    // Target icons: [0] seen (yellow corner brackets), [1] in the line of fire (red reticle).
    put_smooth(sheet, TARGET_ICON_CELLS[0], [](BITMAP *b) {
        int c = rgb(250, 226, 80), d = rgb(40, 30, 0);
        // The first pass lays dark strokes 8 wide, the second yellow ones 4 wide, leaving a dark
        // rim of 2 on each side. Finishing all dark strokes first keeps one arm's rim from
        // covering the yellow of the other where they meet.
        for (int pass = 0; pass < 2; pass++) {
            int col = pass ? c : d, w = pass ? 4 : 8;
            for (int sx : {0, 1})
                for (int sy : {0, 1}) {
                    float x = sx ? 46 : 6, y = sy ? 46 : 6;
                    float dx = sx ? -14 : 14, dy = sy ? -14 : 14;
                    thick_line(b, x, y, x + dx, y, w, col);
                    thick_line(b, x, y, x, y + dy, w, col);
                }
        }
    });
    put_smooth(sheet, TARGET_ICON_CELLS[1], [](BITMAP *b) {
        int c = rgb(250, 70, 56), d = rgb(50, 6, 4);
        // Circles one pixel wide are stacked into a band: radii 17 to 20 are red, while 15, 16, 21
        // and 22 form its dark edges.
        for (int r = 15; r <= 22; r++)
            circle(b, 26, 26, r, r < 17 || r > 20 ? d : c);
        for (int k = 0; k < 4; k++) {
            // Quarter turns give the four ticks. For k = 0 the dark stroke runs from (34, 26) to
            // (51, 26), and the red one is shorter by 1 at both ends and thinner, so it keeps a
            // dark edge. Starting at 8 or 9 leaves the centre open.
            float a = k * PI / 2;
            thick_line(b, 26 + std::cos(a) * 8, 26 + std::sin(a) * 8, 26 + std::cos(a) * 25,
                       26 + std::sin(a) * 25, 7, d);
            thick_line(b, 26 + std::cos(a) * 9, 26 + std::sin(a) * 9, 26 + std::cos(a) * 24,
                       26 + std::sin(a) * 24, 3, c);
        }
    });
    // Action markers: a corner badge telling that command points will be spent.
    const int marker_colours[2] = {rgb(90, 170, 250), rgb(250, 150, 50)};
    for (int k = 0; k < 2; k++) {
        int colour = marker_colours[k];
        put_smooth(sheet, ACTION_MARKER_CELLS[k], [colour](BITMAP *b) {
            // The right angle sits at (80, 80), so the badge fills the lower right corner and
            // leaves the rest of the cell transparent for the picture under it.
            int outer[6] = {80, 36, 80, 80, 36, 80};
            polygon(b, 3, outer, rgb(10, 14, 20));
            int inner[6] = {76, 44, 76, 76, 44, 76};
            polygon(b, 3, inner, colour);
            circlefill(b, 64, 64, 5, rgb(250, 250, 250));
        });
    }
}

// Medals of rank 1 (bronze) to 5 (gold with a star), on a ribbon.
void draw_rank_medals(BITMAP *sheet) {
    // `metals` and `ribbons` are read with the same k, so entry 0 of both belongs to rank 1 and
    // they must be changed together.
    const int metals[5] = {rgb(176, 112, 60), rgb(180, 184, 196), rgb(210, 170, 60),
                           rgb(220, 176, 70), rgb(240, 200, 80)};
    const int ribbons[5] = {rgb(120, 30, 30), rgb(40, 70, 140), rgb(30, 110, 60), rgb(130, 40, 130),
                            rgb(160, 30, 30)};
    for (int k = 0; k < 5; k++) {
        int metal = metals[k], ribbon = ribbons[k];
        put_smooth(sheet, rank_medal_cell(k), [k, metal, ribbon](BITMAP *b) {
            // The ribbon ends at y = 34 while the dark disc begins at y = 30, so the medal drawn
            // afterwards hides the ribbon's lower end.
            quad(b, 26, 0, 58, 0, 52, 34, 32, 34, ribbon);
            thick_line(b, 42, 0, 42, 30, 5, rgb(230, 220, 200));
            circlefill(b, 42, 56, 26, rgb(30, 22, 10));
            shaded_ellipse(b, 42, 56, 24, 24, metal);
            circle(b, 42, 56, 18, scale_colour(metal, 60));
            // Rank 1 gets 3 long rays and rank 5 gets 7, with a short ray between each two.
            int points = k + 3;
            for (int p = 0; p < points * 2; p++) {
                // Subtracting PI / 2 makes the first ray point straight up, since y grows
                // downwards. For rank 1 the rays are 60 degrees apart: p = 0 reaches (42, 42) with
                // radius 14, and p = 1 reaches about (47, 53) with radius 6.
                float a = p * PI / points - PI / 2;
                float r = p % 2 ? 6 : 14;
                thick_line(b, 42, 56, 42 + std::cos(a) * r, 56 + std::sin(a) * r, 4,
                           mix_colour(metal, rgb(255, 255, 255), 120));
            }
        });
    }
}

// The debriefing shows this plate for a soldier who fell: his empty helmet before a laurel.
void draw_fallen_badge(BITMAP *sheet) {
    put_smooth(sheet, FALLEN_BADGE_CELL, [](BITMAP *b) {
        int leaf = rgb(120, 130, 70);
        for (int side : {-1, 1})
            for (int k = 0; k < 9; k++) {
                // The angles run from 200 to 328 degrees, which is an arch above (116, 150)
                // because y grows downwards. `side` mirrors it about x = 116: for k = 0 the leaves
                // land at (37, 121) and (194, 121). The helmet comes later and covers the leaves
                // behind it.
                float a = (200 + k * 16) * PI / 180;
                float x = 116 + side * std::cos(a) * 84, y = 150 + std::sin(a) * 84;
                ellipsefill(b, static_cast<int>(x), static_cast<int>(y), 12, 7, leaf);
            }
        rectfill(b, 60, 200, 172, 250, rgb(56, 54, 60));
        rect(b, 60, 200, 172, 250, rgb(110, 106, 114));
        // The helmet.
        shaded_ellipse(b, 116, 120, 56, 62, rgb(120, 124, 132));
        rectfill(b, 76, 116, 156, 140, rgb(30, 30, 34));
        ellipsefill(b, 96, 128, 12, 8, rgb(150, 40, 30));
        ellipsefill(b, 136, 128, 12, 8, rgb(150, 40, 30));
        thick_line(b, 116, 60, 116, 100, 8, rgb(160, 164, 172));
        // A crack across it.
        thick_line(b, 80, 84, 104, 100, 3, rgb(20, 20, 22));
        thick_line(b, 104, 100, 98, 120, 3, rgb(20, 20, 22));
        // Seven marks, at x = 76 to 148 in steps of 12, stay inside the plate that spans 60 to
        // 172.
        for (int x = 76; x < 160; x += 12)
            rectfill(b, x, 216, x + 6, 234, rgb(150, 146, 154));
    });
}

void draw_end_round_buttons(BITMAP *sheet) {
    struct LOOK {
        int face, accent;
        bool pressed;
    };
    // looks[k] is drawn into cells[k], so both lists must keep the same order. The pressed look is
    // the second one and goes to END_ROUND_BUTTON_CELLS[2].
    const LOOK looks[3] = {{rgb(66, 72, 84), rgb(200, 150, 50), false},
                           {rgb(52, 56, 66), rgb(250, 200, 90), true},
                           {rgb(70, 40, 40), rgb(180, 60, 50), false}};
    const SHEET_CELL cells[3] = {END_ROUND_BUTTON_CELLS[0], END_ROUND_BUTTON_CELLS[2],
                                 END_ROUND_BUTTON_CELLS[3]};
    for (int k = 0; k < 3; k++) {
        const SHEET_CELL &c = cells[k];
        BITMAP *b = new_canvas(c.w, c.h, looks[k].face);
        // The factor falls by 2 with each row, 118 at the top and 98 in row 10, so the face
        // darkens downwards.
        for (int y = 0; y < c.h; y++)
            hline(b, 0, y, c.w - 1, scale_colour(looks[k].face, 118 - y * 2));
        int light = rgb(150, 156, 170), dark = rgb(16, 18, 22);
        // Light on the top and left edges makes a button look raised. Swapping the two colours
        // makes the same four lines look sunken.
        if (looks[k].pressed)
            std::swap(light, dark);
        hline(b, 0, 0, c.w - 1, light);
        vline(b, 0, 0, c.h - 1, light);
        hline(b, 0, c.h - 1, c.w - 1, dark);
        vline(b, c.w - 1, 0, c.h - 1, dark);
        // The slot that the round timer fills, 100 x 5 at (8, 14).
        rectfill(b, 7, 13, 108, 19, rgb(10, 12, 14));
        hline(b, 7, 20, 108, rgb(110, 116, 130));
        // Accent lamps at both ends.
        rectfill(b, 2, 13, 4, 19, looks[k].accent);
        // Lamps and slot are placed symmetrically about x = 57.5, which fits a button 116 pixels
        // wide. These numbers are fixed and don't follow c.w.
        rectfill(b, 111, 13, 113, 19, looks[k].accent);
        place_cell(sheet, b, c);
        destroy_bitmap(b);
    }
    const SHEET_CELL &t = ROUND_TIMER_BAR_CELL;
    BITMAP *bar = new_canvas(t.w, t.h, 0);
    for (int x = 0; x < t.w; x++) {
        // Red blends to yellow over the first 50 columns and yellow to green over the next 50. The
        // weight is 128 at x = 25, starts again from 0 at x = 50 and is 128 again at x = 75, so
        // the halves meet in the same yellow.
        int colour = x < 50 ? mix_colour(rgb(230, 40, 30), rgb(240, 210, 50), x * 256 / 50)
                            : mix_colour(rgb(240, 210, 50), rgb(70, 220, 90), (x - 50) * 256 / 50);
        // A brighter top row and a darker bottom row give the flat bar a rounded look.
        for (int y = 0; y < t.h; y++)
            putpixel(bar, x, y, scale_colour(colour, y == 0 ? 120 : (y == t.h - 1 ? 60 : 95)));
    }
    place_cell(sheet, bar, t);
    destroy_bitmap(bar);
}

} // namespace

// Creates one sheet and passes it to each drawing function, which fills its own cells. The file
// name is relative, and write_graphics_data_set calls set_art_folder before it runs this writer.
bool write_ingame_sheet() {
    BITMAP *sheet = new_sheet(INGAME_SHEET_WIDTH, INGAME_SHEET_HEIGHT);
    draw_scanner_frame(sheet);
    draw_scanner_pieces(sheet);
    draw_panel_small_pieces(sheet);
    draw_markers(sheet);
    draw_rank_medals(sheet);
    draw_fallen_badge(sheet);
    draw_end_round_buttons(sheet);
    // The result is kept so that the sheet can be destroyed whether or not saving worked. The
    // caller then combines it with the results of the other writers.
    bool written = save_art_bitmap(sheet, "gfx/ingame.bmp");
    destroy_bitmap(sheet);
    return written;
}
