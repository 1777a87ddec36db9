// The global tables of soldiers, chapters, campaigns and missions, and the mission reset.
#include "core/records.h"

#include <cassert>
#include <cstring>
#include <type_traits>

#include "core/waypoint_tables.h"

// Defines the global tables and manages the single full mission record. reset_mission claims that
// record for one catalogue slot and empties it; once a map has been read into it,
// note_mission_entry copies the counts and the logic grid into the catalogue, where they outlast
// the next mission to be opened. Each change made here to the logic grid takes a fresh stamp,
// which lets a user of the grid skip comparing it while the stamp stands still.
SOLDIER soldiers[MAX_SOLDIERS];

int current_chapter = -1;
int chapter_count = 0;
std::string chapter_names[MAX_CHAPTERS];
int soldier_name_counts[MAX_CHAPTERS];
int chapter_campaign[MAX_CHAPTERS];
std::string recent_names[MAX_CHAPTERS][RECENT_NAME_COUNT];
int recent_portraits[MAX_CHAPTERS][RECENT_PORTRAIT_COUNT];
int chapter_only_sergeants[MAX_CHAPTERS];
int chapter_allow_females[MAX_CHAPTERS];
int chapter_static_movement[MAX_CHAPTERS];
int chapter_tileset_variants[MAX_CHAPTERS];
int tileset_variant = -1;
BITMAP *chapter_portraits[MAX_CHAPTERS];
int campaign_progress[MAX_CAMPAIGNS];

CAMPAIGN campaigns[MAX_CAMPAIGNS];
signed char mission_entry_logic[MAX_CAMPAIGNS][MAX_MISSIONS][MAP_CELLS];
MISSION open_mission_record;
int open_campaign = -1;
int open_mission = -1;
int campaign_count = 0;
int current_campaign = -1; // -1 until a mission is chosen in this run
int current_mission = -1;

// Giving MISSION a std::string member would stop the build here, because the memset in
// reset_mission would wipe the string's internals.
static_assert(std::is_trivially_copyable<MISSION>::value, "the open record is cleared bytewise");

int marine_spawn_count = 0;
int enemy_spawn_count = 0;
int door_count = 0;
int objective_marker_count = 0;
int item_count = 0;
int roof_prop_count = 0;
int floor_tile_count = 0;

// Order and length both matter: the rows follow the storage order, and a row missing from the 16
// would leave a null member pointer for reset_mission to write through.
const MISSION_SETTING mission_settings[MISSION_SETTING_COUNT] = {
    {&MISSION::scanner_mode, 0},       {&MISSION::round_limit, 0},
    {&MISSION::spawn_rate_before, 0},  {&MISSION::spawn_change_round, 1},
    {&MISSION::spawn_rate_after, 0},   {&MISSION::blip_size_min, 0},
    {&MISSION::blip_size_max, 6},      {&MISSION::unlimited_flames, 0},
    {&MISSION::fog_distance, 40},      {&MISSION::halo_radius, 125},
    {&MISSION::ambient_light, 75},     {&MISSION::armoury, 0},
    {&MISSION::flamer_reload, 0},      {&MISSION::allow_alien_blips, 1},
    {&MISSION::allow_hybrid_blips, 0}, {&MISSION::default_ambient_sounds, 0},
};

// Every chapter starts with no campaign and empty recent tables, before any file is read.
static int init_chapter_tables() {
    for (int chapter = 0; chapter < MAX_CHAPTERS; chapter++) {
        // Zero would mean campaign 0, so the zeroed table needs an explicit -1.
        chapter_campaign[chapter] = -1;
        reset_chapter_tables(chapter);
    }
    return 0;
}
// Placed below recent_names because such globals in one source file are initialised from top to
// bottom, and its strings must be constructed before they are assigned.
static const int chapter_tables_ready = init_chapter_tables();

void reset_chapter_tables(int chapter) {
    (void)chapter_tables_ready;
    for (std::string &name : recent_names[chapter])
        name = NO_NAME;
    for (int &portrait : recent_portraits[chapter])
        portrait = -1;
}

void store_text(std::string &field, const std::string &text, size_t limit) {
    field.assign(text, 0, limit);
}

MISSION_ENTRY &current_mission_entry() {
    return mission_entry(current_campaign, current_mission);
}

void close_mission() {
    // The record keeps its contents, but with no slot open the next reset_mission clears it to
    // zeros, even for the same mission.
    open_campaign = open_mission = -1;
}

void note_mission_entry() {
    assert(open_campaign >= 0 && open_mission >= 0);
    const MISSION &mission = open_mission_record;
    MISSION_ENTRY &entry = mission_entry(open_campaign, open_mission);
    entry.scanner_mode = mission.scanner_mode;
    entry.n_enemy_spawns = mission.n_enemy_spawns;
    entry.n_doors = mission.n_doors;
    entry.n_objective_markers = mission.n_objective_markers;
    entry.n_items = mission.n_items;
    signed char *cells = mission_entry_logic[open_campaign][open_mission];
    // Repacks rows of 110 into rows of 100: cell (3, 7) moves from index 337 to 307. The LOGIC_
    // values, -1 to 3, fit a signed char.
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            cells[x * MAP_SIZE + y] = static_cast<signed char>(mission.logic[x * LOGIC_STRIDE + y]);
}

int get_entry_logic_cell(int c, int m, int x, int y) {
    assert(c >= 0 && c < MAX_CAMPAIGNS && m >= 0 && m < MAX_MISSIONS);
    // Without this test (0, 100) would read index 100, which is cell (1, 0).
    if (!is_on_map(x, y))
        return LOGIC_VOID;
    return mission_entry_logic[c][m][x * MAP_SIZE + y];
}

// Stamps of the logic grid are drawn from one count for every record, so none repeats.
static uint64_t logic_writes = 0;

void stamp_logic(MISSION &mission) {
    // Counting up first makes 1 the first stamp, so the 0 of a cleared record matches no stamped
    // grid.
    mission.logic_stamp = ++logic_writes;
}

bool logic_contents_changed(LOGIC_KEPT &kept, const MISSION &mission) {
    // Taken even when the cells turn out equal, so that logic_changed can answer from the stamp
    // alone next time.
    kept.stamp = mission.logic_stamp;
    if (kept.valid && std::memcmp(kept.cells, mission.logic, sizeof kept.cells) == 0)
        return false;
    std::memcpy(kept.cells, mission.logic, sizeof kept.cells);
    kept.valid = true;
    return true;
}

void set_logic_cell(MISSION &mission, int x, int y, int value) {
    // Writing the value already there keeps the stamp, which spares the grid's users a full
    // comparison.
    if (!is_on_map(x, y) || mission.logic[x * LOGIC_STRIDE + y] == value)
        return;
    mission.logic[x * LOGIC_STRIDE + y] = value;
    stamp_logic(mission);
}

static void reset_map_grids(MISSION &mission) {
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            mission.logic[x * LOGIC_STRIDE + y] = LOGIC_VOID;
    // The loop bypasses set_logic_cell, so the grid is stamped here, once for all 10,000 cells.
    stamp_logic(mission);
    for (int &material : mission.sound_material)
        material = 0;
}

static void reset_spawns(MISSION &mission) {
    for (MARINE_SPAWN &spawn : mission.marine_spawns) {
        spawn.x = -1;
        spawn.y = -1;
        spawn.facing = -1;
    }
    for (ENEMY_SPAWN &spawn : mission.enemy_spawns) {
        spawn.x = -1;
        spawn.y = -1;
        spawn.direction = -1;
        spawn.first_round = 1;
        spawn.last_round = 0;
        spawn.discovered = 0;
        spawn.show_gradient = 1;
    }
}

static void reset_objective(MISSION &mission) {
    mission.objective_type = 0;
    mission.objective_value = 0;
    for (OBJECTIVE_MARKER &marker : mission.objective_markers)
        marker = {-1, -1, -1};
}

static void reset_placed_records(MISSION &mission) {
    for (FLOOR_TILE &tile : mission.floor_tiles)
        tile = {-1, -1, -1, -1};
    for (ROOF_PROP &prop : mission.roof_props)
        prop = {-1, -1, -1, -1};
    for (TUNNEL_OPENING &tunnel : mission.opened_tunnels)
        tunnel = {-1, -1, -1, -1, 0};
    // A kind of -1 frees the slot; orientation and state keep their old values, so whoever fills a
    // door must set them.
    for (DOOR &door : mission.doors) {
        door.kind = -1;
        door.x = -1;
        door.y = -1;
    }
    for (ITEM &item : mission.items) {
        item.type = -1;
        item.x = -1;
        item.y = -1;
        item.frame = -1;
        item.facing = -1;
    }
    for (LIGHT &light : mission.lights) {
        light.x = -1;
        light.y = -1;
        light.state = -1;
        light.countdown = 0;
    }
}

void reset_mission(int c, int m) {
    assert(c >= 0 && c < MAX_CAMPAIGNS && m >= 0 && m < MAX_MISSIONS);
    if (!is_mission_open(c, m)) {
        // Nothing of the mission read before may show through in another one.
        std::memset(&open_mission_record, 0, sizeof open_mission_record);
        // Set before mission_at below, which asserts that this slot is the open one.
        open_campaign = c;
        open_mission = m;
    }
    MISSION &mission = mission_at(c, m);
    reset_map_grids(mission);
    reset_waypoint_tables();
    reset_spawns(mission);
    reset_objective(mission);
    reset_placed_records(mission);
    // Runs after the clearing, as some defaults are not zero: blip_size_max becomes 6 and
    // fog_distance 40.
    for (const MISSION_SETTING &setting : mission_settings)
        mission.*setting.field = setting.default_value;
}
