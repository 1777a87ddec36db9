// The map view: the cached floor layer at the view's position (tactics/view.h).
#pragma once

void draw_floor_layer_on_screen(int rebuild);
