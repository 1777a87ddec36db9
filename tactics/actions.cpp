// Carrying out the selected soldier's actions: each action's check, its effect on the board and
// the soldier, its payment, and the refreshes every executed action ends with.
#include "tactics/actions.h"

#include <cstdlib>

#include "core/message_log.h"
#include "core/options.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/mission_input.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/resume.h"

// Decides whether an offered action is possible and where its icon goes, then applies it to the
// board and charges for it. check_soldier_action fills an ACTION_PLACE, which
// execute_soldier_action takes to the door and attack cases; most cases hand back the points owed,
// and finish_action pays them and refreshes sight, blips, scanner and lightmap. Forward walks pay
// cell by cell instead, and a self destruction or the end of overwatch returns before
// finish_action. The checks pass state to one another through free_cells_ahead, back_move_shown
// and the front-door entries, so they rely on the order in which the offer visits them.
int multi_step_move = 0;
int out_of_points_announced = 0;

namespace {

SOLDIER &acting() {
    return current_soldier(selected_soldier);
}

MISSION &mission() {
    return current_mission_record();
}

// Unit vectors of a facing: ahead and to his right (the clockwise side).
void facing_vectors(int facing, int &ax, int &ay, int &rx, int &ry) {
    // The mask keeps the facing within 0..3, and the right-hand side is the next facing, so facing
    // 3 has facing 0 on its right.
    int f = facing & 3;
    ax = FACING_DX[f];
    ay = FACING_DY[f];
    rx = FACING_DX[(f + 1) & 3];
    ry = FACING_DY[(f + 1) & 3];
}

// Offset of an action's cell from the soldier, in cells ahead and to his right.
struct ACTION_OFFSET {
    // A negative ahead lies behind him and a negative right lies to his left.
    int ahead, right;
};

// This also places the icons of actions that move nobody, such as overwatch behind him and reload
// behind to the left.
ACTION_OFFSET move_offset(int code) {
    switch (code) {
    case ACTION_MOVE_FORWARD:
        return {1, 0};
    case ACTION_MOVE_FORWARD_RIGHT:
        return {1, 1};
    case ACTION_MOVE_FORWARD_LEFT:
        return {1, -1};
    case ACTION_TURN_RIGHT:
        return {0, 1};
    case ACTION_TURN_LEFT:
        return {0, -1};
    case ACTION_MOVE_BACK:
        return {-1, 0};
    case ACTION_MOVE_BACK_RIGHT:
        return {-1, 1};
    case ACTION_MOVE_BACK_LEFT:
        return {-1, -1};
    case ACTION_MOVE_FORWARD_2:
        return {2, 0};
    case ACTION_MOVE_FORWARD_3:
        return {3, 0};
    case ACTION_MOVE_FORWARD_4:
        return {4, 0};
    case ACTION_OPERATE:
    case ACTION_CLEAR_JAM:
        return {1, 0};
    case ACTION_OVERWATCH:
    case ACTION_SELF_DESTRUCT:
        return {-1, 0};
    case ACTION_RELOAD:
        return {-1, -1};
    case ACTION_SWEEP_FIRE:
        return {-1, 1};
    // Doors, items, escape and attacks end up here and get their real place in
    // check_soldier_action or check_attack.
    default:
        return {0, 0};
    }
}

// With ahead (1, 0) and right (0, 1), the offset {1, -1} from (10, 10) gives (11, 9). The result
// may lie off the map, so callers have to test it.
void cell_at(const SOLDIER &soldier, ACTION_OFFSET offset, int &x, int &y) {
    int ax, ay, rx, ry;
    facing_vectors(soldier.facing, ax, ay, rx, ry);
    x = soldier.x + offset.ahead * ax + offset.right * rx;
    y = soldier.y + offset.ahead * ay + offset.right * ry;
}

// A cell a move may end on: normal floor that may be entered.
bool is_free(int x, int y) {
    // The map test comes first, so the cell lookups are reached only with coordinates on the map.
    return is_on_map(x, y) && cell_logic(x, y) == LOGIC_NORMAL && can_enter_cell(x, y, 0, 0, -1);
}

// Resets the target and the door to -1, so callers must fill those in after this call, not before.
void set_icon(ACTION_PLACE *place, int x, int y) {
    place->icon_x = x;
    place->icon_y = y;
    place->target_x = place->target_y = -1;
    place->door = -1;
}

// Covers the one-cell moves. Turns and the walks of two to four cells are left out, so checking
// those does not raise acting_soldier_in_flames.
bool is_move(int code) {
    return (code >= ACTION_MOVE_FORWARD && code <= ACTION_MOVE_FORWARD_LEFT) ||
           (code >= ACTION_MOVE_BACK && code <= ACTION_MOVE_BACK_LEFT);
}

// A door entry is no use while something stands in the doorway.
void clean_front_door(int &entry) {
    if (entry < 0 || entry >= MAX_DOORS)
        return;
    const DOOR &door = mission().doors[entry];
    // Flames in the doorway do not count as an obstacle; a soldier, an enemy or another item there
    // withdraws the entry.
    int item_type = find_item_at(door.x, door.y, 1);
    if (find_soldier_at(door.x, door.y, -1) != -1 || find_enemy_at(door.x, door.y) != -1 ||
        (item_type != -1 && item_type != ITEM_FLAME))
        entry = -1;
}

bool check_diagonal_move(const SOLDIER &soldier, int x, int y) {
    if (!is_free(x, y))
        return false;
    // He cannot squeeze between two blocked corners.
    return can_enter_cell(x, soldier.y, 0, 0, -1) || can_enter_cell(soldier.x, y, 0, 0, -1);
}

// Whether an attack at (x, y) has something to strike.
bool holds_attack_target(const SOLDIER &soldier, int x, int y) {
    int door = find_door_at(x, y, 1);
    if (door != -1) {
        int kind = mission().doors[door].kind;
        // A bulkhead is a target for the cannon in whatever mode, and another kind of door for
        // whatever weapon in fire mode. A door that fails this does not end the search: an enemy,
        // marker or item on the cell may still count.
        if (kind == DOOR_KIND_BULKHEAD ? soldier.weapon == WEAPON_CANNON : fire_mode == 1)
            return true;
    }
    if (find_enemy_at(x, y) != -1)
        return true;
    int type = mission().objective_type;
    if (type == OBJECTIVE_DESTROY_ITEMS) {
        int marker = find_marker_at(x, y);
        // A marker that is no longer open is not a target, so the test goes on to the items on the
        // cell.
        if (marker != -1 && mission().objective_markers[marker].state == MARKER_OPEN)
            return true;
    }
    int item = find_item_at(x, y, 0);
    return item != -1 && is_destructible_item(mission().items[item]) && !marker_hides_target(x, y);
}

// Settles the cell first, then sight, then whether something is there to strike. It is not a pure
// test: it can set the hover text and, on failure, switch fire_mode.
bool check_attack(const SOLDIER &soldier, int aim_x, int aim_y, ACTION_PLACE *place) {
    int x = aim_x, y = aim_y;
    bool door_assault = door_assault_target != -1;
    if (door_assault) {
        x = mission().doors[door_assault_target].x;
        y = mission().doors[door_assault_target].y;
    } else if (soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER ||
               fire_mode == 2) {
        // Claws, the hammer and close-assault mode strike the cell in front, whatever cell was
        // aimed at.
        cell_at(soldier, {1, 0}, x, y);
    }
    // This must come before the vision lookup, whose index x * MAP_SIZE + y is meaningful only for
    // cells on the map.
    if (!is_on_map(x, y))
        return false;
    int sight = soldier.vision[x * MAP_SIZE + y];
    if (sight != VISION_IN_CONE && sight != VISION_OVERWATCH)
        return false;
    // set_icon clears the target, so the target is stored after it.
    set_icon(place, x, y);
    place->target_x = x;
    place->target_y = y;
    // A loaded flamer in fire mode may burn a seen cell with nothing on it. For an unwrecked
    // terminal or cryo item the hover text changes, but the attack stays possible.
    if (soldier.weapon == WEAPON_FLAMER && soldier.ammo > 0 && fire_mode == 1) {
        int item = find_item_at(x, y, 0);
        if (item != -1) {
            const ITEM &record = mission().items[item];
            if ((record.type == ITEM_TERMINAL || record.type == ITEM_CRYO) &&
                record.frame < ITEM_WRECKED_FRAME)
                set_hover_text("MOUSE_HF_CANT_DESTROY_ITEM", 1);
        }
        return true;
    }
    // The offer has already found the bulkhead a close assault strikes.
    if (door_assault || holds_attack_target(soldier, x, y))
        return true;
    // With nothing to strike, close assault and claws drop back to mode 0, so the next offer shows
    // the moves instead of an attack that cannot happen.
    if (fire_mode == 2 || (fire_mode == 1 && soldier.weapon == WEAPON_CLAWS))
        fire_mode = 0;
    return false;
}

// ---- Execution ---------------------------------------------------------------------------------

// The cells the squad sees now, flagged in the placement-block grid where it is read before the
// walk builds the grid afresh: around the blips, whose aliens a reveal spreads to the cells next
// to them. No blip comes or goes in a step but by its reveal.
void flag_seen_cells_around_blips() {
    for (int e = 0; e <= enemy_last_index && e < MAX_ENEMIES; ++e) {
        if (!is_blip(e))
            continue;
        // The eight neighbours are flagged, not the cell of the blip itself.
        for (int k = 0; k < 8; ++k) {
            int x = enemies[e].x + direction_dx[k], y = enemies[e].y + direction_dy[k];
            if (squad_sees(x, y))
                block_placement_at(x, y);
        }
    }
}

// His own points go first, then the squad's. With 1 point left and 2 owed, the first call empties
// him and plays the sound, and the second takes a command point. Affordability has to be tested
// beforehand, as it is not tested here.
void pay_one_point(SOLDIER &soldier) {
    if (soldier.ap > 0) {
        soldier.ap -= 1;
        if (soldier.ap == 0)
            play_sound(SOUND_NO_MORE_AP, 255, 0, 1000);
    } else {
        squad_command_points -= 1;
    }
}

// A carried item keeps its bearer's coordinates, so this has to follow a change of his position.
// The range test leaves a soldier with -1 alone.
void carry_along(const SOLDIER &soldier) {
    if (soldier.carried_item >= 0 && soldier.carried_item < MAX_ITEMS) {
        mission().items[soldier.carried_item].x = soldier.x;
        mission().items[soldier.carried_item].y = soldier.y;
    }
}

// attack() spends this: a bolter or cannon that has it fires for 0 points in fire mode.
void grant_free_shot(SOLDIER &soldier) {
    if (soldier.weapon == WEAPON_BOLTER || soldier.weapon == WEAPON_CANNON)
        soldier.free_shot_after_move = 1;
}

// Takes the points and the free shot as they stand now, so it must run before payment and before
// grant_free_shot. Callers pass -1 for the parts their action does not record.
void remember_for_undo(int code, const SOLDIER &soldier, int x, int y, int facing, int door) {
    set_undo_record(code, x, y, facing, soldier.ap, squad_command_points, door,
                    soldier.free_shot_after_move);
}

void walk_forward(int code) {
    // ACTION_MOVE_FORWARD_2, 3 and 4 are codes 21 to 23 and give 2, 3 and 4 steps.
    const int steps = code == ACTION_MOVE_FORWARD ? 1 : code - ACTION_MOVE_FORWARD_2 + 2;
    multi_step_move = steps > 1 ? 1 : 0;
    SOLDIER &soldier = acting();
    // A soldier walking alone gets an undo record from where he started; a group walk leaves none.
    if (move_group_count == 1)
        remember_for_undo(code, soldier, soldier.x, soldier.y, -1, -1);
    else
        queue_voice_over("chained", 100, selected_soldier, 25, 0);
    for (int step = 0; step < steps; ++step) {
        // The cells were free when the walk was offered; a cell taken since (an alien placed by
        // a reveal) ends the walk rather than letting two figures share it.
        if (step > 0 && !can_enter_cell(-1, -1, 1, 0, selected_soldier))
            break;
        // The animation runs before step_move_group changes the coordinates, so it starts from the
        // old cells.
        animate_soldier_step(selected_soldier, 0);
        step_move_group();
        pay_move_group_ap(1);
        // Sight is worked out from the new cells before blips are revealed by it, and the
        // placement grid is rebuilt after the reveal has read the old flags.
        run_squad_los();
        build_lightmap(-1, -1, -1);
        reveal_seen_blips(-1);
        build_placement_block_grid();
        // Each cell is paid for as it is walked: a four-cell walk stopped after two costs 2. That
        // is why execute_soldier_action leaves owed at 0 for walks.
        pay_one_point(acting());
        // The abort is looked at after a step is finished and paid for, so he stops on a whole
        // cell.
        if (walk_abort_requested()) {
            play_sound(SOUND_CLICK, 255, 0, 1000);
            break;
        }
    }
    multi_step_move = 0; // the walk is over: later steps offer no abort
}

void single_move(int code) {
    // Indexed by action code, the values run clockwise from straight ahead: code 1, forward right,
    // gives 1; code 5, back, gives 4; code 2, forward left, gives 7.
    static const int directions[ACTION_COUNT] = {0, 1, 7, 0, 0, 4, 3, 5};
    SOLDIER &soldier = acting();
    // These moves concern him alone, so the move group is reset to him before anything changes.
    reset_move_group(selected_soldier);
    // Recorded before x and y are overwritten, since these are the coordinates to go back to.
    remember_for_undo(code, soldier, soldier.x, soldier.y, -1, -1);
    animate_soldier_step(selected_soldier, directions[code]);
    int x, y;
    cell_at(soldier, move_offset(code), x, y);
    soldier.x = x;
    soldier.y = y;
    carry_along(soldier);
    soldier.activity += 1;
    grant_free_shot(soldier);
}

void turn(int code) {
    SOLDIER &soldier = acting();
    const bool right = code == ACTION_TURN_RIGHT;
    reset_move_group(selected_soldier);
    run_squad_los();
    if (right)
        build_lightmap(selected_soldier, 0, 0);
    // The old facing is recorded, so this has to come before the turn is applied.
    remember_for_undo(code, soldier, -1, -1, soldier.facing, -1);
    animate_soldier_turn(selected_soldier, right ? 1 : 0);
    // Adding 3 and masking is one step back: a left turn from facing 0 gives 3, and a right turn
    // from 3 gives 0.
    soldier.facing = (soldier.facing + (right ? 1 : 3)) & 3;
    soldier.activity += 1;
    carry_along(soldier);
    grant_free_shot(soldier);
    build_lightmap(selected_soldier, 0, 0);
}

// Marks the objective in the cell ahead as done and sets the terminals on that cell moving; the
// loop sounds are updated last so that they go by the new state.
void operate_objective(const SOLDIER &soldier) {
    int x, y;
    cell_at(soldier, {1, 0}, x, y);
    int marker = find_marker_at(x, y);
    if (marker != -1)
        mission().objective_markers[marker].state = MARKER_DONE;
    for (int i = 0; i < item_count && i < MAX_ITEMS; ++i) {
        ITEM &item = mission().items[i];
        if (item.type == ITEM_TERMINAL && item.x == x && item.y == y)
            item.animated = 1;
    }
    update_item_loop_sounds();
}

// Returns 0 when the squad has nobody left to select: the mission is then accomplished.
int leave_map() {
    const int slot = selected_soldier;
    SOLDIER &soldier = acting();
    play_sound(SOUND_TELEPORT1, 255, 0, 1000);
    // The teleport is shown while he still has his place on the board, before his status and
    // coordinates change.
    animate_teleport(slot);
    play_sound(SOUND_TELEPORT2, 255, 0, 1000);
    soldier.status = SOLDIER_ESCAPED;
    // Each slot gets its own negative coordinates, so slot 2 goes to (-98, -98) and the escaped
    // soldiers neither occupy a map cell nor share a position.
    soldier.x = soldier.y = slot - 100;
    alive_soldiers -= 1;
    // The value counts down with each escape and stops at 0.
    if (mission().objective_type == OBJECTIVE_ESCAPE && mission().objective_value > 0)
        mission().objective_value -= 1;
    // His remaining action points leave with him; with none left the squad pays the point.
    if (soldier.ap == 0)
        squad_command_points -= 1;
    select_soldier(-1, 0, 0);
    // When no one can be selected the mission is closed here, and the 0 makes
    // execute_soldier_action skip the payment part of finish_action.
    if (selected_soldier == -1) {
        mission_outcome = 1;
        end_turn_state = 2;
        return 0;
    }
    return 1;
}

// Returns the points owed instead of paying them, so that finish_action can charge the right
// soldier. The price is settled before the blow, because it depends on fire_mode, the door target
// and the free shot.
int attack(const ACTION_PLACE &place) {
    SOLDIER &soldier = acting();
    // A blow against a door costs 2 whatever he carries.
    int owed = 1;
    if (door_assault_target != -1)
        owed = 2;
    else if (soldier.weapon == WEAPON_FLAMER)
        owed = fire_mode == 1 ? 2 : 1;
    else if (fire_mode == 1 && soldier.free_shot_after_move == 1)
        owed = 0;
    const bool door_assault = door_assault_target != -1;
    // The mode is kept from before attack_cell, so the shot trace below goes by the mode the
    // attack was made in.
    const int mode = fire_mode;
    queue_voice_over("preattack", 0, selected_soldier, 20, 0);
    int hit = attack_cell(selected_soldier, place.target_x, place.target_y);
    if (hit == 0 && mode == 1 &&
        (soldier.weapon == WEAPON_BOLTER || soldier.weapon == WEAPON_CANNON))
        apply_shot_trace_effects(soldier.weapon, selected_soldier, soldier.x, soldier.y,
                                 place.target_x, place.target_y);
    // An empty flamer or cannon gets -1 in both display fields; reload() sets show_lof back to 0,
    // and show_ow_range as well for the cannon.
    if ((soldier.weapon == WEAPON_FLAMER || soldier.weapon == WEAPON_CANNON) && soldier.ammo == 0)
        soldier.show_lof = soldier.show_ow_range = -1;
    if (door_assault) {
        door_assault_target = -1;
        soldier.sustained_fire = 0;
    }
    // The free shot is used up only by an attack that cost nothing, so a paid blow leaves it in
    // place.
    if (owed == 0)
        soldier.free_shot_after_move = 0;
    return owed;
}

// Does its own refresh and save and returns 0, so neither payment nor finish_action follows.
int self_destruct() {
    const int slot = selected_soldier;
    SOLDIER &soldier = acting();
    add_log_messagef(LOG_KIND_RED, "Soldier %i activated self destruction", slot + 1);
    if (soldier.weapon == WEAPON_FLAMER)
        stat_self_destructions_flamer += 1;
    else if (soldier.weapon == WEAPON_HAMMER)
        stat_self_destructions_hammer += 1;
    save_stats();
    // The hold is cleared before drawing, so the frame shown ahead of the blast no longer has its
    // progress.
    hold_progress = 0;
    render_layers(0, 20, 0);
    fire_mode = 0;
    play_sound(SOUND_EXPLODE, 128, 0, 1000);
    play_sound(SOUND_EXPLODE3, 255, 0, 1000);
    explosion_blast = 1;
    // Cleared before the burning so that the message below tells of this blast alone.
    // explosion_blast stays set through the burning and the mission check.
    flames_survived = 0;
    const int x = soldier.x, y = soldier.y;
    // The bounds reach two cells each way, a square of 5 by 5: from (10, 10) it covers 8 to 12 on
    // both axes.
    burn_area(x, y, x, y, x - 2, y - 2, x + 2, y + 2, 0);
    check_mission_status();
    if (flames_survived)
        show_commander_message(get_text("COMMANDER_SURVIVE_FLAMES", 0));
    explosion_blast = 0;
    // Someone else is selected before the move group, sight and lightmap are rebuilt, since the
    // group is reset around the new selection.
    select_soldier(-1, 0, 0);
    reset_move_group(selected_soldier);
    run_squad_los();
    update_scanner();
    build_lightmap(-1, -1, -1);
    save_game_in_progress(0);
    return 0;
}

void reload(SOLDIER &soldier) {
    play_sound(SOUND_CLEAR_JAM, 255, 0, 1000);
    soldier.ammo = soldier.weapon == WEAPON_FLAMER ? 6 : 10;
    // Clearing this withdraws the reload from the offer until something sets it again.
    soldier.reload_available = 0;
    soldier.show_lof = 0;
    if (soldier.weapon == WEAPON_CANNON)
        soldier.show_ow_range = 0;
    queue_voice_over("reload", 500, selected_soldier, 25, 0);
}

void announce_if_out_of_points() {
    int points = squad_command_points;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        // Points held by soldiers on overwatch do not count. With no command points and 2 points
        // left on a soldier on overwatch, the sum is 0 and the turn is ready to end.
        if (soldier.status == SOLDIER_ON_MAP && soldier.overwatch == 0)
            points += soldier.ap;
    }
    if (points != 0)
        return;
    // The flag keeps the sound to one playing, while end_turn_state is set each time the sum is 0.
    if (!out_of_points_announced)
        play_sound(SOUND_END_OF_ROUND, 128, 0, 1000);
    out_of_points_announced = 1;
    end_turn_state = 1;
}

// What every executed action ends with; the `owed` points are paid here by the soldier who
// acted, also when his blow cost him his life and someone else is selected now.
void finish_action(int actor, int owed, bool pay) {
    action_hover_frames = 0;
    // The action may have changed doors or positions, so the entries are dropped and the next
    // offer searches for them again.
    front_door_1 = front_door_2 = -1;
    stop_flame_loop_sound();
    update_item_loop_sounds();
    if (pay) {
        pay_action_points(actor, owed);
        if (move_group_count > 1)
            pay_move_group_ap(-1);
        // After payment nobody may be selected, and acting() must not be called then.
        if (selected_soldier != -1) {
            SOLDIER &soldier = acting();
            if (soldier.weapon == WEAPON_FLAMER)
                fire_mode = 0;
            // Read from the cell he stands on now, so it must follow the move. The move checks use
            // it to raise acting_soldier_in_flames.
            soldier.in_flames = find_item_at(soldier.x, soldier.y, 1) == ITEM_FLAME ? 1 : 0;
        }
        announce_if_out_of_points();
    }
    // Sight comes first because the reveal depends on it; scanner, lightmap and layers follow so
    // that they show what was just revealed.
    run_squad_los();
    reveal_seen_blips(-1);
    update_scanner();
    build_lightmap(-1, -1, -1);
    render_layers(0, 20, 0);
}

} // namespace

// Pays point by point, so one cost can be split between him and the squad. Zero points or an
// invalid slot change nothing.
void pay_action_points(int soldier, int points) {
    if (soldier < 0 || soldier >= SQUAD_SIZE)
        return;
    for (int k = 0; k < points; ++k)
        pay_one_point(current_soldier(soldier));
}

// Returns 1 when the action is possible and fills place. Costs are not tested here, since the
// offer has done that. Several cases also change offer state for the checks after them, so calling
// this out of order alters later answers.
int check_soldier_action(int code, int aim_x, int aim_y, ACTION_PLACE *place) {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE || code < 0 || code >= ACTION_COUNT)
        return 0;
    const SOLDIER &soldier = acting();
    int x, y;
    cell_at(soldier, move_offset(code), x, y);
    set_icon(place, x, y);
    // Raised before the cell tests below, because it lets a man standing in flames cross flames.
    // The caller has to clear it after the check.
    if (is_move(code) && soldier.in_flames == 1)
        acting_soldier_in_flames = 1;
    switch (code) {
    case ACTION_MOVE_FORWARD:
        // The count starts at 0 and the doors are cleaned before the cell is tested, so both hold
        // even when the way ahead is blocked.
        free_cells_ahead = 0;
        clean_front_door(front_door_1);
        clean_front_door(front_door_2);
        if (!is_free(x, y))
            return 0;
        free_cells_ahead = 1;
        return 1;
    case ACTION_MOVE_FORWARD_2:
    case ACTION_MOVE_FORWARD_3:
    case ACTION_MOVE_FORWARD_4: {
        int needed = code - ACTION_MOVE_FORWARD_2 + 1;
        // For three cells needed is 2, so the checks of one and two cells must have passed just
        // before. A blocked cell stops the count and with it the longer walks beyond.
        if (free_cells_ahead != needed || !is_free(x, y))
            return 0;
        if (code != ACTION_MOVE_FORWARD_4)
            free_cells_ahead += 1;
        return 1;
    }
    case ACTION_MOVE_FORWARD_RIGHT:
    case ACTION_MOVE_FORWARD_LEFT:
    case ACTION_MOVE_BACK_RIGHT:
    case ACTION_MOVE_BACK_LEFT:
        return check_diagonal_move(soldier, x, y);
    case ACTION_MOVE_BACK:
        if (!is_free(x, y))
            return 0;
        // Tells the item and escape checks below that the cell behind him is taken by this icon.
        back_move_shown = 1;
        return 1;
    case ACTION_TURN_LEFT:
    case ACTION_TURN_RIGHT:
        return 1;
    case ACTION_OPEN_DOOR:
    case ACTION_CLOSE_DOOR: {
        int door = door_offer_index == 0 ? front_door_1 : front_door_2;
        if (door < 0 || door >= MAX_DOORS)
            return 0;
        int ax, ay, rx, ry;
        facing_vectors(soldier.facing, ax, ay, rx, ry);
        // The icon sits one cell to his right of the door, not on the door itself.
        set_icon(place, mission().doors[door].x + rx, mission().doors[door].y + ry);
        place->door = door;
        return 1;
    }
    case ACTION_OPERATE: {
        if (mission().objective_type != OBJECTIVE_OPERATE_ITEMS)
            return 0;
        int marker = find_marker_at(x, y);
        if (marker == -1 || mission().objective_markers[marker].state != MARKER_OPEN)
            return 0;
        // Withdraws both front doors for the rest of this offer.
        front_door_1 = front_door_2 = -2;
        return 1;
    }
    case ACTION_PICK_UP:
    case ACTION_DROP:
    case ACTION_ESCAPE: {
        // The icon goes one cell behind him, or two when the move-back icon already stands there.
        ACTION_OFFSET behind = {back_move_shown ? -2 : -1, 0};
        cell_at(soldier, behind, x, y);
        set_icon(place, x, y);
        // Escaping needs a marker on his own cell; picking up and dropping were settled by the
        // offer's tests.
        return code != ACTION_ESCAPE || find_marker_at(soldier.x, soldier.y) != -1;
    }
    case ACTION_ATTACK:
        return check_attack(soldier, aim_x, aim_y, place);
    case ACTION_OVERWATCH:
    case ACTION_CLEAR_JAM:
    case ACTION_SELF_DESTRUCT:
    case ACTION_RELOAD:
    case ACTION_SWEEP_FIRE:
        return 1;
    default:
        return 0;
    }
}

int execute_soldier_action(int code, const ACTION_PLACE &place) {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return 0;
    sweep_fire_active = 0;
    if (commander_panel_state == 1)
        animate_commander_panel(0, 0);
    // Cleared for each action, so one that stores no new record, such as an attack, leaves nothing
    // to undo.
    clear_undo_record();
    bool arrow = action_chosen_by_key();
    // These actions do without the click, and so does an action chosen with an arrow key.
    bool quiet = code == ACTION_ATTACK || code == ACTION_CLOSE_ASSAULT ||
                 code == ACTION_OVERWATCH || code == ACTION_CLEAR_JAM ||
                 code == ACTION_SELF_DESTRUCT;
    if (!quiet && !arrow)
        play_sound(SOUND_CLICK, 255, 0, 1000);
    // Kept because an attack or an escape can change the selection, and the points are owed by the
    // one who acted.
    const int actor = selected_soldier;
    SOLDIER &soldier = acting();
    int owed = 0;
    bool pay = true;
    switch (code) {
    case ACTION_MOVE_FORWARD:
    case ACTION_MOVE_FORWARD_2:
    case ACTION_MOVE_FORWARD_3:
    case ACTION_MOVE_FORWARD_4:
        walk_forward(code);
        break;
    case ACTION_MOVE_FORWARD_RIGHT:
    case ACTION_MOVE_FORWARD_LEFT:
    case ACTION_MOVE_BACK:
    case ACTION_MOVE_BACK_RIGHT:
    case ACTION_MOVE_BACK_LEFT:
        single_move(code);
        owed = action_ap_cost[code];
        break;
    case ACTION_TURN_LEFT:
    case ACTION_TURN_RIGHT:
        turn(code);
        owed = 1;
        break;
    case ACTION_OPEN_DOOR:
        open_doors(place.door, 0);
        // Recorded after the door has moved but before finish_action takes the point, so the
        // stored points are those from before the payment.
        remember_for_undo(code, soldier, -1, -1, -1, place.door);
        owed = 1;
        break;
    case ACTION_CLOSE_DOOR:
        close_door(place.door);
        remember_for_undo(code, soldier, -1, -1, -1, place.door);
        owed = 1;
        break;
    case ACTION_OPERATE:
        operate_objective(soldier);
        owed = 2;
        break;
    case ACTION_ESCAPE:
        soldier.sustained_fire = 0;
        // False once the last soldier has left, so nobody is charged and the out-of-points test is
        // skipped.
        pay = leave_map() == 1;
        break;
    case ACTION_PICK_UP:
        pick_up_item(selected_soldier, item_underfoot);
        remember_for_undo(code, soldier, -1, -1, -1, -1);
        owed = 1;
        break;
    case ACTION_DROP:
        drop_item(selected_soldier);
        remember_for_undo(code, soldier, -1, -1, -1, -1);
        owed = 1;
        break;
    case ACTION_ATTACK:
        owed = attack(place);
        break;
    case ACTION_OVERWATCH:
        reset_move_group(selected_soldier);
        // Ending overwatch returns early: nothing is owed and finish_action does not run.
        if (soldier.overwatch > 0) {
            toggle_overwatch(selected_soldier, 0);
            play_sound(SOUND_CLICK, 255, 0, 1000);
            soldier.sustained_fire = 0;
            return 1;
        }
        if (toggle_overwatch(selected_soldier, 1))
            play_sound(SOUND_OVERWATCH, 255, 0, 1000);
        break;
    case ACTION_CLEAR_JAM:
        if (clear_jam(selected_soldier, 0))
            play_sound(SOUND_CLEAR_JAM, 255, 0, 1000);
        // The point is owed whether or not the jam was cleared; success decides only the sound.
        owed = 1;
        break;
    case ACTION_SELF_DESTRUCT:
        soldier.sustained_fire = 0;
        return self_destruct();
    case ACTION_RELOAD:
        reload(soldier);
        owed = 4;
        break;
    case ACTION_SWEEP_FIRE:
        hold_progress = 0;
        render_layers(0, 20, 0);
        // The flag is up only while the sweep is fired, and it is also cleared at the start of
        // each action.
        sweep_fire_active = 1;
        fire_cannon_sweep();
        sweep_fire_active = 0;
        owed = 2;
        break;
    default:
        return 0;
    }
    // Sustained fire carries over only from attack to attack; another action that gets this far
    // ends it for the soldier now selected.
    if (code != ACTION_ATTACK && selected_soldier != -1)
        acting().sustained_fire = 0;
    finish_action(actor, owed, pay);
    return 1;
}

void step_move_group() {
    // Aliens a reveal puts down must not appear where the squad was already looking.
    flag_seen_cells_around_blips();
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        if (!move_group_flags[slot])
            continue;
        SOLDIER &soldier = current_soldier(slot);
        int x, y;
        // Each flagged soldier goes one cell along his own facing, so members facing different
        // ways part. No cell is tested here; walk_forward tests the way before each step after the
        // first.
        cell_at(soldier, {1, 0}, x, y);
        soldier.x = x;
        soldier.y = y;
        soldier.activity += 1;
        grant_free_shot(soldier);
        // Comes after x and y are set, so the item lands on the new cell.
        carry_along(soldier);
    }
}
