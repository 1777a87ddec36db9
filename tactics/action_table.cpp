// The action table and the per-frame offer of the selected soldier's actions.
#include "tactics/action_table.h"

const int action_ap_cost[ACTION_COUNT] = {1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2,
                                          1, 1, 1, 2, 1, 1, 4, 2, 2, 3, 4, 2};

int action_reach_mask[81];
int front_door_1 = -1, front_door_2 = -1;
int door_offer_index = 0;
int back_move_shown = 0;
int action_click_enabled = 0;
int free_cells_ahead = 0;
int item_underfoot = -1;
int keyboard_action = -1;
int acting_soldier_in_flames = 0;
int hovered_action = -1;
int action_hover_frames = 0;
int hold_progress = 0;
int door_assault_target = -1;

int process_soldier_actions(int) {
    return 0;
}
int try_soldier_action(int, int, int) {
    return 0;
}
int is_outside_reach_mask(int, int) {
    return 1;
}
int find_door_in_front(int) {
    return -1;
}
int offer_soldier_actions(ACTION_VISITOR, void *) {
    return 0;
}
