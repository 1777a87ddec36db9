// The enemy phase. The enemy does not move yet: the phase passes at once.
#include "tactics/enemy_phase.h"

int enemy_action_flags[MAX_ENEMIES];

void run_enemy_phase() {}
void build_placement_block_grid() {}
