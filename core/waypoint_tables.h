// The tables of the enemy's waypoint network: the hubs, their links and the hubs placed in the
// mission editor. The map file reads and writes them; the rules (tactics/waypoints.h) build and
// link the network.
#pragma once

#include <cstdint>

constexpr int MAX_HUBS = 2000;
// The words of a hub's link table that hold the links to the first `count` hubs.
constexpr int hub_link_words(int count) {
    return (count + 63) / 64;
}
constexpr int HUB_LINK_WORDS = hub_link_words(MAX_HUBS);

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
    int x, y;   // -1 for a slot beyond the used part
    int active; // 0 once a newer hub took the same cell
    // One bit per hub j, set when linked to hub j: 2000 flags in 250 bytes, so that emptying and
    // relinking the network costs what the hubs in use need. Read with hub_linked.
    uint64_t links[HUB_LINK_WORDS];
    int type;          // HUB_ values
    int best_cost;     // best path cost of the last search, kept in debug mode only
    int weight;        // extra cost of entering the hub
    int exposure;      // 1 + the squad's visibility of the cell
    int in_fire_arc;   // 1 when a soldier on overwatch sees the cell near
    int recent_deaths; // static hubs: enemies killed nearby, decaying
    int guarded;       // a soldier stands on the protect marker this hub covers
};

// A waypoint placed by hand in the mission editor; (-1, -1) free.
struct MANUAL_HUB {
    int x, y;
};

extern HUB hubs[MAX_HUBS];
extern int hub_count;        // hubs in use
extern int static_hub_count; // the first of them that come from the map
extern MANUAL_HUB manual_hubs[MAX_HUBS];

// Every link word from this one on is clear in every slot, so that emptying a hub's links
// touches only the words in use. It only grows: set_hub_link raises it, and so does the linking
// (tactics/waypoints.h) for the words it lays; nothing else sets a link.
extern int hub_link_words_in_use;

inline int hub_linked(const HUB &hub, int j) {
    return int((hub.links[j >> 6] >> (j & 63)) & 1);
}
inline void set_hub_link(HUB &hub, int j, int linked) {
    uint64_t bit = uint64_t(1) << (j & 63);
    if (linked) {
        hub.links[j >> 6] |= bit;
        if ((j >> 6) >= hub_link_words_in_use)
            hub_link_words_in_use = (j >> 6) + 1;
    } else {
        hub.links[j >> 6] &= ~bit;
    }
}
void clear_hub_links(HUB &hub);

// Empties the network and the hand-placed waypoints before a map is read. Only slots that hold
// something are touched: a slot whose x, y, type and active are -1 and weight 0 has no links,
// which every operation here keeps true.
void reset_waypoint_tables();
// Frees slot h as a reset does: x, y, type and active -1, weight 0, no links.
void clear_hub_slot(int h);

// Appends a hub of `type` on the cell: -1 when the cell is off the map, 0 when the table is
// full, else 1. Older hubs on the same cell are deactivated; a plain hub on a tunnel cell of the
// mission in play becomes a tunnel hub.
int add_hub(int x, int y, int type);
void remove_hub(int h);
// The newest hub on the cell (only an active one when active_only), else -1.
int find_hub_at(int x, int y, int active_only);

// The hubs of each cell are indexed, newest first, as add_hub appends them. Code that moves hubs
// or shortens the table by hand (a map transform, the dynamic rebuild) indexes them again.
void index_hub_cells();
// The newest hub on cell (x, y) of the map, -1 none; next_hub_on_cell(h) the next older one.
int newest_hub_on_cell(int x, int y);
int next_hub_on_cell(int h);
// Highest hub_count since the last reset: slots from there on are free and linkless.
extern int hub_slots_used;
