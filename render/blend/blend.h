// Blending routines on 32-bit bitmaps: a sprite laid translucently over a bitmap, a sprite's
// light added onto a bitmap, and a rectangle enlarged to twice its size by pixel doubling.
// Each clips, checks the two bitmaps and hands the rows to a plain loop or a vector loop; both
// loops give the same pixels.
#pragma once

struct BITMAP;

// Source pixels of exactly this value (magenta) leave the destination as it was.
constexpr int BLEND_MASK_COLOUR = 0x00FF00FF;

// The whole of src over dst with its top left corner at (x, y); alpha 0..255 is the source's
// weight (255 a masked copy, 0 or less nothing, 127 and 128 the exact average).
void trans_blit(BITMAP *src, BITMAP *dst, int x, int y, int alpha);
// The whole of src added onto dst at (x, y), scaled by alpha 0..255, each channel saturating.
void add_blit(BITMAP *src, BITMAP *dst, int x, int y, int alpha);
// The w x h rectangle of src at (sx, sy) drawn 2w x 2h at (dx, dy) of dst: every source pixel
// becomes a 2 x 2 block, also where the destination's clipping cuts a block in half.
void double_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h);

// Which inner loops the three routines use.
enum BLEND_VARIANT {
    BLEND_VARIANT_PLAIN = 0,  // one pixel per step
    BLEND_VARIANT_VECTOR = 1, // SSE2, four pixels per step (when the compiler targets SSE2)
    BLEND_VARIANT_AVX2 = 2,   // AVX2, eight pixels per step (when the processor has it)
};
// True when the SSE2 loops were compiled in (SSE2 is always there on x86-64).
bool blend_vector_available();
// True when the variant's loops were compiled in and the processor runs them.
bool blend_variant_available(int variant);
// The fastest variant this build and processor offer.
int best_blend_variant();
// Chooses the inner loops; an unavailable choice takes the best available one below it. Starts at
// the best.
void set_blend_variant(int variant);
int get_blend_variant();
