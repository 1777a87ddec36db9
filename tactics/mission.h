// The mission screen: the shared state of the running mission and the loop of its rounds.
#pragma once

#include <cstdint>

#include "core/program.h"   // resumed_game, in_front_end, menu_door_offset
#include "core/recording.h" // ghost_record, ghost_replay, ghost_caption_rounds
#include "core/records.h"
#include "core/stats.h"           // stat_missions_accomplished, stat_missions_failed
#include "tactics/frame_timing.h" // input_latch, animation_in_progress, the drag anchors

extern int round_number;     // rounds begun: 0 after setup, 1 during the first round
extern int ai_turn;          // 0 player phase, 1 enemy phase, 2 end-of-round status check
extern int mission_outcome;  // -1 running, 0 failed, 1 accomplished
extern int selected_soldier; // slot 0..9 of the soldier whose actions are offered, -1 none
extern int fire_mode;        // 0 move, 1 fire, 2 close assault
extern int end_turn_state;   // 0 running, 1 no points left on the map, 2 player phase over
extern int alive_soldiers;   // soldiers on the map
extern int enemies_killed;
extern int squad_command_points;
extern int squad_command_points_max; // rolled at the start of this round
extern int mission_aborted;          // the player gave the mission up
extern int turn_time_ms;             // length of the timed player phase, 0 untimed
extern int64_t turn_start_clock;     // moved forward by every pause
extern int64_t pause_start_clock;    // 0 when no pause runs
extern int frame_budget_ms;
extern int floor_layer_dirty;
extern int action_icons_shown;
extern int forever_flames_hint_pending;
extern int hud_ready;
extern int map_overview_open, overview_first_frame;
extern int scanner_hover_x, scanner_hover_y;

// Player-phase frame budget with the frame step at 1.
constexpr int FRAME_MS = 50;

// Puts the whole running mission's state (this module's and the other rules') back to a new
// mission's: the one reset, used by setup and by the tests' boards.
void reset_mission_state();

// Plays one mission from setup to its end; the result is left in mission_outcome and
// mission_aborted.
void run_mission();
// Frees the mission's tileset and in-game sounds.
void unload_mission_assets();

// The player of a game without a window: called at every player-phase frame in place of the
// action icons; returns 1 when it executed an action, and ends the phase by setting
// end_turn_state to 2. Without presentation and without it, every player phase ends at once.
extern int (*scripted_player)();

// What the mission screen's input asks of the rules (tactics/mission_input.h reads the keys).
void open_ingame_options();
// Switches the selected soldier's overlay (SOLDIER::show_los or show_lof), with everybody 1
// also everybody's who has it.
void toggle_overlay(int SOLDIER::*overlay, int everybody);
void toggle_overwatch_order(int everybody); // the selected soldier's, or everybody's
void clear_jam_order(int everybody);
void toggle_action_icons();
// Steps the selected soldier's fire mode (move, fire, close assault) or refuses with the error
// sound; settle_fire_mode puts it where his weapon and points leave it.
void step_fire_mode();
void settle_fire_mode();
// A soldier clicked on the map: selected, or with join_group moved into or out of the move group.
void click_soldier_on_map(int slot, int join_group);
// After the view moved: the scanner, the floor layer and the lightmap.
void refresh_scrolled_view();

// The steps of the loop, for tests and for the scripted player.
void start_mission();
void play_round();
void run_player_phase_frame();
void end_mission();
