// Frame composition. Nothing is drawn until the layers come with the window code; the layers
// already do what drawing them does to the game.
#include "render/frame.h"

#include "tactics/view.h"

void render_layers_on_screen(int first, int last, int) {
    apply_layer_effects(first, last);
}

void present_frame_on_screen() {}
