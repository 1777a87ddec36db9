// Fighting resolved with six-sided dice: the soldiers' attacks, flames, the cannon's sweep and
// what follows a kill or a wound on either side.
#pragma once

extern int explosion_blast;         // 1 while an explosion burns an area (not flamer fire)
extern int overwatch_jam_pending;   // the bolter on overwatch rolled a double
extern int sweep_fire_active;       // 1 while the cannon sweeps
extern int flames_survived;         // an enemy survived the last burn (the caller clears it)
extern int burned_cells[100 * 100]; // cells the current burn has reached
extern int overwatch_firing[10];    // soldiers firing at the enemy that has just moved
extern int special_scream_played;   // the rare death scream has been heard in this run

// The soldier's best die total, -1 when he has no dice for this attack; logs the roll.
int roll_soldier_attack(int soldier, int close_combat, int enemy);
// The enemy's best die after a possible parry; soldier -1 asks for a hybrid's ranged roll.
int roll_enemy_close_combat(int enemy, int soldier, int soldier_best);
// The selected kind of attack on a cell; 1 when a door or item was destroyed or an enemy
// killed.
int attack_cell(int soldier, int x, int y);
// Burns the box min..max around the origin as a flood from (x, y).
void burn_area(int origin_x, int origin_y, int x, int y, int min_x, int min_y, int max_x, int max_y,
               int reselect);
// The cannon whose roll blew it up (explosion_blast 1) bursts into flames in its soldier's hands:
// explosion_blast becomes 2 and the 3 by 3 cells around him burn. Its fire animation calls it
// once the burst has broken off; nothing happens for a shot that did not blow up.
void explode_cannon(int slot);
// Turns the soldier a quarter at a time until he faces the enemy (the way is drawn at random
// when he has his back to it).
void turn_soldier_towards(int slot, int enemy);
// Every soldier on overwatch who sees the enemy's cell near fires; 1 when one is jammed after.
int fire_overwatch(int enemy);
void fire_cannon_sweep(); // the selected soldier's sweep through his cone
void kill_enemy(int killer, int enemy, int mode, int animate); // mode 1 shot, 2 flames, 3 melee
int wound_enemy(int attacker, int enemy, int quiet);           // 1 when it died of it
void kill_soldier(int slot, int burned, int animate, int reselect, int no_status_check);
// The traces of a shot that hit nothing: sprays, and bullet holes in a squad mate behind.
void apply_shot_trace_effects(int weapon, int soldier, int from_x, int from_y, int x, int y);
void add_scars(int slot, int n);
void add_bullet_hole(int slot);
