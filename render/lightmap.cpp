// The lightmap: rings of grey light drawn from the widest and darkest inwards, masked to what
// the squad sees, smoothed on a 4-pixel grid and averaged per cell; then laid over the view.
#include "render/lightmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/options.h"
#include "core/program.h"
#include "core/records.h"
#include "render/blend/blend.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/view.h"

int light_grid[LIGHT_GRID_COLUMNS][LIGHT_GRID_ROWS];
LIGHT_ROW_SPAN light_row_spans[LIGHT_GRID_ROWS];
// Above 0 it is a light level, 0 paints the cell black, and CELL_LIGHT_REFINED sends darken_cells
// on to darken_blocks. average_cells fills it for the low and combined qualities alone.
int cell_light[CELL_LIGHT_COLUMNS][CELL_LIGHT_ROWS];
int soldier_animating = 0;

static int grey(int level) {
    return makecol32(level, level, level);
}

static bool on_screen(BITMAP *bmp, int x, int y) {
    return bmp && x >= 0 && y >= 0 && x < bmp->w && y < bmp->h;
}

// The lightmap is drawn in greys, so one channel is the whole level. A point off the bitmap, or a
// null bitmap, reads as 0, which is full darkness.
static int red_at(BITMAP *bmp, int x, int y) {
    return on_screen(bmp, x, y) ? int((reinterpret_cast<uint32_t *>(bmp->line[y])[x] >> 16) & 255)
                                : 0;
}

int get_light_at(int x, int y) {
    if (x < 0 || y < 0 || x >= game_width || y >= game_height || !lightmap)
        return 0;
    // Pure black in the floor layer means no floor; the mask drops the top byte, which is no part
    // of the colour. Without a floor layer the lightmap alone decides.
    if (floor_layer && on_screen(floor_layer, x, y) &&
        (reinterpret_cast<uint32_t *>(floor_layer->line[y])[x] & 0xFFFFFF) == 0)
        return 0;
    return red_at(lightmap, x, y);
}

// ---- building -----------------------------------------------------------------------------

static void build_fog(const MISSION &m) {
    clear_to_color(fog_layer, grey(0));
    int s = m.fog_distance;
    for (int i = -1; i <= 29; i++)
        for (int j = -1; j <= 23; j++) {
            int x = view_x + i, y = view_y + j;
            if (!cell_explored(x, y))
                continue;
            // With s = 40 the hole runs from 9 pixels before the cell's origin to 30 after it: the
            // cell's 20 pixels and 10 more on each side, so that neighbouring holes overlap.
            // rectfill includes its last pixel, hence the - 1.
            int left = cell_origin_x(x) + 1 - s / 4, top = cell_origin_y(y) + 1 - s / 4;
            rectfill(fog_layer, left, top, left + s - 1, top + s - 1, BLEND_MASK_COLOUR);
        }
}

// The capsule of light of one soldier for one ring: nine discs stepping ahead of him.
static void light_soldier(int slot, int radius, int level, int moving_soldier, int dx, int dy) {
    const SOLDIER &soldier = current_soldier(slot);
    int cx = cell_origin_x(soldier.x) + 11, cy = cell_origin_y(soldier.y) + 11;
    // With moving_soldier at -1 the offsets are ignored, so a caller's -1, -1 shifts nobody.
    bool moving = moving_soldier != -1 && (slot == moving_soldier || move_group_flags[slot] == 1);
    if (moving) {
        cx += dx;
        cy += dy;
    }
    int f = soldier.facing & 3;
    // The first disc lies ahead of the soldier, but its rim still reaches radius / 10 + 10 pixels
    // behind him. Radius 100 gives a reach of 80: the light starts 20 pixels behind his centre and
    // the ninth disc ends 260 ahead.
    int reach = radius - radius / 10 - 10;
    cx += FACING_DX[f] * reach;
    cy += FACING_DY[f] * reach;
    for (int k = 0; k < 9; k++)
        circlefill(lightmap, cx + FACING_DX[f] * 10 * k, cy + FACING_DY[f] * 10 * k, radius,
                   grey(level));
}

static void draw_light_rings(const MISSION &m, int moving_soldier, int dx, int dy) {
    int ambient = m.ambient_light, halo = m.halo_radius;
    // Ambient 55 and halo 100 give 20 rings, from level 55 at radius 100 to level 245 at radius 5.
    // An ambient above 245 gives no ring, so the loop that divides by rings does not run.
    int rings = (255 - ambient) / 10;
    for (int i = 0; i < rings; i++) {
        int level = ambient + 10 * i, radius = halo - (halo * i) / rings;
        // All soldiers draw this level before the next one starts, so where lights overlap the
        // brighter wins. Looping by soldier first would let one man's dark outer rings cover
        // another's bright middle.
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            if (current_soldier(slot).status == SOLDIER_ON_MAP)
                light_soldier(slot, radius, level, moving_soldier, dx, dy);
        if (OPTIONS.lightmap_flames <= 0)
            continue;
        for (const ITEM &item : m.items) {
            if (item.type != ITEM_FLAME)
                continue;
            int jx = 0, jy = 0;
            // Each offset is -4, 0 or 4 and is drawn anew for every ring, so a flame's rings slide
            // against each other. They hold still while an animation is in progress.
            if (OPTIONS.lightmap_flames == 2 && animation_in_progress == 0) {
                jx = 4 * (view_rand() % 3) - 4;
                jy = 4 * (view_rand() % 3) - 4;
            }
            int r = radius / 3 < 0 ? 1 : radius / 3;
            circlefill(lightmap, cell_origin_x(item.x) + 11 + jx, cell_origin_y(item.y) + 11 + jy,
                       r, grey(level));
        }
    }
}

// Outside the holes of the mask the light falls back to ambient: what the squad does not see is
// not lit, bar the glow around flames.
static void mask_light_by_sight(const MISSION &m) {
    // Solid ambient grey, into which holes of the mask colour are cut. The trans_blit at the end
    // lays the grey over the lightmap and leaves the rings standing only in the holes.
    clear_to_color(los_light_mask, grey(m.ambient_light));
    if (OPTIONS.lightmap_flames > 0)
        for (const ITEM &item : m.items) {
            if (item.type != ITEM_FLAME)
                continue;
            for (int disc = 0; disc < 2; disc++) {
                int ox = 8 + view_rand() % 5, oy = 8 + view_rand() % 5;
                circlefill(los_light_mask, cell_origin_x(item.x) + ox, cell_origin_y(item.y) + oy,
                           24, BLEND_MASK_COLOUR);
            }
        }
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 24; j++) {
            int x = view_x + i, y = view_y + j;
            if (!is_on_map(x, y) || !squad_sees(x, y) || find_door_at(x, y, 1) != -1)
                continue;
            int ox = cell_origin_x(x), oy = cell_origin_y(y);
            // The cell's pixels run from 1 to 20, so its middle falls between 10 and 11. Two discs
            // one pixel apart make the hole symmetric, from -9 to 30.
            circlefill(los_light_mask, ox + 10, oy + 10, 19, BLEND_MASK_COLOUR);
            circlefill(los_light_mask, ox + 11, oy + 11, 19, BLEND_MASK_COLOUR);
            if (x <= 0 || y <= 0)
                continue;
            // Round holes leave notches where two seen cells meet. This rectangle closes them from
            // about the left neighbour's centre to this one's; the next does the same towards the
            // cell above.
            if (squad_sees(x - 1, y))
                rectfill(los_light_mask, ox - 9, oy - 9, ox + 10, oy + 30, BLEND_MASK_COLOUR);
            if (squad_sees(x, y - 1))
                rectfill(los_light_mask, ox - 9, oy - 9, ox + 30, oy + 10, BLEND_MASK_COLOUR);
        }
    trans_blit(los_light_mask, lightmap, 0, 0, 255);
}

// Passes of a five-point average over the inner blocks, in place; then the lightmap redrawn from
// the grid. During a soldier's animation only each row's bright run is redrawn.
static void smooth_light(int ambient) {
    for (int bx = 0; bx < LIGHT_GRID_COLUMNS; bx++)
        for (int by = 0; by < LIGHT_GRID_ROWS; by++)
            light_grid[bx][by] = red_at(lightmap, LIGHT_BLOCK * bx, LIGHT_BLOCK * by);
    // The caller makes sure of at least one pass. With none, light_row_spans would not be
    // refreshed and the redraw below could use the runs of an earlier build.
    int passes = OPTIONS.lightmap_antialias_steps;
    for (int pass = 0; pass < passes; pass++) {
        bool last = pass == passes - 1;
        for (int by = 1; by < LIGHT_GRID_ROWS - 1; by++) {
            LIGHT_ROW_SPAN &span = light_row_spans[by];
            if (last)
                span = {-1, -1};
            for (int bx = 1; bx < LIGHT_GRID_COLUMNS - 1; bx++) {
                int &v = light_grid[bx][by];
                // The left and upper neighbours already hold this pass's values, the other two
                // still the previous ones, so the loop order shapes the result. A block of 100
                // among four of 50 becomes 300 / 5 = 60. The outermost blocks are read but not
                // changed, which keeps the indices inside the grid.
                v = (v + light_grid[bx - 1][by] + light_grid[bx + 1][by] + light_grid[bx][by - 1] +
                     light_grid[bx][by + 1]) /
                    5;
                if (last && v > ambient) {
                    if (span.first == -1)
                        span.first = bx;
                    span.last = bx;
                }
            }
        }
    }
    for (int by = 1; by < LIGHT_GRID_ROWS - 1; by++) {
        int first = 1, last = LIGHT_GRID_COLUMNS - 2;
        if (soldier_animating == 1) {
            // Flattened to ambient first, because blocks outside the run are not drawn again; a
            // row without a run stays plain ambient.
            rectfill(lightmap, 0, LIGHT_BLOCK * by, lightmap->w - 1, LIGHT_BLOCK * by + 3,
                     grey(ambient));
            first = light_row_spans[by].first;
            last = light_row_spans[by].last;
            if (first == -1)
                continue;
        }
        for (int bx = first; bx <= last; bx++)
            rectfill(lightmap, LIGHT_BLOCK * bx, LIGHT_BLOCK * by, LIGHT_BLOCK * bx + 3,
                     LIGHT_BLOCK * by + 3, grey(light_grid[bx][by]));
    }
}

// One value per view cell from five readings of its square; a cell with no floor reads 0.
static void average_cells(int quality) {
    for (int i = 0; i < CELL_LIGHT_COLUMNS; i++)
        for (int j = 0; j < CELL_LIGHT_ROWS; j++) {
            int x = 11 + 20 * i, y = 8 + 20 * j;
            // The four corners and the middle of the 20 x 20 square that darken_cells covers for
            // the same i and j. In the first row the top lies at -11, off the screen, and reads 0.
            const int readings[5] = {get_light_at(x, y - 19), get_light_at(x + 19, y - 19),
                                     get_light_at(x + 19, y), get_light_at(x, y),
                                     get_light_at(x + 10, y - 9)};
            int sum = 0, count = 0;
            // Readings of 0 are left out, so missing floor does not dim the rest of the cell. 120,
            // 120, 90, 0 and 0 give 330 / 3 = 110, which the combined quality turns into
            // CELL_LIGHT_REFINED.
            for (int r : readings)
                if (r > 0) {
                    sum += r;
                    count++;
                }
            int v = count ? sum / count : 0;
            cell_light[i][j] =
                quality == LIGHT_QUALITY_COMBINED && v > 100 ? CELL_LIGHT_REFINED : v;
        }
}

void build_lightmap_on_screen(int moving_soldier, int dx, int dy) {
    if (!lightmap || !fog_layer || !los_light_mask || current_chapter < 0)
        return;
    const MISSION &m = current_mission_record();
    // Ahead of the quality test, since the fog is needed even with the darkness switched off.
    if (m.scanner_mode > 0)
        build_fog(m);
    int quality = OPTIONS.lightmap_quality;
    if (quality == LIGHT_QUALITY_NONE)
        return;
    clear_to_color(lightmap, grey(m.ambient_light));
    draw_light_rings(m, moving_soldier, dx, dy);
    if (OPTIONS.lightmap_by_los == 1) {
        mask_light_by_sight(m);
        if ((quality == LIGHT_QUALITY_HIGH || quality == LIGHT_QUALITY_COMBINED) &&
            OPTIONS.lightmap_antialias_steps > 0)
            smooth_light(m.ambient_light);
    }
    // Last, because it reads the lightmap after masking and smoothing.
    if (quality == LIGHT_QUALITY_LOW || quality == LIGHT_QUALITY_COMBINED)
        average_cells(quality);
}

// ---- drawing ------------------------------------------------------------------------------

// Black laid over a pixel with the weight alpha (0..255): every channel scaled by 256 - alpha.
static inline uint32_t darken_pixel(uint32_t d, uint32_t keep) {
    // Red and blue share one multiplication: 255 * 256 still fits in 16 bits, so blue cannot run
    // into red. With keep 128 a channel of 200 becomes 100.
    return (((d & 0x00FF00FF) * keep >> 8) & 0x00FF00FF) |
           (((d & 0x0000FF00) * keep >> 8) & 0x0000FF00);
}

// Four pixels of a block row at once; the same values as darken_pixel.
static inline void darken_four(uint32_t *p, uint32_t keep) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(short(keep));
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), k), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), k), 8);
    // After the shift each lane is at most 255, so the saturating pack alters nothing; the mask
    // clears the top byte as darken_pixel does.
    v = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
#else
    for (int k = 0; k < 4; k++)
        p[k] = darken_pixel(p[k], keep);
#endif
}

// A rectangle of the back buffer darkened with black at percent opacity.
static void darken_rect(int x, int y, int w, int h, int percent) {
    // 60 percent gives alpha 153 and keep 103. At 100 percent keep is 1, and 255 * 1 >> 8 is 0:
    // full black.
    int alpha = percent * 255 / 100;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, back_buffer->w), y1 = std::min(y + h, back_buffer->h);
    if (alpha <= 0)
        return;
    uint32_t keep = uint32_t(256 - std::min(alpha, 256));
    for (int py = y0; py < y1; py++) {
        uint32_t *row = reinterpret_cast<uint32_t *>(back_buffer->line[py]);
        for (int px = x0; px < x1; px++)
            row[px] = darken_pixel(row[px], keep);
    }
}

// What a pixel keeps (of 256) under a block lit at each level: black laid at
// 100 - level * 100 / 255 percent.
static const auto block_keep = [] {
    std::array<uint32_t, 256> keep{};
    // Level 0 keeps 1, level 128 keeps 129 and level 255 keeps all 256, which darken_blocks takes
    // as its sign to skip the block.
    for (int level = 0; level < 256; level++)
        keep[level] = uint32_t(256 - (100 - level * 100 / 255) * 255 / 100);
    return keep;
}();

void darken_blocks(int x1, int y1, int x2, int y2) {
    if (!back_buffer || !lightmap)
        return;
    for (int y = y1; y < y2; y += LIGHT_BLOCK) {
        int top = std::max(y, 0), bottom = std::min(y + LIGHT_BLOCK, back_buffer->h);
        for (int x = x1; x < x2; x += LIGHT_BLOCK) {
            uint32_t keep = block_keep[red_at(lightmap, x, y)];
            if (keep == 256)
                continue;
            int left = std::max(x, 0), right = std::min(x + LIGHT_BLOCK, back_buffer->w);
            for (int py = top; py < bottom; py++) {
                uint32_t *row = reinterpret_cast<uint32_t *>(back_buffer->line[py]);
                // darken_four reads and writes four whole pixels, so a block cut by the buffer's
                // edge has to go pixel by pixel.
                if (right - left == LIGHT_BLOCK)
                    darken_four(row + left, keep);
                else
                    for (int px = left; px < right; px++)
                        row[px] = darken_pixel(row[px], keep);
            }
        }
    }
}

void draw_blended_sprite(BITMAP *sprite, int x, int y, int percent) {
    trans_blit(sprite, back_buffer, x, y, percent * 255 / 100);
}

static void darken_cells() {
    for (int i = 0; i < CELL_LIGHT_COLUMNS; i++)
        for (int j = 0; j < CELL_LIGHT_ROWS; j++) {
            int x = 11 + 20 * i, y = -11 + 20 * j, v = cell_light[i][j];
            if (v > 0)
                darken_rect(x, y, 20, 20, 100 - (v * 100) / 255);
            else if (v == 0)
                darken_rect(x, y, 20, 20, 100);
            else
                darken_blocks(x, y, x + 20, y + 20);
        }
}

// A light's countdown: a new draw at 0, then one down a frame; from 30 up it is a dark moment.
static void step_light_flicker(LIGHT &light) {
    // The new draw and the first step down fall in the same call, so in mode 1 a draw of 39 gives
    // dark frames at 38 down to 30, and a draw of 30 is already lit. In mode 3 the range itself is
    // drawn, from 30 to 59. Other modes only run down what is left.
    if (light.flicker_mode >= 1 && light.flicker_mode <= 3 && light.countdown == 0) {
        if (light.flicker_mode == 1)
            light.countdown = view_rand() % 40;
        else if (light.flicker_mode == 2)
            light.countdown = view_rand() % 60;
        else
            light.countdown = view_rand() % (view_rand() % 30 + 30);
    }
    if (light.countdown > 0)
        light.countdown--;
}

// The library's multiply blender at alpha n: the product of the two colours (each channel
// a * b / 256) laid over the destination with the weight n + 1.
static inline uint32_t multiply_pixel(uint32_t s, uint32_t d, uint32_t n) {
    uint32_t m = (((s >> 16 & 255) * (d >> 16 & 255) / 256) << 16) |
                 (((s >> 8 & 255) * (d >> 8 & 255) / 256) << 8) | ((s & 255) * (d & 255) / 256);
    n++;
    // The product is never above d, so the differences are negative and wrap; adding d and masking
    // brings the channels back. With n raised to 161, a light channel of 128 over 200 gives a
    // product of 100 and a result of 137. A light can therefore tint but not brighten.
    uint32_t rb = ((((m & 0xFF00FF) - (d & 0xFF00FF)) * n / 256) + d) & 0xFF00FF;
    uint32_t g = ((((m & 0x00FF00) - (d & 0x00FF00)) * n / 256) + (d & 0x00FF00)) & 0x00FF00;
    return rb | g;
}

// A disc of the light's colour multiplied into the back buffer; the disc is the library's filled
// circle on a 2r square, so that its edge is the library's.
static void draw_coloured_light(const LIGHT &light) {
    int r = light.radius;
    // A flickering flame's light wavers between half and the whole radius; a radius below 4
    // leaves nothing to waver and it shines steady.
    if (light.flame_flicker == 1 && OPTIONS.lightmap_flames == 2 && r / 4 > 0) {
        // A radius of 40 gives q = 10 and a drawn radius from 30 to 39, new on each call.
        int q = r / 4;
        r = r / 2 + q + view_rand() % q;
    }
    if (r <= 0)
        return;
    BITMAP *disc = create_bitmap_ex(32, 2 * r, 2 * r);
    if (!disc)
        return;
    clear_to_color(disc, BLEND_MASK_COLOUR);
    circlefill(disc, r, r, r, light.colour);
    int left = cell_origin_x(light.x) + 11 + light.dx - r;
    int top = cell_origin_y(light.y) + 11 + light.dy - r;
    for (int v = std::max(0, -top); v < disc->h && top + v < back_buffer->h; v++) {
        const uint32_t *src = reinterpret_cast<const uint32_t *>(disc->line[v]);
        uint32_t *dst = reinterpret_cast<uint32_t *>(back_buffer->line[top + v]);
        for (int u = std::max(0, -left); u < disc->w && left + u < back_buffer->w; u++)
            if ((src[u] & 0xFFFFFF) != uint32_t(BLEND_MASK_COLOUR))
                dst[left + u] = multiply_pixel(src[u], dst[left + u], 160);
    }
    destroy_bitmap(disc);
}

static void draw_coloured_lights() {
    for (LIGHT &light : current_mission_record().lights) {
        if (light.state != LIGHT_ON)
            continue;
        // Stepped once per drawn frame, before the test, so the countdown also runs through dark
        // moments. A light that is not on keeps its count.
        step_light_flicker(light);
        if (light.countdown < 30)
            draw_coloured_light(light);
    }
}

void draw_lighting_layer() {
    if (!back_buffer || current_chapter < 0)
        return;
    const MISSION &m = current_mission_record();
    if ((m.scanner_mode == 1 || m.scanner_mode == 3) && fog_layer)
        trans_blit(fog_layer, back_buffer, 0, 0, 255);
    int quality = OPTIONS.lightmap_quality;
    if (quality == LIGHT_QUALITY_HIGH)
        darken_blocks(0, 0, game_width, game_height);
    else if (quality == LIGHT_QUALITY_LOW || quality == LIGHT_QUALITY_COMBINED)
        darken_cells();
    // After the darkness, so that the colours multiply pixels already dimmed. Without darkness
    // there are no coloured lights either.
    if (quality != LIGHT_QUALITY_NONE && OPTIONS.coloredlights == 1)
        draw_coloured_lights();
    if (scanner_hover_x != -1) {
        int x = cell_origin_x(scanner_hover_x) + 1, y = cell_origin_y(scanner_hover_y) + 1;
        // Made at the first hover and kept for later frames; if creation fails it is tried again
        // next time.
        static BITMAP *white = nullptr;
        if (!white && (white = create_bitmap_ex(32, 19, 19)))
            clear_to_color(white, makecol32(255, 255, 255));
        draw_blended_sprite(white, x, y, 50);
        rect(back_buffer, x, y, x + 19, y + 19, makecol32(255, 255, 255));
    }
}
