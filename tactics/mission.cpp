// The mission screen: mission start, the rounds with their player-phase frames, mission end.
#include "tactics/mission.h"

#include <allegro.h>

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
#include "core/saved_game.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/awards.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/enemy_phase.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tactics/setup.h"
#include "tactics/view.h"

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
int ghost_record = 0, ghost_replay = 0;
int ghost_caption_rounds = 0;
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

// Sound slots of the mission loop.

static MISSION &mission() {
    return current_mission_record();
}

static bool shift_key_down() {
    return key[KEY_LSHIFT] || key[KEY_RSHIFT];
}
static bool left_button() {
    return mouse_b & 1;
}
static bool right_button() {
    return mouse_b & 2;
}

// The selected soldier, or nullptr while nobody is selected.
static SOLDIER *selected() {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return nullptr;
    return &current_soldier(selected_soldier);
}

static bool on_map(int slot) {
    return current_soldier(slot).status == SOLDIER_ON_MAP;
}

// ---- Mission start ------------------------------------------------------------------------------

static void ask_ghost_questions() {
    if (OPTIONS.ghostactivate != 1)
        return;
    if (resumed_game) {
        if (ghost_replay == 1) {
            ghost_replay = load_ghost();
            if (!ghost_replay)
                clear_ghost_table();
        } else if (ghost_record == 1)
            load_ghost(); // brings back the rounds recorded before the interruption
        return;
    }
    ghost_replay = load_ghost();
    if (ghost_replay) {
        draw_menu_doors(menu_door_offset);
        present_frame();
        ghost_replay = run_popup("POPUP_GHOSTREPLAY", "BUTTON_YES", "BUTTON_NO", 2, 0, 0);
        if (ghost_replay == 1)
            return;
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
    bool started[SOUND_SLOT_COUNT] = {};
    for (const ITEM &item : mission().items) {
        int slot = -1;
        if (type == OBJECTIVE_RECOVER)
            slot = item.type == 1   ? SOUND_RAT
                   : item.type == 2 ? SOUND_CANISTER
                   : item.type == 7 ? SOUND_SCROLL
                                    : -1;
        else if (type == OBJECTIVE_PROTECT_ITEMS || type == OBJECTIVE_DESTROY_ITEMS ||
                 type == OBJECTIVE_OPERATE_ITEMS)
            slot = item.type == 3 ? SOUND_COMPUTER : item.type == 6 ? SOUND_CRYO : -1;
        if (slot == -1 || started[slot])
            continue;
        started[slot] = true;
        play_sound(slot, 0, 1, 1000);
    }
}

void start_mission() {
    end_turn_state = 0;
    voice_cooldown_until = now_ms();
    turn_time_ms = 0;
    setup_mission();
    ghost_caption_rounds = 2;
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

static bool latched_key_held() {
    static const int keys[] = {KEY_S,         KEY_F,   KEY_O,     KEY_C,
                               KEY_BACKSPACE, KEY_ESC, KEY_TILDE, KEY_L};
    for (int k : keys)
        if (key[k])
            return true;
    if (OPTIONS.arrowmove == 1 && (key[KEY_LEFT] || key[KEY_RIGHT] || key[KEY_UP] || key[KEY_DOWN]))
        return true;
    return false;
}

static void begin_frame() {
    wait_frame(-1337, 0);
    SOLDIER *soldier = selected();
    if (cheat_full_points == 1) {
        if (soldier)
            soldier->ap = 4;
        squad_command_points = 6;
    }
    if (commander_panel_state == 0)
        animate_commander_panel(1, 1);
    hover_text_active = 0;
    empty_blip_reported = 0;
    frame_budget_ms = mouse_b ? FRAME_MS : FRAME_MS * OPTIONS.framerate;
    if (!mouse_b && !latched_key_held()) {
        input_latch = 0;
        animation_in_progress = 0;
    }
    if (presentation_enabled)
        clear_keybuf();
    if (animation_in_progress == 0)
        advance_tick_counter(OPTIONS.framerate, 1);
    play_ingame_ambience(200);
}

static void handle_debug_keys() {
    SOLDIER *soldier = selected();
    if (debug_mode != 1 || !soldier)
        return;
    if (key[KEY_A])
        give_award(selected_soldier, game_rand() % 12);
    if (key[KEY_J] && soldier->weapon == WEAPON_BOLTER)
        soldier->jammed = 1;
}

static void handle_selection_keys() {
    SOLDIER *soldier = selected();
    if (key[KEY_HOME] && soldier && soldier->status == SOLDIER_ON_MAP)
        center_view_on(soldier->x, soldier->y, -1);
    static const int number_keys[SQUAD_SIZE] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5,
                                                KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        if (key[number_keys[slot]] && on_map(slot) && slot != selected_soldier) {
            select_soldier(slot, 1, 1);
            break;
        }
    if (key[KEY_BACKSPACE] && !input_latch)
        undo_last_action();
}

static void open_ingame_options() {
    pause_start_clock = now_ms();
    run_ingame_options();
    turn_start_clock += now_ms() - pause_start_clock;
    pause_start_clock = 0;
    input_latch = 1;
    play_sound(SOUND_POPUP, 255, 0, 1000);
    draw_floor_layer(1);
    build_lightmap(-1, -1, -1);
}

// F and S switch one soldier's overlay, or with SHIFT everybody's who has it.
static void toggle_overlay(int SOLDIER::*overlay) {
    SOLDIER *soldier = selected();
    if (!soldier || soldier->*overlay == -1) {
        play_sound(SOUND_ERROR, 255, 0, 1000);
        return;
    }
    soldier->*overlay = soldier->*overlay ? 0 : 1;
    if (shift_key_down())
        for (int s = 0; s < SQUAD_SIZE; s++)
            if (s != selected_soldier && current_soldier(s).*overlay != -1)
                current_soldier(s).*overlay = soldier->*overlay;
    play_sound(SOUND_CLICK, 255, 0, 1000);
    input_latch = 1;
}

static void toggle_overwatch_key() {
    int r = 0;
    if (!shift_key_down()) {
        if (SOLDIER *soldier = selected())
            r = soldier->overwatch == 0 ? toggle_overwatch(selected_soldier, 1)
                                        : -toggle_overwatch(selected_soldier, 0);
    } else {
        for (int s = 0; s < SQUAD_SIZE; s++)
            r += toggle_overwatch(s, 1);
        if (r == 0)
            for (int s = 0; s < SQUAD_SIZE; s++)
                r -= toggle_overwatch(s, 0);
    }
    play_sound(r > 0 ? SOUND_OVERWATCH : r < 0 ? SOUND_CLICK : SOUND_ERROR, 255, 0, 1000);
    input_latch = 1;
    clear_undo_record();
}

static void clear_jam_key() {
    int r = 0;
    if (shift_key_down())
        for (int s = 0; s < SQUAD_SIZE; s++)
            r += clear_jam(s, 1);
    else if (selected())
        r = clear_jam(selected_soldier, 1);
    play_sound(r > 0 ? SOUND_CLEAR_JAM : SOUND_ERROR, 255, 0, 1000);
    input_latch = 1;
    clear_undo_record();
}

static void handle_order_keys() {
    if (key[KEY_ESC] && !input_latch && commander_panel_state == -1)
        open_ingame_options();
    if (key[KEY_F] && !input_latch)
        toggle_overlay(&SOLDIER::show_lof);
    if (key[KEY_S] && !input_latch)
        toggle_overlay(&SOLDIER::show_los);
    if (key[KEY_O] && !input_latch)
        toggle_overwatch_key();
    if (key[KEY_C] && !input_latch)
        clear_jam_key();
    if (OPTIONS.hideactionicons == 1) {
        if (key[KEY_SPACE]) {
            action_icons_shown = !action_icons_shown;
            play_sound(SOUND_HOVER, 255, 0, 1000);
            frame_budget_ms += 250;
        }
        if (!action_icons_shown && right_button())
            action_icons_shown = 1;
    } else
        action_icons_shown = 1;
    if (commander_panel_state == 1 && !input_latch) {
        int mx = get_game_mouse_x(), my = get_game_mouse_y();
        bool on_panel = left_button() && !animation_in_progress && mx >= 21 &&
                        mx <= commander_text_width - commander_slide_offset + 102 && my >= 6 &&
                        my <= 74;
        if (key[KEY_ESC] || on_panel) {
            input_latch = 1;
            animate_commander_panel(0, 1);
        }
    }
}

// Close assault is only offered when something that can be struck stands in front.
static bool close_assault_target_in_front(const SOLDIER &soldier) {
    int x, y;
    cell_in_front(soldier.x, soldier.y, soldier.facing, x, y);
    if (find_enemy_at(x, y) != -1)
        return true;
    int door = find_door_at(x, y, 1);
    if (door != -1) {
        const DOOR &d = mission().doors[door];
        return d.kind == DOOR_KIND_BULKHEAD && d.state == DOOR_CLOSED &&
               soldier.defence == DEFENCE_CF;
    }
    int item = find_item_at(x, y, 0);
    if (item == -1)
        return false;
    int type = mission().items[item].type;
    if (type != 3 && type != 4 && type != 6)
        return false;
    int objective = mission().objective_type;
    return !(find_marker_at(x, y) != -1 &&
             (objective == OBJECTIVE_OPERATE_ITEMS || objective == OBJECTIVE_PROTECT_ITEMS));
}

static void advance_fire_mode(SOLDIER &soldier) {
    fire_mode++;
    if (fire_mode == 1) {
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
        frame_budget_ms = 0;
    }
    play_sound(SOUND_CLICK, 255, 0, 1000);
    frame_budget_ms += 250;
}

static void handle_fire_mode() {
    SOLDIER *soldier = selected();
    if (right_button() && !input_latch) {
        input_latch = 1;
        if (!soldier || soldier->overwatch > 0 || soldier->ap + squad_command_points == 0)
            play_sound(SOUND_ERROR, 255, 0, 1000);
        else
            advance_fire_mode(*soldier);
    }
    if (!soldier)
        return;
    if (soldier->free_shot_after_move == 1 && soldier->ap + squad_command_points == 0)
        fire_mode = 1;
    if (fire_mode == 1 && (soldier->weapon == WEAPON_BOLTER || soldier->weapon == WEAPON_CANNON) &&
        soldier->ammo == 0 && soldier->reload_available == 0)
        fire_mode = 2;
}

// Returns 1 when an action was executed in this frame.
static int run_soldier_actions() {
    SOLDIER *soldier = selected();
    bool can_act = !shift_key_down() && animation_in_progress == 0 && soldier &&
                   soldier->status == SOLDIER_ON_MAP && action_icons_shown == 1;
    if (!scripted_player && !can_act)
        return 0;
    pause_start_clock = now_ms();
    int mode_before = fire_mode;
    int executed = scripted_player ? scripted_player() : process_soldier_actions(1);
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

static bool mouse_over_map() {
    int mx = get_game_mouse_x(), my = get_game_mouse_y();
    if (hud_ready)
        return mx < 510 || (my > squad_panel_bottom && my < 359); // the gap above the scanner
    return mx > menu_door_offset && mx < game_width - menu_door_offset;
}

static void handle_map_click() {
    if (input_latch || animation_in_progress || !left_button() || !mouse_over_map())
        return;
    int cx = view_x + (get_game_mouse_x() - 32) / 20;
    int cy = view_y + (get_game_mouse_y() - 12) / 20;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (s == selected_soldier || soldier.status != SOLDIER_ON_MAP || soldier.x != cx ||
            soldier.y != cy)
            continue;
        if (!shift_key_down()) {
            if (is_outside_reach_mask(soldier.x, soldier.y))
                select_soldier(s, 0, 1);
        } else {
            SOLDIER *leader = selected();
            int fx = -1, fy = -1;
            if (leader)
                cell_in_front(leader->x, leader->y, leader->facing, fx, fy);
            if (leader && cell_logic(fx, fy) == LOGIC_NORMAL && find_soldier_at(fx, fy, -1) == -1)
                toggle_move_group_member(s, 1);
            else
                play_sound(SOUND_ERROR, 255, 0, 1000);
        }
        fire_mode = 0;
        frame_budget_ms = 0;
        input_latch = 1;
    }
}

static void handle_animation_speed_keys() {
    if (key[KEY_PGDN])
        OPTIONS.anim_m_speed = std::max(OPTIONS.anim_m_speed - 1, 1);
    if (key[KEY_PGUP])
        OPTIONS.anim_m_speed = std::min(OPTIONS.anim_m_speed + 1, 9);
}

static void open_map_overview() {
    animation_in_progress = 0;
    input_latch = 1;
    if (commander_panel_state == 1)
        animate_commander_panel(0, 1);
    play_sound(SOUND_SCANNER_RESIZE, 255, 0, 1000);
    scanner_hover_x = -1;
    overview_first_frame = 1;
    animate_map_overview_zoom(1);
}

static bool mouse_in_box(int mx, int my, int x, int y) {
    return mx >= 4 * x + 62 && mx <= 4 * x + 64 && my >= 4 * y + 43 && my <= 4 * y + 47;
}

static void overview_hover_soldiers(int mx, int my) {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status != SOLDIER_ON_MAP || !mouse_in_box(mx, my, soldier.x, soldier.y))
            continue;
        std::string name =
            is_sergeant_slot(s) ? std::string(get_text("SGT", 0)) + soldier.name : soldier.name;
        set_hover_text(name.c_str(), 0);
        if (left_button()) {
            if (s != selected_soldier)
                shift_key_down() ? toggle_move_group_member(s, 1) : select_soldier(s, 1, 1);
            input_latch = 1;
        }
    }
}

static void overview_hover_markers(int mx, int my) {
    static const char *keys[OBJECTIVE_TYPE_COUNT] = {
        "MAP_OBJ_0", "MAP_OBJ_1", "MAP_OBJ_1", nullptr, "MAP_OBJ_4", "MAP_OBJ_5",
        "MAP_OBJ_6", "MAP_OBJ_7", nullptr,     nullptr, nullptr,     nullptr};
    int type = mission().objective_type;
    const char *hover = type >= 0 && type < OBJECTIVE_TYPE_COUNT ? keys[type] : nullptr;
    for (int m = 0; m < objective_marker_count && hover; m++) {
        const OBJECTIVE_MARKER &marker = mission().objective_markers[m];
        if (marker.state == MARKER_OPEN && mouse_in_box(mx, my, marker.x, marker.y))
            set_hover_text(hover, 1);
    }
}

// The full-map overview runs its own frames, without a frame wait, until it is closed.
static void run_map_overview() {
    open_map_overview();
    while (true) {
        hover_text_active = 0;
        render_layers(0, 20, 0);
        draw_map_overview(50);
        draw_menu_doors(300);
        int mx = get_game_mouse_x(), my = get_game_mouse_y();
        overview_hover_soldiers(mx, my);
        overview_hover_markers(mx, my);
        set_hover_text("IG_MINIMIZE_MAP", 1);
        present_frame();
        if (overview_first_frame) {
            wait_frame(500, 1);
            overview_first_frame = 0;
        }
        // Without a window nobody can look at the overview: it closes at once.
        if (right_button() || key[KEY_M] || key[KEY_ESC] || end_turn_state == 2 ||
            !presentation_enabled)
            break;
    }
    input_latch = 1;
    play_sound(SOUND_SCANNER_RESIZE, 255, 0, 1000);
    animate_map_overview_zoom(0);
    hover_text.clear();
    hover_text_active = 0;
}

static void handle_scanner_hover() {
    if (!hud_ready || OPTIONS.scanner != 1)
        return;
    scanner_hover_x = -1;
    int mx = get_game_mouse_x(), my = get_game_mouse_y();
    bool dragging = drag_anchor_view_x != -1;
    bool over_scanner = mx >= 505 && mx <= 619 && my >= 360 && my <= 474;
    if (dragging || !(over_scanner || key[KEY_M]))
        return;
    bool over_map = mx >= 514 && mx <= 614 && my >= 369 && my <= 469;
    if (map_overview_open || !(over_map || key[KEY_M]))
        return;
    scanner_hover_x = (mx - 516) / 4 + view_x - 1;
    scanner_hover_y = (my - 371) / 4 + view_y - 1;
    if (left_button() || key[KEY_M])
        run_map_overview();
}

static void scroll_view(int executed) {
    if (executed || input_latch)
        return;
    animation_in_progress = 0;
    int mx = get_game_mouse_x(), my = get_game_mouse_y();
    if (left_button() && hold_progress == 0) {
        if (drag_anchor_view_x == -1) {
            drag_anchor_view_x = view_x;
            drag_anchor_view_y = view_y;
            drag_anchor_mouse_x = mx - 1;
            drag_anchor_mouse_y = my - 1;
        }
        if (abs(mx - drag_anchor_mouse_x) > 20 || abs(my - drag_anchor_mouse_y) > 20) {
            view_x = drag_anchor_view_x + (drag_anchor_mouse_x - mx) / 20;
            view_y = drag_anchor_view_y + (drag_anchor_mouse_y - my) / 20;
            floor_layer_dirty = 1;
            animation_in_progress = 1;
        }
    } else
        drag_anchor_view_x = drag_anchor_view_y = drag_anchor_mouse_x = drag_anchor_mouse_y = -1;
    if (OPTIONS.arrowmove == 0) {
        bool stepped = false;
        auto step = [&](bool pressed, bool allowed, int &axis, int delta) {
            if (!pressed || !allowed)
                return;
            if (!stepped)
                frame_budget_ms += 25;
            stepped = true;
            axis += delta;
            animation_in_progress = 1;
            floor_layer_dirty = 1;
        };
        step(key[KEY_LEFT], view_x > 0, view_x, -1);
        step(key[KEY_RIGHT], view_x + 22 < MAP_SIZE, view_x, 1);
        step(key[KEY_UP], view_y > 0, view_y, -1);
        step(key[KEY_DOWN], view_y + 22 < MAP_SIZE, view_y, 1);
    }
    if (animation_in_progress == 1) {
        update_scanner();
        draw_floor_layer(1);
        build_lightmap(-1, -1, -1);
    }
}

void run_player_phase_frame() {
    begin_frame();
    handle_debug_keys();
    handle_selection_keys();
    handle_order_keys();
    handle_fire_mode();
    if (OPTIONS.lightmap_flames == 2 && !wait_interrupted)
        build_lightmap(-1, -1, -1);
    render_layers(0, 14, 0);
    multi_step_move = 0;
    door_assault_target = -1;
    if (OPTIONS.lightmap_quality < 2 && OPTIONS.target_icons_in_darkness > 0)
        draw_target_icons();
    int executed = run_soldier_actions();
    render_layers(15, 17, 0);
    draw_squad_panel(input_latch == 0, 504);
    render_layers(19, 20, 0);
    if (!executed)
        handle_map_click();
    handle_animation_speed_keys();
    present_frame();
    if (key[KEY_PGUP] || key[KEY_PGDN])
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
    while (end_turn_state != 2 && alive_soldiers > 0)
        run_player_phase_frame();
    for (int slot = SOUND_HEART_FIRST; slot < SOUND_HEART_FIRST + HEART_SOUND_COUNT; slot++)
        stop_sound(slot);
    animation_in_progress = 0;
    save_ghost();
    for (int s = 0; s < SQUAD_SIZE; s++)
        current_soldier(s).free_shot_after_move = 0;
    // The squad has left an escape mission once nobody is on the map, somebody got out and
    // nobody is still owed to the exit; a squad that died to the last man has not escaped, and
    // one that got fewer out than asked is left to the status check, which fails it.
    if (mission().objective_type == OBJECTIVE_ESCAPE && mission_outcome == -1 && !anyone_on_map() &&
        anyone_escaped() && mission().objective_value <= 0) {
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
    squad_command_points = 0;
    ai_turn = 1;
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (on_map(s))
            current_soldier(s).ap = 0;
    stop_flame_loop_sound();
    if (enemy_spawn_count > 0 || enemy_last_index > -1)
        run_enemy_phase();
    ai_turn = 2;
    check_mission_status();
}

void play_round() {
    if (framerate_auto)
        OPTIONS.framerate = 1;
    ai_turn = 0;
    end_turn_state = 0;
    animation_in_progress = 0;
    start_round();
    update_item_loop_sounds();
    animate_command_points();
    if (enemy_last_index > -1)
        queue_voice_over("enemies", 1000, -1, 25, 0);
    queue_voice_over("talk", 1000, -1, 25, 0);
    run_player_phase();
    if (mission_outcome == -1)
        run_enemy_turn();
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
    render_layers(0, 20, 0);
    if (mission_outcome == 1) {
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
    save_ghost();
    animate_mission_outro();
    if (mission_outcome != 1)
        mark_missing_in_action();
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
    while (mission_outcome == -1)
        play_round();
    end_mission();
}
