// The part of the map the view shows, and the rules that move it.
#pragma once

extern int view_x, view_y; // the map cell shown at the view's top left

// Centres the view on a cell that lies outside it, a soldier's view five cells ahead of him
// (soldier -1: the cell itself); only with the overwatch option that follows the action.
// 1 when the cell was outside the view.
int center_view_on(int x, int y, int soldier);
// During the enemy phase a drag of the left button, noted by the frame wait, moves the view from
// where it stood when the drag began; a moved view is redrawn at once.
void follow_enemy_phase_drag();
// What drawing the map's layers first..last does to the game, whether or not anything is drawn:
// a whole frame (from layer 0) follows the enemy phase's drag, and the enemies' layer reveals
// the blips in sight.
void apply_layer_effects(int first, int last);
// The map overview opened (1) or closed (0): the state its zoom ends in.
void set_map_overview(int open);
