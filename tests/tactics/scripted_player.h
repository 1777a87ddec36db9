// Small maps built in code for the tactical tests, and a scripted player that plays whole
// missions on them headless: the regression run of the tactical game.
#pragma once

#include <string>
#include <vector>

// ---- Fixture maps -------------------------------------------------------------------------------

// Empties the board and the mission state: chapter 0, campaign 0, mission 0, every cell void,
// no objects, no enemies, no soldier on the map, round 1 of the player phase.
void reset_fixture();

// Lays out the map from text rows (row index = y, column = x): '#' void, '.' floor, 'v' air
// vent, 'n' no floor, 't' tunnel; 'D' a closed normal door, 'B' a closed bulkhead, 'O' an open
// normal door (doors lie across a north-south way when the cells east and west of them are
// void, else across an east-west way); 'X' an exit marker. Everything else is floor.
void load_fixture_map(const std::vector<std::string> &rows);

// Places soldier `slot` on the map with 4 action points and his weapon's ammunition.
void place_fixture_soldier(int slot, int x, int y, int facing, int weapon);
int add_fixture_door(int x, int y, int orientation, int kind, int state);
int add_fixture_item(int type, int x, int y, int blocks);
int add_fixture_marker(int x, int y);
// A revealed alien (amount BLIP_REVEALED) or a blip of `amount`.
int add_fixture_enemy(int x, int y, int facing, int amount);

// ---- The scripted player ------------------------------------------------------------------------

// Plays the player phase as a simple-minded player would, one action a frame: the selected
// soldier shoots an enemy he sees in his cone, leaves through an exit he stands on in an escape
// mission, opens a closed door in front of him, or steps (and turns) toward the nearest
// objective marker; a soldier who can do none of it is done for the round, and when every
// soldier is done the phase ends. Hooked in as the mission loop's scripted_player.
int scripted_player_frame();

// What the scripted player did, one line an action, for comparing runs.
extern std::vector<std::string> scripted_player_trace;

// Clears the scripted player's memory of the round (its done soldiers and its trace).
void reset_scripted_player();

// What a scripted mission came to.
struct SCRIPTED_MISSION_RESULT {
    int outcome, rounds, escaped, dead, enemies_left, kills;
    std::vector<std::string> log;   // the message log, newest line first
    std::vector<std::string> trace; // the scripted player's actions
};

// Plays the mission of campaign 0, mission 0 (built by the caller) from its setup to its end,
// or to `max_rounds`, with the scripted player. `after_setup`, when given, runs once the
// mission is set up, to put enemies on the board.
SCRIPTED_MISSION_RESULT play_scripted_mission(int max_rounds, void (*after_setup)());
