// The map view. The floor layer is drawn once the tileset is loaded with the window code.
#include "render/map_view.h"

void draw_floor_layer_on_screen(int) {}
