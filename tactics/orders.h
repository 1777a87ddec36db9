// The squad's standing orders: selection, overwatch, jams, the move group and the one-level
// undo of the last plain action.
#pragma once

// The last undoable action of the selected soldier.
struct UNDO_RECORD {
    int active;     // 1 while it holds an action that can be undone
    int action;     // the action code
    int x, y;       // his cell before a move, -1 for other actions
    int facing;     // his facing before a turn, -1 for other actions
    int ap_before;  // his action points before the action
    int cp_before;  // the squad's command points before the action
    int door;       // the door opened or closed, -1 otherwise
    int moved_flag; // his free shot after a move before the action
};

extern UNDO_RECORD undo_record;
extern int previous_selected; // the slot selected before the last selection, -1 none

// Soldiers stepping forward together with the selected soldier (entry 0).
extern int move_group[10];       // members packed from entry 0, -1 behind them
extern int move_group_flags[10]; // by slot, 1 for a member
extern int move_group_count;

void select_soldier(int slot, int centre_view, int click_sound); // slot -1: first ready one
int find_first_ready_soldier();
int toggle_overwatch(int slot, int on); // 1 when switched as asked
int clear_jam(int slot, int pay);       // 1 when a jam was cleared
void reset_move_group(int slot);        // slot other than -1 then joins alone
void toggle_move_group_member(int slot, int click_sound);
void remove_from_move_group(int slot);
void pay_move_group_ap(int cost); // charges the other members, drops those who cannot follow
void set_undo_record(int action, int x, int y, int facing, int ap, int cp, int door,
                     int moved_flag);
void clear_undo_record();
// The squad's line of sight as the rules run it: after a pass that uncovered new ground in the
// fog of war the last action can no longer be undone.
void run_squad_los();
void undo_last_action(); // BACKSPACE
// The next head-sweep angle of a soldier on overwatch from a random number the picture draws
// itself (the sweep is only a picture: it never takes the game's dice).
int pick_head_turn_target(int slot, int angle, int roll);
