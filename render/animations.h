// Short blocking sequences of the mission: the doors over the map at its start and end, the
// command points counted up, the commander panel, the map overview zoom, doors opening and
// closing, and the view scrolling to a cell. Each leaves the game state as its last frame shows.
#pragma once

void animate_mission_intro();
void animate_mission_outro();
void animate_command_points();                            // counts squad_command_points up from 0
void animate_commander_panel(int open, int with_actions); // slides the commander panel in or out
void animate_map_overview_zoom(int open);                 // sets or clears map_overview_open
void animate_door(int door);                              // a bulkhead slides shut
void animate_doors(int door, int opening);                // door -1: every flagged door
int center_view_on(int x, int y, int soldier);            // 1 when the view was moved
