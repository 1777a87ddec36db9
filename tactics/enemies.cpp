// The enemy table.
#include "tactics/enemies.h"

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
