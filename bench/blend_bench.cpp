// The blends on a full 640 x 480 32-bit layer beside the game library's own drawing of the same
// picture and a memcpy of the same bytes; the doubling into the 1280 x 960 window beside the
// library's stretch.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>

#include "core/platform.h"
#include "render/blend/blend.h"

namespace {

constexpr int LAYER_W = 640, LAYER_H = 480;

// A layer of varied colours with a mask-coloured pixel now and then, as sprites have.
BITMAP *make_layer(uint32_t seed) {
    BITMAP *bmp = create_bitmap_ex(32, LAYER_W, LAYER_H);
    for (int y = 0; y < LAYER_H; y++)
        for (int x = 0; x < LAYER_W; x++) {
            uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ seed;
            v ^= v >> 15;
            reinterpret_cast<uint32_t *>(bmp->line[y])[x] =
                v % 17 == 0 ? uint32_t(BLEND_MASK_COLOUR) : v & 0x00FFFFFF;
        }
    return bmp;
}

struct LAYERS {
    BITMAP *src, *dst, *window;
    LAYERS() {
        start_headless_library();
        src = make_layer(1);
        dst = make_layer(2);
        window = create_bitmap_ex(32, 2 * LAYER_W, 2 * LAYER_H);
    }
};

LAYERS &layers() {
    static LAYERS shared;
    return shared;
}

// Times one drawing of the whole layer per iteration, with the blends' inner loops chosen by the
// benchmark's argument when it has one.
template <typename DRAW> void time_layer(benchmark::State &state, DRAW draw) {
    LAYERS &l = layers();
    if (state.range(0) >= 0) {
        if (!blend_variant_available(int(state.range(0)))) {
            state.SkipWithError("this processor lacks the variant");
            return;
        }
        set_blend_variant(int(state.range(0)));
    }
    for (auto _ : state) {
        draw(l);
        benchmark::ClobberMemory();
    }
    set_blend_variant(best_blend_variant());
    state.SetBytesProcessed(int64_t(state.iterations()) * LAYER_W * LAYER_H * 4);
}

void BM_Memcpy_Layer(benchmark::State &state) {
    // The bitmap's rows lie in one block.
    time_layer(state, [](LAYERS &l) {
        std::memcpy(l.dst->line[0], l.src->line[0], size_t(LAYER_W) * LAYER_H * 4);
    });
}

void BM_TransBlit(benchmark::State &state) {
    time_layer(state, [](LAYERS &l) { trans_blit(l.src, l.dst, 0, 0, 100); });
}

void BM_TransBlit_Half(benchmark::State &state) {
    time_layer(state, [](LAYERS &l) { trans_blit(l.src, l.dst, 0, 0, 127); });
}

void BM_AddBlit(benchmark::State &state) {
    time_layer(state, [](LAYERS &l) { add_blit(l.src, l.dst, 0, 0, 100); });
}

void BM_Library_DrawTransSprite_Trans(benchmark::State &state) {
    set_trans_blender(0, 0, 0, 100);
    time_layer(state, [](LAYERS &l) { draw_trans_sprite(l.dst, l.src, 0, 0); });
}

void BM_Library_DrawTransSprite_Add(benchmark::State &state) {
    set_add_blender(0, 0, 0, 100);
    time_layer(state, [](LAYERS &l) { draw_trans_sprite(l.dst, l.src, 0, 0); });
}

void BM_DoubleBlit(benchmark::State &state) {
    time_layer(state, [](LAYERS &l) {
        double_blit(l.src, l.window, 0, 0, 0, 0, 2 * LAYER_W, 2 * LAYER_H);
    });
}

void BM_Library_StretchBlit(benchmark::State &state) {
    time_layer(state, [](LAYERS &l) {
        stretch_blit(l.src, l.window, 0, 0, LAYER_W, LAYER_H, 0, 0, 2 * LAYER_W, 2 * LAYER_H);
    });
}

// Argument -1: no variant of the blends is involved.
constexpr int NO_VARIANT = -1;
BENCHMARK(BM_Memcpy_Layer)->Arg(NO_VARIANT);
// Argument 0, 1, 2: the plain, SSE2 and AVX2 loops.
BENCHMARK(BM_TransBlit)
    ->ArgName("variant")
    ->Arg(BLEND_VARIANT_PLAIN)
    ->Arg(BLEND_VARIANT_VECTOR)
    ->Arg(BLEND_VARIANT_AVX2);
BENCHMARK(BM_TransBlit_Half)
    ->ArgName("variant")
    ->Arg(BLEND_VARIANT_VECTOR)
    ->Arg(BLEND_VARIANT_AVX2);
BENCHMARK(BM_AddBlit)
    ->ArgName("variant")
    ->Arg(BLEND_VARIANT_PLAIN)
    ->Arg(BLEND_VARIANT_VECTOR)
    ->Arg(BLEND_VARIANT_AVX2);
BENCHMARK(BM_Library_DrawTransSprite_Trans)->Arg(NO_VARIANT);
BENCHMARK(BM_Library_DrawTransSprite_Add)->Arg(NO_VARIANT);
BENCHMARK(BM_DoubleBlit)
    ->ArgName("variant")
    ->Arg(BLEND_VARIANT_PLAIN)
    ->Arg(BLEND_VARIANT_VECTOR)
    ->Arg(BLEND_VARIANT_AVX2);
BENCHMARK(BM_Library_StretchBlit)->Arg(NO_VARIANT);

} // namespace
