// Radar blips. None is placed or revealed yet: a mission starts without enemies.
#include "tactics/blips.h"

#include "tactics/board.h"
#include "tactics/pathfinder.h"
#include "tactics/waypoints.h"

#include <cstring>

int empty_blip_reported = 0;
int blips_drawn_this_frame = 0;
int blip_reveal_suspended = 0;

void setup_mission_enemies() {
    if (static_hub_count == 0)
        build_static_hubs(current_mission_record().file_version);
    memset(noise_map, 0, sizeof noise_map);
    for (int i = 0; i < MAX_ENEMIES; i++)
        remove_enemy(i, 0);
    enemy_last_index = -1;
}

int reveal_seen_blips(int) {
    return 0;
}

void reveal_blips_in_view() {
    if (!blip_reveal_suspended)
        reveal_seen_blips(-1);
}

void fill_seen_empty_blips() {}
