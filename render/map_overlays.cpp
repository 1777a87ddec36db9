// Map overlays. Nothing is drawn yet.
#include "render/map_overlays.h"

void draw_target_icons_on_screen() {}
