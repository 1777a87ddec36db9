// The waypoint records: the hubs of the enemy's network and the waypoints placed by hand.
#pragma once

constexpr int MAX_HUBS = 2000;

// HUB.type
constexpr int HUB_PLAIN = 0; // corner, entrance, dead end, neighbour, entry point, object
constexpr int HUB_SOLDIER = 1;
constexpr int HUB_ENEMY = 2;
constexpr int HUB_PROTECT_MARKER = 3; // a protect marker without a soldier on it
constexpr int HUB_DOOR = 4;           // a closed door
constexpr int HUB_FLAME = 6;
constexpr int HUB_TUNNEL = 7;
constexpr int HUB_LEADER_HOME = 8; // the leader's start cell while the leader is elsewhere
constexpr int HUB_DISABLED = 9;    // a flame that never burns out; never linked

struct HUB {
    int x, y;            // -1 for a slot beyond the used part
    int active;          // 0 once a newer hub took the same cell
    int links[MAX_HUBS]; // 1 when linked to hub j; symmetric
    int type;            // HUB_ values
    int best_cost;       // best path cost of the current search
    int weight;          // extra cost of entering the hub
    int exposure;        // 1 + the squad's visibility of the cell
    int in_fire_arc;     // 1 when a soldier on overwatch sees the cell near
    int recent_deaths;   // static hubs: enemies killed nearby, decaying
    int guarded;         // a soldier stands on the protect marker this hub covers
};

// A waypoint placed by hand in the mission editor; (-1, -1) free.
struct MANUAL_HUB {
    int x, y;
};

extern HUB hubs[MAX_HUBS];
extern int hub_count;        // hubs in use
extern int static_hub_count; // the first of them that come from the map
extern MANUAL_HUB manual_hubs[MAX_HUBS];

// Empties the network and the hand-placed waypoints before a map is read.
void reset_waypoint_tables();

// Appends a hub of `type` on the cell: -1 when the cell is off the map, 0 when the table is
// full, else 1. Older hubs on the same cell are deactivated; a plain hub on a tunnel cell of the
// mission in play becomes a tunnel hub.
int add_hub(int x, int y, int type);
