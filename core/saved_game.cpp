// The mission in progress. Nothing is written yet, so no mission can be resumed.
#include "core/saved_game.h"

#include <cstdio>

#include "core/files.h"

void save_game_in_progress(int) {}
int load_game_in_progress() {
    return 0;
}
// The message log belongs to the mission it tells of and goes with it.
void delete_game_in_progress() {
    remove(make_path("dat", "data", "ingame"));
    remove(make_path("new", "data", "ingame"));
    remove(make_path("dat", "data", "log"));
}
