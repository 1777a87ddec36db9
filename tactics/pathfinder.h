// The enemy's pathfinder, and the walking distance between a cell and the soldiers.
#pragma once

#include "core/records.h"

extern int noise_map[MAP_CELLS]; // x * 100 + y: the enemy's extra cost for walking a cell
extern int walk_distance_grid[MAP_CELLS];
extern int walk_distance_best;

// Walking steps (8 neighbours) from (x, y) to soldier slot s, or to any soldier on the map when s
// is -1: 0..11, 12 when none is reached. Void and tunnel cells are never walked, nor closed doors
// unless keep_doors. Callers pass depth 0.
int get_walk_distance_to_soldier(int x, int y, int s, int depth, int keep_doors);
