// Chapter sprites. Nothing is loaded yet.
#include "render/sprites.h"

void load_chapter_sprites_on_screen(int) {}
