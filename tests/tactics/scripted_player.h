// A scripted player that plays whole missions headless on the tests' boards
// (tests/tactics/fixtures.h): the regression run of the tactical game.
#pragma once

#include <string>
#include <vector>

#include "tests/tactics/fixtures.h"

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

// Called after every action the script executes, when set.
extern void (*scripted_action_check)();

// What is wrong with the board of the running mission, "" when nothing: two bodies on a cell,
// a count or a number of points out of its range, an enemy record out of its table's bounds.
std::string board_fault();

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
