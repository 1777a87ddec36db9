// The lightmap is only a picture: without one nothing of the game changes.
#include "render/lightmap.h"

void build_lightmap(int, int, int) {}
void draw_lighting_layer() {}
