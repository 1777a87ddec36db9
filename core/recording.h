// Mission recordings ("ghosts"): where each soldier stood at the end of every player phase of an
// earlier play, kept in the map file's coordinates (missions/<c>/<m>.ghost) and turned to this
// play's transform when loaded, so that it can be replayed beside the live squad.
#pragma once

#include <string>

#include "core/records.h"

constexpr int GHOST_ROUNDS = 100;
constexpr size_t GHOST_NAME_LIMIT = 127;      // the name line of data/ghostinfo.txt
constexpr size_t GHOST_NAME_LINE_LIMIT = 511; // the name line of a recording
constexpr const char *GHOST_UNKNOWN_PLAYER = "Unknown player.";

// A recorded soldier in one round; every field -1 when he was not on the map.
struct GHOST_ENTRY {
    int x, y, facing, weapon, defence;
};

extern GHOST_ENTRY ghost_positions[GHOST_ROUNDS][SQUAD_SIZE]; // row r holds round r + 1
extern int ghost_record;                                      // 1 while this play is recorded
extern int ghost_replay;                                      // 1 while a recording is replayed
extern int ghost_caption_rounds; // rounds the replay caption still names the recorded player
extern std::string ghost_player_name;
extern int ghost_outcome;    // of the loaded recording: 1 won, 0 failed (-1 still running)
extern int ghost_last_round; // its last round
extern int ghost_cheated;    // 1 when it was recorded with a special mode on

// missions/<c>/<m>.ghost
std::string make_ghost_path(int c, int m);

// Every entry -1.
void clear_ghost_table();

// Unless ghost_record is 0: records the squad of current_chapter as it stands into the row of
// `round` (rows past the table are skipped) and writes the recording of the mission in play
// with `outcome` and `round` as its last round. The mission loop gives round_number and
// mission_outcome; a file that cannot be written is left alone.
void save_ghost(int round, int outcome);

// Reads the recording of the mission in play; 1 when it was read whole, in range and its check
// value holds (the table is then turned to the mission's transform), else 0 and nothing changes.
int load_ghost();

// A cell and facing of the mission in play taken back to the map file: axis 0 gives x, 1 y and
// 2 the facing.
int untransform_coord(int axis, int x, int y, int facing);
// Applies the mission's transform to every recorded entry, and takes it back: a recording that
// goes on after a resumed mission keeps its rows in the map file's coordinates.
void transform_ghost_table();
void untransform_ghost_table();

// The player's name from data/ghostinfo.txt, which is created with GHOST_UNKNOWN_PLAYER when
// it is missing.
std::string read_ghost_player_name();
