// The game window's bitmaps.
#include "render/window.h"

BITMAP *back_buffer = nullptr;
PALETTE game_palette;

void destroy_bitmap_ptr(BITMAP **slot) {
    if (*slot)
        destroy_bitmap(*slot);
    *slot = nullptr;
}
