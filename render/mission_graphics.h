// The mission's graphics: the tileset and the in-game sheets.
#pragma once

void load_tileset(int mode);
void unload_tileset();
void load_ingame_graphics(int mode);
