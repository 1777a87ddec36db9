// Frame pacing and the input latch; the tick counter lives in core (core/ticks.h).
#pragma once

#include <cstdint>

#include "core/ticks.h"

constexpr int FRAME_START = -1337; // wait_frame: the mark at the start of a frame
constexpr int NO_WAIT_YET = 1337;  // last_wait_rest_ms until the first wait

extern int64_t frame_start_clock, frame_end_clock;
extern int last_wait_budget_ms, last_wait_rest_ms; // the rest starts at 1337: no wait yet
extern int wait_interrupted; // 1 when the last wait ended early on a click or key
extern int input_latch;      // 1 once a click or key of the mission screen was acted on
extern int quit_enemy_phase_request;
extern int animation_in_progress;
extern int drag_anchor_view_x, drag_anchor_view_y, drag_anchor_mouse_x, drag_anchor_mouse_y;

// ms FRAME_START marks a frame start and takes the frame's input snapshot (core/input.h); otherwise
// rests (mode 1 fixed, mode 0 cut short by input, other modes not cut short). Without presentation
// it never sleeps.
void wait_frame(int ms, int mode);
// The sleep of one slice of a wait (at most 10 ms): the game library's rest; tests put in their
// own clock.
extern void (*frame_rest)(int ms);
