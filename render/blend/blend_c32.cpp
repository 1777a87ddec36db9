// The plain inner loops: one pixel per step, the arithmetic the vector loops must match.
#include "render/blend/blend_loops.h"

// Every pixel of the area through one of the per-pixel rules.
template <uint32_t (*PIXEL)(uint32_t s, uint32_t d, uint32_t weight)>
static void plain_loop(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                       int weight) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, weight,
                       [](const uint32_t *s, uint32_t *d, int n, int a) {
                           for (int i = 0; i < n; i++)
                               d[i] = PIXEL(s[i], d[i], uint32_t(a));
                       });
}

// For a channel going from 201 towards 100 at alpha 64 the change is floor(-101 * 64 / 256) = -26,
// giving 175. Alpha 255 would turn 0 towards 255 into 254, so an exact copy needs the masked copy
// loop.
void trans_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int alpha) {
    plain_loop<trans_pixel>(src, dst, sx, sy, dx, dy, w, h, alpha);
}

void add_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                  int weight) {
    plain_loop<add_pixel>(src, dst, sx, sy, dx, dy, w, h, weight);
}

void double_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                     int phase_x, int phase_y) {
    for_each_double_row(src, dst, sx, sy, dx, dy, w, h, phase_y,
                        [phase_x](const uint32_t *s, uint32_t *d, int n) {
                            // Adding the phase before halving keeps the pairs aligned: with phase
                            // 1 and four pixels the source indices are 0, 1, 1, 2, with phase 0
                            // they are 0, 0, 1, 1.
                            for (int i = 0; i < n; i++)
                                d[i] = s[(phase_x + i) / 2];
                        });
}

// Filled by position in the order of BLEND_LOOPS; the first four members share one type, so a
// swapped pair would still compile.
const BLEND_LOOPS blend_loops_c32 = {plain_loop<masked_copy_pixel>, plain_loop<average_pixel>,
                                     trans_blit_c32, add_blit_c32, double_blit_c32};
