// The mission screen's input: clicks, keys, holds and the screen's rectangles, read from the
// frame's input snapshot and handed to the rules as plain calls.
#include "tactics/mission_input.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/sound_slots.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/awards.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tactics/view.h"

// Polls held buttons and keys each frame, so input_latch is what turns a long press into one
// action: begin_frame_input frees it after release, and handlers that must act once per press
// refuse to run while it is set. Mouse pixels become map cells through view_x and view_y, which
// the scrolling code moves. process_soldier_actions hands a visitor to the action table, and each
// offered code comes back to try_soldier_action to be checked, then drawn or executed. The map
// overview is a nested loop with its own snapshots, entered from the scanner handler. Handlers
// that need a soldier get null from here when the selection is out of range.
static SOLDIER *selected() {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return nullptr;
    return &current_soldier(selected_soldier);
}

// ---- The player-phase frame ---------------------------------------------------------------------

void begin_frame_input() {
    frame_budget_ms = any_button_held() ? FRAME_MS : FRAME_MS * OPTIONS.framerate;
    // With arrowmove at 1 the arrows choose moves, so a held arrow must keep the latch and give
    // one move a press. Otherwise they scroll, and must not keep it, because scroll_view returns
    // while the latch is set.
    bool arrow_latches = OPTIONS.arrowmove == 1 && arrow_key_held();
    if (!any_button_held() && !latch_key_held() && !arrow_latches) {
        input_latch = 0;
        // A drag leaves this flag set for the next frame, where it stops the still held button
        // from selecting a soldier or closing the commander panel.
        animation_in_progress = 0;
    }
    clear_key_buffer();
}

// Neither key tests the latch, so A held down gives another random award on each call.
void handle_debug_keys() {
    SOLDIER *soldier = selected();
    if (debug_mode != 1 || !soldier)
        return;
    if (key_held(KEY_A))
        give_award(selected_soldier, game_rand() % AWARD_COUNT);
    if (key_held(KEY_J) && soldier->weapon == WEAPON_BOLTER)
        soldier->jammed = 1;
}

void handle_selection_keys() {
    SOLDIER *soldier = selected();
    if (key_held(KEY_HOME) && soldier && soldier->status == SOLDIER_ON_MAP)
        center_view_on(soldier->x, soldier->y, -1);
    // The position is the slot: key 1 picks slot 0 and key 0 picks slot 9. A SQUAD_SIZE below ten
    // would not compile, and a larger one would leave key code 0 in the extra places.
    static const int number_keys[SQUAD_SIZE] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5,
                                                KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        if (key_held(number_keys[slot]) && current_soldier(slot).status == SOLDIER_ON_MAP &&
            slot != selected_soldier) {
            // The slot test above keeps a held key from selecting the same soldier on every frame.
            // With several number keys held, the lowest slot that is not already selected wins.
            select_soldier(slot, 1, 1);
            break;
        }
    if (key_held(KEY_BACKSPACE) && !input_latch)
        undo_last_action();
}

// The commander panel's open text box, which a click closes.
static bool mouse_on_commander_panel() {
    // The right edge follows the slide: a text width of 200 reaches x 302 when fully open and x
    // 252 at a slide offset of 50.
    return input.mouse_x >= 21 &&
           input.mouse_x <= commander_text_width - commander_slide_offset + 102 &&
           input.mouse_y >= 6 && input.mouse_y <= 74;
}

void handle_order_keys() {
    // ESC opens the options only with the commander panel closed. While the panel is open, the
    // same key closes it further down instead.
    if (key_held(KEY_ESC) && !input_latch && commander_panel_state == -1)
        open_ingame_options();
    // F and S switch one soldier's overlay, or with SHIFT everybody's who has it.
    if (key_held(KEY_F) && !input_latch)
        toggle_overlay(&SOLDIER::show_lof, shift_held());
    if (key_held(KEY_S) && !input_latch)
        toggle_overlay(&SOLDIER::show_los, shift_held());
    if (key_held(KEY_O) && !input_latch)
        toggle_overwatch_order(shift_held());
    if (key_held(KEY_C) && !input_latch)
        clear_jam_order(shift_held());
    if (OPTIONS.hideactionicons == 1) {
        if (key_held(KEY_SPACE))
            toggle_action_icons();
        // The right button, which also steps the fire mode, brings hidden icons back but does not
        // hide them. With the option off, the branch below forces them on each frame, so icons
        // hidden earlier return.
        if (!action_icons_shown && right_button_held())
            action_icons_shown = 1;
    } else
        action_icons_shown = 1;
    if (commander_panel_state == 1 && !input_latch) {
        bool on_panel = left_button_held() && !animation_in_progress && mouse_on_commander_panel();
        if (key_held(KEY_ESC) || on_panel) {
            // Latched before the animation, so the click that closes the panel is not taken by
            // handle_map_click for the map beneath it.
            input_latch = 1;
            animate_commander_panel(0, 1);
        }
    }
}

void handle_fire_mode_click() {
    if (right_button_held() && !input_latch) {
        input_latch = 1;
        step_fire_mode();
    }
}

static bool mouse_over_map() {
    int mx = input.mouse_x, my = input.mouse_y;
    // With the HUD up, the map is what lies left of x 510 plus one gap on the right. Without it,
    // the map is what the two menu doors leave uncovered, each reaching menu_door_offset pixels in
    // from its side.
    if (hud_ready)
        return mx < 510 || (my > squad_panel_bottom && my < 359); // the gap above the scanner
    return mx > menu_door_offset && mx < game_width - menu_door_offset;
}

void handle_map_click() {
    if (input_latch || animation_in_progress || !left_button_held() || !mouse_over_map())
        return;
    // Cells are 20 pixels wide from x 32: with view_x at 10, a mouse x of 95 gives 10 + 63 / 20 =
    // 13. Division truncates towards zero, so x 13 to 31 also counts as the first column.
    int cx = view_x + (input.mouse_x - 32) / 20;
    int cy = view_y + (input.mouse_y - 12) / 20;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        // The selected soldier is skipped, so a click on his own cell leaves the latch free and
        // can still reach an action icon there.
        if (s == selected_soldier || soldier.status != SOLDIER_ON_MAP || soldier.x != cx ||
            soldier.y != cy)
            continue;
        click_soldier_on_map(s, shift_held());
        fire_mode = 0;
        frame_budget_ms = 0;
        // Without the latch the same held button could also run an action icon later in the frame,
        // since try_soldier_action wants it at 0.
        input_latch = 1;
    }
}

void handle_animation_speed_keys() {
    // A held key steps on every call, within 1 to 9. With both held, 5 goes to 4 and back to 5,
    // while 1 stays at 1 and then rises to 2.
    if (key_held(KEY_PGDN))
        OPTIONS.anim_m_speed = std::max(OPTIONS.anim_m_speed - 1, 1);
    if (key_held(KEY_PGUP))
        OPTIONS.anim_m_speed = std::min(OPTIONS.anim_m_speed + 1, 9);
}

int animation_speed_key_held() {
    return key_held(KEY_PGUP) || key_held(KEY_PGDN);
}

// ---- The map overview ---------------------------------------------------------------------------

static void open_map_overview() {
    animation_in_progress = 0;
    input_latch = 1;
    if (commander_panel_state == 1)
        animate_commander_panel(0, 1);
    play_sound(SOUND_SCANNER_RESIZE, 255, 0, 1000);
    // Drops the hover cell that handle_scanner_hover set just before it called for the overview.
    scanner_hover_x = -1;
    overview_first_frame = 1;
    animate_map_overview_zoom(1);
}

// The overview's box of a map cell.
static bool mouse_in_box(int x, int y) {
    int mx = input.mouse_x, my = input.mouse_y;
    // A cell takes four pixels. Cell 10 covers x 102 to 104 and y 83 to 87; x 105 belongs to no
    // cell, while y 87 is shared with row 11.
    return mx >= 4 * x + 62 && mx <= 4 * x + 64 && my >= 4 * y + 43 && my <= 4 * y + 47;
}

static void overview_hover_soldiers() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status != SOLDIER_ON_MAP || !mouse_in_box(soldier.x, soldier.y))
            continue;
        std::string name =
            is_sergeant_slot(s) ? std::string(get_text("SGT", 0)) + soldier.name : soldier.name;
        set_hover_text(name.c_str(), 0);
        // The latch is already 1 while the overview runs, so it cannot be tested here. Comparing
        // with the selected slot is what keeps a held button from selecting the same soldier
        // again.
        if (left_button_held()) {
            if (s != selected_soldier)
                shift_held() ? toggle_move_group_member(s, 1) : select_soldier(s, 1, 1);
            input_latch = 1;
        }
    }
}

static void overview_hover_markers() {
    // Indexed by objective type. A null entry means the markers of that type get no hover text.
    static const char *keys[OBJECTIVE_TYPE_COUNT] = {
        "MAP_OBJ_0", "MAP_OBJ_1", "MAP_OBJ_1", nullptr, "MAP_OBJ_4", "MAP_OBJ_5",
        "MAP_OBJ_6", "MAP_OBJ_7", nullptr,     nullptr, nullptr,     nullptr};
    const MISSION &mission = current_mission_record();
    int type = mission.objective_type;
    // The range test guards the table against an unknown type. A null result also keeps the loop
    // below from starting.
    const char *hover = type >= 0 && type < OBJECTIVE_TYPE_COUNT ? keys[type] : nullptr;
    for (int m = 0; m < objective_marker_count && hover; m++) {
        const OBJECTIVE_MARKER &marker = mission.objective_markers[m];
        if (marker.state == MARKER_OPEN && mouse_in_box(marker.x, marker.y))
            set_hover_text(hover, 1);
    }
}

// The full-map overview runs its own frames, without a frame wait, until it is closed.
static void run_map_overview() {
    open_map_overview();
    while (true) {
        take_input_snapshot();
        // set_hover_text keeps the first text until this flag is cleared, so it must be reset
        // before each frame's hover tests.
        hover_text_active = 0;
        render_layers(0, 20, 0);
        draw_map_overview(50);
        draw_menu_doors(300);
        overview_hover_soldiers();
        overview_hover_markers();
        // Comes last as the fallback: it is ignored when a soldier or marker has already claimed
        // the text, and soldiers come before markers for the same reason.
        set_hover_text("IG_MINIMIZE_MAP", 1);
        present_frame();
        // M both opens and closes the overview. The pause after the first frame falls before the
        // closing test and leaves time to let the key go.
        if (overview_first_frame) {
            wait_frame(500, 1);
            overview_first_frame = 0;
        }
        // Without a window nobody can look at the overview: it closes at once.
        if (right_button_held() || key_held(KEY_M) || key_held(KEY_ESC) || end_turn_state == 2 ||
            !presentation_enabled)
            break;
    }
    // The right button or key that closed the overview may still be held; without the latch the
    // button would go on to step the fire mode.
    input_latch = 1;
    play_sound(SOUND_SCANNER_RESIZE, 255, 0, 1000);
    animate_map_overview_zoom(0);
    hover_text.clear();
    hover_text_active = 0;
}

void handle_scanner_hover() {
    if (!hud_ready || OPTIONS.scanner != 1)
        return;
    // An x of -1 means no hover cell. It is set before the tests, so each return below leaves the
    // scanner without one.
    scanner_hover_x = -1;
    int mx = input.mouse_x, my = input.mouse_y;
    // An anchor other than -1 means the view is being dragged, and a drag that passes over the
    // scanner must not open the overview.
    bool dragging = drag_anchor_view_x != -1;
    bool over_scanner = mx >= 505 && mx <= 619 && my >= 360 && my <= 474;
    if (dragging || !(over_scanner || key_held(KEY_M)))
        return;
    bool over_map = mx >= 514 && mx <= 614 && my >= 369 && my <= 469;
    if (map_overview_open || !(over_map || key_held(KEY_M)))
        return;
    // Four scanner pixels make a cell, counted from the view corner: mouse x 556 with view_x 5
    // gives 40 / 4 + 5 - 1 = 14. With M held the mouse may be anywhere, but opening the overview
    // resets the x at once.
    scanner_hover_x = (mx - 516) / 4 + view_x - 1;
    scanner_hover_y = (my - 371) / 4 + view_y - 1;
    if (left_button_held() || key_held(KEY_M))
        run_map_overview();
}

// ---- Moving the view ----------------------------------------------------------------------------

static void drag_view() {
    int mx = input.mouse_x, my = input.mouse_y;
    // The first frame of a drag stores the view and mouse. Later frames compute from this anchor
    // rather than from the last position, so remainders under a cell do not add up.
    if (drag_anchor_view_x == -1) {
        drag_anchor_view_x = view_x;
        drag_anchor_view_y = view_y;
        drag_anchor_mouse_x = mx - 1;
        drag_anchor_mouse_y = my - 1;
    }
    // Up to 20 pixels of movement change nothing, which keeps a slightly shaky click a click.
    // Beyond that the map follows the mouse: anchor 300, mouse 345 and view 10 give 10 + (300 -
    // 345) / 20 = 8.
    if (abs(mx - drag_anchor_mouse_x) > 20 || abs(my - drag_anchor_mouse_y) > 20) {
        view_x = drag_anchor_view_x + (drag_anchor_mouse_x - mx) / 20;
        view_y = drag_anchor_view_y + (drag_anchor_mouse_y - my) / 20;
        floor_layer_dirty = 1;
        animation_in_progress = 1;
    }
}

static void step_view_by_arrows() {
    bool stepped = false;
    auto step = [&](bool pressed, bool allowed, int &axis, int delta) {
        if (!pressed || !allowed)
            return;
        // A diagonal step changes both axes but lengthens the frame by 25 ms only once.
        if (!stepped)
            frame_budget_ms += 25;
        stepped = true;
        axis += delta;
        animation_in_progress = 1;
        floor_layer_dirty = 1;
    };
    step(key_held(KEY_LEFT), view_x > 0, view_x, -1);
    // The view shows 22 cells, so its corner stops at MAP_SIZE - 22. This limit is read after the
    // LEFT step, so with both keys held in mid-map the two steps cancel out.
    step(key_held(KEY_RIGHT), view_x + 22 < MAP_SIZE, view_x, 1);
    step(key_held(KEY_UP), view_y > 0, view_y, -1);
    step(key_held(KEY_DOWN), view_y + 22 < MAP_SIZE, view_y, 1);
}

void scroll_view(int executed) {
    if (executed || input_latch)
        return;
    // Cleared first, so that the test at the end tells whether this very call moved the view.
    animation_in_progress = 0;
    // A hold-to-confirm uses the same button, so no drag starts while one is in progress.
    // Otherwise the anchors go back to -1, which drag_view and handle_scanner_hover read as no
    // drag.
    if (left_button_held() && hold_progress == 0)
        drag_view();
    else
        drag_anchor_view_x = drag_anchor_view_y = drag_anchor_mouse_x = drag_anchor_mouse_y = -1;
    if (OPTIONS.arrowmove == 0)
        step_view_by_arrows();
    if (animation_in_progress == 1)
        refresh_scrolled_view();
}

// ---- Choosing an action -------------------------------------------------------------------------

// A diagonal needs its two keys without the opposite side's, so UP with both LEFT and RIGHT
// chooses nothing.
int arrow_choice() {
    bool up = key_held(KEY_UP), down = key_held(KEY_DOWN);
    bool left = key_held(KEY_LEFT), right = key_held(KEY_RIGHT);
    // DOWN is tested before UP, so with both held a single side key gives the backward diagonal.
    // UP and DOWN alone fall through to the plain forward move.
    if (down && right && !left)
        return ACTION_MOVE_BACK_RIGHT;
    if (down && left && !right)
        return ACTION_MOVE_BACK_LEFT;
    if (up && right && !left)
        return ACTION_MOVE_FORWARD_RIGHT;
    if (up && left && !right)
        return ACTION_MOVE_FORWARD_LEFT;
    if (up && !left && !right)
        return ACTION_MOVE_FORWARD;
    if (left && !up && !down)
        return ACTION_TURN_LEFT;
    if (right && !up && !down)
        return ACTION_TURN_RIGHT;
    if (down && !left && !right)
        return ACTION_MOVE_BACK;
    return -1;
}

// Hold to confirm: true once the button was held long enough.
static bool hold_completed() {
    if (hold_progress == 0) {
        play_sound(SOUND_INITIATE, 0, 1, 1000);
        // One above the threshold in process_soldier_actions, so the tooltip is due from the first
        // frame of the hold.
        action_hover_frames = 25 / OPTIONS.framerate + 1;
    }
    // Each call adds the option's value in percent: at 5 the hold completes on the 20th call. The
    // sound's volume rises with it, reaching 127 of 255 halfway.
    hold_progress += OPTIONS.actionbar;
    if (hold_progress < 100) {
        adjust_sound(SOUND_INITIATE, hold_progress * 255 / 100, 1);
        // The latch keeps the held button from running an ordinary action or scrolling the view
        // while the hold builds up.
        input_latch = 1;
        return false;
    }
    hold_progress = 100;
    stop_sound(SOUND_INITIATE);
    input_latch = 0;
    action_hover_frames = 0;
    return true;
}

// The icon's sensitive square inside its 20-pixel cell.
static bool mouse_on_icon(int px, int py) {
    int mx = input.mouse_x, my = input.mouse_y;
    return mx >= px + 4 && mx <= px + 16 && my >= py + 4 && my <= py + 16;
}

struct FRAME_OFFER {
    int vx, vy;
};

// Adapts try_soldier_action to the table's callback form. The context must point to a FRAME_OFFER
// that outlives the walk; process_soldier_actions passes a local one.
static int try_visitor(int code, void *context) {
    const FRAME_OFFER &offer = *static_cast<FRAME_OFFER *>(context);
    return try_soldier_action(code, offer.vx, offer.vy);
}

int process_soldier_actions(int click) {
    if (move_group_count == 0 || !selection_valid())
        return 0;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        // Takes one number from game_rand for every slot, including those with nobody on the map,
        // so changing this loop shifts the random sequence that follows.
        soldier.bob_step = game_rand() % 2 ? 1 : -1;
        soldier.bob_offset = 0;
    }
    clear_frame_offer(click);
    const SOLDIER &soldier = current_soldier(selected_soldier);
    FRAME_OFFER offer = {soldier.x - view_x, soldier.y - view_y};
    const int hover_frames_before = action_hover_frames;
    if (soldier.overwatch > 0) {
        // An action executed by a soldier on overwatch resets the fire mode and is reported as 0,
        // unlike the branch below, which returns 1.
        if (offer_soldier_actions(try_visitor, &offer)) {
            fire_mode = 0;
            return 0;
        }
    } else if (offer_soldier_actions(try_visitor, &offer)) {
        return 1;
    }
    if (hovered_action != ACTION_SELF_DESTRUCT && hovered_action != ACTION_SWEEP_FIRE)
        stop_hold();
    // A counter that did not change during the offer means no icon was hovered this frame, so the
    // tooltip delay starts over and a running hold ends.
    if (action_hover_frames == hover_frames_before) {
        action_hover_frames = 0;
        stop_hold();
    }
    // The delay is counted in frames and shrinks as frames get longer: at framerate 2 it takes
    // more than 12 frames, at 5 more than 5.
    if (action_hover_frames > 25 / OPTIONS.framerate && selection_valid())
        build_tooltip();
    return 0;
}

int try_soldier_action(int code, int vx, int vy) {
    if (!selection_valid() || code < 0 || code >= ACTION_COUNT)
        return 0;
    // The cell under the mouse is where an aimed attack goes.
    int aim_x = view_x + (input.mouse_x - 30) / 20;
    int aim_y = view_y + (input.mouse_y - 8) / 20;
    ACTION_PLACE place;
    if (!check_soldier_action(code, aim_x, aim_y, &place)) {
        // The same two resets end the normal path below, so both ways out after the check leave
        // this shared state alike.
        refresh_item_underfoot();
        acting_soldier_in_flames = 0;
        return 0;
    }
    const SOLDIER &soldier = current_soldier(selected_soldier);
    // The icon's top left: the soldier's view cell (vx, vy) plus the icon's offset from him.
    int px = (vx + place.icon_x - soldier.x) * 20 + 31;
    // Cells are again 20 pixels. A soldier in view row 7 with the icon one row above him gives (7
    // - 1) * 20 + 9 = 129.
    int py = (vy + place.icon_y - soldier.y) * 20 + 9;
    if (code != ACTION_ATTACK) {
        int dx = place.icon_x - soldier.x, dy = place.icon_y - soldier.y;
        // A 9 by 9 mask centred on the soldier, indexed by column first: dx 1 and dy -2 set entry
        // 5 * 9 + 2 = 47. The limit of 4 keeps the index within 0 to 80.
        if (std::abs(dx) <= 4 && std::abs(dy) <= 4)
            action_reach_mask[(dx + 4) * 9 + (dy + 4)] = 1;
    }
    const bool on_icon = mouse_on_icon(px, py);
    // With arrow moves on, a held arrow marks each offered icon as hit; arrow_choice then decides
    // which code the keys really mean.
    bool hit =
        (action_click_enabled == 1 && on_icon) || (OPTIONS.arrowmove == 1 && arrow_key_held());
    keyboard_action = -1;
    if (OPTIONS.arrowmove == 1 && arrow_key_held() && input_latch == 0) {
        wait_frame(25, 1); // lets a combination of two keys register
        if (arrow_choice() == code)
            keyboard_action = code;
    }
    bool left_held = left_button_held();
    // The two dangerous actions run only for the mouse held on their own icon, never for an
    // arrow key held meanwhile.
    const bool held_on_icon = action_click_enabled == 1 && on_icon && left_held;
    bool run = false;
    if (held_on_icon && (code == ACTION_SELF_DESTRUCT || code == ACTION_SWEEP_FIRE)) {
        run = hold_completed();
    } else {
        // Letting go of the button while still on the icon ends the hold, so a later press has to
        // start again.
        if ((code == ACTION_SELF_DESTRUCT || code == ACTION_SWEEP_FIRE) && hit && !left_held)
            stop_hold();
        run = hit && left_held && input_latch == 0;
    }
    if (keyboard_action == code) {
        run = true;
        // Latches the arrow key, so holding it down does not repeat the move on the next frame.
        input_latch = 1;
    }
    int executed = 0;
    if (run) {
        executed = execute_soldier_action(code, place);
    } else {
        draw_offered_icon(code, hit, px, py);
    }
    refresh_item_underfoot();
    acting_soldier_in_flames = 0;
    if (executed)
        render_layers(0, 14, 0);
    return executed;
}

// ---- Asked by the rules -------------------------------------------------------------------------

int group_key_held() {
    return shift_held();
}

int walk_abort_requested() {
    return right_button_held();
}

int action_chosen_by_key() {
    return arrow_key_held();
}

int debug_outcome_request() {
    if (debug_mode != 1)
        return -1;
    // F also switches the line overlay in handle_order_keys, which does not look at the debug
    // mode.
    if (key_held(KEY_F))
        return 0;
    if (key_held(KEY_V))
        return 1;
    return -1;
}
