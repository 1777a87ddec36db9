// The soldiers' blocking animations: steps, turns and shots.
#pragma once

// direction: the eight directions counted clockwise from his front (0 ahead, 4 back).
void animate_soldier_step_on_screen(int soldier, int direction);
void animate_soldier_turn_on_screen(int soldier, int clockwise);
void animate_soldier_fire_on_screen(int soldier, int x, int y);
void animate_teleport_on_screen(int soldier); // the soldier leaves the map through an exit
