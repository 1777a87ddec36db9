// The mission maps of the default data set: one map for every mission of the mission plan,
// built in code and written with the game's own map writer.
#pragma once

// Writes missions/<c>/<m>.map under `game_folder` for every planned mission (folders are made as
// needed). Returns false when a map could not be written.
bool write_mission_maps(const char *game_folder);
