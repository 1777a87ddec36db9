// The waypoint tables; they always belong to the last map read.
#include "tactics/waypoints.h"

#include <cstring>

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
