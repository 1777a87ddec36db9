// The part of the map the view shows, and the rules that move it.
#pragma once

extern int view_x, view_y; // the map cell shown at the view's top left

// Centres the view on a cell that lies outside it, a soldier's view five cells ahead of him
// (soldier -1: the cell itself); only with the overwatch option that follows the action.
// 1 when the cell was outside the view.
int center_view_on(int x, int y, int soldier);
// The map overview opened (1) or closed (0): the state its zoom ends in.
void set_map_overview(int open);
