// What the enemies do in a pass of the enemy phase: deciding whether to step into the squad's
// sight, turning toward the next step, a hybrid's fire, close combat, opening doors and tunnel
// mouths, and stepping. Each works on one enemy or, with -1, on every enemy that qualifies, and
// plays its animation for all of them at once; after every move the soldiers on overwatch fire.
#pragma once

#include "tactics/enemies.h"

// Per enemy, the relative code (0 ahead, 1 ahead-right, 7 ahead-left, -1 none) of the step the
// step animation is about to show.
extern int enemy_step_turn[MAX_ENEMIES];
// Called after every enemy step, when set (the tests watch the board with it).
extern void (*enemy_step_check)();

// Overwatch fire at enemy e, and a new plan for every enemy when a weapon jammed in it.
void draw_overwatch_fire(int e);

// 1 when the enemy may step now, 0 when it waits out of sight.
int can_enemy_advance(int e);
void compute_enemy_step_facing(int e); // sets ENEMY.step_direction
int is_enemy_turn_needed(int e);       // an about-turn costs an action point at once
// The code 0, 1 or 7 when the cell ahead, ahead-right or ahead-left can be entered, else -1.
int choose_enemy_turn(int e, int code);
void turn_enemies(int e);
// The hybrid fires at the nearest soldier in its front quarter; 1 when it killed him.
int resolve_hybrid_fire(int e);
// The enemy attacks soldier `target` or (ENEMY_TARGET_ITEM) the item on its goal cell: 1 when
// the target died, -1 when the soldier killed or wounded the enemy, else 0.
int resolve_enemy_close_combat(int e, int target);
void open_doors_for_enemies(int e);
void open_tunnels_for_enemies(int e);
// Moves every enemy that can act by one step; 1 when an enemy was blocked.
int step_enemies(int e);

// The rule effects of the enemy's animations, which the animations call when they play and the
// headless path calls in their place.
void flag_single_enemy(int e);     // a lone enemy's turn: only e acts, in sight
int enemy_aim_angle(int e);        // the hybrid's aim at its target cell, 256 units a turn
void aim_enemy(int e);             // its aim once the fire animation has raised the gun
void reroll_flagged_enemy_looks(); // after a lunge the acting enemies show new pictures
