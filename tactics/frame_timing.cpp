// Frame pacing: the rest after each frame, watching the mouse and keyboard so that a click can
// end it early. Without presentation nothing is slept and nothing can be held, so the latch is
// free after every wait and the rules run at full speed.
#include "tactics/frame_timing.h"

#include <allegro.h>

#include <algorithm>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "tactics/mission.h"
#include "tactics/view.h"

int64_t frame_start_clock = 0, frame_end_clock = 0;
int last_wait_budget_ms = 0, last_wait_rest_ms = NO_WAIT_YET;
int wait_interrupted = 0;
int input_latch = 0;
int quit_enemy_phase_request = 0;
int animation_in_progress = 0;
int drag_anchor_view_x = -1, drag_anchor_view_y = -1;
int drag_anchor_mouse_x = -1, drag_anchor_mouse_y = -1;

static void rest_in_library(int ms) {
    rest(ms);
}

void (*frame_rest)(int ms) = rest_in_library;

// One slice of the rest: a new input snapshot, the latch, the enemy phase's ESC and view drag,
// and early ends.
static bool watch_input(int mode) {
    take_input_snapshot();
    if (!in_front_end && !any_button_held() && !latch_key_held()) {
        input_latch = 0;
        drag_anchor_view_x = drag_anchor_view_y = -1;
    }
    if (ai_turn == 1) {
        if (key_held(KEY_ESC))
            quit_enemy_phase_request = 1;
        if (left_button_held()) {
            if (drag_anchor_view_x == -1) {
                drag_anchor_view_x = view_x;
                drag_anchor_view_y = view_y;
                drag_anchor_mouse_x = input.mouse_x;
                drag_anchor_mouse_y = input.mouse_y;
            }
            animation_in_progress = 1;
        } else {
            animation_in_progress = 0;
            drag_anchor_view_x = drag_anchor_view_y = -1;
        }
    }
    return mode == 0 && !input_latch &&
           ((input.mouse_buttons & (MOUSE_LEFT | MOUSE_RIGHT)) || input.key_waiting);
}

void wait_frame(int ms, int mode) {
    if (ms == FRAME_START) {
        frame_start_clock = now_ms();
        frame_end_clock = 0;
        take_input_snapshot();
        return;
    }
    frame_end_clock = now_ms();
    int elapsed = int(frame_end_clock - frame_start_clock);
    last_wait_budget_ms = ms;
    int rest_due = mode == 1 ? ms : ms - elapsed;
    last_wait_rest_ms = rest_due;
    // Only a frame budget of 50 ms or more can be overrun this way: below it both sides are 0
    // and every short menu frame would raise the multiplier to its top.
    if (mode != 1 && framerate_auto && !animation_in_progress && drag_anchor_view_x == -1 &&
        ms >= 50 && elapsed / 50 >= ms / 50)
        OPTIONS.framerate = std::min(OPTIONS.framerate + 1, 20);
    wait_interrupted = 0;
    if (!presentation_enabled) {
        input_latch = 0;
        return;
    }
    for (int r = rest_due; r >= 0; r -= 10) {
        frame_rest(std::min(r, 10));
        if (watch_input(mode)) {
            wait_interrupted = 1;
            return;
        }
    }
}
