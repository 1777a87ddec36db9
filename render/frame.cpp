// Frame composition. Nothing is drawn until the layers come with the window code; the layers
// already do what drawing them does to the game.
#include "render/frame.h"

#include <allegro.h>

#include <algorithm>

#include "tactics/frame_timing.h"
#include "tactics/view.h"

void render_layers_on_screen(int first, int last, int) {
    apply_layer_effects(first, last);
}

void present_frame_on_screen() {}

void rest_frame_on_screen(int ms, int mode) {
    for (int r = ms; r >= 0; r -= 10) {
        rest(std::min(r, 10));
        if (watch_frame_input(mode))
            return;
    }
}
