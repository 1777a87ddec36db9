// The mission's blocking sequences. No frame is drawn yet; each makes the change to the game
// state that its frames end with.
#include "render/animations.h"

#include "core/frame_timing.h"
#include "core/options.h"
#include "core/records.h"
#include "render/map_view.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"

void animate_mission_intro() {}
void animate_mission_outro() {}
void animate_command_points() {}

void animate_commander_panel(int open, int) {
    if (open) {
        commander_slide_offset = 0;
        commander_panel_state = 1;
        return;
    }
    bool sliding = OPTIONS.animcommander == 0 || OPTIONS.animcommander == 2;
    commander_slide_offset = commander_text_width + (sliding ? 83 : 186);
    commander_panel_state = -1;
    commander_clock_text.clear();
    commander_message_text.clear();
}

void animate_map_overview_zoom(int open) {
    map_overview_open = open ? 1 : 0;
}

void animate_door(int) {}
void animate_doors(int, int) {}

int center_view_on(int x, int y, int soldier) {
    if (animation_in_progress == 1)
        return 0;
    if (x >= view_x && x <= view_x + 22 && y >= view_y && y <= view_y + 22)
        return 0;
    if (soldier >= 0 && soldier < SQUAD_SIZE) {
        static const int ahead_x[4] = {0, 5, 0, -5}, ahead_y[4] = {-5, 0, 5, 0};
        int facing = current_soldier(soldier).facing & 3;
        x += ahead_x[facing];
        y += ahead_y[facing];
    }
    if (OPTIONS.overwatch2 == 1 || OPTIONS.overwatch2 == 2) {
        view_x = x - 11;
        view_y = y - 11;
        floor_layer_dirty = 1;
    }
    return 1;
}
