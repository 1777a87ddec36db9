// Short blocking sequences of the mission: the doors over the map at its start and end, the
// command points counted up, the commander panel, the map overview zoom and doors opening and
// closing. Each ends in the state that the rule it calls makes.
#pragma once

void animate_mission_intro_on_screen();
void animate_mission_outro_on_screen();
void animate_command_points_on_screen();
void animate_commander_panel_on_screen(int open, int with_actions);
void animate_map_overview_zoom_on_screen(int open);
void animate_door_on_screen(int door);
void animate_doors_on_screen(int door, int opening);
