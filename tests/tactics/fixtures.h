// Small mission maps built in code for the tactical tests: chapter 0, campaign 0, mission 0.
#pragma once

#include "core/records.h"

// Starts a fresh board: every cell void, no soldier on the map, no enemy, the running mission's
// state as a new mission has it, and the dice seeded with `seed`.
void start_fixture(unsigned seed = 1);
// Fills the rectangle (inclusive) with one cell logic, normal floor by default.
void fixture_room(int x0, int y0, int x1, int y1, int logic = LOGIC_NORMAL);
// Puts soldier `slot` of chapter 0 on the map.
SOLDIER &fixture_soldier(int slot, int x, int y, int facing = FACING_NORTH, int weapon = 0);
int fixture_door(int kind, int x, int y, int state = DOOR_CLOSED, int orientation = 0);
int fixture_item(int type, int x, int y);
int fixture_marker(int x, int y);
int fixture_deployment(int x, int y, int facing = FACING_NORTH);
int fixture_entry_point(int x, int y, int direction, int first_round = 1, int last_round = 0);
// An enemy record: amount BLIP_REVEALED (-1) for a revealed alien, else a blip's content.
int fixture_enemy(int x, int y, int amount = -1);
MISSION &fixture_mission();
