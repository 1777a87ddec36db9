// The soldiers' animations. No frame is drawn yet: the moves and turns they show are made by
// the rules themselves; a cannon that blew up still explodes.
#include "render/soldier_animations.h"

#include "tactics/combat.h"

void animate_soldier_step_on_screen(int, int) {}
void animate_soldier_turn_on_screen(int, int) {}

void animate_soldier_fire_on_screen(int soldier, int, int) {
    explode_cannon(soldier);
}

void animate_teleport_on_screen(int) {}
