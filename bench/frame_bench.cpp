// One frame of a busy mission: ten soldiers, thirty aliens, blips, flames, items, doors, decals,
// soot, roof props, a dozen coloured lights and the fog of war composed from all twenty layers
// with plain pictures of the game's sizes, at each lightmap quality, and the back buffer scaled
// into windows of 1280 (doubled), 960 (stretched) and 320 (smoothed). The lightmap's and the
// scanner's rebuilds, which follow actions rather than frames, are measured on their own.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "bench/bench_boards.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "render/frame.h"
#include "render/lightmap.h"
#include "render/mission_graphics.h"
#include "render/scanner.h"
#include "render/sprites.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/view.h"

namespace {

// A picture of the size with a frame of magenta, so that every draw is a masked one.
BITMAP *plain_picture(int w, int h, int colour) {
    BITMAP *bmp = create_bitmap_ex(32, w, h);
    clear_to_color(bmp, makecol32(255, 0, 255));
    rectfill(bmp, 1, 1, w - 2, h - 2, colour);
    return bmp;
}

template <int N> void fill_table(BITMAP *(&table)[N], int w, int h, int colour) {
    for (BITMAP *&slot : table)
        if (!slot)
            slot = plain_picture(w, h, colour);
}

// The mission's pictures and the view's caches, once.
void make_busy_pictures() {
    static bool made = false;
    if (made)
        return;
    made = true;
    fill_table(soldier_sprites, 22, 22, makecol32(60, 90, 200));
    fill_table(overwatch_marker_sprites, 22, 22, makecol32(250, 250, 0));
    fill_table(enemy_sprites, 22, 22, makecol32(90, 200, 60));
    fill_table(blip_sprites, 22, 22, makecol32(200, 40, 40));
    fill_table(decal_sprites, 22, 22, makecol32(120, 20, 20));
    fill_table(object_sprites, 22, 22, makecol32(250, 120, 0));
    fill_table(door_sprites, 34, 34, makecol32(140, 140, 150));
    fill_table(roof_prop_sprites, 20, 36, makecol32(70, 70, 80));
    fill_table(gameplay_markers, 20, 20, makecol32(0, 200, 200));
    fill_table(status_squares, 18, 18, makecol32(0, 255, 0));
    fill_table(scanner_pieces, 5, 5, makecol32(200, 200, 200));
    fill_table(scanner_marks, 5, 5, makecol32(200, 0, 0));
    for (int t = 0; t < 4; t++)
        tile_bitmaps[t] = plain_picture(140, 140, makecol32(80 + 10 * t, 80, 90));
    scanner_bitmap = create_bitmap_ex(32, 101, 101);
    for (BITMAP **layer :
         {&floor_layer, &roof_layer, &tunnel_mask_layer, &fog_layer, &los_light_mask, &lightmap})
        if (!*layer)
            *layer = create_bitmap_ex(32, 640, 480);
}

// The squad sees a wide band of the view; every cell is explored.
void busy_sight() {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        for (int x = 0; x < 30; x++)
            for (int y = 8; y < 24; y++)
                soldier.vision[x * MAP_SIZE + y] = slot == 0 ? VISION_IN_CONE : VISION_SEEN;
        soldier.show_los = soldier.show_lof = 1;
    }
    for (int &cell : explored_cells)
        cell = 1;
}

void busy_board() {
    MISSION &mission = current_mission_record();
    mission.n_floor_tiles = 0;
    for (int x = 0; x < 35; x += 7)
        for (int y = 0; y < 28; y += 7)
            mission.floor_tiles[mission.n_floor_tiles++] = {(x + y) % 4, x, y, (x / 7) % 4};
    mission.n_roof_props = 40;
    for (int p = 0; p < 40; p++)
        mission.roof_props[p] = {p % 26, (p * 7) % 30, (p * 3) % 24, p % 4};
    door_count = mission.n_doors = 20;
    for (int d = 0; d < 20; d++)
        mission.doors[d] = {d % 3, 1 + d, 7 + (d % 3) * 5, d % 2, d % 3 == 0 ? DOOR_CLOSED : 1};
    item_count = mission.n_items = 40;
    for (int i = 0; i < 40; i++) {
        ITEM &item = mission.items[i];
        item = ITEM{};
        item.type = i < 20 ? ITEM_FLAME : 3 + i % 6;
        item.x = i % 28;
        item.y = 1 + (i * 5) % 22;
        item.carrier = -1;
        item.animated = 1;
    }
    floor_decal_count = 60;
    for (int d = 0; d < 60; d++)
        floor_decals[d] = {d % 3, (d * 7) % 29, (d * 11) % 23, d % 4, d % 4};
    for (int s = 0; s < 30; s++)
        soot_marks[s] = {(s * 3) % 28, (s * 5) % 23, s % 4, s % 6};
    mission.ambient_light = 60;
    mission.halo_radius = 120;
    mission.fog_distance = 40;
    mission.scanner_mode = 1;
    for (int e = 30; e < 40; ++e) { // blips out of sight, spread around
        ENEMY &blip = enemies[e];
        blip = ENEMY{};
        blip.id = e;
        blip.amount = 2;
        blip.x = 4 + (e - 30) * 2;
        blip.y = 2;
    }
    enemy_last_index = 39;
    OPTIONS.blipvisibility = 1;
    OPTIONS.marineids = 1;
    OPTIONS.coloredlights = 1;
    OPTIONS.lightmap_by_los = 1;
    OPTIONS.lightmap_flames = 2;
    OPTIONS.lightmap_antialias_steps = 4;
    OPTIONS.charshadows = 1;
    OPTIONS.framerate = 1;
    selected_soldier = 0;
    floor_layer_dirty = 1;
    busy_sight();
}

void busy_mission() {
    MISSION &mission = start_blank_mission(1);
    lay_open_hall(mission);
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
        light.radius = 30;
        light.flicker_mode = l % 4;
        light.colour = makecol32(255, 200, 120);
    }
    view_x = view_y = 0;
    make_busy_pictures();
    busy_board();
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

// The goal of a frame: within 2.5 ms at the default quality (0), a twentieth of the mission's
// 50 ms budget. The argument is the lightmap quality; the lightmap is built once before.
void BM_BusyFrameAt1280(benchmark::State &state) {
    make_frame_bitmaps(1280);
    busy_mission();
    OPTIONS.lightmap_quality = int(state.range(0));
    build_lightmap_on_screen(-1, -1, -1);
    for (auto _ : state) {
        render_layers_on_screen(0, 19, 0);
        scale_back_buffer();
        benchmark::DoNotOptimize(window_buffer->line[0][0]);
    }
}
BENCHMARK(BM_BusyFrameAt1280)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// After every action: the lightmap at each quality.
void BM_BuildLightmap(benchmark::State &state) {
    make_frame_bitmaps(1280);
    busy_mission();
    OPTIONS.lightmap_quality = int(state.range(0));
    for (auto _ : state) {
        build_lightmap_on_screen(-1, -1, -1);
        benchmark::DoNotOptimize(lightmap->line[0][0]);
    }
}
BENCHMARK(BM_BuildLightmap)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// After every action: the scanner around the view (1) and over the whole map (2).
void BM_UpdateScanner(benchmark::State &state) {
    make_frame_bitmaps(1280);
    busy_mission();
    OPTIONS.scanner = int(state.range(0));
    for (auto _ : state) {
        update_scanner_on_screen();
        benchmark::DoNotOptimize(scanner_bitmap->line[0][0]);
    }
}
BENCHMARK(BM_UpdateScanner)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
