// The lightmap is only a picture: without one nothing of the game changes.
#include "render/lightmap.h"

void build_lightmap_on_screen(int, int, int) {}
void draw_lighting_layer() {}
