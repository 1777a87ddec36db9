// Small mission boards built in code for the tactical tests: chapter 0, campaign 0, mission 0.
// Every builder takes what it places first, then its cell, then the details.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"
#include "tactics/enemies.h"
#include "tests/support/test_support.h"

// Starts a fresh board: the running mission's state reset as for a new mission, every cell
// void and unexplored, no object, no enemy, no soldier on the map, the view at the corner,
// round 1 of the player phase, the options at their defaults (with one frame step, no arrow
// moves, no animations) and the dice seeded with `seed`.
void start_fixture(unsigned seed = 1);

// Fills the rectangle (inclusive) with one cell logic, normal floor by default.
void fixture_room(int x0, int y0, int x1, int y1, int logic = LOGIC_NORMAL);
// Lays out the map from text rows (row index = y, column = x): '#' void, '.' floor, 'v' air
// vent, 'n' no floor, 't' tunnel; 'D' a closed normal door, 'B' a closed bulkhead, 'O' an open
// normal door (doors lie across a north-south way when the cells east and west of them are
// void, else across an east-west way); 'X' an objective marker. Everything else is floor.
void fixture_map(const std::vector<std::string> &rows);

// Puts soldier `slot` of chapter 0 on the map with 4 action points and his weapon's
// ammunition (the cannon with its reload).
SOLDIER &fixture_soldier(int slot, int x, int y, int facing = FACING_NORTH,
                         int weapon = WEAPON_BOLTER);
int fixture_door(int kind, int x, int y, int state = DOOR_CLOSED, int orientation = 0);
// blocks -1: as the item's type has it (crates, objects, flames block).
int fixture_item(int type, int x, int y, int blocks = -1);
int fixture_marker(int x, int y);
int fixture_deployment(int x, int y, int facing = FACING_NORTH);
int fixture_entry_point(int x, int y, int direction, int first_round = 1, int last_round = 0);
// An enemy: amount BLIP_REVEALED for a revealed alien, else a blip's content.
int fixture_enemy(int x, int y, int amount = BLIP_REVEALED, int facing = FACING_NORTH);
MISSION &fixture_mission();
