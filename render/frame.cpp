// Frame composition. Nothing is drawn until the layers come with the window code; the enemies'
// layer already does what drawing the enemies does to the blips.
#include "render/frame.h"

#include "tactics/blips.h"

constexpr int ENEMY_LAYER = 9;

void render_layers_on_screen(int first, int last, int) {
    if (first <= ENEMY_LAYER && last >= ENEMY_LAYER)
        reveal_blips_in_view();
}

void present_frame_on_screen() {}
