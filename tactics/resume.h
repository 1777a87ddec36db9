// The running mission saved after every executed action, and a saved one laid over a mission set
// up afresh: the rules' side of the mission in progress (core/saved_game.h keeps the file).
#pragma once

#include "core/saved_game.h"

// Mode 0 saves the mission; mode 1 writes the per-round debug copy data/ingame.<round>, and
// only with -debug. A save that cannot be written leaves the old one.
void save_game_in_progress(int mode);

// 0 no usable saved mission (absent, damaged, out of range, or one its campaign no longer
// allows, which is then deleted), 1 restored, 2 the file holds the no-mission marker. Nothing is
// changed unless the whole file was read and its check value holds.
int load_game_in_progress();

// What the file would hold of the running mission: every value the file holds is set, the rest
// of the record is left as it was.
void capture_saved_mission(SAVED_MISSION &saved);
// Lays a saved mission over the tables: the round counted one back for the round start to count
// it up again, the squad recounted, flames placed again, enemies from the first slot.
void apply_saved_mission(const SAVED_MISSION &saved);
