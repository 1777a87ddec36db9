// The game window: the logical screen size every frame is drawn at.
#pragma once

#include <allegro.h>

extern int game_width, game_height;

extern BITMAP *back_buffer;  // game_width x game_height, the frame being drawn
extern PALETTE game_palette; // the palette of gfx/menu.bmp, passed to every later load

void destroy_bitmap_ptr(BITMAP **slot);
