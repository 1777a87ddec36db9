// The map view. The floor layer is drawn once the tileset is loaded with the window code.
#include "render/map_view.h"

int view_x = 0, view_y = 0;
int blips_drawn_this_frame = 0;
int blip_reveal_suspended = 0;

void draw_floor_layer(int) {}
