// Drawing helpers. Nothing is drawn yet.
#include "render/draw.h"

void draw_menu_doors_on_screen(int) {}
