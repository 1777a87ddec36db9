// The game window: the bitmaps every frame is drawn into.
#pragma once

#include <allegro.h>

extern BITMAP *back_buffer;  // game_width x game_height, the frame being drawn
extern PALETTE game_palette; // the palette of gfx/menu.bmp, passed to every later load

void destroy_bitmap_ptr(BITMAP **slot);
