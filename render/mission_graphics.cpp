// Mission graphics. Nothing is loaded yet.
#include "render/mission_graphics.h"

void load_tileset_on_screen(int) {}
void unload_tileset_on_screen() {}
void load_ingame_graphics_on_screen(int) {}
