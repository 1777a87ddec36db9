// Combat resolution.
#include "tactics/combat.h"

int explosion_blast = 0;
int overwatch_jam_pending = 0;
int sweep_fire_active = 0;
int flames_survived = 0;
int burned_cells[100 * 100];
int overwatch_firing[10];
int special_scream_played = 0;

int roll_soldier_attack(int, int, int) {
    return -1;
}
int roll_enemy_close_combat(int, int, int) {
    return 0;
}
int attack_cell(int, int, int) {
    return 0;
}
void burn_area(int, int, int, int, int, int, int, int, int) {}
int fire_overwatch(int) {
    return 0;
}
void fire_cannon_sweep() {}
void kill_enemy(int, int, int, int) {}
int wound_enemy(int, int, int) {
    return 0;
}
void kill_soldier(int, int, int, int, int) {}
void apply_shot_trace_effects(int, int, int, int, int, int) {}
void add_scars(int, int) {}
void add_bullet_hole(int) {}
