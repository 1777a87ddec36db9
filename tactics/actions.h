// Carrying out the selected soldier's actions: moves, turns, doors, items, attacks and the
// rest, with their payment and the refreshes that follow every action.
#pragma once

// Where an action acts, worked out by its check: the icon's cell, and for an attack the cell
// attacked and for a door action the door.
struct ACTION_PLACE {
    int icon_x, icon_y;     // map cell of the icon
    int target_x, target_y; // the cell attacked (code 14), else -1
    int door;               // the door opened or closed (codes 10, 11), else -1
};

extern int multi_step_move;         // 1 while a forward move of 2 to 4 cells is walked
extern int out_of_points_announced; // the out-of-points sound has played this round

// Decides whether the selected soldier can do `code` now and where. aim_x, aim_y is the cell
// an aimed attack (code 14) is meant for; other codes ignore it. 1 when possible.
int check_soldier_action(int code, int aim_x, int aim_y, ACTION_PLACE *place);

// Carries out an action that its check allowed; 1 when executed (the self destruction gives
// 0, as it writes the mission in progress itself).
int execute_soldier_action(int code, const ACTION_PLACE &place);

// Moves every soldier of the move group one cell in his facing, flagging for the reveal that
// follows the cells around the blips that the squad sees before the step; the walk builds the
// placement-block grid afresh after it.
void step_move_group();

// Pays `points` for the selected soldier, one at a time: his action points first, then the
// squad's command points.
void pay_action_points(int soldier, int points);
