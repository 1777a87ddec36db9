// The soldiers' animations. No frame is drawn yet: the moves and turns they show are made by
// the rules themselves, so these leave the game state alone.
#include "render/soldier_animations.h"

void animate_soldier_step(int, int) {}
void animate_soldier_turn(int, int) {}
void animate_soldier_fire(int, int, int) {}
void animate_teleport(int) {}
