// The enemy phase: blips enter, reinforcements come through entry points, every enemy moves.
#pragma once

#include "tactics/enemies.h"

extern int enemy_action_flags[MAX_ENEMIES]; // per enemy, in the current sub-step

void run_enemy_phase();
// Rebuilds placement_block_grid, the cells where a revealed blip's extra aliens may not go.
void build_placement_block_grid();
