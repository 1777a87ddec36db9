// Carrying out the selected soldier's actions.
#include "tactics/actions.h"

int multi_step_move = 0;
int out_of_points_announced = 0;

int check_soldier_action(int, int, int, ACTION_PLACE *) {
    return 0;
}
int execute_soldier_action(int, const ACTION_PLACE &) {
    return 0;
}
void step_move_group() {}
void pay_action_points(int, int) {}
