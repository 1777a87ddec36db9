// The vector inner loops: four pixels per step in 128-bit registers, the rest of a row done by
// the plain arithmetic. Compiled where the compiler targets SSE2 (always on x86-64).
#include "render/blend/blend_loops.h"

#ifdef __SSE2__
#include <emmintrin.h>

namespace {

inline __m128i load4(const uint32_t *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline void store4(uint32_t *p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

// Where the source is the mask colour the destination is kept as it was, whatever was computed.
inline __m128i keep_masked(__m128i s, __m128i d, __m128i result) {
    __m128i masked = _mm_cmpeq_epi32(s, _mm_set1_epi32(int(BLEND_MASK)));
    return _mm_or_si128(_mm_and_si128(masked, d), _mm_andnot_si128(masked, result));
}

// d + floor((s - d) * alpha / 256) is floor((s * alpha + d * (256 - alpha)) / 256), whose sum
// fits an unsigned 16-bit lane. Red and blue share the lanes of a pixel; green moves down into the
// low lane (the unused top byte rides along in the high one and is dropped) and its result is
// taken from the high byte where it already stands.
inline __m128i trans4(__m128i s, __m128i d, __m128i alpha16, __m128i rest16) {
    __m128i rb_mask = _mm_set1_epi32(0x00FF00FF);
    __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, rb_mask), alpha16),
                                              _mm_mullo_epi16(_mm_and_si128(d, rb_mask), rest16)),
                                8);
    __m128i g = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 8), alpha16),
                              _mm_mullo_epi16(_mm_srli_epi16(d, 8), rest16));
    __m128i result = _mm_or_si128(rb, _mm_and_si128(g, _mm_set1_epi32(0x0000FF00)));
    return keep_masked(s, d, result);
}

inline __m128i average4(__m128i s, __m128i d, __m128i, __m128i) {
    __m128i halves = _mm_set1_epi32(0x00FEFEFE);
    __m128i result = _mm_add_epi32(_mm_add_epi32(_mm_srli_epi32(_mm_and_si128(s, halves), 1),
                                                 _mm_srli_epi32(_mm_and_si128(d, halves), 1)),
                                   _mm_and_si128(_mm_and_si128(s, d), _mm_set1_epi32(0x00010101)));
    return keep_masked(s, d, result);
}

// floor(s * weight / 256) as the high half of (s * 256) * weight in 16-bit lanes, the top byte's
// lane weighed by 0 (the loop lifts that constant out), then a saturating byte add.
inline __m128i add4(__m128i s, __m128i d, __m128i weight16, __m128i) {
    __m128i zero = _mm_setzero_si128();
    __m128i weights = _mm_and_si128(weight16, _mm_set1_epi64x(0x0000FFFFFFFFFFFF));
    __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), weights);
    __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), weights);
    __m128i sum = _mm_adds_epu8(_mm_and_si128(d, _mm_set1_epi32(BLEND_COLOUR_BITS)),
                                _mm_packus_epi16(lo, hi));
    return keep_masked(s, d, sum);
}

inline __m128i masked_copy4(__m128i s, __m128i d, __m128i, __m128i) {
    return keep_masked(s, d, s);
}

// Four pixels per step through a vector rule, the rest of the row through the plain one. The
// rules get the weight and 256 minus it, replicated in 16-bit lanes.
template <__m128i (*VECTOR)(__m128i, __m128i, __m128i, __m128i),
          uint32_t (*PIXEL)(uint32_t, uint32_t, uint32_t)>
void vector_loop(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                 int weight) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, weight,
                       [](const uint32_t *s, uint32_t *d, int n, int a) {
                           __m128i weight16 = _mm_set1_epi16(short(a));
                           __m128i rest16 = _mm_set1_epi16(short(256 - a));
                           int i = 0;
                           for (; i + 4 <= n; i += 4)
                               store4(d + i, VECTOR(load4(s + i), load4(d + i), weight16, rest16));
                           for (; i < n; i++)
                               d[i] = PIXEL(s[i], d[i], uint32_t(a));
                       });
}

} // namespace

void trans_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                      int alpha) {
    vector_loop<trans4, trans_pixel>(src, dst, sx, sy, dx, dy, w, h, alpha);
}

void add_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int weight) {
    vector_loop<add4, add_pixel>(src, dst, sx, sy, dx, dy, w, h, weight);
}

// Four source pixels become eight: each unpacked into both halves of a 64-bit lane.
void double_blit_sse32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                       int phase_x, int phase_y) {
    for_each_double_row(src, dst, sx, sy, dx, dy, w, h, phase_y,
                        [phase_x](const uint32_t *s, uint32_t *d, int n) {
                            if (phase_x && n > 0) {
                                // The area starts on the second half of a doubled pixel.
                                *d++ = *s++;
                                n--;
                            }
                            int k = 0;
                            for (; k + 8 <= n; k += 8) {
                                __m128i v = load4(s + k / 2);
                                store4(d + k, _mm_unpacklo_epi32(v, v));
                                store4(d + k + 4, _mm_unpackhi_epi32(v, v));
                            }
                            for (; k < n; k++)
                                d[k] = s[k / 2];
                        });
}

const BLEND_LOOPS blend_loops_sse32 = {vector_loop<masked_copy4, masked_copy_pixel>,
                                       vector_loop<average4, average_pixel>, trans_blit_sse32,
                                       add_blit_sse32, double_blit_sse32};

#endif
