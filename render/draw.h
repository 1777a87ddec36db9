// Drawing helpers shared by the screens.
#pragma once

void draw_menu_doors_on_screen(int offset); // the two menu door halves, opened by offset pixels
