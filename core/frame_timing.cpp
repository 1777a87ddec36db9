// Frame pacing. The resting and input polling come with the window; without presentation the
// frame only keeps its bookkeeping, so the rules run at full speed.
#include "core/frame_timing.h"

#include <allegro.h>

#include "core/platform.h"
#include "render/window.h"
#include "ui/command_line.h"

int64_t frame_start_clock = 0, frame_end_clock = 0;
int last_wait_budget_ms = 0, last_wait_rest_ms = 0;
int wait_interrupted = 0;
int input_latch = 0;
int quit_enemy_phase_request = 0;
int animation_in_progress = 0;
int drag_anchor_view_x = -1, drag_anchor_view_y = -1;
int drag_anchor_mouse_x = -1, drag_anchor_mouse_y = -1;
int tick_counter = 0;
int ambience_mark = -1000;

void wait_frame(int ms, int mode) {
    if (ms == -1337) {
        frame_start_clock = now_ms();
        frame_end_clock = 0;
        return;
    }
    frame_end_clock = now_ms();
    last_wait_budget_ms = ms;
    last_wait_rest_ms = mode == 1 ? ms : ms - int(frame_end_clock - frame_start_clock);
    // Headless nothing is held between frames, so the latch is always free afterwards.
    input_latch = 0;
    wait_interrupted = 0;
}

void advance_tick_counter(int value, int mode) {
    if (mode == 1)
        tick_counter += value == 0 ? 1 : value;
    else if (value == -1337)
        tick_counter += 1;
    else
        tick_counter = value;
    if (tick_counter > 99999) {
        tick_counter = 0;
        ambience_mark = 0;
    }
}

int get_game_mouse_x() {
    float scale = float(window_width) / float(game_width);
    return scale > 0 ? int(mouse_x / scale) : mouse_x;
}

int get_game_mouse_y() {
    float scale = float(window_width) * 0.75f / float(game_height);
    return scale > 0 ? int(mouse_y / scale) : mouse_y;
}
