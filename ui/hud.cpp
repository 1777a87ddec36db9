// Head-up displays. Nothing is drawn yet.
#include "ui/hud.h"

#include <allegro.h>

#include "core/options.h"
#include "tactics/frame_timing.h"
#include "tactics/presentation.h"

void draw_map_overview_on_screen(int) {}
void draw_loading_popup_on_screen(int) {}
void draw_progress_bar_on_screen(int, int, int) {}
int progress_bar_frame_width_on_screen() {
    return 0;
}
void draw_end_round_captions_on_screen() {}

void hold_frame_for_player_on_screen() {
    // Without a window there is nobody to wait for.
    if (!screen)
        return;
    do {
        render_layers(0, 19, 0);
        present_frame();
        wait_frame(OPTIONS.framerate * 100, 0);
    } while (!(mouse_b & 3) && !key[KEY_ESC] && !key[KEY_ENTER]);
}
