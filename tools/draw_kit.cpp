// The generator's drawing kit: random source, colours, shaded shapes, shrinking, cells and files.
#include "tools/draw_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

// The odd multiplier maps different seeds to different states modulo 2^32, so nearby seeds still
// start far apart.
ART_RANDOM art_random(uint32_t seed) {
    return ART_RANDOM{seed * 2654435761u + 12345u};
}

uint32_t art_next(ART_RANDOM &random) {
    // xorshift32: small, fast and the same everywhere.
    uint32_t x = random.state ? random.state : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random.state = x;
    return x;
}

int art_range(ART_RANDOM &random, int low, int high) {
    if (high <= low)
        return low;
    return low + static_cast<int>(art_next(random) % static_cast<uint32_t>(high - low + 1));
}

float art_unit(ART_RANDOM &random) {
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and 1 itself is
    // not reached.
    return (art_next(random) & 0xFFFFFF) / 16777216.0f;
}

static int clamp_channel(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Clamping comes before packing because a channel of 300 would spill into its neighbour and a
// negative one would set every higher bit. rgb(300, -5, 16) gives 0xFF0010. The top byte stays
// zero, so no result equals the -1 that getpixel and draw_lettering use as a special value.
int rgb(int r, int g, int b) {
    return (clamp_channel(r) << 16) | (clamp_channel(g) << 8) | clamp_channel(b);
}
int red_of(int colour) {
    return (colour >> 16) & 255;
}
int green_of(int colour) {
    return (colour >> 8) & 255;
}
int blue_of(int colour) {
    return colour & 255;
}

// Percentages above 100 brighten until a channel hits 255: at 125 percent a channel of 200 becomes
// 250, but 220 would be 275 and stops at 255.
int scale_colour(int colour, int percent) {
    return rgb(red_of(colour) * percent / 100, green_of(colour) * percent / 100,
               blue_of(colour) * percent / 100);
}

int mix_colour(int a, int b, int t) {
    // The two weights must add up to 256 for the shift by 8 to be a true average. The clamp also
    // lets callers run past the end, as draw_lettering does on its last glyph row.
    t = std::clamp(t, 0, 256);
    return rgb((red_of(a) * (256 - t) + red_of(b) * t) >> 8,
               (green_of(a) * (256 - t) + green_of(b) * t) >> 8,
               (blue_of(a) * (256 - t) + blue_of(b) * t) >> 8);
}

// The depth is fixed at 32 bits so that pixels hold the packed values of rgb whatever the current
// colour depth is. The caller destroys the bitmap.
BITMAP *new_canvas(int w, int h, int fill) {
    BITMAP *bmp = create_bitmap_ex(32, w, h);
    clear_to_color(bmp, fill);
    return bmp;
}

void quad(BITMAP *bmp, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
          float y4, int colour) {
    // The corners must follow one another around the outline, since polygon joins them in the
    // order given; swapping two neighbours draws a bow tie.
    int points[8] = {static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
                     static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)),
                     static_cast<int>(std::lround(x3)), static_cast<int>(std::lround(y3)),
                     static_cast<int>(std::lround(x4)), static_cast<int>(std::lround(y4))};
    polygon(bmp, 4, points, colour);
}

void thick_line(BITMAP *bmp, float x1, float y1, float x2, float y2, float width, int colour) {
    float dx = x2 - x1, dy = y2 - y1;
    float length = std::sqrt(dx * dx + dy * dy);
    float half = width / 2;
    // A line this short has no usable direction and would divide by almost zero below, so it
    // becomes a dot.
    if (length < 0.01f) {
        circlefill(bmp, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(half), colour);
        return;
    }
    // The line's direction turned by a quarter and scaled to half the width. A horizontal line of
    // width 4 gets (0, 2), so its sides lie two pixels above and below it.
    float nx = -dy / length * half, ny = dx / length * half;
    quad(bmp, x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny, colour);
    // Round caps reach half the width beyond both end points, so a line covers more than its given
    // length.
    circlefill(bmp, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
               static_cast<int>(half), colour);
    circlefill(bmp, static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)),
               static_cast<int>(half), colour);
}

void shaded_ellipse(BITMAP *bmp, float cx, float cy, float rx, float ry, int colour) {
    const int steps = 8;
    // Eight ellipses go from largest to smallest, because a larger one drawn later would hide the
    // rest. Brightness climbs from 62 to 125 percent while the centre drifts up and left. Each
    // radius shrinks faster than its centre moves, so the inner ones stay within the first.
    for (int k = 0; k < steps; k++) {
        float t = static_cast<float>(k) / steps;
        float sx = rx * (1 - t * 0.75f), sy = ry * (1 - t * 0.75f);
        float ox = -rx * 0.3f * t, oy = -ry * 0.3f * t;
        int c = scale_colour(colour, 62 + k * 9);
        ellipsefill(bmp, static_cast<int>(std::lround(cx + ox)),
                    static_cast<int>(std::lround(cy + oy)),
                    std::max(1, static_cast<int>(std::lround(sx))),
                    std::max(1, static_cast<int>(std::lround(sy))), c);
    }
}

void bevel_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour, int depth) {
    rectfill(bmp, x1, y1, x2, y2, colour);
    // Each turn draws one ring further in and softens the contrast: the first two rings mix 90/256
    // and 70/256 of white and darken to 55 and 67 percent. The dark lines come last and so own the
    // top right and bottom left corners.
    for (int i = 0; i < depth; i++) {
        int light = mix_colour(colour, rgb(255, 255, 255), 90 - i * 20);
        int dark = scale_colour(colour, 55 + i * 12);
        hline(bmp, x1 + i, y1 + i, x2 - i, light);
        vline(bmp, x1 + i, y1 + i, y2 - i, light);
        hline(bmp, x1 + i, y2 - i, x2 - i, dark);
        vline(bmp, x2 - i, y1 + i, y2 - i, dark);
    }
}

void add_noise(BITMAP *bmp, int x1, int y1, int x2, int y2, int amount, ART_RANDOM &random) {
    for (int y = std::max(0, y1); y <= std::min(bmp->h - 1, y2); y++)
        for (int x = std::max(0, x1); x <= std::min(bmp->w - 1, x2); x++) {
            int c = getpixel(bmp, x, y);
            if (c == MAGENTA)
                continue;
            // One offset serves all three channels, so the noise changes brightness and hardly the
            // hue. Skipped magenta pixels draw no number, so the shape of the picture affects the
            // noise that follows.
            int n = art_range(random, -amount, amount);
            putpixel(bmp, x, y, rgb(red_of(c) + n, green_of(c) + n, blue_of(c) + n));
        }
}

BITMAP *shrink_canvas(BITMAP *big, int factor) {
    int w = big->w / factor, h = big->h / factor;
    BITMAP *small = new_canvas(w, h, MAGENTA);
    // Half the block, rounded up: 8 of 16 pixels for factor 4, 5 of 9 for factor 3. It is at least
    // 1, which keeps the division below away from a zero count. Source rows and columns left over
    // after dividing by the factor are dropped.
    int needed = (factor * factor + 1) / 2;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int count = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < factor; j++)
                for (int i = 0; i < factor; i++) {
                    int c = getpixel(big, x * factor + i, y * factor + j);
                    if (c == MAGENTA)
                        continue;
                    count++;
                    r += red_of(c);
                    g += green_of(c);
                    b += blue_of(c);
                }
            if (count >= needed)
                putpixel(small, x, y, rgb(r / count, g / count, b / count));
        }
    return small;
}

void outline_sprite(BITMAP *bmp, int colour) {
    // Neighbours are read from an untouched copy. Reading bmp itself would take fresh outline
    // pixels for drawn ones and let the outline creep across the background.
    BITMAP *copy = new_canvas(bmp->w, bmp->h, MAGENTA);
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            if (getpixel(copy, x, y) != MAGENTA)
                continue;
            bool beside = false;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4 && !beside; k++) {
                int c = getpixel(copy, x + dx[k], y + dy[k]);
                // getpixel gives -1 outside the bitmap, which must not count as a drawn neighbour.
                // Diagonal neighbours are not looked at, so corners of the outline stay open.
                beside = c != MAGENTA && c != -1;
            }
            if (beside)
                putpixel(bmp, x, y, colour);
        }
    destroy_bitmap(copy);
}

BITMAP *turned_copy(BITMAP *bmp, int quarters) {
    int n = bmp->w;
    BITMAP *out = new_canvas(n, n, MAGENTA);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            int sx = x, sy = y;
            // Works backwards from the output pixel, one quarter at a time. The mask wraps the
            // count, so 5 turns once and -1 turns three times, which is one turn anticlockwise.
            for (int q = 0; q < (quarters & 3); q++) {
                // One clockwise quarter: the pixel at (x, y) comes from (y, n - 1 - x).
                int tx = sy, ty = n - 1 - sx;
                sx = tx;
                sy = ty;
            }
            putpixel(out, x, y, getpixel(bmp, sx, sy));
        }
    return out;
}

BITMAP *new_sheet(int w, int h) {
    return new_canvas(w, h, GREEN);
}

// Magenta pixels are copied like the others, so the cell replaces whatever was in its rectangle.
// Both bitmaps stay with the caller.
void place_cell(BITMAP *sheet, BITMAP *cell, int x, int y) {
    for (int j = 0; j < cell->h; j++)
        for (int i = 0; i < cell->w; i++) {
            int c = getpixel(cell, i, j);
            if (c == GREEN)
                c = rgb(0, 254, 0);
            putpixel(sheet, x + i, y + j, c);
        }
    if (getpixel(sheet, x, y) == GREEN)
        putpixel(sheet, x, y, MAGENTA);
}

void place_cell(BITMAP *sheet, BITMAP *cell, const SHEET_CELL &where) {
    place_cell(sheet, cell, where.x, where.y);
}

// Shared by every save through art_path, so the folder has to be set before the first file is
// written. Until then paths start from the current directory.
static std::string art_folder = ".";

void set_art_folder(const char *folder) {
    art_folder = folder;
}

std::string art_path(const std::string &relative) {
    return art_folder + "/" + relative;
}

bool make_parent_folders(const std::string &path) {
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;
    // The error code is tested instead of the return value, because create_directories also
    // returns false when the folders already exist.
    std::filesystem::create_directories(parent, error);
    return !error;
}

bool save_art_bitmap(BITMAP *bmp, const std::string &relative) {
    std::string path = art_path(relative);
    if (!make_parent_folders(path))
        return false;
    return save_bitmap(path.c_str(), bmp, nullptr) == 0;
}

bool save_art_text(const std::string &relative, const std::string &text) {
    std::string path = art_path(relative);
    if (!make_parent_folders(path))
        return false;
    // Binary mode keeps line ends as given, so the bytes are the same on each platform.
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may reach the disk only on closing, so a full disk can show up here. fclose
    // stands first so that the file is closed after a short write too.
    return fclose(file) == 0 && written;
}

int lettering_width(const char *text, int scale) {
    int w = 0;
    for (const char *c = text; *c; c++)
        w += design_glyph_width(static_cast<unsigned char>(*c)) * scale;
    // Each glyph's width includes a spacing column, and the one after the last glyph is taken off
    // again. Two glyphs of width 6 at scale 4 measure 48 - 4 = 44. Empty text measures 0.
    return w > 0 ? w - scale : 0;
}

int draw_lettering(BITMAP *bmp, const char *text, int x, int y, int scale, int top, int bottom,
                   int outline) {
    const int rows = 8;
    // The outline of the whole text is drawn before any filling, since the ring of one block would
    // otherwise cover the block beside it. An outline of -1 starts at the second pass.
    for (int pass = outline == -1 ? 1 : 0; pass < 2; pass++) {
        int cx = x;
        for (const char *c = text; *c; c++) {
            int code = static_cast<unsigned char>(*c);
            int w = design_glyph_width(code);
            for (int gy = 0; gy < rows; gy++)
                for (int gx = 0; gx < w; gx++) {
                    if (!design_glyph_ink(code, gx, gy))
                        continue;
                    int px = cx + gx * scale, py = y + gy * scale;
                    if (pass == 0) {
                        rectfill(bmp, px - 1, py - 1, px + scale, py + scale, outline);
                        continue;
                    }
                    for (int j = 0; j < scale; j++) {
                        // The shade is taken per pixel row, not per block, so large letters get a
                        // smooth ramp. At scale 2 the seventh glyph row ends at 13 * 256 / 14 =
                        // 237, and the eighth reaches 256 or more, which mix_colour holds at the
                        // bottom colour.
                        int colour = mix_colour(top, bottom, (gy * scale + j) * 256 / (7 * scale));
                        hline(bmp, px, py + j, px + scale - 1, colour);
                    }
                }
            cx += w * scale;
        }
    }
    return lettering_width(text, scale);
}

BITMAP *smooth_enlarge(BITMAP *bmp, int factor) {
    BITMAP *out = new_canvas(bmp->w * factor, bmp->h * factor, MAGENTA);
    auto at = [bmp](int x, int y) {
        return getpixel(bmp, std::clamp(x, 0, bmp->w - 1), std::clamp(y, 0, bmp->h - 1));
    };
    for (int y = 0; y < out->h; y++)
        for (int x = 0; x < out->w; x++) {
            // Pixel centres are matched, not corners, so the picture does not shift. With factor
            // 4, x = 0 maps to -0.375, which lies between columns -1 and 0; at() then repeats the
            // edge pixel.
            float fx = (x + 0.5f) / factor - 0.5f, fy = (y + 0.5f) / factor - 0.5f;
            int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            float tx = fx - x0, ty = fy - y0;
            int nearest = at(static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
            if (nearest == MAGENTA)
                continue;
            float r = 0, g = 0, b = 0, weight = 0;
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < 2; i++) {
                    int c = at(x0 + i, y0 + j);
                    if (c == MAGENTA)
                        continue;
                    float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                    r += red_of(c) * w;
                    g += green_of(c) * w;
                    b += blue_of(c) * w;
                    weight += w;
                }
            // Magenta neighbours were left out of the sums, so dividing by the weight actually
            // gathered keeps them from tinting or darkening the edge.
            if (weight > 0)
                putpixel(out, x, y,
                         rgb(static_cast<int>(r / weight), static_cast<int>(g / weight),
                             static_cast<int>(b / weight)));
        }
    return out;
}
