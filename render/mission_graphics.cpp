// Mission graphics. Nothing is loaded yet.
#include "render/mission_graphics.h"

void load_tileset(int) {}
void unload_tileset() {}
void load_ingame_graphics(int) {}
