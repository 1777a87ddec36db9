// Action icons. Nothing is drawn yet.
#include "render/action_icons.h"

void draw_action_icon_on_screen(int, int, int, int, int, int) {}
void draw_action_marker_on_screen(int, int, int, int) {}
