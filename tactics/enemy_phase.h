// The enemy phase: the computer's half of a round. The noise of what the squad watches, action
// points, entry points and reinforcements, then passes by action-point level in which every
// enemy turns, fires, fights, opens doors and tunnels and steps, with overwatch fire after every
// move.
#pragma once

#include "tactics/enemies.h"

extern int enemy_action_flags[MAX_ENEMIES]; // 0 not acting, 1 acting unseen, 2 acting in sight
extern int enemy_phase_ap_level;            // the current pass's level, 0 outside the phase
extern int enemy_phase_max_ap;              // the full length of the phase's progress bar
extern int scanner_ping_level;              // the level at which the scanner last pinged
extern int enemy_phase_over;                // the last soldier died: every step ends the phase

// Action points an enemy starts the phase with.
constexpr int LEADER_PHASE_AP = 8;
constexpr int HYBRID_PHASE_AP = 4;
constexpr int ALIEN_PHASE_AP = 6;
// Entry points hold at most this many waiting aliens.
constexpr int MAX_PENDING_ALIENS = 6;
// A reinforcement this many walking steps or fewer from a soldier waits at its entry point.
constexpr int REINFORCEMENT_NEAR_STEPS = 5;

void run_enemy_phase();
// The highest action points among enemies on the map with a planned step (0 none); every enemy
// without a step gets that level less 1. Sets and returns enemy_phase_ap_level.
int set_enemy_phase_ap_level();
// The enemy in [from, to] ready to act at this level that is nearest its goal, -1 none.
int find_next_enemy(int from, int to);
// Rebuilds placement_block_grid: the cells of flames and of enemies, where no blip's aliens go.
void build_placement_block_grid();
// The entry point for a new blip, -1 none.
int pick_reinforcement_entry();
// Every entry point's path score and depth, -1 where no blip may come in.
void score_entry_points();
