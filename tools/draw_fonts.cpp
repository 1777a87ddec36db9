// The three fonts, drawn from one 5 x 8 pixel design: small as designed, medium in bold with a
// spacing row, large at twice the size with smoothed diagonals. Written as the 8-bit PCX grids
// that the library's font loader reads: glyphs on colour 0 with ink in colour 1, every glyph box
// framed by colour 255.
#include <cstring>
#include <string>
#include <vector>

#include "tools/draw_kit.h"

namespace {

// Each character's design string becomes a small pixel grid, is restyled for one of three fonts,
// and is packed with the others into a bordered 8-bit bitmap that is saved to disk. write_fonts
// starts one write_font per style, which has font_grid collect the glyphs through styled_glyph.
// Every style starts from base_glyph, and the two design_glyph functions at the end report on that
// same unstyled glyph. Glyphs go out in unbroken code order because the grid holds no codes: a
// box's position alone tells which character it is.
constexpr int GLYPH_ROWS = 8; // rows 0..6 above the baseline, row 7 the descenders
constexpr int GLYPH_COLS = 5;
constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 126;
constexpr int GLYPHS_PER_ROW = 16;
constexpr int INK = 1;
constexpr int BORDER = 255;

// The medium designs reuse this type with rows of other widths. Within one string all eight rows
// must be equally wide, since readers find a pixel at row * (width + 1) + column, the extra 1
// stepping over the blank.
struct GLYPH_DESIGN {
    char code;
    const char *rows; // 8 rows of 5 pixels, '#' ink, separated by blanks
};

// '@' is drawn as a colon: the game's texts write "1@ Name" for "1: Name".
const GLYPH_DESIGN glyph_designs[] = {
    {' ', "..... ..... ..... ..... ..... ..... ..... ....."},
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ....."},
    {'"', ".#.#. .#.#. ..... ..... ..... ..... ..... ....."},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. ....."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.. ....."},
    {'%', "##..# ##..# ...#. ..#.. .#... #..## #..## ....."},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ....."},
    {'\'', "..#.. ..#.. .#... ..... ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... .#... ..#.. ...#."},
    {')', ".#... ..#.. ...#. ...#. ...#. ...#. ..#.. .#..."},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ..... ....."},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ....."},
    {',', "..... ..... ..... ..... ..... .##.. ..#.. .#..."},
    {'-', "..... ..... ..... ##### ..... ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.. ....."},
    {'/', "....# ....# ...#. ..#.. .#... #.... #.... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###. ....."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... ##### ....."},
    {'3', "####. ....# ....# .###. ....# ....# ####. ....."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#. ....."},
    {'5', "##### #.... ####. ....# ....# #...# .###. ....."},
    {'6', ".###. #.... #.... ####. #...# #...# .###. ....."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#... ....."},
    {'8', ".###. #...# #...# .###. #...# #...# .###. ....."},
    {'9', ".###. #...# #...# .#### ....# ....# .###. ....."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ..... ....."},
    {';', "..... .##.. .##.. ..... .##.. ..#.. .#... ....."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#. ....."},
    {'=', "..... ..... ##### ..... ##### ..... ..... ....."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#... ....."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.. ....."},
    {'@', "..... .##.. .##.. ..... .##.. .##.. ..... ....."},
    {'A', ".###. #...# #...# ##### #...# #...# #...# ....."},
    {'B', "####. #...# #...# ####. #...# #...# ####. ....."},
    {'C', ".###. #...# #.... #.... #.... #...# .###. ....."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.. ....."},
    {'E', "##### #.... #.... ####. #.... #.... ##### ....."},
    {'F', "##### #.... #.... ####. #.... #.... #.... ....."},
    {'G', ".###. #...# #.... #.### #...# #...# .#### ....."},
    {'H', "#...# #...# #...# ##### #...# #...# #...# ....."},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.. ....."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...# ....."},
    {'L', "#.... #.... #.... #.... #.... #.... ##### ....."},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...# ....."},
    {'N', "#...# ##..# #.#.# #..## #...# #...# #...# ....."},
    {'O', ".###. #...# #...# #...# #...# #...# .###. ....."},
    {'P', "####. #...# #...# ####. #.... #.... #.... ....."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.# ....."},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...# ....."},
    {'S', ".#### #.... #.... .###. ....# ....# ####. ....."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'U', "#...# #...# #...# #...# #...# #...# .###. ....."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.. ....."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ....."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...# ....."},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ....."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... ##### ....."},
    {'[', ".###. .#... .#... .#... .#... .#... .###. ....."},
    {'\\', "#.... #.... .#... ..#.. ...#. ....# ....# ....."},
    {']', ".###. ...#. ...#. ...#. ...#. ...#. .###. ....."},
    {'^', "..#.. .#.#. #...# ..... ..... ..... ..... ....."},
    {'_', "..... ..... ..... ..... ..... ..... ##### ....."},
    {'`', ".#... ..#.. ..... ..... ..... ..... ..... ....."},
    {'a', "..... ..... .###. ....# .#### #...# .#### ....."},
    {'b', "#.... #.... ####. #...# #...# #...# ####. ....."},
    {'c', "..... ..... .###. #.... #.... #.... .###. ....."},
    {'d', "....# ....# .#### #...# #...# #...# .#### ....."},
    {'e', "..... ..... .###. #...# ##### #.... .###. ....."},
    {'f', "..##. .#... .#... ###.. .#... .#... .#... ....."},
    {'g', "..... ..... .#### #...# #...# .#### ....# .###."},
    {'h', "#.... #.... ####. #...# #...# #...# #...# ....."},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ....."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#. ....."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. ...#. ....."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.# ....."},
    {'n', "..... ..... #.##. ##..# #...# #...# #...# ....."},
    {'o', "..... ..... .###. #...# #...# #...# .###. ....."},
    {'p', "..... ..... ####. #...# #...# ####. #.... #...."},
    {'q', "..... ..... .#### #...# #...# .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #.... ....."},
    {'s', "..... ..... .#### #.... .###. ....# ####. ....."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##. ....."},
    {'u', "..... ..... #...# #...# #...# #..## .##.# ....."},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.. ....."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#. ....."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {'y', "..... ..... #...# #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... ##### ....."},
    {'{', "..##. ..#.. ..#.. .#... ..#.. ..#.. ..##. ....."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'}', ".##.. ..#.. ..#.. ...#. ..#.. ..#.. .##.. ....."},
    {'~', "..... ..... .#... #.#.# ...#. ..... ..... ....."},
};

// The bold of the medium font would close the one-pixel gaps of these glyphs and turn them into
// blocks, so the medium font draws them as they stand here: 8 rows of ink, any width, without
// the spacing column and row that every glyph gets.
const GLYPH_DESIGN medium_designs[] = {
    {'"', "##.## ##.## ..... ..... ..... ..... ..... ....."},
    {'#', "........ .##..##. ######## .##..##. ######## .##..##. ........ ........"},
    {'&', ".###... ##.##.. .###... ####.## ##.###. ##..##. .###.## ......."},
    {'*', "...... ..##.. #.##.# .####. #.##.# ..##.. ...... ......"},
    {'M', "##....## ###..### ##.##.## ##.##.## ##....## ##....## ##....## ........"},
    {'W', "##....## ##....## ##....## ##.##.## ##.##.## ###..### ##....## ........"},
    {'m', "........ ........ #######. ##.##.## ##.##.## ##.##.## ##.##.## ........"},
    {'w', "........ ........ ##....## ##....## ##.##.## ##.##.## .##..##. ........"},
};

// A glyph as a pixel grid, ink 1 and background 0.
struct GLYPH {
    // The ink is stored row by row, so it must hold w * h values and be laid out anew whenever w
    // changes.
    int w = 0, h = 0;
    std::vector<unsigned char> ink;
    // Pixels outside the grid read as background, which lets the bold and large styles look at
    // neighbours across an edge without checks of their own.
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : ink[y * w + x]; }
};

const GLYPH_DESIGN *find_design(int code) {
    for (const GLYPH_DESIGN &design : glyph_designs)
        if (design.code == code)
            return &design;
    // Null tells base_glyph that the code has no design.
    return nullptr;
}

// The designed glyph trimmed to its inked columns (a space stays 3 wide), plus one column of space.
GLYPH base_glyph(int code) {
    const GLYPH_DESIGN *design = find_design(code);
    // The grid starts empty, and the loop below is skipped for a code without a design, so such a
    // code comes out as a blank like the space.
    int grid[GLYPH_ROWS][GLYPH_COLS] = {};
    for (int row = 0; row < GLYPH_ROWS && design; row++)
        for (int col = 0; col < GLYPH_COLS; col++)
            grid[row][col] = design->rows[row * (GLYPH_COLS + 1) + col] == '#';
    // Starting values outside the grid, so the first inked column replaces both; last stays -1 if
    // nothing is inked.
    int first = GLYPH_COLS, last = -1;
    for (int col = 0; col < GLYPH_COLS; col++)
        for (int row = 0; row < GLYPH_ROWS; row++)
            if (grid[row][col]) {
                first = std::min(first, col);
                last = std::max(last, col);
            }
    GLYPH glyph;
    glyph.h = GLYPH_ROWS;
    // Without ink there are no columns to trim to, so the width is fixed here, and no spacing
    // column is added to it.
    if (last < 0) {
        glyph.w = 3;
        glyph.ink.assign(glyph.w * glyph.h, 0);
        return glyph;
    }
    // The inked columns plus one for spacing: 'A' inks columns 0 to 4 and becomes 6 wide, '!' inks
    // only column 2 and becomes 2 wide.
    glyph.w = last - first + 2;
    // Filled with zeros, because the loop below copies only the inked columns and leaves the
    // spacing column as it is.
    glyph.ink.assign(glyph.w * glyph.h, 0);
    for (int row = 0; row < GLYPH_ROWS; row++)
        for (int col = first; col <= last; col++)
            glyph.ink[row * glyph.w + col - first] = grid[row][col];
    return glyph;
}

// Bold: every ink pixel also inks its right neighbour; one spacing row below.
GLYPH bold_glyph(const GLYPH &base) {
    GLYPH glyph;
    // Bold ink spreads into the base's spacing column, so one more column is needed to keep a gap:
    // '!' goes from ink, blank to ink, ink, blank.
    glyph.w = base.w + 1;
    glyph.h = base.h + 1;
    // The zeros also supply the spacing row, which the loop never reaches. In the last column and
    // the first, the loop reads one pixel outside the base and gets 0.
    glyph.ink.assign(glyph.w * glyph.h, 0);
    for (int y = 0; y < base.h; y++)
        for (int x = 0; x < glyph.w; x++)
            glyph.ink[y * glyph.w + x] = base.at(x, y) | base.at(x - 1, y);
    return glyph;
}

// Twice the size; a diagonal step between two inked neighbours fills the corner between them, so
// curves and slants do not turn into staircases.
GLYPH large_glyph(const GLYPH &base) {
    GLYPH glyph;
    glyph.w = base.w * 2;
    glyph.h = base.h * 2;
    glyph.ink.assign(glyph.w * glyph.h, 0);
    for (int y = 0; y < base.h; y++)
        for (int x = 0; x < base.w; x++) {
            // Each base pixel becomes a block of 2 by 2. An inked pixel fills all four corners; an
            // empty one may gain single corners from the test below.
            int p = base.at(x, y);
            int up = base.at(x, y - 1), down = base.at(x, y + 1);
            int left = base.at(x - 1, y), right = base.at(x + 1, y);
            int corner[4] = {p, p, p, p}; // top left, top right, bottom left, bottom right
            // A corner fills only when the two neighbours beside it are inked and the pixel
            // diagonally between them is not. In '/' the ink steps from column 3 down to column 2:
            // the empty pixel under the upper one gets its top left corner, the empty pixel above
            // the lower one its bottom right. Where the diagonal pixel is inked too, the shape is
            // a true inner corner and stays square.
            if (!p) {
                corner[0] = up && left && !base.at(x - 1, y - 1);
                corner[1] = up && right && !base.at(x + 1, y - 1);
                corner[2] = down && left && !base.at(x - 1, y + 1);
                corner[3] = down && right && !base.at(x + 1, y + 1);
            }
            // The four writes are the block's top left, top right, bottom left and bottom right;
            // the doubled width is still the row length here.
            glyph.ink[(2 * y) * glyph.w + 2 * x] = corner[0];
            glyph.ink[(2 * y) * glyph.w + 2 * x + 1] = corner[1];
            glyph.ink[(2 * y + 1) * glyph.w + 2 * x] = corner[2];
            glyph.ink[(2 * y + 1) * glyph.w + 2 * x + 1] = corner[3];
        }
    // The space column of the base became two; keep one so the text is not too airy.
    glyph.w = std::max(2, glyph.w - 1);
    // The width has just shrunk but the ink still lies in rows of the old length, so it is copied
    // row by row, reading with base.w * 2 and writing with the new width. 'A' goes from 6 to 12 to
    // 11: ten columns of ink and one of space.
    GLYPH trimmed = glyph;
    trimmed.ink.assign(trimmed.w * trimmed.h, 0);
    for (int y = 0; y < trimmed.h; y++)
        for (int x = 0; x < trimmed.w; x++)
            trimmed.ink[y * trimmed.w + x] = glyph.ink[y * (base.w * 2) + x];
    return trimmed;
}

enum FONT_STYLE { FONT_STYLE_SMALL, FONT_STYLE_MEDIUM, FONT_STYLE_LARGE };

// A medium glyph of its own design, with a spacing column and row; false when it has none.
bool medium_glyph(int code, GLYPH &glyph) {
    for (const GLYPH_DESIGN &design : medium_designs) {
        if (design.code != code)
            continue;
        const char *rows = design.rows;
        // The first blank ends the first row, so its position is the design's width: 8 for 'M',
        // which makes the glyph 9 wide with its spacing column.
        int cols = static_cast<int>(strcspn(rows, " "));
        glyph.w = cols + 1;
        // This must equal the height bold_glyph gives, as both kinds stand side by side in the
        // medium font.
        glyph.h = GLYPH_ROWS + 1;
        // The last column and row keep these zeros as spacing.
        glyph.ink.assign(glyph.w * glyph.h, 0);
        for (int row = 0; row < GLYPH_ROWS; row++)
            for (int col = 0; col < cols; col++)
                glyph.ink[row * glyph.w + col] = rows[row * (cols + 1) + col] == '#';
        return true;
    }
    // The caller's glyph is untouched here, so styled_glyph falls back to the bold form.
    return false;
}

// Within one style every glyph must come out equally high, because font_grid takes the height from
// the first: 8 for small, 9 for medium, 16 for large.
GLYPH styled_glyph(int code, FONT_STYLE style) {
    GLYPH base = base_glyph(code);
    GLYPH own;
    if (style == FONT_STYLE_MEDIUM)
        return medium_glyph(code, own) ? own : bold_glyph(base);
    if (style == FONT_STYLE_LARGE)
        return large_glyph(base);
    return base;
}

// The loader's grid: rows of glyph boxes sharing one-pixel border lines.
BITMAP *font_grid(FONT_STYLE style) {
    // All glyphs are made before the bitmap, since its size depends on their widths.
    std::vector<GLYPH> glyphs;
    for (int code = FIRST_GLYPH; code <= LAST_GLYPH; code++)
        glyphs.push_back(styled_glyph(code, style));
    int h = glyphs[0].h;
    // Rounded up so that a partly filled last row counts: 95 glyphs give (95 + 15) / 16 = 6 rows,
    // the last with 15 glyphs.
    int rows = (static_cast<int>(glyphs.size()) + GLYPHS_PER_ROW - 1) / GLYPHS_PER_ROW;
    int width = 0;
    for (int row = 0; row < rows; row++) {
        // One border column at the left, then each glyph adds its width and the border column to
        // its right. The widest row sets the width of the bitmap.
        int w = 1;
        for (int i = row * GLYPHS_PER_ROW;
             i < std::min<int>(glyphs.size(), (row + 1) * GLYPHS_PER_ROW); i++)
            w += glyphs[i].w + 1;
        width = std::max(width, w);
    }
    // Each row takes its glyph height and a border line, plus one line to close the grid: the
    // small font is 6 * 9 + 1 = 55 high. The depth of 8 bits makes the pixel values plain colour
    // numbers.
    BITMAP *grid = create_bitmap_ex(8, width + 1, rows * (h + 1) + 1);
    // Everything starts as border and only the glyph boxes are painted over. That draws all the
    // lines at once and leaves the unused space to the right of shorter rows as border too.
    clear_to_color(grid, BORDER);
    for (size_t i = 0; i < glyphs.size(); i++) {
        int row = static_cast<int>(i) / GLYPHS_PER_ROW;
        // The left edge comes from adding up the glyphs before this one in its row, the same sum
        // as in the width pass; the two must agree or boxes would leave the bitmap or lose their
        // borders.
        int x = 1;
        for (size_t k = row * GLYPHS_PER_ROW; k < i; k++)
            x += glyphs[k].w + 1;
        // The third row of the small font starts at 1 + 2 * 9 = 19.
        int y = 1 + row * (h + 1);
        // Background pixels are written as well, since the box still holds the border colour.
        for (int gy = 0; gy < h; gy++)
            for (int gx = 0; gx < glyphs[i].w; gx++)
                putpixel(grid, x + gx, y + gy, glyphs[i].at(gx, gy) ? INK : 0);
    }
    return grid;
}

bool write_font(FONT_STYLE style, const char *relative) {
    BITMAP *grid = font_grid(style);
    PALETTE palette;
    // All entries are set first because a local palette starts with undefined values. Allegro's
    // palette components run from 0 to 63, so 63 is full brightness.
    for (int i = 0; i < PAL_SIZE; i++)
        palette[i] = RGB{0, 0, 0, 0};
    palette[INK] = RGB{63, 63, 63, 0};
    palette[BORDER] = RGB{63, 63, 0, 0};
    std::string path = art_path(relative);
    // The folders must exist before saving, so a failure there skips the save. save_bitmap returns
    // 0 on success and picks the format by the file name's extension.
    bool written = make_parent_folders(path) && save_bitmap(path.c_str(), grid, palette) == 0;
    // Freed whether or not the save succeeded.
    destroy_bitmap(grid);
    return written;
}

} // namespace

// The width includes the spacing column, so widths can be added up to measure a text: 'A' counts
// 6, a space 3, and a code without a design also 3.
int design_glyph_width(int code) {
    return base_glyph(code).w;
}

// Column 0 is the first inked column, as the glyph is trimmed. Positions outside the glyph give
// false. The glyph is built anew on each call.
bool design_glyph_ink(int code, int x, int y) {
    return base_glyph(code).at(x, y) != 0;
}

bool write_fonts() {
    // The first failure stops the chain: later fonts are not written, while those already saved
    // stay on disk.
    return write_font(FONT_STYLE_SMALL, "gfx/font_small.pcx") &&
           write_font(FONT_STYLE_MEDIUM, "gfx/font_medium.pcx") &&
           write_font(FONT_STYLE_LARGE, "gfx/font_large.pcx");
}
