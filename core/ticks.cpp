// The tick counter.
#include "core/ticks.h"

// Advances or sets one shared counter, restarting it together with the ambience mark.
int tick_counter = 0;
int ambience_mark = -1000;

void advance_tick_counter(int value, int mode) {
    if (mode == 1)
        tick_counter += value == 0 ? 1 : value;
    else if (value == ONE_TICK)
        tick_counter += 1;
    else
        tick_counter = value;
    if (tick_counter > 99999) {
        tick_counter = 0;
        // A mark left at 99990 would lie ahead of the restarted counter.
        ambience_mark = 0;
    }
}
