// The mission's blocking sequences. No frame is drawn yet; each calls the rule that makes the
// change its frames end with.
#include "render/animations.h"

#include "tactics/objectives.h"
#include "tactics/view.h"

void animate_mission_intro_on_screen() {}
void animate_mission_outro_on_screen() {}
void animate_command_points_on_screen() {}

void animate_commander_panel_on_screen(int open, int) {
    move_commander_panel(open);
}

void animate_map_overview_zoom_on_screen(int open) {
    set_map_overview(open);
}

void animate_door_on_screen(int) {}
void animate_doors_on_screen(int, int) {}
