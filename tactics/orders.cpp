// The squad's standing orders.
#include "tactics/orders.h"

UNDO_RECORD undo_record = {0, -1, -1, -1, -1, 0, 0, -1, 0};
int previous_selected = -1;
int move_group[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int move_group_flags[10];
int move_group_count = 0;

void select_soldier(int, int, int) {}
int find_first_ready_soldier() {
    return -1;
}
int toggle_overwatch(int, int) {
    return 0;
}
int clear_jam(int, int) {
    return 0;
}
void reset_move_group(int) {}
void toggle_move_group_member(int, int) {}
void remove_from_move_group(int) {}
void pay_move_group_ap(int) {}
void set_undo_record(int, int, int, int, int, int, int, int) {}
void clear_undo_record() {}
void undo_last_action() {}
int pick_head_turn_target(int, int angle) {
    return angle;
}
