// The plain inner loops: one pixel per step, the arithmetic the vector loops must match.
#include "render/blend/blend_loops.h"

static void masked_copy_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                            int) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, 0,
                       [](const uint32_t *s, uint32_t *d, int n, int) {
                           for (int i = 0; i < n; i++)
                               d[i] = masked_copy_pixel(s[i], d[i]);
                       });
}

static void average_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                        int) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, 0,
                       [](const uint32_t *s, uint32_t *d, int n, int) {
                           for (int i = 0; i < n; i++)
                               d[i] = average_pixel(s[i], d[i]);
                       });
}

void trans_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int alpha) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, alpha,
                       [](const uint32_t *s, uint32_t *d, int n, int a) {
                           for (int i = 0; i < n; i++)
                               d[i] = trans_pixel(s[i], d[i], uint32_t(a));
                       });
}

void add_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                  int weight) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, weight,
                       [](const uint32_t *s, uint32_t *d, int n, int a) {
                           for (int i = 0; i < n; i++)
                               d[i] = add_pixel(s[i], d[i], uint32_t(a));
                       });
}

void double_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                     int phase_x, int phase_y) {
    acquire_bitmap(dst);
    for (int j = 0; j < h; j++) {
        const uint32_t *s =
            reinterpret_cast<const uint32_t *>(bmp_read_line(src, sy + (phase_y + j) / 2)) + sx;
        uint32_t *d = reinterpret_cast<uint32_t *>(bmp_write_line(dst, dy + j)) + dx;
        for (int i = 0; i < w; i++)
            d[i] = s[(phase_x + i) / 2];
    }
    bmp_unwrite_line(dst);
    release_bitmap(dst);
}

const BLEND_LOOPS blend_loops_c32 = {masked_copy_c32, average_c32, trans_blit_c32, add_blit_c32,
                                     double_blit_c32};
