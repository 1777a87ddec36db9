// The front routines of the blends: clipping, the checks of the two bitmaps and the choice of the
// inner loops.
#include "render/blend/blend.h"

#include "render/blend/blend_loops.h"

#ifdef __SSE2__
static int blend_variant = BLEND_VARIANT_VECTOR;
#else
static int blend_variant = BLEND_VARIANT_PLAIN;
#endif

bool blend_vector_available() {
#ifdef __SSE2__
    return true;
#else
    return false;
#endif
}

void set_blend_variant(int variant) {
    blend_variant = variant == BLEND_VARIANT_VECTOR && blend_vector_available()
                        ? BLEND_VARIANT_VECTOR
                        : BLEND_VARIANT_PLAIN;
}

int get_blend_variant() {
    return blend_variant;
}

static const BLEND_LOOPS &current_loops() {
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

void double_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h) {
    if (!src || !dst)
        return;
    if (sx >= src->cr || sy >= src->cb || dx >= dst->cr || dy >= dst->cb || sx + w < src->cl ||
        sy + h < src->ct || dx + 2 * w < dst->cl || dy + 2 * h < dst->ct)
        return;
    if (sx < src->cl) {
        w -= src->cl - sx;
        dx += 2 * (src->cl - sx);
        sx = src->cl;
    }
    if (sy < src->ct) {
        h -= src->ct - sy;
        dy += 2 * (src->ct - sy);
        sy = src->ct;
    }
    if (sx + w > src->cr)
        w = src->cr - sx;
    if (sy + h > src->cb)
        h = src->cb - sy;
    int width = 2 * w, height = 2 * h;
    // A cut of k destination pixels skips k / 2 whole source pixels and, for an odd k, the first
    // half of the next one.
    int phase_x = 0, phase_y = 0;
    if (dx < dst->cl) {
        int k = dst->cl - dx;
        width -= k;
        sx += k / 2;
        phase_x = k % 2;
        dx = dst->cl;
    }
    if (dy < dst->ct) {
        int k = dst->ct - dy;
        height -= k;
        sy += k / 2;
        phase_y = k % 2;
        dy = dst->ct;
    }
    if (dx + width > dst->cr)
        width = dst->cr - dx;
    if (dy + height > dst->cb)
        height = dst->cb - dy;
    if (width < 1 || height < 1 || bitmap_color_depth(src) != 32 || bitmap_color_depth(dst) != 32)
        return;
    current_loops().doubling(src, dst, sx, sy, dx, dy, width, height, phase_x, phase_y);
}
