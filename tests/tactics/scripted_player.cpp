// The scripted player: a simple-minded player of whole missions, headless.
#include "tests/tactics/scripted_player.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/message_log.h"
#include "core/options.h"
#include "core/records.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/view.h"
#include "tests/tactics/fixtures.h"

// ---- The scripted player ------------------------------------------------------------------------

std::vector<std::string> scripted_player_trace;
void (*scripted_action_check)() = nullptr;

namespace {

int done_round = -1;             // the round the done flags below belong to
int done_this_round[SQUAD_SIZE]; // soldiers the script has given up on this round

// The distances are kept on the map with a border of one cell round it, (x + 1) * PADDED + y + 1,
// so that a step to a neighbour needs no test of the map's edge.
constexpr int PADDED = MAP_SIZE + 2;
int goal_distance[PADDED * PADDED]; // steps to the nearest goal, -1 unreachable
uint8_t open_cell[PADDED * PADDED]; // a cell he walks on; never the border

bool walkable(int x, int y) {
    return is_on_map(x, y) && cell_logic(x, y) == LOGIC_NORMAL;
}

// The goals the distances were last measured to, and the map they were measured on: while
// neither changes the distances stand.
int goal_cells[MAP_CELLS], goal_count = -1;
LOGIC_KEPT measured_logic;
bool open_cells_measured = false; // open_cell holds the cells of measured_logic

// The cells the distances count from: open markers; without them the enemy, and while none is
// on the map, the entry points it comes through.
int find_goal_cells(int (&cells)[MAP_CELLS]) {
    static int goal_flags[MAP_CELLS];
    int count = 0;
    auto add_goal = [&](int x, int y) {
        if (walkable(x, y) && !goal_flags[x * MAP_SIZE + y]) {
            goal_flags[x * MAP_SIZE + y] = 1;
            cells[count++] = x * MAP_SIZE + y;
        }
    };
    const MISSION &mission = current_mission_record();
    for (int m = 0; m < objective_marker_count; ++m) {
        const OBJECTIVE_MARKER &marker = mission.objective_markers[m];
        if (marker.state == MARKER_OPEN)
            add_goal(marker.x, marker.y);
    }
    // A mission without open markers (kill the aliens, kill the leader) sends him after the
    // enemy, and while none is on the map, to the entry points it comes through.
    const bool no_markers = count == 0;
    for (int e = 0; no_markers && e < MAX_ENEMIES; ++e)
        add_goal(enemies[e].x, enemies[e].y);
    for (int i = 0; count == 0 && i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; ++i)
        add_goal(mission.enemy_spawns[i].x, mission.enemy_spawns[i].y);
    for (int k = 0; k < count; ++k)
        goal_flags[cells[k]] = 0;
    return count;
}

// Walking steps (four ways, doors counted as open) from every cell to the nearest goal.
void measure_goal_distances() {
    static int cells[MAP_CELLS];
    const int count = find_goal_cells(cells);
    const MISSION &mission = current_mission_record();
    const bool same_map = !logic_changed(measured_logic, mission) && open_cells_measured;
    if (same_map && count == goal_count && std::memcmp(cells, goal_cells, sizeof(int) * count) == 0)
        return;
    goal_count = count;
    std::memcpy(goal_cells, cells, sizeof(int) * count);
    if (!same_map) {
        open_cells_measured = true;
        for (int x = 0; x < MAP_SIZE; ++x)
            for (int y = 0; y < MAP_SIZE; ++y)
                open_cell[(x + 1) * PADDED + y + 1] =
                    mission.logic[x * LOGIC_STRIDE + y] == LOGIC_NORMAL;
    }
    // Breadth first from every goal at once: the order the cells are taken in leaves the
    // distances as they are.
    static int queue[MAP_CELLS];
    for (int &d : goal_distance)
        d = -1;
    for (int k = 0; k < count; ++k) {
        const int cell = (cells[k] / MAP_SIZE + 1) * PADDED + cells[k] % MAP_SIZE + 1;
        goal_distance[cell] = 0;
        queue[k] = cell;
    }
    static const int steps[4] = {-1, PADDED, 1, -PADDED};
    for (int head = 0, tail = count; head < tail; ++head) {
        const int from = queue[head], next = goal_distance[from] + 1;
        for (int step : steps) {
            const int to = from + step;
            if (!open_cell[to] || goal_distance[to] != -1)
                continue;
            goal_distance[to] = next;
            queue[tail++] = to;
        }
    }
}

int distance_at(int x, int y) {
    return is_on_map(x, y) ? goal_distance[(x + 1) * PADDED + y + 1] : -1;
}

void note(int slot, int code, int x, int y) {
    char line[96];
    std::snprintf(line, sizeof line, "round %d soldier %d did %d at %d,%d", round_number, slot,
                  code, x, y);
    scripted_player_trace.push_back(line);
}

int act(int code, int door_index = 0, int aim_x = -1, int aim_y = -1) {
    const int slot = selected_soldier;
    const int x = current_soldier(slot).x, y = current_soldier(slot).y;
    int done = perform_offered_action(code, door_index, aim_x, aim_y);
    if (done) {
        note(slot, code, x, y);
        if (scripted_action_check)
            scripted_action_check();
    }
    return done;
}

// An enemy he sees inside his cone, -1 none.
int enemy_in_cone(const SOLDIER &soldier) {
    for (int e = 0; e <= enemy_last_index && e < MAX_ENEMIES; ++e) {
        const ENEMY &enemy = enemies[e];
        if (is_on_map(enemy.x, enemy.y) &&
            soldier.vision[enemy.x * MAP_SIZE + enemy.y] >= VISION_IN_CONE)
            return e;
    }
    return -1;
}

int try_shooting(const SOLDIER &soldier) {
    int e = enemy_in_cone(soldier);
    if (e == -1)
        return 0;
    fire_mode = 1;
    int done = act(ACTION_ATTACK, 0, enemies[e].x, enemies[e].y);
    if (fire_mode != 0)
        fire_mode = 0;
    return done;
}

int try_door() {
    int first = find_door_in_front(0);
    int second = first == -1 ? -1 : find_door_in_front(first + 1);
    const int doors[2] = {first, second};
    for (int index = 0; index < 2; ++index)
        if (doors[index] != -1 &&
            current_mission_record().doors[doors[index]].state == DOOR_CLOSED &&
            act(ACTION_OPEN_DOOR, index))
            return 1;
    return 0;
}

// A step toward the goal, or a turn toward the side that leads there.
int try_walking(const SOLDIER &soldier) {
    int here = distance_at(soldier.x, soldier.y);
    if (here <= 0)
        return 0;
    static const int fx[4] = {0, 1, 0, -1}, fy[4] = {-1, 0, 1, 0};
    const int f = soldier.facing & 3, r = (f + 1) & 3, l = (f + 3) & 3;
    int ahead = distance_at(soldier.x + fx[f], soldier.y + fy[f]);
    if (ahead != -1 && ahead < here) {
        int far = distance_at(soldier.x + 2 * fx[f], soldier.y + 2 * fy[f]);
        if (far != -1 && far < ahead && act(ACTION_MOVE_FORWARD_2))
            return 1;
        if (act(ACTION_MOVE_FORWARD))
            return 1;
    }
    int right = distance_at(soldier.x + fx[r], soldier.y + fy[r]);
    int left = distance_at(soldier.x + fx[l], soldier.y + fy[l]);
    int diagonal_right = distance_at(soldier.x + fx[f] + fx[r], soldier.y + fy[f] + fy[r]);
    int diagonal_left = distance_at(soldier.x + fx[f] + fx[l], soldier.y + fy[f] + fy[l]);
    if (diagonal_right != -1 && diagonal_right < here - 1 && act(ACTION_MOVE_FORWARD_RIGHT))
        return 1;
    if (diagonal_left != -1 && diagonal_left < here - 1 && act(ACTION_MOVE_FORWARD_LEFT))
        return 1;
    if (right != -1 && right < here && act(ACTION_TURN_RIGHT))
        return 1;
    if (left != -1 && left < here && act(ACTION_TURN_LEFT))
        return 1;
    // The way ahead is taken; turning round lets him try another way next time.
    if (ahead == -1 || ahead >= here)
        return act(ACTION_TURN_RIGHT);
    return 0;
}

bool can_still_act(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    return soldier.status == SOLDIER_ON_MAP && soldier.overwatch == 0 && soldier.ap > 0 &&
           !done_this_round[slot];
}

std::string fault(const char *what, int index) {
    return std::string(what) + " " + std::to_string(index);
}

} // namespace

std::string board_fault() {
    static int bodies[MAP_CELLS];
    for (int &cell : bodies)
        cell = 0;
    int on_map = 0;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status != SOLDIER_ON_MAP)
            continue;
        on_map++;
        if (!is_on_map(soldier.x, soldier.y))
            return fault("soldier off the map:", s);
        if (++bodies[soldier.x * MAP_SIZE + soldier.y] > 1)
            return fault("two bodies on the cell of soldier", s);
        if (soldier.ap < 0 || soldier.ap > 4)
            return fault("action points out of range: soldier", s);
    }
    if (on_map != alive_soldiers)
        return "alive_soldiers " + std::to_string(alive_soldiers) + " with " +
               std::to_string(on_map) + " on the map";
    if (squad_command_points < 0 || squad_command_points > 6)
        return fault("command points out of range:", squad_command_points);
    if (enemy_last_index < -1 || enemy_last_index >= MAX_ENEMIES)
        return fault("enemy_last_index out of range:", enemy_last_index);
    for (int e = 0; e < MAX_ENEMIES; e++) {
        const ENEMY &enemy = enemies[e];
        if (enemy.x == -1)
            continue;
        if (e > enemy_last_index)
            return fault("enemy above enemy_last_index:", e);
        if (!is_on_map(enemy.x, enemy.y))
            return fault("enemy off the map:", e);
        if (++bodies[enemy.x * MAP_SIZE + enemy.y] > 1)
            return fault("two bodies on the cell of enemy", e);
        if (enemy.ap < 0 || enemy.ap > LEADER_PHASE_AP)
            return fault("action points out of range: enemy", e);
        if (enemy.amount < BLIP_REVEALED || enemy.amount > BLIP_HYBRID)
            return fault("blip content out of range: enemy", e);
        if (enemy.kind < 0 || enemy.kind >= ENEMY_KINDS)
            return fault("kind out of range: enemy", e);
        const int target = enemy.target_id;
        if (target != -1 && (target < 0 || target >= SQUAD_SIZE) && target != 1000 &&
            target != 2000)
            return fault("target out of range: enemy", e);
    }
    return "";
}

void reset_scripted_player() {
    done_round = -1;
    goal_count = -1; // a new map: measured afresh
    scripted_player_trace.clear();
}

int scripted_player_frame() {
    if (done_round != round_number) {
        done_round = round_number;
        for (int &flag : done_this_round)
            flag = 0;
    }
    if (selected_soldier == -1 || !can_still_act(selected_soldier)) {
        int next = -1;
        for (int slot = 0; slot < SQUAD_SIZE && next == -1; ++slot)
            if (can_still_act(slot))
                next = slot;
        if (next == -1) {
            scripted_player_trace.push_back("round " + std::to_string(round_number) + " ends");
            end_turn_state = 2;
            return 0;
        }
        select_soldier(next, 0, 0);
    }
    measure_goal_distances();
    const SOLDIER &soldier = current_soldier(selected_soldier);
    fire_mode = 0;
    const bool escaping = current_mission_record().objective_type == OBJECTIVE_ESCAPE &&
                          find_marker_at(soldier.x, soldier.y) != -1;
    if (try_shooting(soldier) || (escaping && act(ACTION_ESCAPE)) || try_door() ||
        try_walking(soldier))
        return 1;
    done_this_round[selected_soldier] = 1;
    return 0;
}

SCRIPTED_MISSION_RESULT play_scripted_mission(int max_rounds, void (*after_setup)()) {
    start_mission();
    if (after_setup)
        after_setup();
    update_squad_los();
    reset_scripted_player();
    scripted_player = scripted_player_frame;
    while (mission_outcome == -1 && round_number < max_rounds)
        play_round();
    end_mission();
    scripted_player = nullptr;

    SCRIPTED_MISSION_RESULT result{mission_outcome, round_number, 0, 0, 0, enemies_killed, {}, {}};
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        result.escaped += current_soldier(slot).status == SOLDIER_ESCAPED;
        result.dead += current_soldier(slot).status == SOLDIER_DEAD;
    }
    for (const ENEMY &enemy : enemies)
        result.enemies_left += enemy.x != -1;
    for (const auto &line : log_text)
        if (line)
            result.log.push_back(*line);
    result.trace = scripted_player_trace;
    return result;
}
