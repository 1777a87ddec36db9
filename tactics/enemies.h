// The enemy table: radar blips and revealed aliens, hybrids and the mission's leader.
#pragma once

#include "core/records.h"

constexpr int MAX_ENEMIES = 100;
constexpr int BLIP_REVEALED = -1; // ENEMY.amount of a revealed enemy
constexpr int BLIP_EMPTY = 0;     // ENEMY.amount of a blip that holds nothing
constexpr int BLIP_MAX_ALIENS = 6;
constexpr int BLIP_HYBRID = 7;      // ENEMY.amount of a blip holding one hybrid
constexpr int ENEMY_KIND_ALIEN = 0; // kinds 0 and 1: the alien's two looks
constexpr int ENEMY_KIND_LEADER = 2;
constexpr int ENEMY_KIND_HYBRID = 3;
constexpr int ENEMY_KINDS = 4;
constexpr int ENEMY_STEP_COUNT = 8; // next steps an enemy carries
constexpr int ENEMY_PATH_HUBS = 100;
constexpr int LEADER_SLOT = 0;       // the leader of a kill-the-leader mission
constexpr int LEADER_HIT_POINTS = 5; // held as minus this in objective marker 0

// One record of the enemy table; a slot is free when x is -1.
struct ENEMY {
    int id;          // the record's number, -1 when free
    int amount;      // BLIP_REVEALED, or a blip's content: 0 empty, 1..6 aliens, BLIP_HYBRID
    int ap;          // action points left in the enemy phase
    int target_mode; // 0..3, how it chooses its goal
    int aggressive;  // 1..3 (0 after it hesitated in flames)
    int x, y;        // cell; x -1 = free
    int home_x, home_y;
    int facing; // 0..3 as for soldiers
    int target_x, target_y;
    int target_distance;
    int target_id;                  // soldier slot 0..9, 1000 the item, 2000 the area, -1 none
    int steps[ENEMY_STEP_COUNT][2]; // (dx, dy) of its next steps, (0, 0) none
    int path_length;
    int path_hubs[ENEMY_PATH_HUBS];
    int target_hub;
    int step_direction; // its next step in clockwise eighths from its facing, -1 none
    int path_score;
    int previous_target_hub;
    int replanned; // planned again in this pass: it waits for the next one
    int kind;      // 0 or 1 an alien, ENEMY_KIND_LEADER, ENEMY_KIND_HYBRID
    int sprite_variant;
    int spawned_this_phase;
    int revealed_this_phase;
    int gather_amount; // aliens a blip wants before it advances, -1 revealed
    int active;
    int bold; // steps into the squad's sight instead of waiting outside it
    int blocked;
    int nudged;
    int aim_bonus, aim_target;
    int aim_angle;
    int restlessness;
    int fired;
    int in_flames;
    int swept;
    int kill_recent;
    int engaging_other;
    int wakeup_round;
};

extern ENEMY enemies[MAX_ENEMIES];
extern int enemy_last_index; // the highest slot in use, -1 none

// Checked reads of the table: every index taken from a record is tested before it indexes one.
inline bool is_enemy_slot(int e) {
    return e >= 0 && e < MAX_ENEMIES;
}
// A slot in use whose cell lies on the map (a free slot's x is -1, off the map).
inline bool is_enemy_on_map(int e) {
    return is_enemy_slot(e) && is_on_map_unbranched(enemies[e].x, enemies[e].y);
}
// On the map and still a radar contact.
inline bool is_blip(int e) {
    return is_enemy_on_map(e) && enemies[e].amount >= BLIP_EMPTY;
}
inline bool is_hybrid_blip(int e) {
    return is_blip(e) && enemies[e].amount == BLIP_HYBRID;
}
// The soldier slot the enemy goes for, -1 when its target is no soldier.
int enemy_target_soldier(int e);
// The enemy carries a next step.
inline bool enemy_has_step(const ENEMY &enemy) {
    return enemy.steps[0][0] != 0 || enemy.steps[0][1] != 0;
}
