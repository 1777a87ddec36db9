// The mission screen: mission start, the rounds with their player-phase frames, mission end.
#include "tactics/mission.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/input.h"
#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/recording.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/awards.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemy_actions.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission_input.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/resume.h"
#include "tactics/setup.h"
#include "tactics/view.h"

// Runs one mission from setup to its end. The main loop starts the mission, plays rounds while
// mission_outcome is -1, and then shows the result and frees the assets. A round is a player
// phase, drawn and steered frame by frame until end_turn_state is 2 or no soldier is left, and
// then an enemy turn if the outcome is still open. The globals below carry the state between these
// steps, so they have to be reset before a mission is laid out. Time spent in menus or on
// executing actions is added to turn_start_clock, so a timed phase is not charged for it.
int round_number = 0;
int ai_turn = 0;
int mission_outcome = -1;
int selected_soldier = -1;
int fire_mode = 0;
int end_turn_state = 0;
int alive_soldiers = 0;
int enemies_killed = 0;
int squad_command_points = 0;
int squad_command_points_max = 0;
int mission_aborted = 0;
int turn_time_ms = 0;
int64_t turn_start_clock = 0;
int64_t pause_start_clock = 0;
int frame_budget_ms = FRAME_MS;
int floor_layer_dirty = 0;
int action_icons_shown = 1;
int forever_flames_hint_pending = 1;
int hud_ready = 0;
int map_overview_open = 0, overview_first_frame = 0;
int scanner_hover_x = -1, scanner_hover_y = -1;
int (*scripted_player)() = nullptr;

static MISSION &mission() {
    return current_mission_record();
}

// The selected soldier, or nullptr while nobody is selected.
static SOLDIER *selected() {
    // Covers both -1 and a slot past the squad, so callers need only test for nullptr.
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return nullptr;
    return &current_soldier(selected_soldier);
}

static bool on_map(int slot) {
    return current_soldier(slot).status == SOLDIER_ON_MAP;
}

// ---- The running mission's state ---------------------------------------------------------------

// Every scalar and per-mission table of the running mission back to how a new mission starts.
// The board itself (the mission record, soldiers, enemies) is laid out by setup.
void reset_mission_state() {
    // The loop's own.
    round_number = 0;
    ai_turn = 0;
    mission_outcome = -1;
    // Slot 0 is a real soldier, so "nobody" has to be -1; the door, item and cell variables reset
    // to -1 below follow the same rule.
    selected_soldier = -1;
    fire_mode = 0;
    end_turn_state = 0;
    alive_soldiers = enemies_killed = 0;
    squad_command_points = squad_command_points_max = 0;
    mission_aborted = 0;
    ghost_caption_rounds = 0;
    turn_time_ms = 0;
    turn_start_clock = pause_start_clock = 0;
    frame_budget_ms = FRAME_MS;
    floor_layer_dirty = 0;
    action_icons_shown = 1;
    forever_flames_hint_pending = 1;
    hud_ready = 0;
    map_overview_open = overview_first_frame = 0;
    scanner_hover_x = scanner_hover_y = -1;
    // The frame's pacing and input.
    input_latch = 0;
    animation_in_progress = 0;
    quit_enemy_phase_request = 0;
    drag_anchor_view_x = drag_anchor_view_y = drag_anchor_mouse_x = drag_anchor_mouse_y = -1;
    tick_counter = 0;
    ambience_mark = -1000;
    clear_input_snapshot();
    // The offer of actions and their execution.
    std::fill(std::begin(action_reach_mask), std::end(action_reach_mask), 0);
    front_door_1 = front_door_2 = -1;
    door_offer_index = back_move_shown = action_click_enabled = free_cells_ahead = 0;
    item_underfoot = keyboard_action = hovered_action = door_assault_target = -1;
    acting_soldier_in_flames = action_hover_frames = hold_progress = 0;
    multi_step_move = out_of_points_announced = 0;
    // Orders.
    reset_move_group(-1);
    clear_undo_record();
    previous_selected = -1;
    // Combat and the board's passing marks.
    explosion_blast = overwatch_jam_pending = sweep_fire_active = flames_survived = 0;
    std::fill(std::begin(burned_cells), std::end(burned_cells), 0);
    std::fill(std::begin(overwatch_firing), std::end(overwatch_firing), 0);
    for (FLOOR_DECAL &decal : floor_decals)
        decal = {-1, -1, -1, -1, -1};
    floor_decal_next = floor_decal_count = 0;
    for (SOOT_MARK &mark : soot_marks)
        mark = {-1, -1, -1, SOOT_FREE};
    std::fill(std::begin(door_animating), std::end(door_animating), 0);
    clear_placement_blocks(true);
    // The enemy's.
    std::fill(std::begin(enemy_action_flags), std::end(enemy_action_flags), 0);
    std::fill(std::begin(noise_map), std::end(noise_map), 0);
    walk_distance_best = 12;
    empty_blip_reported = 0;
    enemy_phase_ap_level = enemy_phase_max_ap = enemy_phase_over = 0;
    scanner_ping_level = 100;
    std::fill(std::begin(enemy_step_turn), std::end(enemy_step_turn), 0);
    blip_free_square_count = 0;
    new_cells_explored = 0;
    // Objectives and the commander.
    failure_reason = -1;
    commander_panel_state = -1;
    commander_clock_text.clear();
    commander_message_text.clear();
    commander_text_width = commander_slide_offset = commander_interference = 0;
    kills_announced = -1;
    no_more_enemies_announced = 0;
    hover_text.clear();
    hover_text_active = 0;
    clear_message_log();
}

// ---- Mission start ------------------------------------------------------------------------------

static void ask_ghost_questions() {
    // Settles whether this mission replays a ghost, records one or does neither. A resumed game
    // keeps its earlier answers and only loads the rows again; a new one asks. A yes to the replay
    // returns before the recording question, so a new mission never does both.
    if (OPTIONS.ghostactivate != 1)
        return;
    if (resumed_game) {
        if (ghost_replay == 1) {
            // The load result becomes the flag itself: if the rows can't be loaded, the replay is
            // switched off and the table emptied.
            ghost_replay = load_ghost();
            if (!ghost_replay)
                clear_ghost_table();
        } else if (ghost_record == 1 && load_ghost()) {
            // The rounds recorded before the interruption; the rows to come are recorded in the
            // map file's coordinates, so these go back to them.
            untransform_ghost_table();
        }
        return;
    }
    // Loaded before asking, because the replay question only makes sense when there is a ghost to
    // replay.
    ghost_replay = load_ghost();
    if (ghost_replay) {
        draw_menu_doors(menu_door_offset);
        present_frame();
        ghost_replay = run_popup("POPUP_GHOSTREPLAY", "BUTTON_YES", "BUTTON_NO", 2, 0, 0);
        if (ghost_replay == 1)
            return;
        // The rows were loaded just to find out whether they exist; once the replay is declined
        // they must not stay in the table.
        clear_ghost_table();
    }
    draw_menu_doors(menu_door_offset);
    present_frame();
    ghost_record = run_popup("POPUP_GHOSTRECORD", "BUTTON_YES", "BUTTON_NO", 2, 0, 0);
    clear_ghost_table();
}

// The loops of the mission's objects start silent; update_item_loop_sounds sets their volumes.
static void start_object_loop_sounds() {
    int type = mission().objective_type;
    // One loop per sound slot, however many items share it: three canisters in a recover mission
    // start SOUND_CANISTER once.
    bool started[SOUND_SLOT_COUNT] = {};
    for (const ITEM &item : mission().items) {
        int slot = -1;
        // The objective decides which items are heard. A terminal in a recover mission, for
        // example, leaves slot at -1 and starts nothing.
        if (type == OBJECTIVE_RECOVER)
            slot = item.type == ITEM_DATA_CASE  ? SOUND_RAT
                   : item.type == ITEM_CANISTER ? SOUND_CANISTER
                   : item.type == ITEM_RELIC    ? SOUND_SCROLL
                                                : -1;
        else if (type == OBJECTIVE_PROTECT_ITEMS || type == OBJECTIVE_DESTROY_ITEMS ||
                 type == OBJECTIVE_OPERATE_ITEMS)
            slot = item.type == ITEM_TERMINAL ? SOUND_COMPUTER
                   : item.type == ITEM_CRYO   ? SOUND_CRYO
                                              : -1;
        if (slot == -1 || started[slot])
            continue;
        started[slot] = true;
        play_sound(slot, 0, 1, 1000);
    }
}

// Setup has to come first, since it resets the mission's state: anything set before it, such as
// the caption rounds, would be lost. The ghost questions then need an empty table, and the intro
// runs before the object loops and the opening voice lines start.
void start_mission() {
    voice_cooldown_until = now_ms();
    setup_mission();
    ghost_caption_rounds = 2;
    // A resumed game keeps both flags, because ask_ghost_questions reads them to continue what was
    // being replayed or recorded.
    if (!resumed_game)
        ghost_record = ghost_replay = 0;
    clear_ghost_table();
    ask_ghost_questions();
    play_music("ingame", 255, 1);
    floor_layer_dirty = 1;
    animate_mission_intro();
    start_object_loop_sounds();
    queue_voice_over("radar", 1000, 0, 75, 0);
    queue_voice_over("begin", 1000, 0, 100, 0);
    reveal_seen_blips(-1);
}

// ---- Player-phase frame -------------------------------------------------------------------------

static void begin_frame() {
    wait_frame(FRAME_START, 0);
    SOLDIER *soldier = selected();
    // Refilled at the start of every frame, so points spent in one frame are back in the next.
    if (cheat_full_points == 1) {
        if (soldier)
            soldier->ap = 4;
        squad_command_points = 6;
    }
    if (commander_panel_state == 0)
        animate_commander_panel(1, 1);
    hover_text_active = 0;
    empty_blip_reported = 0;
    begin_frame_input();
    // The tick counter stands still while an animation is in progress.
    if (animation_in_progress == 0)
        advance_tick_counter(OPTIONS.framerate, 1);
    play_ingame_ambience(200);
}

void open_ingame_options() {
    // The time spent in the options is added to the start of the turn. With a turn begun at 5000
    // and the options open from 8000 to 18000, the start moves to 15000, and at 18000 still only
    // 3000 ms count as used.
    pause_start_clock = now_ms();
    run_ingame_options();
    turn_start_clock += now_ms() - pause_start_clock;
    pause_start_clock = 0;
    input_latch = 1;
    play_sound(SOUND_POPUP, 255, 0, 1000);
    draw_floor_layer(1);
    build_lightmap(-1, -1, -1);
}

void toggle_overlay(int SOLDIER::*overlay, int everybody) {
    // An overlay value of -1 means the soldier does not have that overlay; he is refused with the
    // error sound, and in the squad-wide case such soldiers are passed over.
    SOLDIER *soldier = selected();
    if (!soldier || soldier->*overlay == -1) {
        play_sound(SOUND_ERROR, 255, 0, 1000);
        return;
    }
    soldier->*overlay = soldier->*overlay ? 0 : 1;
    // The others take over the selected soldier's new value instead of each flipping his own, so a
    // squad with mixed settings ends up uniform.
    if (everybody)
        for (int s = 0; s < SQUAD_SIZE; s++)
            if (s != selected_soldier && current_soldier(s).*overlay != -1)
                current_soldier(s).*overlay = soldier->*overlay;
    play_sound(SOUND_CLICK, 255, 0, 1000);
    input_latch = 1;
}

void toggle_overwatch_order(int everybody) {
    // The sign of r picks the sound: positive when overwatch was switched on, negative when it was
    // switched off, 0 when nothing changed. That is why the results of switching off are negated
    // or subtracted.
    int r = 0;
    if (!everybody) {
        if (SOLDIER *soldier = selected())
            r = soldier->overwatch == 0 ? toggle_overwatch(selected_soldier, 1)
                                        : -toggle_overwatch(selected_soldier, 0);
    } else {
        // The whole squad is first switched on, and only when that changed nobody is it switched
        // off. With three of five soldiers already on overwatch, the first press adds the other
        // two and the second takes all five off.
        for (int s = 0; s < SQUAD_SIZE; s++)
            r += toggle_overwatch(s, 1);
        if (r == 0)
            for (int s = 0; s < SQUAD_SIZE; s++)
                r -= toggle_overwatch(s, 0);
    }
    play_sound(r > 0 ? SOUND_OVERWATCH : r < 0 ? SOUND_CLICK : SOUND_ERROR, 255, 0, 1000);
    input_latch = 1;
    // The undo record is dropped even when the order was refused.
    clear_undo_record();
}

void clear_jam_order(int everybody) {
    // r stays 0 when nobody is selected, which gives the error sound. For the whole squad one
    // cleared jam is enough for the success sound.
    int r = 0;
    if (everybody)
        for (int s = 0; s < SQUAD_SIZE; s++)
            r += clear_jam(s, 1);
    else if (selected())
        r = clear_jam(selected_soldier, 1);
    play_sound(r > 0 ? SOUND_CLEAR_JAM : SOUND_ERROR, 255, 0, 1000);
    input_latch = 1;
    clear_undo_record();
}

// Close assault is only offered when something that can be struck stands in front.
static bool close_assault_target_in_front(const SOLDIER &soldier) {
    int x, y;
    cell_in_front(soldier.x, soldier.y, soldier.facing, x, y);
    if (find_enemy_at(x, y) != -1)
        return true;
    // A door in the cell decides the answer alone, without a look at items there: it must be a
    // closed bulkhead, and the soldier needs DEFENCE_CF.
    int door = find_door_at(x, y, 1);
    if (door != -1) {
        const DOOR &d = mission().doors[door];
        return d.kind == DOOR_KIND_BULKHEAD && d.state == DOOR_CLOSED &&
               soldier.defence == DEFENCE_CF;
    }
    int item = find_item_at(x, y, 0);
    if (item == -1)
        return false;
    // A wrecked terminal or cryo chamber still holds the mode here; the attack's own check then
    // finds nothing to strike.
    int type = mission().items[item].type;
    if (type != ITEM_TERMINAL && type != ITEM_CRATE && type != ITEM_CRYO)
        return false;
    return !marker_hides_target(x, y);
}

static void advance_fire_mode(SOLDIER &soldier) {
    // The mode is raised before the tests, so each branch deals with the mode being entered. The
    // cycle is 0, 1, 2, 0, but mode 2 falls straight back to 0 for claws, a hammer or an empty
    // cell ahead: a bolter facing bare floor goes 0, 1, 0.
    fire_mode++;
    if (fire_mode == 1) {
        // Shown once per mission, on the first switch to fire with a loaded flamer;
        // reset_mission_state makes the hint pending again.
        if (mission().unlimited_flames == 1 && forever_flames_hint_pending == 1 &&
            soldier.weapon == WEAPON_FLAMER && soldier.ammo > 0) {
            show_commander_message(get_text("COMMANDER_FOREVER_FLAMES", 0));
            forever_flames_hint_pending = 0;
        }
    } else if (fire_mode == 2) {
        if (soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER ||
            !close_assault_target_in_front(soldier))
            fire_mode = 0;
    } else {
        fire_mode = 0;
        // Leaving close assault discards the budget gathered so far, so the frame waits just the
        // 250 ms added below.
        frame_budget_ms = 0;
    }
    play_sound(SOUND_CLICK, 255, 0, 1000);
    // The longer frame keeps one press from stepping through several modes.
    frame_budget_ms += 250;
}

void step_fire_mode() {
    SOLDIER *soldier = selected();
    // Command points count as well: a soldier with 0 points of his own can still change mode while
    // the squad has some left. On overwatch he is refused whatever his points.
    if (!soldier || soldier->overwatch > 0 || soldier->ap + squad_command_points == 0)
        play_sound(SOUND_ERROR, 255, 0, 1000);
    else
        advance_fire_mode(*soldier);
}

void settle_fire_mode() {
    SOLDIER *soldier = selected();
    if (!soldier)
        return;
    // With no points left, the free shot is all he can still do, so the mode is held on fire.
    if (soldier->free_shot_after_move == 1 && soldier->ap + squad_command_points == 0)
        fire_mode = 1;
    // Comes second so that it overrules the free shot: a bolter with no ammo and no reload ends in
    // mode 2 even if the line above chose 1. Other weapons are left alone.
    if (fire_mode == 1 && (soldier->weapon == WEAPON_BOLTER || soldier->weapon == WEAPON_CANNON) &&
        soldier->ammo == 0 && soldier->reload_available == 0)
        fire_mode = 2;
}

void toggle_action_icons() {
    action_icons_shown = !action_icons_shown;
    play_sound(SOUND_HOVER, 255, 0, 1000);
    frame_budget_ms += 250;
}

// Returns 1 when an action was executed in this frame.
static int run_soldier_actions() {
    SOLDIER *soldier = selected();
    // These conditions bind only the icons of a human player; a scripted player is called every
    // frame whatever they say.
    bool can_act = !group_key_held() && animation_in_progress == 0 && soldier &&
                   soldier->status == SOLDIER_ON_MAP && action_icons_shown == 1;
    if (!scripted_player && !can_act)
        return 0;
    // The turn clock is paused while an action runs, including its animations and the save that
    // follows it, by the same shift of turn_start_clock as in open_ingame_options.
    pause_start_clock = now_ms();
    int mode_before = fire_mode;
    int executed = scripted_player ? scripted_player() : process_soldier_actions(1);
    // After an executed action the floor layer is marked for redrawing and the game is saved. The
    // budget drops to 0, so the frame adds no wait of its own.
    if (executed) {
        blips_drawn_this_frame = 0;
        floor_layer_dirty = 1;
        save_game_in_progress(0);
        input_latch = 1;
        frame_budget_ms = 0;
        animation_in_progress = 0;
    }
    if (mode_before == 2 && fire_mode == 0)
        frame_budget_ms = 0;
    turn_start_clock += now_ms() - pause_start_clock;
    pause_start_clock = 0;
    return executed;
}

void click_soldier_on_map(int slot, int join_group) {
    const SOLDIER &soldier = current_soldier(slot);
    if (!join_group) {
        // A plain click selects him only when his cell lies outside the reach mask; inside it
        // nothing is selected here.
        if (is_outside_reach_mask(soldier.x, soldier.y))
            select_soldier(slot, 0, 1);
        return;
    }
    SOLDIER *leader = selected();
    // Stays at -1 without a leader, and the test of leader comes first below, so the cell is not
    // looked up in that case.
    int fx = -1, fy = -1;
    if (leader)
        cell_in_front(leader->x, leader->y, leader->facing, fx, fy);
    // Members can only be toggled while the leader has a normal cell without a soldier straight
    // ahead; otherwise the click is refused, even for someone already in the group.
    if (leader && cell_logic(fx, fy) == LOGIC_NORMAL && find_soldier_at(fx, fy, -1) == -1)
        toggle_move_group_member(slot, 1);
    else
        play_sound(SOUND_ERROR, 255, 0, 1000);
}

void refresh_scrolled_view() {
    update_scanner();
    draw_floor_layer(1);
    build_lightmap(-1, -1, -1);
}

void run_player_phase_frame() {
    // The order matters: keys and clicks change the selection and fire mode first,
    // settle_fire_mode corrects the result, and only then is the board drawn and the action offer
    // built from it. Actions run between layers 14 and 15, and the squad panel is drawn between
    // layers 17 and 19.
    begin_frame();
    handle_debug_keys();
    handle_selection_keys();
    handle_order_keys();
    handle_fire_mode_click();
    settle_fire_mode();
    if (OPTIONS.lightmap_flames == 2 && !wait_interrupted)
        build_lightmap(-1, -1, -1);
    render_layers(0, 14, 0);
    // Both marks are cleared just before the actions run, so nothing from the previous frame
    // carries over into this offer.
    multi_step_move = 0;
    door_assault_target = -1;
    if (OPTIONS.lightmap_quality < 2 && OPTIONS.target_icons_in_darkness > 0)
        draw_target_icons();
    int executed = run_soldier_actions();
    render_layers(15, 17, 0);
    draw_squad_panel(input_latch == 0, 504);
    render_layers(19, 20, 0);
    // The map gets the click only if no action was executed, so one click can't both act and
    // select.
    if (!executed)
        handle_map_click();
    handle_animation_speed_keys();
    present_frame();
    // Waits longer while a speed key is held, so that the setting doesn't race through its steps.
    if (animation_speed_key_held())
        wait_frame(250, 1);
    handle_scanner_hover();
    scroll_view(executed);
    // Headless without a scripted player nobody is there to act: the round is handed on at once.
    if (!presentation_enabled && !scripted_player)
        end_turn_state = 2;
    wait_frame(frame_budget_ms, 0);
}

// ---- Rounds -------------------------------------------------------------------------------------

static bool anyone_on_map() {
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (on_map(s))
            return true;
    return false;
}

static bool anyone_escaped() {
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (current_soldier(s).status == SOLDIER_ESCAPED)
            return true;
    return false;
}

static void run_player_phase() {
    // The second condition ends the phase when the last soldier has died or left the map, since
    // nobody remains who could end it.
    while (end_turn_state != 2 && alive_soldiers > 0)
        run_player_phase_frame();
    for (int slot = SOUND_HEART_FIRST; slot < SOUND_HEART_FIRST + HEART_SOUND_COUNT; slot++)
        stop_sound(slot);
    animation_in_progress = 0;
    // Saved before the enemy's turn, so the outcome given here may still be -1; end_mission saves
    // again with the final one.
    save_ghost(round_number, mission_outcome);
    for (int s = 0; s < SQUAD_SIZE; s++)
        current_soldier(s).free_shot_after_move = 0;
    // The squad has left an escape mission once nobody is on the map, somebody got out and
    // nobody is still owed to the exit; a squad that died to the last man has not escaped, and
    // one that got fewer out than asked is left to the status check, which fails it.
    if (mission().objective_type == OBJECTIVE_ESCAPE && mission_outcome == -1 && !anyone_on_map() &&
        anyone_escaped() && mission().objective_value <= 0) {
        // Setting the outcome here also makes play_round skip the enemy turn.
        mission_outcome = 1;
        end_turn_state = 2;
    }
    if (end_turn_state == 2)
        wait_frame(500, 1);
    reset_move_group(-1);
}

static void run_enemy_turn() {
    if (commander_panel_state == 1)
        animate_commander_panel(0, 1);
    // Points not spent in the player phase are lost: the command points here and each soldier's
    // own points below are zeroed before the enemies act.
    squad_command_points = 0;
    ai_turn = 1;
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (on_map(s))
            current_soldier(s).ap = 0;
    stop_flame_loop_sound();
    // Skipped when there is neither an enemy on the board nor one to spawn. The status check below
    // runs all the same, so a quiet round is still judged.
    if (enemy_spawn_count > 0 || enemy_last_index > -1)
        run_enemy_phase();
    ai_turn = 2;
    check_mission_status();
}

void play_round() {
    if (framerate_auto)
        OPTIONS.framerate = 1;
    ai_turn = 0;
    // Must be cleared before the player phase: a 2 left from the last round would end the new
    // phase before its first frame.
    end_turn_state = 0;
    animation_in_progress = 0;
    start_round();
    update_item_loop_sounds();
    animate_command_points();
    if (enemy_last_index > -1)
        queue_voice_over("enemies", 1000, -1, 25, 0);
    queue_voice_over("talk", 1000, -1, 25, 0);
    run_player_phase();
    // A mission decided during the player phase gets no enemy turn.
    if (mission_outcome == -1)
        run_enemy_turn();
    // start_mission sets this to 2, so it reaches 0 after two rounds and stays there.
    ghost_caption_rounds = std::max(ghost_caption_rounds - 1, 0);
}

// ---- Mission end --------------------------------------------------------------------------------

static void stop_mission_sounds() {
    stop_flame_loop_sound();
    for (int slot = SOUND_INGAME_AMBIENT_FIRST;
         slot < SOUND_INGAME_AMBIENT_FIRST + INGAME_AMBIENT_COUNT; slot++)
        stop_sound(slot);
    for (int slot : {SOUND_RAT, SOUND_CANISTER, SOUND_COMPUTER, SOUND_CRYO})
        stop_sound(slot);
    stop_music();
}

// A lost mission leaves those still on the map behind, missing in action.
static void mark_missing_in_action() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        SOLDIER &soldier = current_soldier(s);
        // Cleared for everybody first, so the mark ends up only on those still on the map now;
        // soldiers who escaped or had already died keep their status.
        soldier.missing_in_action = 0;
        if (soldier.status == SOLDIER_ON_MAP) {
            soldier.status = SOLDIER_DEAD;
            soldier.missing_in_action = 1;
        }
    }
}

void end_mission() {
    ai_turn = 0;
    stop_mission_sounds();
    // All layers are drawn once more, so the result popup stands over the final board.
    render_layers(0, 20, 0);
    if (mission_outcome == 1) {
        // The result is counted and saved before the popup waits for the player.
        stat_missions_accomplished++;
        save_stats();
        queue_voice_over("victory", 0, -1, 100, 1);
        play_music("missioncompleted", 128, 0);
        run_popup("IG_POPUP_MISSIONACC", "BUTTON_ENDMISSION", "", 1, 1, 0);
    } else {
        stat_missions_failed++;
        save_stats();
        play_music("missionfailed", 128, 0);
        run_popup("IG_POPUP_MISSIONFAIL", "BUTTON_ENDMISSION", "", 1, 1, 0);
    }
    ghost_replay = 0;
    save_ghost(round_number, mission_outcome);
    animate_mission_outro();
    // Done after the outro, which therefore still finds these soldiers with their status on the
    // map.
    if (mission_outcome != 1)
        mark_missing_in_action();
    // The tileset and sounds are freed only once the last drawing and the outro are over.
    unload_mission_assets();
    in_front_end = 1;
    hover_text.clear();
    release_voice_last_event();
    hover_text_active = 0;
}

void unload_mission_assets() {
    unload_tileset();
    unload_ingame_sounds();
}

void run_mission() {
    start_mission();
    // Only the outcome ends the loop, so whatever stops a mission early has to set it to something
    // other than -1.
    while (mission_outcome == -1)
        play_round();
    end_mission();
}
