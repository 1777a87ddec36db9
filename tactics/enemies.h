// The enemy table: radar blips and revealed aliens, hybrids and the mission's leader.
#pragma once

constexpr int MAX_ENEMIES = 100;
constexpr int BLIP_REVEALED = -1; // ENEMY.amount of a revealed enemy
constexpr int BLIP_HYBRID = 7;    // ENEMY.amount of a blip holding one hybrid
constexpr int ENEMY_KIND_LEADER = 2;
constexpr int ENEMY_KIND_HYBRID = 3;

// One record of the enemy table; a slot is free when x is -1.
struct ENEMY {
    int id;          // the record's number, -1 when free
    int amount;      // BLIP_REVEALED, or a blip's content: 0 empty, 1..6 aliens, BLIP_HYBRID
    int ap;          // action points left in the enemy phase
    int target_mode; // 0..3, how it chooses its goal
    int aggressive;  // 1..3
    int x, y;        // cell; x -1 = free
    int home_x, home_y;
    int facing; // 0..3 as for soldiers
    int target_x, target_y;
    int target_distance;
    int target_id; // soldier slot 0..9, 1000 the item, 2000 the area, -1 none
    int steps[8][2];
    int path_length;
    int path_hubs[100];
    int target_hub;
    int step_direction;
    int path_score;
    int previous_target_hub;
    int replanned;
    int kind; // 0 or 1 an alien, ENEMY_KIND_LEADER, ENEMY_KIND_HYBRID
    int sprite_variant;
    int spawned_this_phase;
    int revealed_this_phase;
    int gather_amount;
    int active;
    int bold;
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
