// Frame composition and presentation. The in-game view is the layer table walked in order; the
// finished back buffer is scaled to the window, and the cursor and hover text are drawn at the
// window's resolution so that they stay sharp in a large window.
#include "render/frame.h"

#include <allegro.h>

#include <algorithm>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/sound.h"
#include "core/text.h"
#include "render/blend/blend.h"
#include "render/debug_overlays.h"
#include "render/draw.h"
#include "render/front_end_graphics.h"
#include "render/lightmap.h"
#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/action_table.h"
#include "tactics/blips.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/presentation.h"
#include "tactics/view.h"

int screenshot_key_latch = 0;
int system_cursor_hidden = 0;
int debug_overlay = 0;
FRAME_SCREEN_CALLS frame_screen_calls = {};

RENDER_LAYER render_layer_table[RENDER_LAYER_COUNT] = {
    {"clear", [] { clear_back_buffer(1337, 1337, 1337, 1337); }},
    {"floor", [] { draw_floor_layer_on_screen(1); }},
    {"door bases", draw_door_bases},
    {"soot marks", draw_soot_marks},
    {"floor decals", draw_floor_decals},
    {"doors", draw_doors},
    {"items", draw_items},
    {"squad vision", [] { draw_squad_vision(selected_soldier, view_x, view_y); }},
    {"soldiers", [] { draw_soldiers(-1); }},
    {"enemies", [] { draw_enemies(-1); }},
    {"flames over units", [] { draw_flames(1); }},
    {"roof props", draw_roof_layer},
    {"entry points", draw_entry_points},
    {"lighting", draw_lighting_layer},
    {"blips", draw_blips},
    {"squad numbers",
     [] {
         if (OPTIONS.marineids != 0)
             draw_marine_numbers(-1, -1, -1);
     }},
    {"scanner", nullptr},
    {"commander panel", nullptr},
    {"squad panel", [] { draw_squad_panel(0, 504); }},
    {"view frame", [] { draw_menu_doors_on_screen(300); }},
};

void render_layers_on_screen(int first, int last, int animating) {
    if (!back_buffer)
        return;
    // What drawing these layers does to the game: the enemy phase's drag, the blips in sight.
    apply_layer_effects(first, last);
    int animating_on_entry = animation_in_progress;
    if (animating)
        animation_in_progress = 1;
    for (int layer = std::max(first, 0); layer <= std::min(last, RENDER_LAYER_COUNT - 1); layer++)
        if (render_layer_table[layer].draw)
            render_layer_table[layer].draw();
    animation_in_progress = animating_on_entry;
}

// ---- scaling -------------------------------------------------------------------------------

// A 320-wide window shows each 2 x 2 block of the game screen as its average.
static void smooth_to_320() {
    for (int y = 0; y < 240 && 2 * y + 1 < back_buffer->h; y++) {
        const uint32_t *row0 = reinterpret_cast<const uint32_t *>(back_buffer->line[2 * y]);
        const uint32_t *row1 = reinterpret_cast<const uint32_t *>(back_buffer->line[2 * y + 1]);
        uint32_t *out = reinterpret_cast<uint32_t *>(window_buffer->line[y]);
        for (int x = 0; x < 320 && 2 * x + 1 < back_buffer->w; x++) {
            uint32_t p[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x], row1[2 * x + 1]};
            int r = 0, g = 0, b = 0;
            for (uint32_t c : p) {
                r += (c >> 16) & 255;
                g += (c >> 8) & 255;
                b += c & 255;
            }
            out[x] = uint32_t(r / 4) << 16 | uint32_t(g / 4) << 8 | uint32_t(b / 4);
        }
    }
}

void scale_back_buffer() {
    clear_to_color(window_buffer, makecol32(0, 0, 0));
    int height = window_height();
    if (window_width == 320 && OPTIONS.smooth320 == 1 && window_buffer->w >= 320 &&
        window_buffer->h >= 240) {
        smooth_to_320();
    } else if (window_width == 2 * game_width) {
        double_blit(back_buffer, window_buffer, 0, 0, 0, 0, back_buffer->w, back_buffer->h);
    } else if (OPTIONS.fullscreen) {
        draw_sprite(window_buffer, back_buffer, window_buffer->w / 2 - back_buffer->w / 2, 0);
    } else {
        masked_stretch_blit(back_buffer, window_buffer, 0, 0, back_buffer->w, back_buffer->h, 0, 0,
                            window_width, height);
    }
}

// ---- the steps of present_frame ------------------------------------------------------------

static void take_screenshot_on_key() {
    if (!key_held(KEY_PRTSCR)) {
        screenshot_key_latch = 0;
        return;
    }
    if (screenshot_key_latch)
        return;
    if (!in_front_end && OPTIONS.hidehudonscreenshots == 1) {
        // The picture without the head-up display: no vision overlay, numbers or panels.
        render_layers_on_screen(0, 6, 0);
        render_layers_on_screen(8, 14, 0);
        render_layers_on_screen(19, 20, 0);
    }
    screenshot_key_latch = 1;
    grab_screen();
    // Presented through this function, where the set latch keeps it from grabbing again.
    run_popup("IG_POPUP_GRABSCREEN_WAIT", "", "", 0, 0, 0);
    save_screenshot();
}

// The back buffer stretched straight to the screen, past the window buffer.
static void stretch_back_buffer_to_screen() {
    if (!has_display_system())
        return;
    acquire_screen();
    masked_stretch_blit(back_buffer, screen, 0, 0, back_buffer->w, back_buffer->h, 0, 0,
                        window_width, window_height());
    release_screen();
}

// The mouse in window pixels: x whole, y as the floating value the hover text and bar add to.
static int window_mouse_x() {
    return input.mouse_x * window_width / game_width;
}

static double window_mouse_y() {
    return input.mouse_y * window_width * 0.75 / game_height;
}

// During blocking animations the library's pointer is hidden and the game draws its own, one
// frame behind the animation flag.
static void update_cursor() {
    if (!system_cursor_hidden && animation_in_progress) {
        if (has_display_system())
            show_mouse(nullptr);
        system_cursor_hidden = 1;
    } else if (system_cursor_hidden && !animation_in_progress) {
        system_cursor_hidden = 0;
        if (has_display_system())
            show_mouse(screen);
    } else if (system_cursor_hidden && animation_in_progress && mouse_cursor) {
        draw_sprite(window_buffer, mouse_cursor, window_mouse_x() - 10, int(window_mouse_y()) - 10);
    }
}

// Self destruction and sweep fire ask for the mouse to be held on their icon; the bar shows how
// long.
static void draw_hold_bar() {
    if (OPTIONS.framerate <= 0 || action_hover_frames <= 25 / OPTIONS.framerate)
        return;
    if (hovered_action != ACTION_SELF_DESTRUCT && hovered_action != ACTION_SWEEP_FIRE)
        return;
    int x = std::clamp(window_mouse_x() + 5, 27, window_width - 27);
    int y = std::min(int(window_mouse_y() + 32), int(window_width * 0.75 - 11));
    draw_translucent_rect(x - 27, y - 2, 55, 13, 50, makecol32(0, 0, 0), window_buffer);
    rectfill(window_buffer, x - 25, y, x + 24, y + 8, makecol32(100, 100, 100));
    rectfill(window_buffer, x - 25, y, x - 25 + hold_progress * 50 / 100, y + 8,
             makecol32(255, 255, 255));
}

static void put_window_on_screen() {
    if (!has_display_system())
        return;
    if (OPTIONS.fullscreen)
        scare_mouse();
    acquire_screen();
    draw_sprite(screen, window_buffer, 0, 0);
    if (debug_mode)
        textout_centre_ex(screen, loaded_font(font_small), " DEBUG MODE ACTIVE! ", window_width / 2,
                          0, makecol(255, 255, 255), makecol(255, 0, 0));
    release_screen();
    if (OPTIONS.fullscreen)
        unscare_mouse();
}

// The pause waits on the keyboard itself, outside any frame.
static void take_live_input() {
    rest(0);
    take_input_snapshot();
}

// Everything falls silent; the ambience stops but for the first ship's and the last slots of
// each group, which go on muted and come back with the game.
static void pause_game() {
    pause_start_clock = now_ms();
    mute_sound_slots();
    for (int i = 0; i < MENU_AMBIENT_COUNT - 1; i++)
        stop_sound(SOUND_MENU_AMBIENT_FIRST + i);
    for (int i = 1; i < INGAME_AMBIENT_COUNT - 1; i++)
        stop_sound(SOUND_INGAME_AMBIENT_FIRST + i);
    clear_key_buffer();
    wait_frame(250, 1);
    clear_key_buffer();
    if (OPTIONS.roundtimer == 0)
        draw_translucent_rect(0, 0, game_width, game_height, 25, makecol32(0, 0, 0), back_buffer);
    else
        clear_to_color(back_buffer, makecol32(0, 0, 0));
    if (title_image)
        draw_sprite(back_buffer, title_image, game_width / 2 - title_image->w / 2,
                    game_height / 2 - title_image->h / 2 - 5);
    int colour = ui_colors[0];
    textout_centre_ex(back_buffer, loaded_font(font_medium), get_text("PAUSE", 0), game_width / 2,
                      game_height / 2 + 15, colour, -1);
    stretch_back_buffer_to_screen();
    // X11 reports Pause as a press and a release at once; the library turns that into a key
    // that stays down from one press to the next, so the pause ends on the second press.
    while (key_held(KEY_PAUSE))
        take_live_input();
    restore_sound_slots();
    clear_key_buffer();
    wait_frame(250, 1);
    clear_key_buffer();
    turn_start_clock += now_ms() - pause_start_clock;
    pause_start_clock = 0;
}

static void pause_on_key() {
    if (key_held(KEY_PAUSE) && ai_turn == 0 && input_latch == 0)
        pause_game();
}

void present_frame_on_screen() {
    if (!back_buffer)
        return;
    blips_drawn_this_frame = 0;
    take_screenshot_on_key();
    if (program_mode != PROGRAM_MODE_GAME) {
        stretch_back_buffer_to_screen();
        return;
    }
    update_voice_over();
    if (debug_mode)
        draw_debug_overlays();
    if (ai_turn == 1 && OPTIONS.enemybar == 1 && frame_screen_calls.draw_ai_turn_banner)
        frame_screen_calls.draw_ai_turn_banner();
    if (!window_buffer)
        return;
    scale_back_buffer();
    update_cursor();
    if (OPTIONS.ghostactivate == 1 && ghost_replay && frame_screen_calls.draw_ghost_caption)
        frame_screen_calls.draw_ghost_caption();
    if (hover_text_active && frame_screen_calls.draw_hover_text)
        frame_screen_calls.draw_hover_text(hover_text.c_str(), window_mouse_x() + 5,
                                           int(window_mouse_y() + 16));
    draw_hold_bar();
    put_window_on_screen();
    pause_on_key();
}
