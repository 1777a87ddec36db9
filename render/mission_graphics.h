// The mission's graphics: the tileset and the in-game sheets.
#pragma once

void load_tileset_on_screen(int mode);
void unload_tileset_on_screen();
void load_ingame_graphics_on_screen(int mode);
