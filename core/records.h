// The game's shared records: soldiers and chapters, campaigns, missions and what is placed on a
// mission's map, with the global tables that hold them for the whole run.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

struct BITMAP;

// ---- Table sizes -------------------------------------------------------------------------------

constexpr int MAX_CHAPTERS = 20;
constexpr int SQUAD_SIZE = 10;                          // soldiers in a chapter's roster
constexpr int TEAM_SIZE = 5;                            // slots 0..4 Alpha, 5..9 Bravo
constexpr int MAX_SOLDIERS = MAX_CHAPTERS * SQUAD_SIZE; // 200
constexpr int RECENT_NAME_COUNT = 20;
constexpr int RECENT_PORTRAIT_COUNT = 4;
constexpr int SCAR_COUNT = 15;
constexpr int BULLET_HOLE_COUNT = 22;
constexpr int ADDON_COUNT = 8;
constexpr int MAX_ADDONS_GRANTED = 4;
constexpr int AWARD_COUNT = 12;
constexpr int MAX_AWARDS_HELD = 4;

constexpr int MAX_CAMPAIGNS = 30;
constexpr int MAX_FOUND_CAMPAIGNS = 29;      // slots 0..28 come from disk
constexpr int SINGLE_MISSIONS_CAMPAIGN = 29; // always the stand-alone missions
constexpr int MAX_MISSIONS = 30;

constexpr int MAP_SIZE = 100;     // cells 0..99 on both axes
constexpr int LOGIC_STRIDE = 110; // the logic grid is stored in rows of 110
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;
constexpr int LOGIC_CELLS = LOGIC_STRIDE * LOGIC_STRIDE;
constexpr int FLOOR_TILE_CELLS = 7; // a floor tile covers 7 by 7 cells
constexpr int MAP_FILE_VERSION = 15;

constexpr int MAX_FLOOR_TILES = 1000;
constexpr int MAX_ROOF_PROPS = 500;
constexpr int ROOF_PROP_KINDS = 26;
constexpr int MAX_LIGHTS = 100;
constexpr int MAX_MARINE_SPAWNS = SQUAD_SIZE; // index = squad slot
constexpr int MAX_ENEMY_SPAWNS = 100;
constexpr int MAX_DOORS = 200;
constexpr int MAX_OBJECTIVE_MARKERS = 100;
constexpr int MAX_ITEMS = 500;
constexpr int MAX_TUNNEL_OPENINGS = 100;
constexpr int MISSION_SETTING_COUNT = 16;

// Longest texts kept in the heap strings (the original buffers less their terminator).
constexpr size_t SOLDIER_NAME_LIMIT = 255;
constexpr size_t CHAPTER_NAME_LIMIT = 1023;
constexpr size_t RECENT_NAME_LIMIT = 255;
constexpr size_t MISSION_NAME_LIMIT = 511;

// Shown wherever a chapter or a recent-name entry has no name.
constexpr const char *NO_NAME = "No name";

// ---- Special values ----------------------------------------------------------------------------

constexpr int TEAM_ALPHA = 0;
constexpr int TEAM_BRAVO = 1;

// Facings: 0 north (y - 1), 1 east (x + 1), 2 south (y + 1), 3 west (x - 1).
constexpr int FACING_NORTH = 0;
constexpr int FACING_EAST = 1;
constexpr int FACING_SOUTH = 2;
constexpr int FACING_WEST = 3;
// The step of each facing: the cell in front of (x, y) is (x + FACING_DX[f], y + FACING_DY[f]).
constexpr int FACING_DX[4] = {0, 1, 0, -1};
constexpr int FACING_DY[4] = {-1, 0, 1, 0};

// SOLDIER.status
constexpr int SOLDIER_DEAD = -1; // dead or lost
constexpr int SOLDIER_OFF_MAP = 0;
constexpr int SOLDIER_ON_MAP = 1;
constexpr int SOLDIER_ESCAPED = 2;

// SOLDIER.weapon and MARINE_SPAWN.weapon (the armoury's codes in the comments).
constexpr int WEAPON_BOLTER = 0; // SB
constexpr int WEAPON_FLAMER = 1; // HF
constexpr int WEAPON_CANNON = 2; // AC
constexpr int WEAPON_CLAWS = 3;  // LC
constexpr int WEAPON_HAMMER = 4; // TH
constexpr int WEAPON_COUNT = 5;
constexpr int AMMO_UNLIMITED = -1;

// SOLDIER.defence and MARINE_SPAWN.defence: the close-combat kit.
constexpr int DEFENCE_NONE = -1;
constexpr int DEFENCE_PG = 0;
constexpr int DEFENCE_PS = 1;
constexpr int DEFENCE_CF = 2;
constexpr int DEFENCE_SS = 3; // goes with the hammer
constexpr int DEFENCE_COUNT = 4;

// SOLDIER.vision: one byte a cell, as a pass reads and resets whole grids.
using VISION_CELL = int8_t;
constexpr int VISION_BLOCKED = 0;
constexpr int VISION_UNSEEN = -1;
constexpr int VISION_SEEN = 1;
constexpr int VISION_IN_CONE = 2;
constexpr int VISION_OVERWATCH = 3; // inside the cone within overwatch range

// MISSION.logic cells.
constexpr int LOGIC_VOID = -1;
constexpr int LOGIC_NORMAL = 0;
constexpr int LOGIC_AIR_VENT = 1; // passable for enemies only
constexpr int LOGIC_NO_FLOOR = 2; // blocks movement
constexpr int LOGIC_TUNNEL = 3;   // enemies only, blocks sight

// MISSION.objective_type
constexpr int OBJECTIVE_FLAME = 0;
constexpr int OBJECTIVE_ESCAPE = 1;
constexpr int OBJECTIVE_RECOVER = 2;
constexpr int OBJECTIVE_KILL_ALIENS = 3;
constexpr int OBJECTIVE_PROTECT_AREAS = 4;
constexpr int OBJECTIVE_PROTECT_ITEMS = 5;
constexpr int OBJECTIVE_DESTROY_ITEMS = 6;
constexpr int OBJECTIVE_OPERATE_ITEMS = 7;
constexpr int OBJECTIVE_SEAL_DOORS = 8;
constexpr int OBJECTIVE_KILL_LEADER = 9;
constexpr int OBJECTIVE_SURVIVE = 10;
constexpr int OBJECTIVE_SECURE = 11;
constexpr int OBJECTIVE_TYPE_COUNT = 12;

// DOOR.kind (-1 a free slot); the enemy opens only normal doors.
constexpr int DOOR_KIND_NORMAL = 0;
constexpr int DOOR_KIND_BULKHEAD = 1;
constexpr int DOOR_KIND_SECURITY = 2;
// DOOR.orientation
constexpr int DOOR_EAST_WEST = 0;
constexpr int DOOR_NORTH_SOUTH = 1;
// DOOR.state: 2..4 are the stages of a destroyed door.
constexpr int DOOR_CLOSED = 0;
constexpr int DOOR_OPEN = 1;
constexpr int DOOR_DESTROYED = 2;

// ENEMY_SPAWN.direction of a blip that lurks on the map rather than an entry point.
constexpr int SPAWN_LURKING = 10;

// ITEM.type: 0 a flame, 1..8 the object kinds.
constexpr int ITEM_FLAME = 0;
constexpr int ITEM_DATA_CASE = 1; // the three kinds a recover mission brings out
constexpr int ITEM_CANISTER = 2;
constexpr int ITEM_TERMINAL = 3; // a computer, operated on a marker
constexpr int ITEM_CRATE = 4;
constexpr int ITEM_NEST_POD = 5;
constexpr int ITEM_CRYO = 6; // a cryo chamber, lit
constexpr int ITEM_RELIC = 7;
constexpr int ITEM_FUEL_DRUM = 8; // leaves debris; the only kind that turns with the map
// ITEM.frame of a wrecked terminal or cryo chamber, which stays on its cell.
constexpr int ITEM_WRECKED_FRAME = 3;

// Rows of the decal pictures, eight a row. FLOOR_DECAL.type is one of the first five.
constexpr int DECAL_ALIEN_REMAINS = 0;   // under a killed enemy
constexpr int DECAL_SPRAY = 1;           // thrown beside a hit
constexpr int DECAL_SPRAY_TRAIL = 2;     // the longer spray, also one in 18 alien remains
constexpr int DECAL_SOLDIER_REMAINS = 3; // the chapter's death row, left after the death animation
constexpr int DECAL_DEBRIS = 4;          // remains without an animation, and a fuel drum's debris
constexpr int DECAL_ROW_SOOT = 5;        // the two soot pictures, then the enemy shadows
constexpr int DECAL_ROW_ALIEN_DEATH = 6; // the alien's death sequence
constexpr int DECAL_ROW_LENGTH = 8;

// OBJECTIVE_MARKER.state
constexpr int MARKER_OPEN = 0;
constexpr int MARKER_DONE = 1;

// LIGHT.state
constexpr int LIGHT_ON = 1;

// ---- Soldiers and chapters ---------------------------------------------------------------------

// One soldier of a chapter's roster. Career fields go into the chapter's progress file, mission
// fields into the saved mission in progress; per-round and animation fields are set afresh.
// The name is a std::string: copy records with =, never with memcpy.
struct SOLDIER {
    int in_mission; // 1 while deployed in the running mission
    int ap;         // action points left this round, 0..4
    int status;     // SOLDIER_DEAD, SOLDIER_OFF_MAP, SOLDIER_ON_MAP, SOLDIER_ESCAPED
    int ammo;       // AMMO_UNLIMITED for the bolter
    int melees;     // career close combats won
    int jammed;
    int x, y;
    int carried_item; // index in the mission's item table, -1 none
    int kills;
    int rank; // 0..5
    int missions;
    std::string name; // at most SOLDIER_NAME_LIMIT characters
    int sergeant;     // 1 for soldiers created in slots 0 and 5
    int portrait;     // bare-head portrait 0..9, -1 helmeted
    int facing;
    int activity;
    int weapon;
    int defence;
    int may_face_attacker; // spent once a round to turn toward a close-combat attacker
    int overwatch;         // 0 off; 1..8 on (marker animation phase)
    int overwatch_refundable;
    int overwatch_ap_paid, overwatch_cp_paid;
    int head_angle, head_target_angle;
    int fired_on_overwatch;
    int sustained_fire; // 0..2
    int last_target_x, last_target_y;
    VISION_CELL vision[MAP_CELLS];         // x * 100 + y, VISION_ values
    int show_los, show_lof, show_ow_range; // -1 when the overlay is not available
    int casualty_free_missions;
    int mission_kills;
    int free_shot_after_move;
    int scars[SCAR_COUNT];               // 0 or 1
    int bullet_holes[BULLET_HOLE_COUNT]; // 0 none, else variant 1..3
    int addons[ADDON_COUNT];             // 0 or 1; addon 7 holds its variant 1..3
    int addon_count;
    int reload_available;
    int in_flames;
    int voice_set;
    int voice_pitch; // 900, 1000 or 1100
    int bob_step, bob_offset;
    int missing_in_action;
    int sex; // 0 male, else female
    int awards[AWARD_COUNT];
    int award_count;
    int blips_revealed_round;
    int attacks_survived_round;
    int kill_streak;
    int kills_round;
    int jam_heat;
};

extern SOLDIER soldiers[MAX_SOLDIERS];

extern int current_chapter; // -1 none
extern int chapter_count;
extern std::string chapter_names[MAX_CHAPTERS]; // at most CHAPTER_NAME_LIMIT characters
extern int soldier_name_counts[MAX_CHAPTERS];
extern int chapter_campaign[MAX_CHAPTERS]; // -1 none
// Newest first; NO_NAME and -1 in empty entries.
extern std::string recent_names[MAX_CHAPTERS][RECENT_NAME_COUNT];
extern int recent_portraits[MAX_CHAPTERS][RECENT_PORTRAIT_COUNT];
extern int chapter_only_sergeants[MAX_CHAPTERS];
extern int chapter_allow_females[MAX_CHAPTERS];
extern int chapter_static_movement[MAX_CHAPTERS];
extern int chapter_tileset_variants[MAX_CHAPTERS];
// The chapter's tileset variant folder in use, -1 none; saved with the mission in progress.
extern int tileset_variant;
extern BITMAP *chapter_portraits[MAX_CHAPTERS];
extern int campaign_progress[MAX_CAMPAIGNS]; // next mission of each campaign slot

inline int soldier_index(int chapter, int slot) {
    return chapter * SQUAD_SIZE + slot;
}
inline int soldier_team(int slot) {
    return slot / TEAM_SIZE;
}
inline bool is_sergeant_slot(int slot) {
    return slot % TEAM_SIZE == 0;
}
// The record of a squad slot in the chapter in play (current_chapter must be set).
inline SOLDIER &current_soldier(int slot) {
    assert(current_chapter >= 0 && current_chapter < MAX_CHAPTERS);
    assert(slot >= 0 && slot < SQUAD_SIZE);
    return soldiers[soldier_index(current_chapter, slot)];
}

// Empties a chapter's recently drawn names and portraits.
void reset_chapter_tables(int chapter);

// Stores `text` cut to `limit` characters, as the game's fixed buffers did.
void store_text(std::string &field, const std::string &text, size_t limit);

// ---- Campaigns and missions --------------------------------------------------------------------

// A record is free when its first field (or its x where said) is -1.
struct FLOOR_TILE {
    int tile_id;
    int x, y; // centre cell in the editor, top-left cell in the game
    int rotation;
};

struct ROOF_PROP {
    int prop_id; // 0..25
    int x, y;
    int rotation;
};

struct LIGHT {
    int extra_a;
    int colour;
    int x, y;
    int dx, dy;
    int radius;
    int state; // LIGHT_ON, -1 free
    int timer;
    int extra_b;
    int flame_flicker;
    int permanent;
    int flicker_mode;
    int countdown;
};

struct MARINE_SPAWN {
    int x, y; // x -1 free
    int facing;
    int weapon;
    int defence;
    int start_item; // item number + 1, 0 none
};

struct ENEMY_SPAWN {
    int x, y;      // x -1 free
    int direction; // a facing, or SPAWN_LURKING
    int is_entry_point;
    int show_gradient;
    int path_score;
    int path_depth;
    int pending_blips; // 0..6 waiting to enter
    int first_round;   // from 1
    int last_round;    // 0 open-ended
    int spawned_this_round;
    int discovered;
    int returned_blip;
};

struct DOOR {
    int kind; // DOOR_KIND_, -1 free
    int x, y;
    int orientation;
    int state;
};

struct OBJECTIVE_MARKER {
    int x, y; // x -1 free
    int state;
};

struct ITEM {
    int type; // ITEM_FLAME or 1..8, -1 free
    int x, y;
    int timer;
    int param;
    int frame;
    int facing;
    int blocks;  // 1 when it blocks movement
    int carrier; // soldier slot, -1 none
    int picked_up;
    int animated;
};

struct TUNNEL_OPENING {
    int variant; // -1 free
    int x, y;    // x -1 ends the list
    int rotation;
    int revealed;
};

// One mission as read from its map file. The game plays directly in the record and the editor
// edits it in place; it is read again from the file at every mission start. About 150 KB: there
// is one, open_mission_record, for the mission open in play or in the editor. Its name and the
// transform it is read with belong to its catalogue entry (MISSION_ENTRY).
struct MISSION {
    int logic[LOGIC_CELLS];        // x * 110 + y; use get_logic_cell off the map
    uint64_t logic_stamp;          // new at every write of logic (see stamp_logic)
    int sound_material[MAP_CELLS]; // x * 100 + y, footstep material 0..3
    FLOOR_TILE floor_tiles[MAX_FLOOR_TILES];
    LIGHT lights[MAX_LIGHTS];
    MARINE_SPAWN marine_spawns[MAX_MARINE_SPAWNS];
    ENEMY_SPAWN enemy_spawns[MAX_ENEMY_SPAWNS];
    DOOR doors[MAX_DOORS];
    OBJECTIVE_MARKER objective_markers[MAX_OBJECTIVE_MARKERS];
    int objective_type;
    int objective_value;
    ITEM items[MAX_ITEMS];
    ROOF_PROP roof_props[MAX_ROOF_PROPS];
    // The 16 settings, in storage order (see mission_settings).
    int scanner_mode;
    int round_limit;
    int spawn_rate_before;
    int spawn_change_round;
    int spawn_rate_after;
    int blip_size_min;
    int blip_size_max;
    int unlimited_flames;
    int fog_distance;
    int halo_radius;
    int ambient_light;
    int armoury;
    int flamer_reload;
    int allow_alien_blips;
    int allow_hybrid_blips;
    int default_ambient_sounds;
    // Counts read from the map file.
    int n_marine_spawns, n_enemy_spawns, n_doors, n_objective_markers, n_items;
    int n_roof_props, n_floor_tiles;
    TUNNEL_OPENING opened_tunnels[MAX_TUNNEL_OPENINGS];
    int file_version;
};

// The settings in storage order with the value a reset mission starts with; the map file and the
// editor walk this table rather than naming the fields one by one.
struct MISSION_SETTING {
    int MISSION::*field;
    int default_value;
};
extern const MISSION_SETTING mission_settings[MISSION_SETTING_COUNT];

// What the catalogue keeps of every mission, open or not: its name, the transform drawn for it at
// start-up (kept for the whole run) and what the choosers and the reader of a saved mission in
// progress need without opening it. The logic grid for the choosers' small map is kept beside,
// in mission_entry_logic.
struct MISSION_ENTRY {
    std::string name; // at most MISSION_NAME_LIMIT characters
    int rotation;     // quarter turns applied at every read, 0..3
    int mirror_x;     // wins over mirror_y
    int mirror_y;
    int scanner_mode; // as the map file holds it
    // Counts of the records read from the map file.
    int n_enemy_spawns, n_doors, n_objective_markers, n_items;
};

struct CAMPAIGN {
    std::string name;
    int mission_count; // 0..30
    MISSION_ENTRY missions[MAX_MISSIONS];
    int tile_count; // floor-tile pictures of the loaded tileset
    std::string id; // key of the campaign in a chapter's progress file
    int tint_1;     // 0 none: base floor tiles and door frames
    int tint_2;     // 0 none: door leaves, props, markers, squad, enemy and item sheets
    int random_rotation;
    int random_mirror;
    int tileset_seed; // 0..9
};

extern CAMPAIGN campaigns[MAX_CAMPAIGNS];
extern int campaign_count;   // campaigns found on disk, at most 29
extern int current_campaign; // 0..29; -1 before the first mission of the run
extern int current_mission;  // 0..29; -1 while a campaign's opening story is shown

// Counts of the mission in use, kept beside the record's own by the game and the editor.
extern int marine_spawn_count;
extern int enemy_spawn_count;
extern int door_count;
extern int objective_marker_count;
extern int item_count;
extern int roof_prop_count;
extern int floor_tile_count;

// The logic grid of every catalogue slot as it was last read (turned and mirrored like the
// mission), x * 100 + y, LOGIC_ values: the choosers' small map. Pages of unused slots are never
// touched.
extern signed char mission_entry_logic[MAX_CAMPAIGNS][MAX_MISSIONS][MAP_CELLS];

// The one full mission record and the catalogue slot it holds (-1 and -1: none). Only
// reset_mission, load_mission_file and reload_mission change the slot, each for the mission it
// is given; nothing else swaps the record out.
extern MISSION open_mission_record;
extern int open_campaign;
extern int open_mission;

inline bool is_mission_open(int c, int m) {
    return c == open_campaign && m == open_mission && c >= 0 && m >= 0;
}
// The full record of mission m of campaign c, which must be the open one.
inline MISSION &mission_at(int c, int m) {
    assert(c >= 0 && c < MAX_CAMPAIGNS && m >= 0 && m < MAX_MISSIONS);
    assert(is_mission_open(c, m) && "mission_at: that mission is not open");
    (void)c;
    (void)m;
    return open_mission_record;
}
// The mission in play: current_campaign and current_mission, which must be open.
inline MISSION &current_mission_record() {
    return mission_at(current_campaign, current_mission);
}
// The catalogue entry of mission m of campaign c, open or not.
inline MISSION_ENTRY &mission_entry(int c, int m) {
    assert(c >= 0 && c < MAX_CAMPAIGNS && m >= 0 && m < MAX_MISSIONS);
    return campaigns[c].missions[m];
}
MISSION_ENTRY &current_mission_entry();
// Afterwards no mission is open.
void close_mission();
// Copies what the catalogue keeps of the open record into its entry: the scanner mode, the
// counts and the logic grid.
void note_mission_entry();
// LOGIC_VOID off the map, as get_logic_cell.
int get_entry_logic_cell(int c, int m, int x, int y);

inline bool is_on_map(int x, int y) {
    return x >= 0 && x < MAP_SIZE && y >= 0 && y < MAP_SIZE;
}
// The same with no branch (a cell below 0 reads as a large unsigned number), for loops that ask
// it of every record: most other callers run faster with the branches.
inline bool is_on_map_unbranched(int x, int y) {
    return (unsigned(x) < unsigned(MAP_SIZE)) & (unsigned(y) < unsigned(MAP_SIZE));
}
// LOGIC_VOID for any cell off the map, so neighbour tests at the edges need no checks of their own.
inline int get_logic_cell(const MISSION &mission, int x, int y) {
    return is_on_map(x, y) ? mission.logic[x * LOGIC_STRIDE + y] : LOGIC_VOID;
}
// Writes off the map are ignored.
void set_logic_cell(MISSION &mission, int x, int y, int value);

// The logic grid is written only through set_logic_cell, reset_mission, the map reader and the
// transform, which give the record a stamp no grid had before: two records with one stamp hold
// the same grid, so the grid's users compare stamps rather than 48 KB. Any other writer must
// call stamp_logic after it.
void stamp_logic(MISSION &mission);

// What a user of the logic grid keeps of the grid it last built from.
struct LOGIC_KEPT {
    bool valid; // false until the first look
    uint64_t stamp;
    int cells[LOGIC_CELLS];
};
// logic_changed's comparison of the whole grid, made when the stamp moved.
bool logic_contents_changed(LOGIC_KEPT &kept, const MISSION &mission);
// Whether the grid of `mission` differs from the kept one, which it then becomes. A stamp that
// moved over the same contents (a cell set and set back) is no change. Ask at every use, ahead of
// the user's other tests, so that the kept grid is always the one last built from.
inline bool logic_changed(LOGIC_KEPT &kept, const MISSION &mission) {
    if (kept.valid && kept.stamp == mission.logic_stamp)
        return false;
    return logic_contents_changed(kept, mission);
}

// Empties mission m of campaign c and the waypoint network before a map file is read into it;
// the mission becomes the open one. Opening another mission starts from a record of zeros, as
// one never read; emptying the open one leaves the counts and the file version for the reader.
// The catalogue entry (name, transform) is not touched.
void reset_mission(int c, int m);
