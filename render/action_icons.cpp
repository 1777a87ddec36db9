// Action icons. Nothing is drawn yet.
#include "render/action_icons.h"

void draw_action_icon(int, int, int, int, int, int) {}
void draw_action_marker(int, int, int, int) {}
