// The mission screen's input: the only reader of the frame's input snapshot (core/input.h)
// among the rules. It turns clicks, keys, holds and the screen's rectangles into calls of the
// rules; tests fill the snapshot and call these as the frame loop does.
#pragma once

// ---- The player-phase frame, in the loop's order -----------------------------------------------

// The frame's pacing and latch: a held button paces the frame at the single step; the latch is
// freed once no button and no latch key (with arrow moves on, no arrow key) is held.
void begin_frame_input();
void handle_debug_keys();           // with debug mode: A gives an award, J jams a bolter
void handle_selection_keys();       // HOME centres, 1..0 select, BACKSPACE undoes
void handle_order_keys();           // ESC, F, S, O, C, SPACE and the commander panel's click
void handle_fire_mode_click();      // the right button steps through the fire modes
void handle_map_click();            // a soldier clicked on the map: select or join the group
void handle_animation_speed_keys(); // PGUP, PGDN
int animation_speed_key_held();     // the frame then rests a fixed 250 ms
void handle_scanner_hover();        // the scanner's hover cell; a click or M opens the map overview
void scroll_view(int executed);     // a drag of the view or, without arrow moves, the arrow keys

// Offers the selected soldier's affordable actions and executes the one chosen by a click, an
// arrow key or a completed hold; 1 when one was executed. With click 0 the icons are only drawn.
int process_soldier_actions(int click);
// Checks one action, places and draws its icon, and executes it when chosen; 1 when executed.
// vx, vy: the soldier's cell relative to the view corner.
int try_soldier_action(int code, int vx, int vy);
// The move chosen by the arrow keys held, -1 none.
int arrow_choice();

// ---- Asked by the rules ---------------------------------------------------

int group_key_held();        // SHIFT: clicks build the move group and no icon is offered
int walk_abort_requested();  // the right button cuts a walk of several cells short
int action_chosen_by_key();  // an arrow key is held: the action's click sound is left out
int debug_outcome_request(); // with debug mode: -1 none, 1 V wins, 0 F fails (F over V)
