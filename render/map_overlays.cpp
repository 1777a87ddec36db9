// Map overlays. Nothing is drawn yet.
#include "render/map_overlays.h"

void draw_target_icons_on_screen() {}
void draw_squad_vision(int, int, int) {}
void draw_soldiers(int) {}
void draw_enemies(int) {}
void draw_blips() {}
void draw_marine_numbers(int, int, int) {}
