// One frame of a busy mission: ten soldiers, thirty aliens and a dozen lights composed from all
// twenty layers, and the back buffer scaled into windows of 1280 (doubled), 960 (stretched) and
// 320 (smoothed). Only the layers that draw already cost anything.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "render/frame.h"
#include "render/window.h"
#include "tactics/enemies.h"
#include "tactics/view.h"

namespace {

void busy_mission() {
    presentation_enabled = 1;
    current_chapter = 0;
    current_campaign = 0;
    current_mission = 0;
    reset_mission(0, 0);
    MISSION &mission = current_mission_record();
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            set_logic_cell(mission, x, y, LOGIC_NORMAL);
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = 5 + slot * 2;
        soldier.y = 18;
        soldier.facing = slot % 4;
    }
    for (int e = 0; e < 30; ++e) {
        ENEMY &enemy = enemies[e];
        enemy = ENEMY{};
        enemy.id = e;
        enemy.amount = BLIP_REVEALED;
        enemy.x = 3 + (e % 10) * 2;
        enemy.y = 3 + (e / 10) * 3;
    }
    enemy_last_index = 29;
    for (int l = 0; l < 12; ++l) {
        LIGHT &light = mission.lights[l];
        light = LIGHT{};
        light.state = LIGHT_ON;
        light.x = 2 + l * 2;
        light.y = 10;
        light.radius = 6;
        light.colour = makecol32(255, 200, 120);
    }
    view_x = view_y = 0;
}

void make_frame_bitmaps(int width) {
    static bool started = false;
    if (!started) {
        start_headless_library();
        started = true;
    }
    game_width = 640;
    game_height = 480;
    destroy_bitmap_ptr(&back_buffer);
    back_buffer = create_bitmap_ex(32, 640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            putpixel(back_buffer, x, y, makecol32(x & 255, y & 255, (x ^ y) & 255));
    OPTIONS.resolution = width;
    OPTIONS.fullscreen = 0;
    OPTIONS.smooth320 = 1;
    resize_window_buffer();
}

void BM_RenderAllLayers(benchmark::State &state) {
    make_frame_bitmaps(1280);
    busy_mission();
    for (auto _ : state) {
        render_layers_on_screen(0, 19, 0);
        benchmark::DoNotOptimize(back_buffer->line[0][0]);
    }
}
BENCHMARK(BM_RenderAllLayers);

void BM_ScaleBackBuffer(benchmark::State &state) {
    make_frame_bitmaps(int(state.range(0)));
    for (auto _ : state) {
        scale_back_buffer();
        benchmark::DoNotOptimize(window_buffer->line[0][0]);
    }
}
BENCHMARK(BM_ScaleBackBuffer)->Arg(1280)->Arg(960)->Arg(320);

// The goal of a frame: within 2.5 ms, a twentieth of the mission's 50 ms budget.
void BM_BusyFrameAt1280(benchmark::State &state) {
    make_frame_bitmaps(1280);
    busy_mission();
    for (auto _ : state) {
        render_layers_on_screen(0, 19, 0);
        scale_back_buffer();
        benchmark::DoNotOptimize(window_buffer->line[0][0]);
    }
}
BENCHMARK(BM_BusyFrameAt1280);

} // namespace
