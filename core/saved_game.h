// The mission in progress, written after every executed action so a game can be resumed.
#pragma once

// mode 0 saves the mission; mode 1 writes the per-round debug copy (only with -debug).
void save_game_in_progress(int mode);
// 0 no usable saved mission, 1 restored, 2 the file begins with the no-mission marker.
int load_game_in_progress();
void delete_game_in_progress();
