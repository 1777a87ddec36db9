// The squad's standing orders: who is selected, overwatch with its payment and refund, jams,
// the move group and the one-level undo.
#include "tactics/orders.h"

#include <cstdint>
#include <cstring>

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

UNDO_RECORD undo_record = {0, -1, -1, -1, -1, 0, 0, -1, 0};
int previous_selected = -1;
int move_group[SQUAD_SIZE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int move_group_flags[SQUAD_SIZE];
int move_group_count = 0;

namespace {

bool is_slot(int slot) {
    return slot >= 0 && slot < SQUAD_SIZE;
}

// The selected soldier's voice when an enemy he can see stands on the map.
void announce_enemy_in_sight(int slot) {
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
    reset_move_group(-1);
    toggle_move_group_member(slot, 0);
    clear_undo_record();
    if (previous_selected != -1) {
        // A soldier who was left after acting forfeits the rest of his points.
        SOLDIER &previous = current_soldier(previous_selected);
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
        if (soldier.overwatch_refundable == 1) {
            soldier.ap += soldier.overwatch_ap_paid;
            squad_command_points += soldier.overwatch_cp_paid;
        }
        soldier.overwatch = soldier.overwatch_refundable = 0;
        soldier.head_target_angle = soldier.head_angle = 0;
        add_log_messagef(LOG_KIND_NORMAL, "Soldier %i disabled overwatch", slot + 1);
        return 1;
    }
    bool weapon_ready = (soldier.weapon == WEAPON_BOLTER && soldier.jammed == 0) ||
                        (soldier.weapon == WEAPON_CANNON && soldier.ammo > 0);
    if (soldier.status != SOLDIER_ON_MAP || !weapon_ready || soldier.overwatch != 0 ||
        soldier.ap + squad_command_points < 2)
        return 0;
    soldier.sustained_fire = 0;
    soldier.overwatch = game_rand() % 8 + 1;
    soldier.overwatch_refundable = 1;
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
    if (slot != -1)
        toggle_move_group_member(slot, 1);
}

void toggle_move_group_member(int slot, int click_sound) {
    if (!is_slot(slot))
        return;
    if (move_group_flags[slot] == 1) {
        remove_from_move_group(slot);
        pay_move_group_ap(-1);
        play_sound(SOUND_CLICK, 255, 0, 1000);
        return;
    }
    SOLDIER &soldier = current_soldier(slot);
    if (is_slot(selected_soldier) && soldier.facing != current_soldier(selected_soldier).facing)
        return;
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
            k = SQUAD_SIZE - 1; // the loop's step makes it entry 8
        }
    }
}

void set_undo_record(int action, int x, int y, int facing, int ap, int cp, int door,
                     int moved_flag) {
    undo_record = UNDO_RECORD{1, action, x, y, facing, ap, cp, door, moved_flag};
}

// ---- A pass that would change nothing -----------------------------------------------------------
//
// A pass rebuilds every grid from the board, except that an enemy blocks sight only where the
// squad already sees it: what it builds depends on the board and, of the grids it starts from,
// only on which soldier sees which enemy's cell. So when a pass changed nobody's sight of an
// enemy and nothing of the board, a pass on the same board from the grids it left builds them
// again cell for cell, explores, wakes and discovers nothing: it is not run while the board is
// still the one that pass saw.
//
// The grids and the explored cells are written only by passes and by a mission's setup or
// resume, which drop the record. The passes that do not come through here run in the enemy
// turn, where nothing is recorded or skipped, or follow a blip's reveal, which changes the enemy
// table in a way the player's turn cannot undo (a blip's content becomes revealed aliens, an empty
// blip goes): after one, the board is never again the recorded one. So the grids are still those
// the recorded pass left whenever the board is.

int reuse_settled_sight = 1;
int settled_sight_skips = 0, settled_sight_mismatches = 0;

namespace {

// What a pass reads of the board, and the blip contents that tell a reveal happened.
struct SIGHT_INPUTS {
    int chapter, shortcuts, door_count, objective_type, scanner_mode, n_enemy_spawns;
    int leader_active, leader_kind;
    int soldier[SQUAD_SIZE][6]; // status, cell, facing, weapon, ammo
    int door[MAX_DOORS][4];     // kind, cell, state
    int item[MAX_ITEMS][4];     // type, cell, blocks
    int enemy[MAX_ENEMIES][3];  // cell, content
    int spawn[MAX_ENEMY_SPAWNS][3];
    int tunnel[MAX_TUNNEL_OPENINGS][4];
};

struct SETTLED_SIGHT {
    int valid;
    SIGHT_INPUTS inputs;
    uint8_t seen[SQUAD_SIZE][MAX_ENEMIES];
};

SETTLED_SIGHT settled;

void soldier_sight_fields(int slot, int (&fields)[6]) {
    const SOLDIER &s = current_soldier(slot);
    const int values[6] = {s.status, s.x, s.y, s.facing, s.weapon, s.ammo};
    std::memcpy(fields, values, sizeof values);
}

void enemy_sight_fields(int e, int (&fields)[3]) {
    const int values[3] = {enemies[e].x, enemies[e].y, enemies[e].amount};
    std::memcpy(fields, values, sizeof values);
}

void door_sight_fields(const DOOR &door, int (&fields)[4]) {
    const int values[4] = {door.kind, door.x, door.y, door.state};
    std::memcpy(fields, values, sizeof values);
}

void capture_sight_inputs(SIGHT_INPUTS &in) {
    const MISSION &mission = current_mission_record();
    in.chapter = current_chapter;
    in.shortcuts = los_shortcuts;
    in.door_count = door_count;
    in.objective_type = mission.objective_type;
    in.scanner_mode = mission.scanner_mode;
    in.n_enemy_spawns = mission.n_enemy_spawns;
    in.leader_active = enemies[0].active;
    in.leader_kind = enemies[0].kind;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        soldier_sight_fields(slot, in.soldier[slot]);
    for (int d = 0; d < MAX_DOORS; ++d)
        door_sight_fields(mission.doors[d], in.door[d]);
    for (int i = 0; i < MAX_ITEMS; ++i) {
        const ITEM &item = mission.items[i];
        const int fields[4] = {item.type, item.x, item.y, item.blocks};
        std::memcpy(in.item[i], fields, sizeof fields);
    }
    for (int e = 0; e < MAX_ENEMIES; ++e)
        enemy_sight_fields(e, in.enemy[e]);
    for (int i = 0; i < MAX_ENEMY_SPAWNS; ++i) {
        const ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
        const int fields[3] = {spawn.x, spawn.y, spawn.discovered};
        std::memcpy(in.spawn[i], fields, sizeof fields);
    }
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; ++t) {
        const TUNNEL_OPENING &tunnel = mission.opened_tunnels[t];
        const int fields[4] = {tunnel.variant, tunnel.x, tunnel.y, tunnel.revealed};
        std::memcpy(in.tunnel[t], fields, sizeof fields);
    }
}

// Compared part by part, the parts that change most often first.
bool board_is(const SIGHT_INPUTS &recorded) {
    const MISSION &mission = current_mission_record();
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        int fields[6];
        soldier_sight_fields(slot, fields);
        if (std::memcmp(recorded.soldier[slot], fields, sizeof fields) != 0)
            return false;
    }
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        int fields[3];
        enemy_sight_fields(e, fields);
        if (std::memcmp(recorded.enemy[e], fields, sizeof fields) != 0)
            return false;
    }
    for (int d = 0; d < MAX_DOORS; ++d) {
        int fields[4];
        door_sight_fields(mission.doors[d], fields);
        if (std::memcmp(recorded.door[d], fields, sizeof fields) != 0)
            return false;
    }
    static SIGHT_INPUTS now;
    capture_sight_inputs(now);
    return std::memcmp(&now, &recorded, sizeof now) == 0;
}

// What a pass itself may change of the board: it wakes the leader, discovers entry points and
// shows tunnel openings.
bool pass_changed_the_board(const SIGHT_INPUTS &before) {
    const MISSION &mission = current_mission_record();
    if (enemies[0].active != before.leader_active)
        return true;
    for (int i = 0; i < MAX_ENEMY_SPAWNS; ++i)
        if (mission.enemy_spawns[i].discovered != before.spawn[i][2])
            return true;
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; ++t)
        if (mission.opened_tunnels[t].revealed != before.tunnel[t][3])
            return true;
    return false;
}

// Which soldier on the map sees which enemy's cell: all a pass takes of the grids it starts from.
void enemies_seen(uint8_t (&seen)[SQUAD_SIZE][MAX_ENEMIES]) {
    std::memset(seen, 0, sizeof seen);
    int cells[MAX_ENEMIES], records[MAX_ENEMIES], count = 0;
    for (int e = 0; e < MAX_ENEMIES; ++e)
        if (is_on_map(enemies[e].x, enemies[e].y)) {
            cells[count] = enemies[e].x * MAP_SIZE + enemies[e].y;
            records[count++] = e;
        }
    for (int slot = 0; slot < SQUAD_SIZE && count > 0; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status != SOLDIER_ON_MAP)
            continue;
        for (int k = 0; k < count; ++k)
            seen[slot][records[k]] = soldier.vision[cells[k]] >= 1;
    }
}

// Whether a pass after this one could see differently. Soldier s, traced, asks whether the squad
// sees an enemy's cell: soldiers before him answer from the grids this pass built, those after
// him from the grids it started from, a second pass from the grids this one built. So it can
// only see differently when what the soldiers after him saw of the enemy changed, and no
// soldier before him sees it now.
bool sight_of_enemies_changed(const uint8_t (&before)[SQUAD_SIZE][MAX_ENEMIES],
                              const uint8_t (&after)[SQUAD_SIZE][MAX_ENEMIES]) {
    if (std::memcmp(before, after, sizeof before) == 0)
        return false;
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        bool earlier_after[SQUAD_SIZE], seen_earlier = false, changed = false;
        for (int s = 0; s < SQUAD_SIZE; ++s) {
            earlier_after[s] = seen_earlier;
            seen_earlier = seen_earlier || after[s][e];
            changed = changed || before[s][e] != after[s][e];
        }
        bool later_before = false, later_after = false;
        for (int s = SQUAD_SIZE - 1; changed && s >= 0; --s) {
            if (later_before != later_after && !earlier_after[s])
                return true;
            later_before = later_before || before[s][e];
            later_after = later_after || after[s][e];
        }
    }
    return false;
}

bool sight_is_settled() {
    if (!settled.valid || !board_is(settled.inputs))
        return false;
    static uint8_t seen[SQUAD_SIZE][MAX_ENEMIES];
    enemies_seen(seen);
    return std::memcmp(seen, settled.seen, sizeof seen) == 0;
}

// Runs a pass and records it when a pass after it would change nothing.
int run_recorded_pass() {
    static uint8_t seen_before[SQUAD_SIZE][MAX_ENEMIES];
    settled.valid = 0;
    capture_sight_inputs(settled.inputs);
    enemies_seen(seen_before);
    int uncovered = update_squad_los();
    enemies_seen(settled.seen);
    settled.valid = !sight_of_enemies_changed(seen_before, settled.seen) &&
                    !pass_changed_the_board(settled.inputs);
    return uncovered;
}

// The tests' check: runs the pass that would be skipped and counts what it changed.
void check_settled_pass() {
    static int grids[SQUAD_SIZE][MAP_CELLS], explored[MAP_CELLS];
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        std::memcpy(grids[slot], current_soldier(slot).vision, sizeof grids[slot]);
    std::memcpy(explored, explored_cells, sizeof explored);
    const SETTLED_SIGHT before = settled;
    int uncovered = update_squad_los();
    bool same = uncovered == 0 && board_is(before.inputs) &&
                std::memcmp(explored, explored_cells, sizeof explored) == 0;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        same = same &&
               (current_soldier(slot).status != SOLDIER_ON_MAP ||
                std::memcmp(grids[slot], current_soldier(slot).vision, sizeof grids[slot]) == 0);
    if (!same) {
        settled_sight_mismatches++;
        settled.valid = 0;
    }
}

} // namespace

void forget_settled_sight() {
    settled.valid = 0;
}

void run_squad_los() {
    // Only in the player's turn: the enemy turn runs passes of its own.
    const bool reuse = reuse_settled_sight && ai_turn == 0;
    if (!reuse)
        settled.valid = 0;
    if (reuse && sight_is_settled()) {
        settled_sight_skips++;
        if (reuse_settled_sight == 2)
            check_settled_pass();
        return; // it would uncover nothing: the undo record stands
    }
    int uncovered = reuse ? run_recorded_pass() : update_squad_los();
    if (uncovered)
        clear_undo_record();
}

void clear_undo_record() {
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
    roll = roll < 0 ? -roll : roll;
    if (angle < 0)
        target = 6 * (roll % 3);
    else if (angle > 0)
        target = -6 * (roll % 3);
    else
        target = 6 * (roll % 5 - 2);
    if (target > 6 && !right_open)
        target = 6;
    if (target < -6 && !left_open)
        target = -6;
    return target;
}
