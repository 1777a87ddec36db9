// The tick counter that paces blinking markers and the ambient sounds of the menu and the ship.
#pragma once

constexpr int ONE_TICK = -1337; // advance_tick_counter: one tick on

extern int tick_counter;  // 0..99999
extern int ambience_mark; // tick of the last ambient sound

// Mode 1 adds `value` (0 counts as 1); any other mode adds one for ONE_TICK, else sets the counter
// to `value`. Past 99999 the counter and the ambience mark start again at 0.
void advance_tick_counter(int value, int mode);
