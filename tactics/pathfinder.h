// The enemy's pathfinder: a search over the waypoint network picks each enemy's goal and the hubs
// that lead there, the chain is traced cell by cell into the step field, a bounded flood looks for
// cheaper ways past what stands in the way, and a descent from the goal gives the next steps.
// Also the walking distance between a cell and the soldiers.
#pragma once

#include "core/records.h"

constexpr int STEP_NEVER = -1; // STEP_CELL.cost of a cell that is never walked
constexpr int STEP_UNREACHED = 99999;
constexpr int STEP_GOAL = 9; // STEP_CELL.direction of the goal
constexpr int MAX_PATH_HUBS = 100;
constexpr int SEARCH_DEPTH_LIMIT = 200; // cells walked along a hub chain
constexpr int FLOOD_GOAL_MARKED = 200;  // ENEMY.target_distance once the flood reached the goal
constexpr int ENEMY_TARGET_ITEM = 1000; // ENEMY.target_id: the item to protect
constexpr int ENEMY_TARGET_AREA = 2000; // ENEMY.target_id: the area to protect

// Eight-way directions: 0 north (y - 1), then clockwise to 7 north-west.
extern const int direction_dx[8];
extern const int direction_dy[8];

struct STEP_CELL {
    int cost;      // STEP_NEVER, STEP_UNREACHED or the cost found
    int direction; // -1 none, 0..7 the way the traced path leaves the cell, STEP_GOAL
};

extern int noise_map[MAP_CELLS]; // x * 100 + y: the enemy's extra cost for walking a cell
extern int walk_distance_best;

// The step field of the enemy planned last (each plan starts it afresh). Off the map: a wall.
// Once the flood has marked the goal it goes no further than the descent reads, so cells with
// costs the descent never takes may hold other costs than a flood that went on would leave them.
STEP_CELL get_step_cell(int x, int y);

// Plans enemy e, or every enemy when e is -1; unless skip_rebuild the dynamic hubs and the links
// are rebuilt first. With only_without_target only enemies without a target are planned.
void plan_enemy_moves(int e, int skip_rebuild, int only_without_target);
// Plans, in slot order, every enemy on the map that `chosen` picks, on the network as it is. The
// board and the network stay as they are while they are planned, so the plans share one table.
void plan_chosen_enemies(bool (*chosen)(int e));
// The hub search; e >= 0 an enemy, e < 0 entry point -1 - e. Started as (e, -1, 0, 0, 0).
void search_best_hub_path(int e, int hub, int cost, int depth, int n);
// Between hold_search_tables(1) and hold_search_tables(0) the network and the board stay as they
// are, so the searches made there share the tables a search makes of the links.
void hold_search_tables(int hold);
// What the last search left at hub h: the cost of the cheapest path it found there, -1 where it
// found none. Outside debug mode a search that stops early leaves other costs than the plain one.
int last_search_cost(int h);
// Set, a mode-0 search around a target held before spreads its floor in whole, not only as far
// as its guesses read it; the two leave the same costs and targets (tests compare them).
extern bool floors_spread_whole;
// Traces enemy e's hub chain into the step field, which it starts afresh.
void trace_path_along_hubs(int e);
// The flood from cell (x, y) entered at cost c; facing is the branch's, turned whether it turned.
void flood_step_field(int e, int facing, int x, int y, int cost, int turned);
// The direction after turn `choice` (0 straight, 1 left, 2 right, 3 and 4 two steps left and
// right, only from directions 0 to 2), or -1.
int get_turned_direction(int direction, int choice);
// Rebuilds ENEMY.steps by a descent from the goal; with stop set it only clears them.
void follow_step_field(int e, int stop);

// Walking steps (8 neighbours) from (x, y) to soldier slot s, or to any soldier on the map when s
// is -1: 0..11, 12 when none is reached. Void and tunnel cells are never walked, nor closed doors
// unless keep_doors. Callers pass depth 0 (a later depth counts the steps from there). The result
// is also left in walk_distance_best.
constexpr int WALK_FAR = 12;
int get_walk_distance_to_soldier(int x, int y, int s, int depth, int keep_doors);
