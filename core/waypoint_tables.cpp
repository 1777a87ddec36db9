// The waypoint tables; they always belong to the last map read.
#include "core/waypoint_tables.h"

#include <cstring>

#include "core/records.h"

HUB hubs[MAX_HUBS];
int hub_count = 0;
int static_hub_count = 0;
int hub_slots_used = 0;
int hub_link_words_in_use = 0;
MANUAL_HUB manual_hubs[MAX_HUBS];

// The cell index: per cell the newest hub, valid while the cell's stamp is the index's stamp, so
// that starting afresh costs one increment instead of clearing the grid.
static int cell_newest[MAP_CELLS];
static int cell_stamp[MAP_CELLS];
static int index_stamp = 1;
static int next_on_cell[MAX_HUBS];

static bool is_free_slot(const HUB &hub) {
    return hub.x == -1 && hub.y == -1 && hub.type == -1 && hub.active == -1 && hub.weight == 0;
}

// Before any map is read every slot is free, as the reset leaves it.
static const int tables_ready = [] {
    for (int h = 0; h < MAX_HUBS; h++)
        clear_hub_slot(h);
    for (MANUAL_HUB &manual : manual_hubs)
        manual = {-1, -1};
    return 1;
}();

void clear_hub_links(HUB &hub) {
    std::memset(hub.links, 0, sizeof hub.links[0] * size_t(hub_link_words_in_use));
}

void clear_hub_slot(int h) {
    HUB &hub = hubs[h];
    hub.x = hub.y = -1;
    hub.type = -1;
    hub.active = -1;
    hub.weight = 0;
    clear_hub_links(hub);
}

void reset_waypoint_tables() {
    (void)tables_ready;
    for (int h = 0; h < MAX_HUBS; h++)
        if (h < hub_slots_used || !is_free_slot(hubs[h]))
            clear_hub_slot(h);
    hub_count = 0;
    static_hub_count = 0;
    hub_slots_used = 0;
    index_stamp++;
    for (MANUAL_HUB &manual : manual_hubs)
        manual = {-1, -1};
}

int newest_hub_on_cell(int x, int y) {
    if (!is_on_map(x, y))
        return -1;
    int cell = x * MAP_SIZE + y;
    return cell_stamp[cell] == index_stamp ? cell_newest[cell] : -1;
}

int next_hub_on_cell(int h) {
    return next_on_cell[h];
}

static void index_hub(int h) {
    int cell = hubs[h].x * MAP_SIZE + hubs[h].y;
    next_on_cell[h] = newest_hub_on_cell(hubs[h].x, hubs[h].y);
    cell_newest[cell] = h;
    cell_stamp[cell] = index_stamp;
}

void index_hub_cells() {
    index_stamp++;
    for (int h = 0; h < hub_count; h++)
        if (is_on_map(hubs[h].x, hubs[h].y))
            index_hub(h);
}

int add_hub(int x, int y, int type) {
    if (!is_on_map(x, y))
        return -1;
    if (hub_count >= MAX_HUBS)
        return 0;
    for (int h = newest_hub_on_cell(x, y); h != -1; h = next_on_cell[h])
        hubs[h].active = 0;
    // A map read for the catalogue alone is not the mission in play.
    bool mission_in_play = is_mission_open(current_campaign, current_mission);
    if (type == HUB_PLAIN && mission_in_play &&
        get_logic_cell(current_mission_record(), x, y) == LOGIC_TUNNEL)
        type = HUB_TUNNEL;
    int h = hub_count++;
    if (hub_count > hub_slots_used)
        hub_slots_used = hub_count;
    HUB &hub = hubs[h];
    hub.x = x;
    hub.y = y;
    hub.active = 1;
    hub.type = type;
    hub.weight = 0;
    hub.recent_deaths = 0;
    hub.guarded = 0;
    index_hub(h);
    return 1;
}

void remove_hub(int h) {
    if (h >= 0 && h < MAX_HUBS)
        hubs[h].active = 0;
}

int find_hub_at(int x, int y, int active_only) {
    for (int h = newest_hub_on_cell(x, y); h != -1; h = next_on_cell[h])
        if (!active_only || hubs[h].active == 1)
            return h;
    return -1;
}
