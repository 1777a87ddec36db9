// The mission in progress, data/ingame.dat: written after every executed action so that the game
// can be resumed after any action, quit, crash or kill. This module keeps the file's values in a
// plain record and reads and writes them; the rules (tactics/resume.h) fill the record from the
// running mission and lay it over a mission set up afresh.
#pragma once

#include <string>

#include "core/records.h"
#include "core/waypoint_tables.h"

// A first value that the game never writes: the file stands for no mission to resume, and the
// start-up clean-up leaves everything alone.
constexpr int NO_MISSION_MARKER = 428571;

// The tables of the running mission that the file holds (the rules own them; their sizes are
// the same).
constexpr int SAVED_DECAL_COUNT = 100;
constexpr int SAVED_SOOT_COUNT = 100;
constexpr int SAVED_ENEMY_COUNT = 100;
constexpr int EXPLORED_ROW_UNEXPLORED = 1234; // a whole row of the explored grid at 0
constexpr int EXPLORED_ROW_EXPLORED = 2468;   // a whole row at 1

// A soldier of the squad: his status and, when he is on the map or escaped, the rest; a dead
// soldier keeps only his tallies.
struct SAVED_SOLDIER {
    int status;
    int ap, x, y, facing, mission_kills, kills, melees, weapon, defence, ammo, reload_available,
        activity, carried_item, jammed, overwatch, overwatch_refundable, overwatch_ap_paid,
        overwatch_cp_paid, show_los, show_lof, show_ow_range;
    int scars[SCAR_COUNT];
    int bullet_holes[BULLET_HOLE_COUNT];
    int addons[ADDON_COUNT];
    int addon_count, award_count;
    int awards[AWARD_COUNT];
};

struct SAVED_DECAL {
    int type, x, y, rotation, variant;
};

struct SAVED_SOOT {
    int x, y, rotation, age;
};

struct SAVED_TUNNEL {
    int variant, revealed, x, y, rotation;
};

struct SAVED_ENEMY {
    int x, y, amount, gather_amount, target_mode, aggressive, revealed_this_phase,
        spawned_this_phase, facing, sprite_variant, kind, bold, active, target_id, target_x,
        target_y, target_distance, in_flames, home_x, home_y, wakeup_round;
};

struct SAVED_SPAWN {
    int pending_blips, discovered;
};

// One of the mission's own items: its type, and what its kind keeps (recover objects their
// place and carrier, terminals and cryo chambers their picture).
struct SAVED_ITEM {
    int type, x, y, carrier, picked_up, frame, animated;
};

struct SAVED_LIGHT {
    int state;
    int extra_a, colour, x, y, flame_flicker, timer, extra_b, dx, dy, radius, permanent,
        flicker_mode;
};

struct SAVED_CELL {
    int x, y;
};

// Everything the file holds, in file order. The counts of doors, markers, enemy spawns and items
// are the mission's own (MISSION.n_doors and the rest), which the file does not repeat. About
// 80 KB: keep it in a static or on the heap.
struct SAVED_MISSION {
    int chapter, campaign, mission, single_campaign, single_mission;
    int rotation, mirror_x, mirror_y, tileset_variant;
    int ghost_record, ghost_replay;
    int command_points;
    int enemies_killed;
    int round, time_left;
    int hub_count;
    int hub_recent_deaths[MAX_HUBS];
    SAVED_SOLDIER soldiers[SQUAD_SIZE];
    int door_count;
    int door_states[MAX_DOORS];
    int decal_count, decal_next, decal_first;
    SAVED_DECAL decals[SAVED_DECAL_COUNT];
    int flame_count;
    SAVED_CELL flames[MAX_ITEMS];
    int soot_count;
    SAVED_SOOT soot[SAVED_SOOT_COUNT];
    SAVED_TUNNEL tunnels[MAX_TUNNEL_OPENINGS];
    int marker_count;
    int marker_states[MAX_OBJECTIVE_MARKERS];
    int enemy_count;
    SAVED_ENEMY enemies[SAVED_ENEMY_COUNT];
    int spawn_count;
    SAVED_SPAWN spawns[MAX_ENEMY_SPAWNS];
    int item_count;
    SAVED_ITEM items[MAX_ITEMS];
    int explored[MAP_CELLS]; // x * 100 + y: -1 void, 0 unexplored, 1 explored
    int light_count;
    SAVED_LIGHT lights[MAX_LIGHTS];
};

// The counts the file takes from the mission (c, m), each within its table: the doors, markers,
// enemy spawns and items of `saved` are set from them.
void set_saved_mission_counts(SAVED_MISSION &saved, int c, int m);
// The explored grid `saved` holds made the same as `explored`, column by column (x): after an
// action most columns have not changed.
void capture_explored_grid(SAVED_MISSION &saved, const int *explored);

// The file's text: every section in order, with a comment line before each when `comments` is 1
// (the -debug form), the check value, its two fillers and the closing ".". The second form puts
// it in place of `text`, keeping its storage.
std::string write_saved_mission(const SAVED_MISSION &saved, int comments);
void write_saved_mission(const SAVED_MISSION &saved, int comments, std::string &text);
// The same text in the one string this module keeps, good until the next write: the save after
// every action writes afresh only the parts whose values changed, and copies into the string
// only those and the parts that moved. The explored grid is read from `explored` when it is
// given, in place of the record's.
const std::string &write_kept_saved_mission(const SAVED_MISSION &saved, int comments,
                                            const int *explored = nullptr);

// What reading the file's text came to.
constexpr int SAVED_MISSION_NONE = 0;   // absent, damaged, hand-edited or out of range
constexpr int SAVED_MISSION_READ = 1;   // every value read, in range, and the check value holds
constexpr int SAVED_MISSION_MARKER = 2; // the file begins with NO_MISSION_MARKER
constexpr int SAVED_MISSION_STALE = 3;  // a good file whose campaign state no longer allows it
int read_saved_mission(const std::string &text, SAVED_MISSION &saved);

// The path of the per-round debug copy: data/ingame.<round>.
std::string make_debug_copy_path(int round);

// Writes the text to data/ingame.new (through a temporary of its own, synced) and then puts it
// in place of data/ingame.dat; an interrupted save leaves the old file or the new one, and the
// reader falls back to data/ingame.new when data/ingame.dat is missing. Returns 1 when written.
int write_game_in_progress_file(const std::string &text);
// The text of data/ingame.dat, or of data/ingame.new when it is missing; false when neither
// can be read.
bool read_game_in_progress_file(std::string &text);

// Removes data/ingame.dat, data/ingame.new and the message log of the mission, data/log.dat.
void delete_game_in_progress();
