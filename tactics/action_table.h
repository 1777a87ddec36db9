// The selected soldier's actions: their codes and costs, and the offer of the icons drawn
// around him every frame of the player phase.
#pragma once

// Action codes; the language text of an action's name has the code in decimal as its key.
enum {
    ACTION_MOVE_FORWARD = 0,
    ACTION_MOVE_FORWARD_RIGHT = 1,
    ACTION_MOVE_FORWARD_LEFT = 2,
    ACTION_TURN_RIGHT = 3,
    ACTION_TURN_LEFT = 4,
    ACTION_MOVE_BACK = 5,
    ACTION_MOVE_BACK_RIGHT = 6,
    ACTION_MOVE_BACK_LEFT = 7,
    ACTION_PICK_UP = 8,
    ACTION_DROP = 9,
    ACTION_OPEN_DOOR = 10,
    ACTION_CLOSE_DOOR = 11,
    ACTION_OPERATE = 12,
    ACTION_ESCAPE = 13,
    ACTION_ATTACK = 14,
    ACTION_CLOSE_ASSAULT = 15, // only the name, icon and cost an attack shows
    ACTION_OVERWATCH = 16,
    ACTION_CLEAR_JAM = 17,
    ACTION_SELF_DESTRUCT = 18,
    ACTION_RELOAD = 19,
    ACTION_SWEEP_FIRE = 20,
    ACTION_MOVE_FORWARD_2 = 21,
    ACTION_MOVE_FORWARD_3 = 22,
    ACTION_MOVE_FORWARD_4 = 23,
    ACTION_DOOR_ASSAULT = 24, // only the name, icon and cost an attack shows
    ACTION_COUNT = 25
};

// What each action costs, paid action points first, then the squad's command points.
extern const int action_ap_cost[ACTION_COUNT];

// The per-frame offer (rebuilt every frame, except the hover, hold and item-underfoot state).
extern int action_reach_mask[81];      // 9 x 9 cells around the soldier, (dx + 4) * 9 + (dy + 4)
extern int front_door_1, front_door_2; // doors in front, -1 none, -2 once operate was placed
extern int door_offer_index;           // which front door the door action refers to (0, 1)
extern int back_move_shown;
extern int action_click_enabled;
extern int free_cells_ahead;         // cells straight ahead found free this frame, 0..3
extern int item_underfoot;           // the loose non-flame item on the soldier's cell, -1 none
extern int keyboard_action;          // the code chosen with an arrow key, -1 none
extern int acting_soldier_in_flames; // a soldier standing in flames may cross flames
extern int hovered_action;           // -1 none
extern int action_hover_frames;
extern int hold_progress;       // 0..100 while a hold-to-confirm icon is held
extern int door_assault_target; // the bulkhead a close assault would strike, -1 none

// 1 while the selected soldier is on the map, so that actions can be offered to him.
int selection_valid();
// Starts a frame's offer: no icon placed yet; click 0 only draws the icons.
void clear_frame_offer(int click);
// Finds the loose item on the selected soldier's cell again (item_underfoot).
void refresh_item_underfoot();
// Draws an offered icon at the screen position px, py, hovered or not, and counts the frames
// the mouse has rested on it.
void draw_offered_icon(int code, bool hovered, int px, int py);
// The hovered action's name and cost as the hover text.
void build_tooltip();
// Lets go of a hold-to-confirm: its progress and its sound.
void stop_hold();

// 1 when the map cell holds none of this frame's action icons.
int is_outside_reach_mask(int x, int y);

// The first door from `start` on that stands across the selected soldier's way in one of the
// three cells in front of him; -1 none.
int find_door_in_front(int start);

// The offer as one enumeration, shared by the frame loop and the scripted player: every
// candidate action whose cost the soldier can afford is handed to `visit` in the offer's order
// (door actions with `door_offer_index` set). A visit returning 1 ends the walk with 1.
typedef int (*ACTION_VISITOR)(int code, void *context);
int offer_soldier_actions(ACTION_VISITOR visit, void *context);

// A click with an explicit target: walks the offer as a frame does and carries out `code`
// when it is offered and possible (door actions only for the front door `door_index`; an aimed
// attack at aim_x, aim_y). Returns what the execution returns, 0 when it did not run.
int perform_offered_action(int code, int door_index, int aim_x, int aim_y);
