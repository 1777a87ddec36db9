// The front routines of the blends: clipping, the checks of the two bitmaps and the choice of the
// inner loops.
#include "render/blend/blend.h"

#include "render/blend/blend_loops.h"

bool blend_vector_available() {
#ifdef __SSE2__
    return true;
#else
    return false;
#endif
}

// The compiler's own check of the processor; the game library's reads nothing on some builds.
static bool processor_has_avx2() {
#ifdef BLEND_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool blend_variant_available(int variant) {
    switch (variant) {
    case BLEND_VARIANT_PLAIN:
        return true;
    case BLEND_VARIANT_VECTOR:
        return blend_vector_available();
    case BLEND_VARIANT_AVX2: {
        static const bool has_avx2 = processor_has_avx2();
        return has_avx2;
    }
    default:
        return false;
    }
}

int best_blend_variant() {
    int variant = BLEND_VARIANT_AVX2;
    while (!blend_variant_available(variant))
        variant--;
    return variant;
}

static int blend_variant = best_blend_variant();

void set_blend_variant(int variant) {
    variant = variant < BLEND_VARIANT_PLAIN  ? BLEND_VARIANT_PLAIN
              : variant > BLEND_VARIANT_AVX2 ? BLEND_VARIANT_AVX2
                                             : variant;
    while (!blend_variant_available(variant))
        variant--;
    blend_variant = variant;
}

int get_blend_variant() {
    return blend_variant;
}

static const BLEND_LOOPS &current_loops() {
#ifdef BLEND_AVX2
    if (blend_variant == BLEND_VARIANT_AVX2)
        return blend_loops_avx32;
#endif
#ifdef __SSE2__
    if (blend_variant == BLEND_VARIANT_VECTOR)
        return blend_loops_sse32;
#endif
    return blend_loops_c32;
}

// The part of src that lands on dst at (x, y), cut at dst's size (not its clipping rectangle).
struct BLEND_AREA {
    int sx, sy, dx, dy, w, h;
};

static bool clip_blend(BITMAP *src, BITMAP *dst, int x, int y, BLEND_AREA &area) {
    if (!src || !dst)
        return false;
    area = {0, 0, x, y, src->w, src->h};
    if (area.dx < 0) {
        area.sx = -area.dx;
        area.w += area.dx;
        area.dx = 0;
    }
    if (area.dy < 0) {
        area.sy = -area.dy;
        area.h += area.dy;
        area.dy = 0;
    }
    if (area.dx + area.w >= dst->w)
        area.w = dst->w - area.dx;
    if (area.dy + area.h >= dst->h)
        area.h = dst->h - area.dy;
    return area.w >= 1 && area.h >= 1 && bitmap_color_depth(src) == 32 &&
           bitmap_color_depth(dst) == 32;
}

void trans_blit(BITMAP *src, BITMAP *dst, int x, int y, int alpha) {
    BLEND_AREA a;
    if (alpha <= 0 || !clip_blend(src, dst, x, y, a))
        return;
    const BLEND_LOOPS &loops = current_loops();
    BLEND_LOOP loop = alpha >= 255                   ? loops.masked_copy
                      : alpha == 127 || alpha == 128 ? loops.average
                                                     : loops.trans;
    loop(src, dst, a.sx, a.sy, a.dx, a.dy, a.w, a.h, alpha);
}

void add_blit(BITMAP *src, BITMAP *dst, int x, int y, int alpha) {
    BLEND_AREA a;
    if (alpha <= 0 || !clip_blend(src, dst, x, y, a))
        return;
    if (alpha > 255)
        alpha = 255;
    current_loops().add(src, dst, a.sx, a.sy, a.dx, a.dy, a.w, a.h, alpha + 1);
}

// One axis of the doubling's clipping: the source span [s, s + n) inside [lo, hi) of its bitmap,
// the destination start d moving twice as far.
static void clip_source_axis(int &s, int &n, int &d, int lo, int hi) {
    if (s < lo) {
        n -= lo - s;
        d += 2 * (lo - s);
        s = lo;
    }
    if (s + n > hi)
        n = hi - s;
}

// The destination span [d, d + n) cut to [lo, hi): a cut of k pixels skips k / 2 whole source
// pixels and, for an odd k, the first half of the next one (the phase).
static void clip_destination_axis(int &d, int &n, int &s, int &phase, int lo, int hi) {
    phase = 0;
    if (d < lo) {
        int k = lo - d;
        n -= k;
        s += k / 2;
        phase = k % 2;
        d = lo;
    }
    if (d + n > hi)
        n = hi - d;
}

void double_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h) {
    if (!src || !dst)
        return;
    if (sx >= src->cr || sy >= src->cb || dx >= dst->cr || dy >= dst->cb || sx + w < src->cl ||
        sy + h < src->ct || dx + 2 * w < dst->cl || dy + 2 * h < dst->ct)
        return;
    clip_source_axis(sx, w, dx, src->cl, src->cr);
    clip_source_axis(sy, h, dy, src->ct, src->cb);
    int width = 2 * w, height = 2 * h, phase_x, phase_y;
    clip_destination_axis(dx, width, sx, phase_x, dst->cl, dst->cr);
    clip_destination_axis(dy, height, sy, phase_y, dst->ct, dst->cb);
    if (width < 1 || height < 1 || bitmap_color_depth(src) != 32 || bitmap_color_depth(dst) != 32)
        return;
    current_loops().doubling(src, dst, sx, sy, dx, dy, width, height, phase_x, phase_y);
}
