// Units, overlays and markers drawn over the map view.
#pragma once

void draw_target_icons_on_screen(); // the icons of targets standing in the dark
void draw_squad_vision(int soldier, int view_x, int view_y);
void draw_soldiers(int left_out); // -1 draws every soldier
void draw_enemies(int left_out);  // -1 draws every enemy
void draw_blips();
void draw_marine_numbers(int x, int y, int soldier); // -1s: every soldier at his cell
