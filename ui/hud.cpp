// Head-up displays. Nothing is drawn yet.
#include "ui/hud.h"

int round_timer_stage = 0;

void draw_map_overview(int) {}
void draw_loading_popup(int) {}
void draw_progress_bar(int, int, int) {}
int progress_bar_frame_width() {
    return 0;
}
void draw_end_round_captions() {}
