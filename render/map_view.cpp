// The map view. The floor layer is drawn once the tileset is loaded with the window code.
#include "render/map_view.h"

void draw_floor_layer_on_screen(int) {}
void draw_door_bases() {}
void draw_soot_marks() {}
void draw_floor_decals() {}
void draw_doors() {}
void draw_items() {}
void draw_flames(int) {}
void draw_roof_layer() {}
void draw_entry_points() {}
