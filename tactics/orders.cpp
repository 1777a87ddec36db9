// The squad's standing orders: who is selected, overwatch with its payment and refund, jams,
// the move group and the one-level undo.
#include "tactics/orders.h"

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/sound.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/presentation.h"
#include "tactics/view.h"

// Starts inactive: -1 stands for "no value" in the cell, facing and door fields. There is a single
// record, so each new action overwrites the one before it.
UNDO_RECORD undo_record = {0, -1, -1, -1, -1, 0, 0, -1, 0};
int previous_selected = -1;
// The header declares ten entries and each is set to -1 here, because 0 is a valid slot and a
// default of zero would read as soldier 0.
int move_group[SQUAD_SIZE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int move_group_flags[SQUAD_SIZE];
int move_group_count = 0;

namespace {

bool is_slot(int slot) {
    return slot >= 0 && slot < SQUAD_SIZE;
}

// The selected soldier's voice when an enemy he can see stands on the map.
void announce_enemy_in_sight(int slot) {
    // enemy_last_index is itself a valid index, hence <=. The first visible enemy in slot order
    // ends the loop, so one selection queues at most one voice line.
    for (int e = 0; e <= enemy_last_index && e < MAX_ENEMIES; ++e) {
        const ENEMY &enemy = enemies[e];
        if (is_on_map(enemy.x, enemy.y) && get_squad_visibility(enemy.x, enemy.y, 0, slot, 0) > 0) {
            queue_voice_over("enemyinlos", 500, slot, 50, 0);
            return;
        }
    }
}

} // namespace

int find_first_ready_soldier() {
    // Squad command points count towards everyone, so a soldier with 0 action points is still
    // ready while the pool holds any. The second pass ignores points and overwatch and takes
    // anyone on the map; -1 means nobody is there.
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP && soldier.overwatch == 0 &&
            soldier.ap + squad_command_points > 0)
            return slot;
    }
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        if (current_soldier(slot).status == SOLDIER_ON_MAP)
            return slot;
    return -1;
}

void select_soldier(int slot, int centre_view, int click_sound) {
    if (slot == -1) {
        slot = find_first_ready_soldier();
        if (slot == -1) {
            selected_soldier = -1;
            return;
        }
    }
    if (!is_slot(slot))
        return;
    previous_selected = selected_soldier;
    selected_soldier = slot;
    fire_mode = 0;
    SOLDIER &soldier = current_soldier(slot);
    if (centre_view) {
        view_x = soldier.x - 11;
        view_y = soldier.y - 11;
        floor_layer_dirty = 1;
        draw_floor_layer(1);
        build_lightmap(-1, -1, -1);
    }
    if (round_number > 0)
        update_item_loop_sounds();
    if (click_sound)
        play_sound(SOUND_CLICK, 255, 0, 1000);
    announce_enemy_in_sight(slot);
    update_scanner();
    // The group is emptied first, then the new soldier joins silently as entry 0. selected_soldier
    // must already be set: the facing test in toggle_move_group_member then compares him with
    // himself, and the empty group skips its points test, so he is not refused.
    reset_move_group(-1);
    toggle_move_group_member(slot, 0);
    // The record doesn't say whose action it holds, and undo_last_action applies it to the
    // selected soldier, so it must not outlive a change of selection.
    clear_undo_record();
    if (previous_selected != -1) {
        // A soldier who was left after acting forfeits the rest of his points.
        SOLDIER &previous = current_soldier(previous_selected);
        // Having acted is judged by holding fewer than 4 points: 3 left become 0, while 4 are
        // kept.
        if (OPTIONS.expert_ap == 1 && previous.ap < 4)
            previous.ap = 0;
        previous.free_shot_after_move = 0;
    }
}

int toggle_overwatch(int slot, int on) {
    if (!is_slot(slot))
        return 0;
    SOLDIER &soldier = current_soldier(slot);
    if (!on) {
        if (soldier.overwatch == 0)
            return 0;
        // Each pool gets back exactly what it paid, so a payment of 1 action point and 1 command
        // point returns as 1 and 1. Once the refundable mark is gone, switching off returns
        // nothing.
        if (soldier.overwatch_refundable == 1) {
            soldier.ap += soldier.overwatch_ap_paid;
            squad_command_points += soldier.overwatch_cp_paid;
        }
        soldier.overwatch = soldier.overwatch_refundable = 0;
        soldier.head_target_angle = soldier.head_angle = 0;
        add_log_messagef(LOG_KIND_NORMAL, "Soldier %i disabled overwatch", slot + 1);
        return 1;
    }
    // A bolter only has to be free of a jam and a cannon only has to have ammunition; with other
    // weapons overwatch is refused.
    bool weapon_ready = (soldier.weapon == WEAPON_BOLTER && soldier.jammed == 0) ||
                        (soldier.weapon == WEAPON_CANNON && soldier.ammo > 0);
    if (soldier.status != SOLDIER_ON_MAP || !weapon_ready || soldier.overwatch != 0 ||
        soldier.ap + squad_command_points < 2)
        return 0;
    soldier.sustained_fire = 0;
    // Gives 1 to 8: the added 1 keeps the value off 0, which means overwatch is off.
    soldier.overwatch = game_rand() % 8 + 1;
    soldier.overwatch_refundable = 1;
    // The price is 2, taken from his own points first and the rest from the squad. With 1 action
    // point he pays 1 and the pool 1; with 0 the pool pays 2. The split is stored for the refund.
    int from_ap = soldier.ap >= 2 ? 2 : soldier.ap;
    soldier.ap -= from_ap;
    squad_command_points -= 2 - from_ap;
    soldier.overwatch_ap_paid = from_ap;
    soldier.overwatch_cp_paid = 2 - from_ap;
    add_log_messagef(LOG_KIND_YELLOW, "Soldier %i activated overwatch", slot + 1);
    queue_voice_over("overwatch", 250, selected_soldier, 25, 0);
    return 1;
}

int clear_jam(int slot, int pay) {
    if (!is_slot(slot))
        return 0;
    SOLDIER &soldier = current_soldier(slot);
    // A point must be available even when pay is 0 and nothing will be charged.
    if (soldier.jammed != 1 || soldier.ap + squad_command_points < 1)
        return 0;
    soldier.jammed = 0;
    add_log_messagef(LOG_KIND_NORMAL, "Soldier %i cleared jam", slot + 1);
    if (pay) {
        if (soldier.ap > 0)
            soldier.ap -= 1;
        else
            squad_command_points -= 1;
    }
    soldier.free_shot_after_move = 0;
    return 1;
}

void remove_from_move_group(int slot) {
    if (!is_slot(slot))
        return;
    move_group_flags[slot] = 0;
    for (int k = 0; k < SQUAD_SIZE; ++k) {
        if (move_group[k] != slot)
            continue;
        // Closing the gap keeps the list packed and in order: 0, 3, 5 without 3 becomes 0, 5.
        for (int j = k; j < SQUAD_SIZE - 1; ++j)
            move_group[j] = move_group[j + 1];
        move_group[SQUAD_SIZE - 1] = -1;
        if (move_group_count > 0)
            move_group_count -= 1;
        return;
    }
}

void reset_move_group(int slot) {
    move_group_count = 0;
    for (int k = 0; k < SQUAD_SIZE; ++k) {
        move_group_flags[k] = 0;
        move_group[k] = -1;
    }
    // The flags are already cleared, so this toggle can only add the slot, not remove it.
    if (slot != -1)
        toggle_move_group_member(slot, 1);
}

void toggle_move_group_member(int slot, int click_sound) {
    if (!is_slot(slot))
        return;
    if (move_group_flags[slot] == 1) {
        remove_from_move_group(slot);
        // A cost of -1 charges nobody; the call only drops members who can no longer follow now
        // that this one has left.
        pay_move_group_ap(-1);
        play_sound(SOUND_CLICK, 255, 0, 1000);
        return;
    }
    SOLDIER &soldier = current_soldier(slot);
    if (is_slot(selected_soldier) && soldier.facing != current_soldier(selected_soldier).facing)
        return;
    // The first member is exempt. Later ones need action points of their own, as command points
    // don't count here.
    if (move_group_count > 0 && (soldier.ap <= 0 || !can_enter_cell(-1, -1, 1, 0, slot))) {
        play_sound(SOUND_ERROR, 255, 0, 1000);
        return;
    }
    move_group_flags[slot] = 1;
    move_group[move_group_count] = slot;
    move_group_count += 1;
    input_latch = 1;
    if (click_sound)
        play_sound(SOUND_CLICK, 255, 0, 1000);
}

void pay_move_group_ap(int cost) {
    if (move_group_count == 1)
        return;
    int charged[SQUAD_SIZE] = {0};
    // A member who drops out shifts the list, so the visit starts again from the back; the
    // flags keep anyone from being charged twice.
    for (int k = SQUAD_SIZE - 1; k >= 1; --k) {
        int slot = move_group[k];
        if (slot == -1)
            continue;
        SOLDIER &soldier = current_soldier(slot);
        if (cost > 0 && !charged[slot]) {
            soldier.ap -= cost;
            charged[slot] = 1;
        }
        if (soldier.ap == 0 || !can_enter_cell(-1, -1, 1, 0, slot)) {
            remove_from_move_group(slot);
            // Entry 9 is empty after any removal, so resuming at 8 misses nobody.
            k = SQUAD_SIZE - 1; // the loop's step makes it entry 8
        }
    }
}

void set_undo_record(int action, int x, int y, int facing, int ap, int cp, int door,
                     int moved_flag) {
    undo_record = UNDO_RECORD{1, action, x, y, facing, ap, cp, door, moved_flag};
}

void run_squad_los() {
    if (update_squad_los())
        clear_undo_record();
}

void clear_undo_record() {
    // The free-shot flag is carried over into the cleared record, while every other field is
    // reset.
    int moved_flag = undo_record.moved_flag;
    undo_record = UNDO_RECORD{0, -1, -1, -1, -1, 0, 0, -1, moved_flag};
}

void undo_last_action() {
    input_latch = 1;
    if (undo_record.active == 0 || !is_slot(selected_soldier)) {
        play_sound(SOUND_ERROR, 255, 0, 1000);
        return;
    }
    play_sound(SOUND_CLICK, 255, 0, 1000);
    SOLDIER &soldier = current_soldier(selected_soldier);
    MISSION &mission = current_mission_record();
    switch (undo_record.action) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 21:
    case 22:
    case 23:
        soldier.x = undo_record.x;
        soldier.y = undo_record.y;
        // A carried item has its own cell on the map, so it must go back together with its
        // carrier.
        if (soldier.carried_item >= 0 && soldier.carried_item < MAX_ITEMS) {
            mission.items[soldier.carried_item].x = undo_record.x;
            mission.items[soldier.carried_item].y = undo_record.y;
        }
        break;
    case 3:
    case 4:
        soldier.facing = undo_record.facing;
        break;
    case 10:
        if (undo_record.door >= 0 && undo_record.door < MAX_DOORS)
            mission.doors[undo_record.door].state = DOOR_CLOSED;
        break;
    case 11:
        if (undo_record.door >= 0 && undo_record.door < MAX_DOORS)
            mission.doors[undo_record.door].state = DOOR_OPEN;
        break;
    case 8:
        // Item actions are undone by their opposite: 8 drops the item again, 9 picks up what lies
        // on his cell.
        drop_item(selected_soldier);
        break;
    case 9: {
        int item = find_item_at(soldier.x, soldier.y, 0);
        if (item != -1)
            pick_up_item(selected_soldier, item);
        break;
    }
    default:
        break;
    }
    soldier.free_shot_after_move = undo_record.moved_flag;
    // Set after the switch, so these values stand whatever the item calls did to his points. They
    // must also be read before run_squad_los, which may clear the record and leave 0 in both.
    soldier.ap = undo_record.ap_before;
    squad_command_points = undo_record.cp_before;
    run_squad_los();
    update_scanner();
    build_lightmap(-1, -1, -1);
    clear_undo_record();
    fire_mode = 0;
}

int pick_head_turn_target(int slot, int angle, int roll) {
    if (!is_slot(slot))
        return angle;
    const SOLDIER &soldier = current_soldier(slot);
    static const int left_dx[4] = {-1, 1, 1, -1}, left_dy[4] = {-1, -1, 1, 1};
    static const int right_dx[4] = {1, 1, -1, -1}, right_dy[4] = {-1, 1, 1, -1};
    int f = soldier.facing & 3;
    const MISSION &mission = current_mission_record();
    bool left_open =
        get_logic_cell(mission, soldier.x + left_dx[f], soldier.y + left_dy[f]) == LOGIC_NORMAL;
    bool right_open =
        get_logic_cell(mission, soldier.x + right_dx[f], soldier.y + right_dy[f]) == LOGIC_NORMAL;
    int target;
    // A negative roll would give a negative remainder and turn the head to the wrong side.
    roll = roll < 0 ? -roll : roll;
    // The sweep swings back over the centre: from a negative angle to 0, 6 or 12, from a positive
    // one to 0, -6 or -12. From 0 it is any of -12 to 12 in steps of 6; a roll of 9 gives 6 * (4 -
    // 2) = 12.
    if (angle < 0)
        target = 6 * (roll % 3);
    else if (angle > 0)
        target = -6 * (roll % 3);
    else
        target = 6 * (roll % 5 - 2);
    // The widest turn needs the cell diagonally ahead on that side to be normal floor; otherwise
    // 12 is cut to 6, and likewise -12 to -6 on the left.
    if (target > 6 && !right_open)
        target = 6;
    if (target < -6 && !left_open)
        target = -6;
    return target;
}
