// The inner loops of the blending routines, called by the front routines after clipping, and the
// per-pixel arithmetic they share. Every loop of one operation yields the same pixels.
#pragma once

#include <allegro.h>
#include <cstdint>

// Blend loops: width pixels in each of height rows, from (sx, sy) of src to (dx, dy) of dst.
// The weight is alpha (1..254) for the translucent loops and alpha + 1 (2..256) for the additive.
using BLEND_LOOP = void (*)(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int width,
                            int height, int weight);
// Doubling loops: destination pixel (i, j) of the width x height area at (dx, dy) takes source
// pixel (sx + (phase_x + i) / 2, sy + (phase_y + j) / 2); a phase of 1 means the area starts at
// the second half of a doubled pixel.
using DOUBLE_LOOP = void (*)(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int width,
                             int height, int phase_x, int phase_y);

// One variant's loops: the masked copy (alpha 255), the exact average (alpha 127 and 128), the
// translucent and the additive blend, and the doubling.
struct BLEND_LOOPS {
    BLEND_LOOP masked_copy;
    BLEND_LOOP average;
    BLEND_LOOP trans;
    BLEND_LOOP add;
    DOUBLE_LOOP doubling;
};

extern const BLEND_LOOPS blend_loops_c32;
void trans_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int alpha);
void add_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                  int weight);
void double_blit_c32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                     int phase_x, int phase_y);

#ifdef __SSE2__
extern const BLEND_LOOPS blend_loops_sse32;
void trans_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                      int alpha);
void add_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int weight);
void double_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                       int phase_x, int phase_y);
#endif

// AVX2 loops, compiled function by function for that instruction set and run only where the
// processor reports it.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BLEND_AVX2 1
extern const BLEND_LOOPS blend_loops_avx32;
void trans_blit_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                      int alpha);
void add_blit_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int weight);
#endif

constexpr uint32_t BLEND_MASK = 0x00FF00FF;
constexpr uint32_t BLEND_COLOUR_BITS = 0x00FFFFFF;

// Every per-pixel rule takes the loop's weight, used or not, so that one loop serves them all.
inline uint32_t masked_copy_pixel(uint32_t s, uint32_t d, uint32_t) {
    return s == BLEND_MASK ? d : s;
}

inline uint32_t average_pixel(uint32_t s, uint32_t d, uint32_t) {
    if (s == BLEND_MASK)
        return d;
    return ((s & 0x00FEFEFE) >> 1) + ((d & 0x00FEFEFE) >> 1) + (s & d & 0x00010101);
}

// Red and blue share one product, green has its own: d + floor((s - d) * alpha / 256) for each
// channel. The borrows of a negative difference stay inside the bits the masks drop.
inline uint32_t trans_pixel(uint32_t s, uint32_t d, uint32_t alpha) {
    if (s == BLEND_MASK)
        return d;
    uint32_t rb = (((s & 0x00FF00FF) - (d & 0x00FF00FF)) * alpha >> 8) + (d & 0x00FF00FF);
    uint32_t g = (((s & 0x0000FF00) - (d & 0x0000FF00)) * alpha >> 8) + (d & 0x0000FF00);
    return (rb & 0x00FF00FF) | (g & 0x0000FF00);
}

// Each channel: min(255, d + floor(s * weight / 256)), added without a branch: the low seven bits
// of every byte are summed, the carries out of bit 7 widened to a whole byte and ORed in.
inline uint32_t add_pixel(uint32_t s, uint32_t d, uint32_t weight) {
    if (s == BLEND_MASK)
        return d;
    uint32_t t = (((s & 0x00FF00FF) * weight >> 8) & 0x00FF00FF) |
                 (((s & 0x0000FF00) * weight >> 8) & 0x0000FF00);
    d &= BLEND_COLOUR_BITS;
    uint32_t low = (d & 0x007F7F7F) + (t & 0x007F7F7F);
    uint32_t carry = ((d & t) | ((d | t) & low)) & 0x00808080;
    uint32_t sum = low ^ ((d ^ t) & 0x00808080);
    return sum | ((carry >> 7) * 0xFF);
}

// Runs row(source pixels, destination pixels, width, weight) over every row of the area, with the
// destination acquired around the loop.
template <typename ROW>
inline void for_each_blend_row(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w,
                               int h, int weight, ROW row) {
    acquire_bitmap(dst);
    for (int j = 0; j < h; j++) {
        const uint32_t *s = reinterpret_cast<const uint32_t *>(bmp_read_line(src, sy + j)) + sx;
        uint32_t *d = reinterpret_cast<uint32_t *>(bmp_write_line(dst, dy + j)) + dx;
        row(s, d, w, weight);
    }
    bmp_unwrite_line(dst);
    release_bitmap(dst);
}

// Runs row(source pixels from the area's first source column, destination pixels, width) over
// every destination row of a doubling; row j shows source row sy + (phase_y + j) / 2.
template <typename ROW>
inline void for_each_double_row(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w,
                                int h, int phase_y, ROW row) {
    acquire_bitmap(dst);
    for (int j = 0; j < h; j++) {
        const uint32_t *s =
            reinterpret_cast<const uint32_t *>(bmp_read_line(src, sy + (phase_y + j) / 2)) + sx;
        uint32_t *d = reinterpret_cast<uint32_t *>(bmp_write_line(dst, dy + j)) + dx;
        row(s, d, w);
    }
    bmp_unwrite_line(dst);
    release_bitmap(dst);
}
