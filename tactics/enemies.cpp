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

int enemy_target_soldier(int e) {
    if (!is_enemy_slot(e))
        return -1;
    int target = enemies[e].target_id;
    return target >= 0 && target < SQUAD_SIZE ? target : -1;
}
