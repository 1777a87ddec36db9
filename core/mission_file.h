// Mission maps: missions/<c>/<m>.map (and the editor's backup <m>.bak), read in every version from
// 2 to 15 and written as 15; the start-up load of every mission and its random turn and mirror.
#pragma once

#include <string>

constexpr int MAP_VOID_COLUMN = 1234; // a whole map column of void cells, or of material 0

// missions/<c>/<m>.map
std::string make_mission_map_path(int c, int m);

// Reads the map at `path` into mission m of campaign c, which becomes the open mission, and into
// the waypoint tables; nothing is transformed. Returns 0 when the file cannot be opened or read
// (the open mission is left as it was), else 1. Counts beyond a
// table are read and dropped; records whose cells or picture numbers are out of range are dropped
// too.
int load_mission_file(const char *path, int c, int m);

// Writes mission m of campaign c with the waypoint network as version 15, used records only, so
// gaps in the tables close up. `backup` 0 writes <m>.map and then removes <m>.bak; any other
// value writes <m>.bak only. The file is replaced only once completely written. Returns 1 when
// written, 0 when the file could not be written (the old one is left as it was). A written map
// also renews the mission's catalogue entry.
int save_mission_file(int c, int m, int backup);

// Turns the mission and the waypoint tables `rotations` quarter turns clockwise, then mirrors
// them in x when `mirror_x` is 1, else in y when `mirror_y` is 1.
void transform_mission(int c, int m, int rotations, int mirror_x, int mirror_y);

// Start-up: every campaign mission with a random transform (unless OPTIONS.rotation is set or
// the campaign says otherwise), then the single missions untransformed, each summed up in its
// catalogue entry; afterwards no mission is open. show_progress, unless nullptr, is told the
// percentage loaded after each mission.
void load_all_missions(void (*show_progress)(int percent));

// Opens mission m of campaign c: reads its map again into the one full record and applies the
// transform its catalogue entry got at start-up. Returns 0 when the map cannot be read: the open
// mission then stays as it was, and another one is opened empty. Else 1.
int reload_mission(int c, int m);
