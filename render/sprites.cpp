// Chapter sprites. Nothing is loaded yet.
#include "render/sprites.h"

void load_chapter_sprites(int) {}
