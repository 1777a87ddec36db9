// The waypoint tables; they always belong to the last map read.
#include "core/waypoints.h"

#include <cstring>

#include "core/records.h"

// Holds the waypoint hubs in one fixed array filled from the front: the reset empties every slot,
// and an add takes the slot at hub_count. A hub replaced on its cell keeps its slot and is only
// marked inactive.
HUB hubs[MAX_HUBS];
int hub_count = 0;
int static_hub_count = 0;
MANUAL_HUB manual_hubs[MAX_HUBS];

void reset_waypoint_tables() {
    hub_count = 0;
    static_hub_count = 0;
    for (HUB &hub : hubs) {
        hub.x = -1;
        hub.y = -1;
        hub.type = -1;
        hub.active = -1;
        hub.weight = 0;
        std::memset(hub.links, 0, sizeof hub.links);
    }
    for (MANUAL_HUB &manual : manual_hubs) {
        manual.x = -1;
        manual.y = -1;
    }
}

int add_hub(int x, int y, int type) {
    if (!is_on_map(x, y))
        return -1;
    if (hub_count >= MAX_HUBS)
        return 0;
    // Runs after the full-table check, so a refused hub leaves the older ones active.
    for (int i = 0; i < hub_count; i++)
        if (hubs[i].x == x && hubs[i].y == y)
            hubs[i].active = 0;
    // Tested first in the condition below, so the mission record is looked up only with both
    // indexes in range.
    bool mission_in_play = current_campaign >= 0 && current_campaign < MAX_CAMPAIGNS &&
                           current_mission >= 0 && current_mission < MAX_MISSIONS;
    if (type == HUB_PLAIN && mission_in_play &&
        get_logic_cell(current_mission_record(), x, y) == LOGIC_TUNNEL)
        type = HUB_TUNNEL;
    HUB &hub = hubs[hub_count++];
    hub.x = x;
    hub.y = y;
    hub.active = 1;
    hub.type = type;
    hub.weight = 0;
    hub.recent_deaths = 0;
    hub.guarded = 0;
    return 1;
}
