// The waypoint network's linking, the hub search, the step field and the walking distance
// written out plainly, loop for loop, as the oracle of the game's faster versions.
#pragma once

#include <array>
#include <vector>

#include "core/records.h"
#include "tactics/pathfinder.h"

// The link matrix that the plain pair loops leave, over every slot of the table.
std::vector<std::vector<char>> literal_link_matrix();

// What a search leaves in an enemy record or an entry point.
struct SEARCH_RESULT {
    int target_hub, path_score, target_distance, path_length;
    std::vector<int> path_hubs;
    bool operator==(const SEARCH_RESULT &other) const;
};
// Runs the plain search for enemy e (or entry point -1 - e) on the network as it stands.
SEARCH_RESULT literal_search(int e);
// The same fields after the game's own search.
SEARCH_RESULT game_search(int e);
// The target enemy e chooses in a plan, by plain searches: its own mode's search and, once that
// found a target and the mode is not 0, a search in mode 0 for a cheaper way to that target.
SEARCH_RESULT literal_choice(int e);

// A random map of rooms, walls, vents, tunnels, doors, flames and objects with soldiers and
// enemies on it, its static network built and the dynamic one rebuilt (not yet linked). With
// `to_the_edges`, floor also runs along the first rows and columns of the map.
void build_random_board(unsigned seed, bool to_the_edges = false);

// The walking distance to soldier s (-1 any soldier on the map) as the plain recursive walk
// finds it: every way followed step by step, a cell walked again when reached in fewer steps.
int literal_walk_distance(int x, int y, int s, int keep_doors);

// The step field (x * 100 + y) and what the descent leaves in the enemy.
struct STEP_PLAN {
    std::array<STEP_CELL, MAP_CELLS> field;
    int target_distance = 0;
    std::array<std::array<int, 2>, 8> steps{};
    // Of a plain plan whose flood marked the goal over noise nowhere below zero: the goal's cell
    // and the least cost of its straight neighbours that are not walls (else -1).
    int marked_goal = -1, least_beside_goal = -1;
};
// The game's plan agrees with the plain one: the same steps and distance, and the same field but
// where the plain flood marked the goal over noise nowhere below zero. Then the game's flood makes
// no move from a cell dearer than the least cost L of the goal's straight neighbours, so a cell's
// cost may differ where both are at least L + 2 (the goal's where both are at least L + 1): costs
// the descent never takes. Such cells are counted in `loose`.
bool plans_agree(const STEP_PLAN &game, const STEP_PLAN &plain, int *loose = nullptr);
// The trace of enemy e's chain, the flood from its cell and the descent from its goal, done
// plainly on a grid of their own: every cell made afresh, every cell asked of the board. The
// enemy record is left as it is.
STEP_PLAN literal_step_plan(int e);
// The step field of the game and the steps and distance it left in enemy e.
STEP_PLAN game_step_plan(int e);
