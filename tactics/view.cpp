// The view's position on the map.
#include "tactics/view.h"

#include "core/options.h"
#include "core/records.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"

int view_x = 0, view_y = 0;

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

void set_map_overview(int open) {
    map_overview_open = open ? 1 : 0;
}
