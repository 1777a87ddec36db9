// The mission in progress. Nothing is written yet, so no mission can be resumed.
#include "core/saved_game.h"

void save_game_in_progress(int) {}
int load_game_in_progress() {
    return 0;
}
void delete_game_in_progress() {}
