// The overlays of debug mode, drawn into the back buffer before it is presented: the waypoint
// network, the cell coordinates, the enemies with their plans, the light masks and the frame's
// timing.
#pragma once

// The whole debug block of a frame: D steps the level 0..3 (then a fixed 250 ms rest), L shows
// the light masks, F1 removes the enemy under the mouse at level 1.
void draw_debug_overlays();

void draw_hub_overlay();         // level 3
void draw_cell_coordinates();    // levels 2 and 3
void draw_debug_enemy_overlay(); // level 1 only
void draw_frame_timing_text();   // levels 1 to 3
