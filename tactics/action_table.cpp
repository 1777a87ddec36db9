// The action table and the offer of the selected soldier's actions: which actions are offered
// in which fire mode, where their icons sit, and how one is chosen (click, arrow key, hold).
#include "tactics/action_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/input.h"
#include "core/options.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/text.h"
#include "tactics/actions.h"
#include "tactics/board.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tactics/view.h"

// Walks the selected soldier's candidate actions in a fixed order and hands those he can pay for
// to a visitor, which checks them and may carry one out. offer_soldier_actions picks the branch
// from his overwatch state and fire_mode, after find_front_doors has filled the door entries that
// the branches read. The walk shares its state through the variables below, and the checks change
// it as they go, so reordering the visits changes what later ones find possible.
// perform_offered_action drives the same walk with scripted_visitor: it clears the offer, lets the
// visitor check and execute one code, then brings the item underfoot up to date.
const int action_ap_cost[ACTION_COUNT] = {1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2,
                                          1, 1, 1, 2, 1, 1, 4, 2, 2, 3, 4, 2};

int action_reach_mask[81];
// After the search, readers test for any negative index, so the -2 written by the operate check
// withdraws a door just as -1 does.
int front_door_1 = -1, front_door_2 = -1;
int door_offer_index = 0;
int back_move_shown = 0;
int action_click_enabled = 0;
int free_cells_ahead = 0;
int item_underfoot = -1;
int keyboard_action = -1;
int acting_soldier_in_flames = 0;
int hovered_action = -1;
int action_hover_frames = 0;
int hold_progress = 0;
int door_assault_target = -1;

namespace {

// While an offered action is performed, the item underfoot is looked for once something reads it:
// the checks move no item, so until the action runs it is what it was when the offer began.
bool item_underfoot_due = false;

// refresh_item_underfoot clears the flag, so a performed action searches the item list at most
// once before it runs. When the flag is not set, item_underfoot keeps the value of its last
// refresh.
void find_item_underfoot_if_due() {
    if (item_underfoot_due)
        refresh_item_underfoot();
}

// Needs selected_soldier to be a valid slot; selection_valid tests the range before it calls this.
SOLDIER &acting() {
    return current_soldier(selected_soldier);
}

// His own points and the squad's are pooled: 1 of his own and 2 command points make 3, enough to
// walk three cells but not to reload for 4.
int points_available() {
    return acting().ap + squad_command_points;
}

bool affordable(int code) {
    return points_available() >= action_ap_cost[code];
}

int front_door(int index) {
    return index == 0 ? front_door_1 : front_door_2;
}

const DOOR &door_record(int door) {
    return current_mission_record().doors[door];
}

// The range test comes first, so the entries -1 and -2 give false and never index the door table.
bool is_closed_door_of_kind(int door, int kind) {
    return door >= 0 && door < MAX_DOORS && door_record(door).state == DOOR_CLOSED &&
           door_record(door).kind == kind;
}

// Offers opening and closing for both front doors. door_offer_index is set before a visit because
// check_soldier_action reads it to know which of the two is meant.
int visit_door_actions(ACTION_VISITOR visit, void *context) {
    for (int index = 0; index < 2; ++index) {
        door_offer_index = index;
        int door = front_door(index);
        if (door < 0 || door >= MAX_DOORS)
            continue;
        const DOOR &record = door_record(door);
        if (record.state == DOOR_CLOSED &&
            (record.kind == DOOR_KIND_NORMAL || record.kind == DOOR_KIND_SECURITY) &&
            affordable(ACTION_OPEN_DOOR) && visit(ACTION_OPEN_DOOR, context))
            return 1;
        // The entry and the door's state are read again here, since the visit above can change
        // both; an entry cleared meanwhile withdraws the close action.
        if (front_door(index) >= 0 && door_record(door).state == DOOR_OPEN &&
            affordable(ACTION_CLOSE_DOOR) && visit(ACTION_CLOSE_DOOR, context))
            return 1;
    }
    return 0;
}

// The order matters: the one-cell forward check starts the count of free cells that the longer
// walks need and drops blocked doors, and the move-back check decides where the item and escape
// icons go.
int offer_moves(ACTION_VISITOR visit, void *context) {
    const int p = points_available();
    // One test serves three codes because each of them costs 1; the three backward moves below
    // likewise share a cost of 2.
    if (affordable(ACTION_MOVE_FORWARD))
        for (int code : {ACTION_MOVE_FORWARD, ACTION_MOVE_FORWARD_RIGHT, ACTION_MOVE_FORWARD_LEFT})
            if (visit(code, context))
                return 1;
    // These costs differ, so each code is tested by itself: with 2 points the two-cell walk and
    // both turns are offered, the walks of three and four cells are not.
    for (int code : {ACTION_MOVE_FORWARD_2, ACTION_MOVE_FORWARD_3, ACTION_MOVE_FORWARD_4,
                     ACTION_TURN_LEFT, ACTION_TURN_RIGHT})
        if (p >= action_ap_cost[code] && visit(code, context))
            return 1;
    if (affordable(ACTION_MOVE_BACK))
        for (int code : {ACTION_MOVE_BACK, ACTION_MOVE_BACK_RIGHT, ACTION_MOVE_BACK_LEFT})
            if (visit(code, context))
                return 1;
    if (visit_door_actions(visit, context))
        return 1;
    // Operating follows the doors because its check sets both front-door entries to -2, which
    // would take the door icons away.
    if (affordable(ACTION_OPERATE) && visit(ACTION_OPERATE, context))
        return 1;
    if (current_mission_record().objective_type == OBJECTIVE_ESCAPE && affordable(ACTION_ESCAPE) &&
        visit(ACTION_ESCAPE, context))
        return 1;
    const SOLDIER &soldier = acting();
    // With claws or a hammer the walk stops here, so picking up and dropping are not offered.
    if (soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER)
        return 0;
    const MISSION &mission = current_mission_record();
    find_item_underfoot_if_due();
    // item_underfoot is compared with -1 before it indexes the items. Picking up needs empty hands
    // and dropping needs a load and a bare cell, so at most one of the two is offered.
    if (soldier.carried_item == -1 && item_underfoot != -1 &&
        mission.items[item_underfoot].type != ITEM_FUEL_DRUM && affordable(ACTION_PICK_UP) &&
        visit(ACTION_PICK_UP, context))
        return 1;
    if (soldier.carried_item != -1 && item_underfoot == -1 && affordable(ACTION_DROP) &&
        visit(ACTION_DROP, context))
        return 1;
    return 0;
}

int offer_fire(ACTION_VISITOR visit, void *context) {
    const int p = points_available();
    const int slot = selected_soldier;
    const SOLDIER &soldier = acting();
    // A free shot lets a bolter or cannon attack be offered with no points left; attack() then
    // charges 0 for it.
    const bool free_shot = soldier.free_shot_after_move == 1;
    bool attack = false;
    switch (soldier.weapon) {
    case WEAPON_BOLTER:
        attack = soldier.jammed == 0 && (p >= 1 || free_shot);
        break;
    case WEAPON_FLAMER:
        // The flamer needs 2 points here although the table lists an attack at 1, matching what
        // attack() charges for it in fire mode.
        attack = soldier.ammo > 0 && p >= 2;
        break;
    case WEAPON_CANNON:
        attack = soldier.ammo > 0 && (p >= 1 || free_shot);
        break;
    default:
        attack = p >= 1;
        break;
    }
    if (attack && visit(ACTION_ATTACK, context))
        return 1;
    if (soldier.weapon == WEAPON_CANNON && soldier.ammo > 4 && p >= 2 &&
        visit(ACTION_SWEEP_FIRE, context))
        return 1;
    // The attack is offered once more for each closed bulkhead in front, with door_offer_index
    // naming the door. It takes 2 points and nothing carried.
    if (soldier.defence == DEFENCE_CF && soldier.carried_item == -1 && p >= 2)
        for (int index = 0; index < 2; ++index) {
            door_offer_index = index;
            if (is_closed_door_of_kind(front_door(index), DOOR_KIND_BULKHEAD) &&
                visit(ACTION_ATTACK, context))
                return 1;
        }
    // AMMO_UNLIMITED is accepted by a test of its own, so a weapon without a counted load does not
    // depend on the test for more than 0.
    if (affordable(ACTION_OVERWATCH) && soldier.weapon != WEAPON_FLAMER &&
        soldier.weapon != WEAPON_CLAWS && soldier.jammed == 0 &&
        (soldier.ammo > 0 || soldier.ammo == AMMO_UNLIMITED) && visit(ACTION_OVERWATCH, context)) {
        fire_mode = 0;
        return 1;
    }
    if (soldier.jammed == 1 && affordable(ACTION_CLEAR_JAM) && visit(ACTION_CLEAR_JAM, context))
        return 1;
    // The flamer needs fuel left to destroy himself, while the hammer has no such condition.
    if (fire_mode == 1 &&
        ((soldier.weapon == WEAPON_FLAMER && soldier.ammo > 0) ||
         soldier.weapon == WEAPON_HAMMER) &&
        affordable(ACTION_SELF_DESTRUCT) && visit(ACTION_SELF_DESTRUCT, context))
        return 1;
    // A self destruction ends his part of the offer (it returns 0 and selects someone else).
    if (selected_soldier != slot)
        return 0;
    // The limits match the full loads reload() sets: a cannon with 9 rounds may reload, one with
    // 10 may not, and the same holds for the flamer at 5 and 6.
    bool reload =
        soldier.reload_available == 1 && ((soldier.weapon == WEAPON_FLAMER && soldier.ammo < 6) ||
                                          (soldier.weapon == WEAPON_CANNON && soldier.ammo < 10));
    if (reload && affordable(ACTION_RELOAD) && visit(ACTION_RELOAD, context))
        return 1;
    return 0;
}

// The doors in front, and in close-assault mode the bulkhead a blow would strike.
void find_front_doors() {
    front_door_2 = -1;
    // Cleared with or without a door in front: a target left over from another soldier or
    // another facing would steer his next attack at a door he no longer faces.
    door_assault_target = -1;
    front_door_1 = find_door_in_front(0);
    if (front_door_1 == -1)
        return;
    // The search resumes one past the first hit: if the first door has index 4, the second is
    // looked for from 5 on. Further doors in front are not recorded.
    front_door_2 = find_door_in_front(front_door_1 + 1);
    // Outside close-assault mode the target stays -1, which attack(), check_attack and the tooltip
    // take to mean that no door is struck.
    if (fire_mode != 2)
        return;
    const SOLDIER &soldier = acting();
    int candidate = front_door_1;
    const DOOR &first = door_record(front_door_1);
    if (first.x == soldier.x && first.y == soldier.y) {
        candidate = front_door_2;
        if (candidate != -1 && door_record(candidate).x == soldier.x &&
            door_record(candidate).y == soldier.y)
            candidate = -1;
    }
    // The 2 points match what attack() charges for a blow against a door.
    if (candidate != -1 && is_closed_door_of_kind(candidate, DOOR_KIND_BULKHEAD) &&
        points_available() >= 2)
        door_assault_target = candidate;
}

} // namespace

// ---- One action's icon
// ---------------------------------------------------------------------------

void stop_hold() {
    hold_progress = 0;
    stop_sound(SOUND_INITIATE);
}

// An attack that lands as a close-combat blow shows as one.
static bool attack_counts_as_blow(const SOLDIER &soldier) {
    return soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER ||
           ((soldier.weapon == WEAPON_FLAMER || soldier.weapon == WEAPON_CANNON) &&
            soldier.ammo == 0) ||
           (soldier.weapon == WEAPON_BOLTER && soldier.jammed == 1) || door_assault_target != -1;
}

void draw_offered_icon(int code, bool hovered, int px, int py) {
    const SOLDIER &soldier = acting();
    bool blow = code == ACTION_ATTACK && (fire_mode == 2 || attack_counts_as_blow(soldier));
    int shown = code;
    int fade = 0;
    // Longer walks reuse the one-cell picture with a different fade: 80 for two cells, 60 for
    // three and 40 for four.
    if (code >= ACTION_MOVE_FORWARD_2 && code <= ACTION_MOVE_FORWARD_4) {
        shown = ACTION_MOVE_FORWARD;
        fade = 80 - 20 * (code - ACTION_MOVE_FORWARD_2);
    }
    if (blow)
        shown = ACTION_CLOSE_ASSAULT;
    if (hovered) {
        int counted = (code == ACTION_ATTACK && attack_counts_as_blow(soldier)) ? 24 : code;
        if (hovered_action == counted) {
            // The counter grows by OPTIONS.framerate per drawn frame rather than by 1, and starts
            // again from 0 when the mouse reaches an icon with another code.
            action_hover_frames += OPTIONS.framerate;
        } else {
            action_hover_frames = 0;
            hovered_action = counted;
        }
        draw_action_icon(shown + 22, selected_soldier, px, py, 1, 0);
    } else {
        draw_action_icon(shown, selected_soldier, px, py, 1, fade);
    }
    // Icons he cannot pay from his own action points are marked.
    if (hovered) {
        bool free_shot = code == ACTION_ATTACK && soldier.free_shot_after_move == 1;
        // The flamer's price is borrowed from the overwatch entry, 2, because the attack entry is
        // 1. A free shot skips the marker, since it takes nothing from him.
        int cost = (code == ACTION_ATTACK && soldier.weapon == WEAPON_FLAMER)
                       ? action_ap_cost[ACTION_OVERWATCH]
                       : action_ap_cost[code];
        if (!free_shot && soldier.ap < cost)
            draw_action_marker(code, px, py, 0);
    } else if (soldier.ap < action_ap_cost[code]) {
        // The marker takes half the icon's fade, so 80 gives 40, and an unfaded icon gets 50.
        draw_action_marker(code, px, py, fade ? fade / 2 : 50);
    }
}

void refresh_item_underfoot() {
    // The flag is cleared before the slot is tested, so a due search counts as done even when
    // nobody is selected.
    item_underfoot_due = false;
    item_underfoot = -1;
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return;
    const SOLDIER &soldier = acting();
    const MISSION &mission = current_mission_record();
    // The search goes on from i + 1 after a rejected entry, so a flame or a carried item on the
    // cell does not hide a loose one later in the list. The first loose item wins.
    for (int i = next_item_on_cell(soldier.x, soldier.y, 0); i < MAX_ITEMS;
         i = next_item_on_cell(soldier.x, soldier.y, i + 1)) {
        const ITEM &item = mission.items[i];
        if (item.type != -1 && item.type != ITEM_FLAME && item.carrier == -1) {
            item_underfoot = i;
            return;
        }
    }
}

// The branches run from special prices to the table. Attacks whose cost depends on weapon or free
// shot come first, then close-assault mode, then ending overwatch; what is left takes its price
// from action_ap_cost.
void build_tooltip() {
    char text[200];
    const char *cost_text = get_text("ACTION_COST", 0);
    char key_text[16];
    std::snprintf(key_text, sizeof key_text, "%i", hovered_action);
    const char *name = get_text(key_text, 0);
    const SOLDIER &soldier = acting();
    if (hovered_action == ACTION_ATTACK && fire_mode == 1 && soldier.weapon == WEAPON_FLAMER &&
        soldier.ammo > 0) {
        std::snprintf(text, sizeof text, "%s @ 2%s", name, cost_text);
    } else if (hovered_action == ACTION_ATTACK && fire_mode == 1 &&
               soldier.free_shot_after_move == 1 &&
               (soldier.weapon == WEAPON_BOLTER || soldier.weapon == WEAPON_CANNON)) {
        std::snprintf(text, sizeof text, "%s @ 0%s", name, cost_text);
    } else if (fire_mode == 2) {
        if (door_assault_target != -1)
            std::snprintf(text, sizeof text, "%s @ %i%s", get_text("24", 0),
                          action_ap_cost[ACTION_DOOR_ASSAULT], cost_text);
        else
            std::snprintf(text, sizeof text, "%s @ 1%s", get_text("15", 0), cost_text);
    } else if (soldier.overwatch > 0) {
        // Ending overwatch is shown as free because execute_soldier_action returns from that case
        // before any payment.
        std::snprintf(text, sizeof text, "%s @ 0%s", get_text("IG_DEACTIVATE_OVERWATCH", 0),
                      cost_text);
    } else {
        // hovered_action may be -1, so the range is tested before the table is read and the cost
        // falls back to 0.
        int cost = hovered_action >= 0 && hovered_action < ACTION_COUNT
                       ? action_ap_cost[hovered_action]
                       : 0;
        std::snprintf(text, sizeof text, "%s @ %i%s", name, cost, cost_text);
    }
    set_hover_text(text, 0);
}

int selection_valid() {
    return selected_soldier >= 0 && selected_soldier < SQUAD_SIZE &&
           acting().status == SOLDIER_ON_MAP;
}

void clear_frame_offer(int click) {
    std::memset(action_reach_mask, 0, sizeof action_reach_mask);
    back_move_shown = 0;
    action_click_enabled = click;
}

namespace {

// The first four fields are the request and the last two the answer. executed is kept apart from
// result because an action can run and still return 0, as a self destruction does.
struct SCRIPTED_CHOICE {
    int code, door_index, aim_x, aim_y;
    int executed, result;
};

// The checks whose offer state later checks or the execution read: the cells found free ahead,
// the door entries, the move-back icon, and an attack's fire mode and hover text. The others
// only place their icons.
bool check_leaves_offer_state(int code) {
    switch (code) {
    case ACTION_MOVE_FORWARD:
    case ACTION_MOVE_FORWARD_2:
    case ACTION_MOVE_FORWARD_3:
    case ACTION_MOVE_FORWARD_4:
    case ACTION_MOVE_BACK:
    case ACTION_OPERATE:
    case ACTION_ATTACK:
        return true;
    default:
        return false;
    }
}

int scripted_visitor(int code, void *context) {
    SCRIPTED_CHOICE &choice = *static_cast<SCRIPTED_CHOICE *>(context);
    // Asking for ACTION_MOVE_FORWARD_3 shows why other codes are checked too: the checks of codes
    // 0 and 21 must first raise free_cells_ahead to 2.
    if (code != choice.code && !check_leaves_offer_state(code))
        return 0;
    ACTION_PLACE place;
    int possible = check_soldier_action(code, choice.aim_x, choice.aim_y, &place);
    if (code != choice.code || !possible) {
        acting_soldier_in_flames = 0; // as after every check of a frame
        return 0;
    }
    bool door_action = code == ACTION_OPEN_DOOR || code == ACTION_CLOSE_DOOR;
    // Returning 0 keeps the walk going, so the same action can still come up for the other front
    // door.
    if (door_action && door_offer_index != choice.door_index)
        return 0;
    choice.executed = 1;
    // acting_soldier_in_flames is left as the check set it while the action runs;
    // perform_offered_action clears it afterwards.
    choice.result = execute_soldier_action(code, place);
    return 1;
}

} // namespace

int find_door_in_front(int start) {
    if (!selection_valid())
        return -1;
    const SOLDIER &soldier = acting();
    int fx, fy;
    cell_in_front(soldier.x, soldier.y, soldier.facing, fx, fy);
    const bool across_x = soldier.facing == FACING_NORTH || soldier.facing == FACING_SOUTH;
    const int wanted = across_x ? DOOR_NORTH_SOUTH : DOOR_EAST_WEST;
    const MISSION &mission = current_mission_record();
    // Doors are searched in index order from start, and a negative start counts as 0. That order
    // decides which door becomes front_door_1.
    for (int d = std::max(start, 0); d < door_count && d < MAX_DOORS; ++d) {
        const DOOR &door = mission.doors[d];
        if (door.orientation != wanted)
            continue;
        // His front cell and the two cells beside it.
        int side = across_x ? door.x - fx : door.y - fy;
        int ahead = across_x ? door.y - fy : door.x - fx;
        // With across_x and a front cell of (10, 5), doors at (9, 5), (10, 5) and (11, 5) match;
        // (12, 5) is two cells aside and (10, 4) is not in line.
        if (ahead == 0 && std::abs(side) <= 1)
            return d;
    }
    return -1;
}

int is_outside_reach_mask(int x, int y) {
    if (!selection_valid())
        return 1;
    const SOLDIER &soldier = acting();
    int dx = x - soldier.x, dy = y - soldier.y;
    // The distance test keeps the index below inside the 81 entries; cells more than 4 away count
    // as outside.
    if (std::abs(dx) > 4 || std::abs(dy) > 4)
        return 1;
    // An offset of dx 1, dy -2 reads entry 5 * 9 + 2 = 47, and the soldier's own cell is entry 40.
    return action_reach_mask[(dx + 4) * 9 + (dy + 4)] == 0;
}

int offer_soldier_actions(ACTION_VISITOR visit, void *context) {
    if (!selection_valid())
        return 0;
    // A soldier on overwatch is offered one thing, to end it, with no cost test because ending it
    // is free.
    if (acting().overwatch > 0)
        return visit(ACTION_OVERWATCH, context);
    find_front_doors();
    if (fire_mode == 2)
        return points_available() >= 1 && visit(ACTION_ATTACK, context);
    if (fire_mode == 0)
        return offer_moves(visit, context);
    if (fire_mode == 1)
        return offer_fire(visit, context);
    return 0;
}

int perform_offered_action(int code, int door_index, int aim_x, int aim_y) {
    // Nothing is performed while the move group is empty.
    if (move_group_count == 0 || !selection_valid())
        return 0;
    clear_frame_offer(0);
    item_underfoot_due = true;
    // Noted before the walk, because the action itself may end the overwatch and the test after it
    // needs the earlier state.
    bool on_overwatch = acting().overwatch > 0;
    SCRIPTED_CHOICE choice = {code, door_index, aim_x, aim_y, 0, 0};
    offer_soldier_actions(scripted_visitor, &choice);
    // An action may move an item; the checks alone move none, so without one it is found as
    // the offer began, if it was not found already.
    if (choice.executed)
        refresh_item_underfoot();
    else
        find_item_underfoot_if_due();
    acting_soldier_in_flames = 0;
    if (choice.executed && on_overwatch)
        fire_mode = 0;
    // A 0 can mean that the action was not offered or possible, or that it ran and returned 0.
    return choice.executed ? choice.result : 0;
}
