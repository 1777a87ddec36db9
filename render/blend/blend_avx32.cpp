// The AVX2 inner loops: eight pixels per step in 256-bit registers, the rest of a row done by the
// plain arithmetic. Only these functions are compiled for AVX2, so that the program still runs on
// processors without it; the front routines choose them where the processor reports AVX2.
#include "render/blend/blend_loops.h"

#ifdef BLEND_AVX2
#include <immintrin.h>

#define AVX2_CODE __attribute__((target("avx2")))

namespace {

AVX2_CODE inline __m256i load8(const uint32_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

AVX2_CODE inline void store8(uint32_t *p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}

AVX2_CODE inline __m256i colour_of(__m256i v) {
    return _mm256_and_si256(v, _mm256_set1_epi32(int(BLEND_COLOUR_BITS)));
}

// Where the source is the mask colour the destination is kept as it was, whatever was computed.
AVX2_CODE inline __m256i keep_masked8(__m256i s, __m256i d, __m256i result) {
    __m256i masked = _mm256_cmpeq_epi32(s, _mm256_set1_epi32(int(BLEND_MASK)));
    return _mm256_blendv_epi8(result, d, masked);
}

// base + floor((other - base) * k / 256) in each channel, for k up to 127. Every channel's
// (other, base) byte pair is multiplied by the weights (k, -k) and summed in one step, never past
// 255 * 127; the high byte of that 16-bit sum is the floored quotient modulo 256, so adding it to
// the base byte gives the channel. The top byte has weights 0 and comes out 0.
AVX2_CODE inline __m256i weigh8(__m256i base, __m256i other, __m256i weights) {
    __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(other, base), weights);
    __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(other, base), weights);
    __m256i delta = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
    return _mm256_add_epi8(colour_of(base), delta);
}

// The translucent rule d + floor((s - d) * alpha / 256) as it stands for alpha below 128, and for
// alpha above 128 as s + floor((d - s) * (256 - alpha) / 256), the same number, so that the weight
// always fits a signed byte.
AVX2_CODE inline __m256i trans8_light(__m256i s, __m256i d, __m256i weights) {
    return keep_masked8(s, d, weigh8(d, s, weights));
}

AVX2_CODE inline __m256i trans8_heavy(__m256i s, __m256i d, __m256i weights) {
    return keep_masked8(s, d, weigh8(s, d, weights));
}

// floor((s + d) / 2) is the rounded-up byte average less the low bit of s ^ d.
AVX2_CODE inline __m256i average8(__m256i s, __m256i d, __m256i) {
    __m256i odd = _mm256_and_si256(_mm256_xor_si256(s, d), _mm256_set1_epi32(0x00010101));
    return keep_masked8(s, d, colour_of(_mm256_sub_epi8(_mm256_avg_epu8(s, d), odd)));
}

// floor(s * weight / 256) as the high half of (s * 256) * weight in 16-bit lanes (the top byte's
// lane has weight 0), then a saturating byte add.
AVX2_CODE inline __m256i add8(__m256i s, __m256i d, __m256i weights) {
    __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), weights);
    __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), weights);
    return keep_masked8(s, d, _mm256_adds_epu8(colour_of(d), _mm256_packus_epi16(lo, hi)));
}

AVX2_CODE inline __m256i masked_copy8(__m256i s, __m256i d, __m256i) {
    return keep_masked8(s, d, s);
}

// The byte weights (k, -k) for the blue, green and red pairs of a pixel and (0, 0) for its top.
uint64_t pair_weights(int k) {
    uint64_t pair = uint64_t(uint8_t(k)) | uint64_t(uint8_t(-k)) << 8;
    return pair | pair << 16 | pair << 32;
}

// The 16-bit weights of a pixel's four channels for the additive rule.
uint64_t channel_weights(int weight) {
    uint64_t w = uint64_t(weight);
    return w | w << 16 | w << 32;
}

using VECTOR_RULE = __m256i (*)(__m256i s, __m256i d, __m256i constants);
using PIXEL_RULE = uint32_t (*)(uint32_t s, uint32_t d, uint32_t weight);

// One row: eight pixels per step through the vector rule, with its constants repeated from one
// 64-bit pattern, and the rest through the plain rule and its weight.
template <VECTOR_RULE VECTOR, PIXEL_RULE PIXEL>
AVX2_CODE void row8(const uint32_t *s, uint32_t *d, int n, int weight, uint64_t pattern) {
    __m256i constants = _mm256_set1_epi64x(int64_t(pattern));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        store8(d + i, VECTOR(load8(s + i), load8(d + i), constants));
    for (; i < n; i++)
        d[i] = PIXEL(s[i], d[i], uint32_t(weight));
}

template <VECTOR_RULE VECTOR, PIXEL_RULE PIXEL>
void loop8(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h, int weight,
           uint64_t pattern) {
    for_each_blend_row(src, dst, sx, sy, dx, dy, w, h, weight,
                       [pattern](const uint32_t *s, uint32_t *d, int n, int a) {
                           row8<VECTOR, PIXEL>(s, d, n, a, pattern);
                       });
}

void masked_copy_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                       int weight) {
    loop8<masked_copy8, masked_copy_pixel>(src, dst, sx, sy, dx, dy, w, h, weight, 0);
}

void average_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                   int weight) {
    loop8<average8, average_pixel>(src, dst, sx, sy, dx, dy, w, h, weight, 0);
}

} // namespace

// Alpha 1..126 or 129..254 (the average takes 127 and 128).
void trans_blit_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                      int alpha) {
    if (alpha < 128)
        loop8<trans8_light, trans_pixel>(src, dst, sx, sy, dx, dy, w, h, alpha,
                                         pair_weights(alpha));
    else
        loop8<trans8_heavy, trans_pixel>(src, dst, sx, sy, dx, dy, w, h, alpha,
                                         pair_weights(256 - alpha));
}

void add_blit_avx32(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    int weight) {
    loop8<add8, add_pixel>(src, dst, sx, sy, dx, dy, w, h, weight, channel_weights(weight));
}

// The doubling is bound by its stores, not its arithmetic: the SSE2 loop serves.
const BLEND_LOOPS blend_loops_avx32 = {masked_copy_avx32, average_avx32, trans_blit_avx32,
                                       add_blit_avx32, double_blit_sse32};

#endif
