// Fighting resolved with six-sided dice: the soldiers' attacks, flames, the cannon's sweep and
// what follows a kill or a wound on either side.
#pragma once

extern int explosion_blast;       // 1 while an explosion burns an area
extern int overwatch_jam_pending; // the bolter on overwatch rolled a double
extern int sweep_fire_active;     // 1 while the cannon sweeps
extern int flames_survived;       // an enemy survived the last burn
extern int burned_cells[100 * 100];
extern int overwatch_firing[10];
extern int special_scream_played;

int roll_soldier_attack(int soldier, int close_combat, int enemy);
int roll_enemy_close_combat(int enemy, int soldier, int soldier_best);
int attack_cell(int soldier, int x, int y); // 1 when something was destroyed or killed
void burn_area(int origin_x, int origin_y, int x, int y, int min_x, int min_y, int max_x, int max_y,
               int reselect);
int fire_overwatch(int enemy); // 1 when a soldier is jammed afterwards
void fire_cannon_sweep();
void kill_enemy(int killer, int enemy, int mode, int animate); // mode 1 shot, 2 flames, 3 melee
int wound_enemy(int attacker, int enemy, int quiet);           // 1 when it died of it
void kill_soldier(int slot, int burned, int animate, int reselect, int no_status_check);
void apply_shot_trace_effects(int weapon, int soldier, int from_x, int from_y, int x, int y);
void add_scars(int slot, int n);
void add_bullet_hole(int slot);
