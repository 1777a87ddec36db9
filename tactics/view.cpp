// The view's position on the map.
#include "tactics/view.h"

#include "core/input.h"
#include "core/options.h"
#include "core/records.h"
#include "tactics/blips.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/presentation.h"

// Holds the map cell at the view's top left corner, moves it to a point of interest or along with
// a mouse drag in the enemy phase, and ties blip reveals to the drawing of the layers.
int view_x = 0, view_y = 0;

// The window spans 23 cells, and a cell inside it moves nothing. A soldier at x 40 facing 1 looks
// ahead to 45, so view_x becomes 34. It returns 1 even when the option leaves the view in place.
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

void follow_enemy_phase_drag() {
    bool dragging = drag_anchor_view_x != -1 || drag_anchor_view_y != -1;
    if (ai_turn != 1 || !animation_in_progress || !dragging)
        return;
    // Twenty pixels make one cell, so 45 pixels to the left move the view 2 cells right. Counting
    // from the anchor keeps repeated calls from adding up.
    int x = drag_anchor_view_x + (drag_anchor_mouse_x - input.mouse_x) / 20;
    int y = drag_anchor_view_y + (drag_anchor_mouse_y - input.mouse_y) / 20;
    bool moved = x != view_x || y != view_y;
    view_x = x;
    view_y = y;
    floor_layer_dirty = 1;
    if (moved) {
        draw_floor_layer(1);
        build_lightmap(-1, -1, -1);
        update_scanner();
    }
}

// The layer that draws the enemies, and with them turns the blips in sight into aliens.
constexpr int ENEMY_LAYER = 9;

// Layers may be drawn in several ranges; the drag is applied only with layer 0, so the view does
// not shift between them.
void apply_layer_effects(int first, int last) {
    if (first == 0)
        follow_enemy_phase_drag();
    if (first <= ENEMY_LAYER && last >= ENEMY_LAYER)
        reveal_blips_in_view();
}

void set_map_overview(int open) {
    map_overview_open = open ? 1 : 0;
}
