// The blends checked against a per-channel oracle written from the rules, over every channel pair
// and alpha, at every row length and offset that touches the vector loops' edges, with clipping,
// against each other and against the game library's own drawing.
#include <algorithm>
#include <allegro.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "render/blend/blend.h"

namespace {

constexpr uint32_t MAGENTA = 0x00FF00FF;

// The rules, channel by channel, in plain signed arithmetic.
int oracle_trans_channel(int s, int d, int alpha) {
    if (alpha == 127 || alpha == 128)
        return (s >> 1) + (d >> 1) + (s & d & 1);
    int p = (s - d) * alpha;
    int q = p >= 0 ? p / 256 : -((-p + 255) / 256); // floor
    return d + q;
}

int oracle_add_channel(int s, int d, int alpha) {
    return std::min(255, d + s * (alpha + 1) / 256);
}

uint32_t pixel(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

template <typename CHANNEL> uint32_t oracle_pixel(uint32_t s, uint32_t d, int alpha, CHANNEL f) {
    if (s == MAGENTA)
        return d;
    int out[3];
    for (int c = 0; c < 3; c++)
        out[c] = f(int(s >> (16 - 8 * c)) & 255, int(d >> (16 - 8 * c)) & 255, alpha);
    return pixel(out[0], out[1], out[2]);
}

uint32_t oracle_trans(uint32_t s, uint32_t d, int alpha) {
    if (alpha <= 0)
        return d;
    if (alpha >= 255)
        return s == MAGENTA ? d : s;
    return oracle_pixel(s, d, alpha, oracle_trans_channel);
}

uint32_t oracle_add(uint32_t s, uint32_t d, int alpha) {
    if (alpha <= 0)
        return d;
    return oracle_pixel(s, d, std::min(alpha, 255), oracle_add_channel);
}

uint32_t &at(BITMAP *bmp, int x, int y) {
    return reinterpret_cast<uint32_t *>(bmp->line[y])[x];
}

// A 32-bit bitmap whose pixels come from f(x, y).
template <typename FILL> BITMAP *make_bitmap(int w, int h, FILL f) {
    BITMAP *bmp = create_bitmap_ex(32, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            at(bmp, x, y) = f(x, y);
    return bmp;
}

// A repeatable jumble of colours, the mask colour among them now and then.
uint32_t noise(int x, int y, uint32_t seed) {
    uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return v % 23 == 0 ? MAGENTA : v & 0x00FFFFFF;
}

std::vector<uint32_t> pixels_of(BITMAP *bmp) {
    std::vector<uint32_t> all;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            all.push_back(at(bmp, x, y));
    return all;
}

enum BLEND_OP { OP_TRANS, OP_ADD };

void run_blend(BLEND_OP op, BITMAP *src, BITMAP *dst, int x, int y, int alpha) {
    if (op == OP_TRANS)
        trans_blit(src, dst, x, y, alpha);
    else
        add_blit(src, dst, x, y, alpha);
}

uint32_t oracle(BLEND_OP op, uint32_t s, uint32_t d, int alpha) {
    return op == OP_TRANS ? oracle_trans(s, d, alpha) : oracle_add(s, d, alpha);
}

// Runs a test body once with each variant of the inner loops.
class BlendVariants : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (!blend_variant_available(GetParam()))
            GTEST_SKIP() << "this build or processor lacks the variant";
        set_blend_variant(GetParam());
        ASSERT_EQ(get_blend_variant(), GetParam());
    }
    void TearDown() override { set_blend_variant(best_blend_variant()); }
};

const char *const VARIANT_NAMES[] = {"Plain", "Vector", "Avx2"};

INSTANTIATE_TEST_SUITE_P(Loops, BlendVariants,
                         ::testing::Values(int(BLEND_VARIANT_PLAIN), int(BLEND_VARIANT_VECTOR),
                                           int(BLEND_VARIANT_AVX2)),
                         [](const auto &info) { return VARIANT_NAMES[info.param]; });

TEST(BlendOracle, KnownValues) {
    // Spot values of the rules themselves, so that the oracle is not merely the code again.
    EXPECT_EQ(oracle_trans_channel(200, 100, 64), 125);
    EXPECT_EQ(oracle_trans_channel(100, 200, 64), 175); // floor of -25 is -25
    EXPECT_EQ(oracle_trans_channel(0, 255, 1), 254);    // floor of -0.996 is -1
    EXPECT_EQ(oracle_trans_channel(255, 0, 254), 253);
    EXPECT_EQ(oracle_trans_channel(255, 0, 127), 127);
    EXPECT_EQ(oracle_trans_channel(255, 0, 128), 127);
    EXPECT_EQ(oracle_add_channel(100, 100, 255), 200);
    EXPECT_EQ(oracle_add_channel(200, 100, 255), 255);
    EXPECT_EQ(oracle_add_channel(255, 0, 0), 0); // weight 1: floor(255 / 256)
    EXPECT_EQ(oracle_add_channel(255, 0, 1), 1);
}

// Every (source, destination) pair in every channel at every alpha: red runs (x, y), green
// (y, x) and blue an affine shuffle of both, so neighbouring channels carry different pairs.
TEST_P(BlendVariants, EveryChannelPairAtEveryAlpha) {
    BITMAP *src =
        make_bitmap(256, 256, [](int x, int y) { return pixel(x, y, (x + y + 1) & 255); });
    BITMAP *dst = create_bitmap_ex(32, 256, 256);
    for (BLEND_OP op : {OP_TRANS, OP_ADD})
        for (int alpha = 0; alpha <= 255; alpha++) {
            auto dest = [](int x, int y) { return pixel(y, x, (x + 2 * y + 1) & 255); };
            for (int y = 0; y < 256; y++)
                for (int x = 0; x < 256; x++)
                    at(dst, x, y) = dest(x, y);
            run_blend(op, src, dst, 0, 0, alpha);
            int wrong = 0;
            for (int y = 0; y < 256; y++)
                for (int x = 0; x < 256; x++)
                    if (at(dst, x, y) != oracle(op, at(src, x, y), dest(x, y), alpha) &&
                        wrong++ < 3)
                        ADD_FAILURE()
                            << (op == OP_TRANS ? "trans" : "add") << " alpha " << alpha << " at "
                            << x << "," << y << std::hex << ": got " << at(dst, x, y) << " want "
                            << oracle(op, at(src, x, y), dest(x, y), alpha);
            ASSERT_EQ(wrong, 0);
        }
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

// Only the whole value 0x00FF00FF is transparent; its neighbours are blended like any colour.
TEST_P(BlendVariants, OnlyTheExactMaskColourIsSkipped) {
    const uint32_t sources[] = {MAGENTA,    0x00FF00FE, 0x00FE00FF, 0x00FF01FF,
                                0x00FF80FF, 0x000000FF, 0x00FF0000, 0x01FF00FF};
    const int alphas[] = {1, 64, 127, 128, 200, 255};
    for (BLEND_OP op : {OP_TRANS, OP_ADD})
        for (int alpha : alphas) {
            // A row of all the sources, four times over so that the vector steps see each one
            // in every lane.
            BITMAP *src = make_bitmap(32, 1, [&](int x, int) { return sources[x % 8]; });
            // Every third destination has bits above its colour too: kept under the mask
            // colour, dropped by the blends.
            auto dest = [](int x) { return pixel(10 + x, 90, 40) | (x % 3 ? 0 : 0xAB000000u); };
            BITMAP *dst = make_bitmap(32, 1, [&](int x, int) { return dest(x); });
            run_blend(op, src, dst, 0, 0, alpha);
            for (int x = 0; x < 32; x++) {
                uint32_t s = sources[x % 8], d = dest(x);
                // A source with bits above its colour is not the mask colour: it is blended by
                // its channels (and copied whole by the masked copy at 255).
                uint32_t want = oracle(op, s, d, alpha);
                EXPECT_EQ(at(dst, x, 0), want) << "op " << op << " alpha " << alpha << " x " << x;
            }
            destroy_bitmap(src);
            destroy_bitmap(dst);
        }
}

// Rows of 1 to 33 pixels at offsets 0 to 3 inside a guard band: every pixel is blended in its own
// place and nothing around the sprite is touched (the sanitizers watch the reads).
TEST_P(BlendVariants, EveryRowLengthAndOffsetStaysInPlace) {
    constexpr uint32_t GUARD = 0x00123456;
    for (BLEND_OP op : {OP_TRANS, OP_ADD})
        for (int alpha : {90, 128, 255})
            for (int w = 1; w <= 33; w++)
                for (int offset = 0; offset <= 3; offset++) {
                    BITMAP *src =
                        make_bitmap(w, 3, [w](int x, int y) { return noise(x, y, uint32_t(w)); });
                    BITMAP *dst = make_bitmap(w + 8, 5, [](int, int) { return GUARD; });
                    int left = 2 + offset;
                    run_blend(op, src, dst, left, 1, alpha);
                    for (int y = 0; y < 5; y++)
                        for (int x = 0; x < w + 8; x++) {
                            bool inside = y >= 1 && y <= 3 && x >= left && x < left + w;
                            uint32_t want =
                                inside ? oracle(op, at(src, x - left, y - 1), GUARD, alpha) : GUARD;
                            ASSERT_EQ(at(dst, x, y), want)
                                << "op " << op << " alpha " << alpha << " width " << w << " offset "
                                << offset << " at " << x << "," << y;
                        }
                    destroy_bitmap(src);
                    destroy_bitmap(dst);
                }
}

// Every variant the processor runs draws the plain loops' pixels on a larger jumble, every alpha
// class included.
TEST(BlendLoops, EveryVariantDrawsThePlainPixels) {
    std::vector<int> variants;
    for (int variant : {BLEND_VARIANT_VECTOR, BLEND_VARIANT_AVX2})
        if (blend_variant_available(variant))
            variants.push_back(variant);
    if (variants.empty())
        GTEST_SKIP() << "no vector loops in this build";
    // What one variant draws: each blend at each alpha, then a doubling.
    auto draw_all = [](int variant) {
        set_blend_variant(variant);
        std::vector<std::vector<uint32_t>> drawn;
        BITMAP *src = make_bitmap(61, 37, [](int x, int y) { return noise(x, y, 1); });
        for (BLEND_OP op : {OP_TRANS, OP_ADD})
            for (int alpha : {1, 2, 50, 126, 127, 128, 129, 254, 255}) {
                BITMAP *dst = make_bitmap(80, 50, [](int x, int y) { return noise(x, y, 2); });
                run_blend(op, src, dst, 7, -3, alpha);
                drawn.push_back(pixels_of(dst));
                destroy_bitmap(dst);
            }
        BITMAP *wide = make_bitmap(645, 485, [](int x, int y) { return noise(x, y, 3); });
        BITMAP *dst = make_bitmap(1283, 961, [](int, int) { return 7u; });
        double_blit(wide, dst, 3, 1, -5, 2, 641, 480);
        drawn.push_back(pixels_of(dst));
        destroy_bitmap(dst);
        destroy_bitmap(wide);
        destroy_bitmap(src);
        return drawn;
    };
    std::vector<std::vector<uint32_t>> plain = draw_all(BLEND_VARIANT_PLAIN);
    for (int variant : variants) {
        std::vector<std::vector<uint32_t>> drawn = draw_all(variant);
        ASSERT_EQ(drawn.size(), plain.size());
        for (size_t k = 0; k < plain.size(); k++)
            EXPECT_EQ(drawn[k], plain[k]) << VARIANT_NAMES[variant] << " drawing " << k;
    }
    set_blend_variant(best_blend_variant());
}

// A sprite is cut at the destination bitmap's edges, never at its clipping rectangle.
TEST_P(BlendVariants, ClipsAtTheBitmapEdges) {
    struct CASE {
        int x, y;
    };
    const CASE cases[] = {{-3, 0},  {0, -4},  {-9, -9}, {14, 2}, {3, 13},
                          {15, 15}, {-10, 0}, {16, 0},  {0, 16}, {-5, 12}};
    BITMAP *src = make_bitmap(10, 10, [](int x, int y) { return noise(x, y, 9); });
    for (BLEND_OP op : {OP_TRANS, OP_ADD})
        for (const CASE &c : cases) {
            BITMAP *dst = make_bitmap(16, 16, [](int x, int y) { return pixel(x * 9, y * 9, 77); });
            set_clip_rect(dst, 5, 5, 8, 8); // ignored by the blends
            run_blend(op, src, dst, c.x, c.y, 100);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    uint32_t d = pixel(x * 9, y * 9, 77);
                    int u = x - c.x, v = y - c.y;
                    bool inside = u >= 0 && u < 10 && v >= 0 && v < 10;
                    ASSERT_EQ(at(dst, x, y), inside ? oracle(op, at(src, u, v), d, 100) : d)
                        << "op " << op << " sprite at " << c.x << "," << c.y << " pixel " << x
                        << "," << y;
                }
            destroy_bitmap(dst);
        }
    destroy_bitmap(src);
}

TEST_P(BlendVariants, NothingAtZeroAlphaOrAcrossColourDepths) {
    BITMAP *src = make_bitmap(8, 8, [](int x, int y) { return noise(x, y, 4); });
    BITMAP *dst = make_bitmap(8, 8, [](int x, int y) { return noise(x, y, 5); });
    std::vector<uint32_t> before = pixels_of(dst);
    for (int alpha : {0, -1, -300}) {
        trans_blit(src, dst, 0, 0, alpha);
        add_blit(src, dst, 0, 0, alpha);
    }
    EXPECT_EQ(pixels_of(dst), before);
    BITMAP *deep16 = create_bitmap_ex(16, 8, 8);
    clear_to_color(deep16, 0x1234);
    trans_blit(deep16, dst, 0, 0, 255);
    add_blit(deep16, dst, 0, 0, 100);
    trans_blit(src, deep16, 0, 0, 100);
    double_blit(deep16, dst, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(pixels_of(dst), before);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(getpixel(deep16, x, y), 0x1234);
    destroy_bitmap(deep16);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

// The library's blenders weigh by alpha + 1, so a channel may differ by one step; its translucent
// one also lets the borrow of a negative blue difference reach red, one step more there.
TEST_P(BlendVariants, AgreesWithTheLibraryBlendersWithinTheirRounding) {
    BITMAP *src = make_bitmap(40, 30, [](int x, int y) { return noise(x, y, 6); });
    for (BLEND_OP op : {OP_TRANS, OP_ADD})
        for (int alpha : {1, 33, 100, 127, 200, 254}) {
            BITMAP *ours = make_bitmap(50, 40, [](int x, int y) { return noise(x, y, 7); });
            BITMAP *theirs = make_bitmap(50, 40, [](int x, int y) { return noise(x, y, 7); });
            run_blend(op, src, ours, 5, 6, alpha);
            if (op == OP_TRANS)
                set_trans_blender(0, 0, 0, alpha);
            else
                set_add_blender(0, 0, 0, alpha);
            draw_trans_sprite(theirs, src, 5, 6);
            for (int y = 0; y < 40; y++)
                for (int x = 0; x < 50; x++)
                    for (int shift : {0, 8, 16}) {
                        int a = int(at(ours, x, y) >> shift & 255);
                        int b = int(at(theirs, x, y) >> shift & 255);
                        int tolerance = op == OP_TRANS && shift == 16 ? 2 : 1;
                        ASSERT_LE(std::abs(a - b), tolerance)
                            << "op " << op << " alpha " << alpha << " at " << x << "," << y;
                    }
            destroy_bitmap(ours);
            destroy_bitmap(theirs);
        }
    // At alpha 255 the translucent blend is exactly the library's masked copy.
    BITMAP *ours = make_bitmap(50, 40, [](int x, int y) { return noise(x, y, 8); });
    BITMAP *theirs = make_bitmap(50, 40, [](int x, int y) { return noise(x, y, 8); });
    trans_blit(src, ours, -4, 17, 255);
    masked_blit(src, theirs, 4, 0, 0, 17, 36, 23);
    EXPECT_EQ(pixels_of(ours), pixels_of(theirs));
    destroy_bitmap(ours);
    destroy_bitmap(theirs);
    destroy_bitmap(src);
}

// Doubling: destination pixel (X, Y) of an unclipped call shows source pixel (X / 2, Y / 2).
void expect_doubled(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                    uint32_t background) {
    for (int y = 0; y < dst->h; y++)
        for (int x = 0; x < dst->w; x++) {
            int u = x - dx, v = y - dy;
            bool inside = u >= 0 && v >= 0 && u < 2 * w && v < 2 * h;
            uint32_t want = inside ? at(src, sx + u / 2, sy + v / 2) : background;
            ASSERT_EQ(at(dst, x, y), want) << "pixel " << x << "," << y;
        }
}

TEST_P(BlendVariants, DoublingFillsTheWindowWithTwoByTwoBlocks) {
    // The presentation's call for the 1280-wide window: cut to the 640 x 480 back buffer.
    BITMAP *back = make_bitmap(640, 480, [](int x, int y) { return noise(x, y, 10); });
    BITMAP *window = make_bitmap(1280, 960, [](int, int) { return 1u; });
    double_blit(back, window, 0, 0, 0, 0, 1280, 960);
    expect_doubled(back, window, 0, 0, 0, 0, 640, 480, 1);
    // Even sizes: the same as the library's stretch.
    BITMAP *stretched = create_bitmap_ex(32, 1280, 960);
    stretch_blit(back, stretched, 0, 0, 640, 480, 0, 0, 1280, 960);
    EXPECT_EQ(pixels_of(window), pixels_of(stretched));
    destroy_bitmap(stretched);
    destroy_bitmap(window);
    destroy_bitmap(back);
}

TEST_P(BlendVariants, DoublingKeepsItsBlocksWhereverItIsCut) {
    struct CASE {
        int sx, sy, dx, dy, w, h;
        int clip_l, clip_t, clip_r, clip_b; // destination clipping rectangle
    };
    const CASE cases[] = {
        {0, 0, 0, 0, 5, 3, 0, 0, 40, 30},    // odd source width
        {0, 0, 0, 0, 9, 4, 0, 0, 17, 30},    // cut to an odd width: a single pixel at the end
        {2, 1, -3, -1, 9, 6, 0, 0, 40, 30},  // cut by an odd count on the left and the top
        {0, 0, 3, 5, 12, 9, 4, 6, 20, 14},   // inside a clipping rectangle, odd cuts all round
        {-3, -2, 0, 0, 8, 8, 0, 0, 40, 30},  // source left of its bitmap: shifted right
        {10, 5, 1, 1, 30, 30, 0, 0, 40, 30}, // source past its bitmap's right and bottom
        {0, 0, 1, 2, 1, 1, 0, 0, 40, 30},    // one pixel
        {0, 0, 38, 0, 7, 3, 0, 0, 40, 30},   // only two columns left at the right edge
    };
    BITMAP *src = make_bitmap(16, 12, [](int x, int y) { return noise(x, y, 11); });
    for (const CASE &c : cases) {
        BITMAP *dst = make_bitmap(40, 30, [](int, int) { return 3u; });
        set_clip_rect(dst, c.clip_l, c.clip_t, c.clip_r - 1, c.clip_b - 1);
        double_blit(src, dst, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        // The expected picture: the source's part inside its bitmap, doubled, then cut by the
        // destination's clipping rectangle.
        int sx = c.sx, sy = c.sy, dx = c.dx, dy = c.dy, w = c.w, h = c.h;
        if (sx < 0) {
            w += sx;
            dx -= 2 * sx;
            sx = 0;
        }
        if (sy < 0) {
            h += sy;
            dy -= 2 * sy;
            sy = 0;
        }
        w = std::min(w, 16 - sx);
        h = std::min(h, 12 - sy);
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++) {
                int u = x - dx, v = y - dy;
                bool inside = u >= 0 && v >= 0 && u < 2 * w && v < 2 * h && x >= c.clip_l &&
                              x < c.clip_r && y >= c.clip_t && y < c.clip_b;
                uint32_t want = inside ? at(src, sx + u / 2, sy + v / 2) : 3u;
                ASSERT_EQ(at(dst, x, y), want)
                    << "case " << (&c - cases) << " pixel " << x << "," << y;
            }
        destroy_bitmap(dst);
    }
    destroy_bitmap(src);
}

} // namespace
