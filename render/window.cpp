// The game window. The logical screen is 640 by 480 in the game.
#include "render/window.h"

int game_width = 640, game_height = 480;

BITMAP *back_buffer = nullptr;
PALETTE game_palette;

void destroy_bitmap_ptr(BITMAP **slot) {
    if (*slot)
        destroy_bitmap(*slot);
    *slot = nullptr;
}
