// The enemy table.
#include "tactics/enemies.h"

#include "core/records.h"

ENEMY enemies[MAX_ENEMIES];
int enemy_last_index = -1;

// Every slot starts free, so that no lookup finds an enemy before the mission places one.
static const int enemies_cleared = [] {
    for (ENEMY &enemy : enemies) {
        enemy.id = -1;
        enemy.x = enemy.y = -1;
        enemy.target_id = enemy.target_hub = enemy.previous_target_hub = -1;
        enemy.target_x = enemy.target_y = -1;
    }
    return 1;
}();

bool is_enemy_slot(int e) {
    return e >= 0 && e < MAX_ENEMIES;
}

bool is_enemy_on_map(int e) {
    return is_enemy_slot(e) && enemies[e].x != -1 && is_on_map(enemies[e].x, enemies[e].y);
}

bool is_blip(int e) {
    return is_enemy_on_map(e) && enemies[e].amount >= BLIP_EMPTY;
}

bool is_hybrid_blip(int e) {
    return is_blip(e) && enemies[e].amount == BLIP_HYBRID;
}

int enemy_target_soldier(int e) {
    if (!is_enemy_slot(e))
        return -1;
    int target = enemies[e].target_id;
    return target >= 0 && target < SQUAD_SIZE ? target : -1;
}

bool enemy_has_step(const ENEMY &enemy) {
    return enemy.steps[0][0] != 0 || enemy.steps[0][1] != 0;
}
