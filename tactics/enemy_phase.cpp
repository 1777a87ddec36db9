// The enemy phase: preparing the enemies, feeding the entry points and running the passes.
#include "tactics/enemy_phase.h"

#include <allegro.h>

#include <algorithm>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/sound_slots.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemy_actions.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/waypoints.h"

int enemy_action_flags[MAX_ENEMIES];
int enemy_phase_ap_level = 0;
int enemy_phase_max_ap = 0;
int scanner_ping_level = 100;
int enemy_phase_over = 0;

namespace {

// Two passes in a row that spend no action point are stuck (a walk to a goal that is no target,
// say): the enemies at the level then lose one each, so that every phase ends; and no phase
// runs more passes than this.
constexpr int PASS_LIMIT = 1000;
constexpr int SCANNER_PING_VOLUME = 128;

MISSION &mission() {
    return current_mission_record();
}

ENEMY_SPAWN &spawn_at(int i) {
    return mission().enemy_spawns[i];
}

int spawn_total() {
    return std::min(enemy_spawn_count, MAX_ENEMY_SPAWNS);
}

// The soldiers on the map on overwatch, whose grids alone can hold VISION_OVERWATCH cells that
// count. An enemy's turn or step may end a soldier's overwatch or his life, so the list is made
// again after each.
struct WATCHERS {
    int count = 0;
    const VISION_CELL *vision[SQUAD_SIZE];
};

WATCHERS find_watchers() {
    WATCHERS watchers;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP && soldier.overwatch != 0)
            watchers.vision[watchers.count++] = soldier.vision;
    }
    return watchers;
}

// get_squad_visibility(x, y, 1, -1, 1) == VISION_OVERWATCH: the highest a grid holds, which
// counts only from a soldier on overwatch.
bool seen_near_by_overwatch(const WATCHERS &watchers, int x, int y) {
    if (!is_on_map(x, y))
        return false;
    for (int i = 0; i < watchers.count; i++)
        if (watchers.vision[i][x * MAP_SIZE + y] == VISION_OVERWATCH)
            return true;
    return false;
}

bool closed_door_on(int x, int y) {
    return find_door_at(x, y, 1) != -1;
}

int total_enemy_ap() {
    int total = 0;
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e))
            total += std::max(enemies[e].ap, 0);
    return total;
}

// Plans the enemies that have no target; with none, the network is not even rebuilt for them.
void plan_enemies_without_target() {
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e) && enemies[e].target_id == -1) {
            plan_enemy_moves(-1, 0, 1);
            return;
        }
}

bool any_enemy_left() {
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e))
            return true;
    return false;
}

// The best of each cell of `seen` and of the soldier's grid as the overwatch rule reads it; the
// first soldier's grid is kept against nothing (0) in place of `seen`. A phase sweeps every
// soldier's grid whole, so the sweep runs as wide as the processor allows.
AS_WIDE_AS_THE_PROCESSOR void keep_best_sight(VISION_CELL *seen, const VISION_CELL *vision,
                                              bool on_overwatch, bool first) {
    const VISION_CELL nothing = 0;
    if (first && on_overwatch)
        for (int cell = 0; cell < MAP_CELLS; cell++)
            seen[cell] = std::max(nothing, vision[cell]);
    else if (first)
        for (int cell = 0; cell < MAP_CELLS; cell++)
            seen[cell] = std::max(nothing, VISION_CELL(overwatch_graded(vision[cell], false)));
    else if (on_overwatch)
        for (int cell = 0; cell < MAP_CELLS; cell++)
            seen[cell] = std::max(seen[cell], vision[cell]);
    else
        for (int cell = 0; cell < MAP_CELLS; cell++)
            seen[cell] = std::max(seen[cell], VISION_CELL(overwatch_graded(vision[cell], false)));
}

// The noise of every cell that is not void gains what `seen` holds of it; the rows of the logic
// grid lie LOGIC_STRIDE apart.
AS_WIDE_AS_THE_PROCESSOR void add_seen_to_noise(const VISION_CELL *seen, const int *logic) {
    for (int x = 0; x < MAP_SIZE; x++) {
        const int *row_logic = &logic[x * LOGIC_STRIDE];
        const VISION_CELL *row_seen = &seen[x * MAP_SIZE];
        int *row_noise = &noise_map[x * MAP_SIZE];
        for (int y = 0; y < MAP_SIZE; y++) // with no branch, so that the loop runs wide
            row_noise[y] += int(row_seen[y]) & -int(row_logic[y] != LOGIC_VOID);
    }
}

// What the squad watches draws the enemy's attention. Every cell that is not void gains
// the best sight a soldier on the map has of it, get_squad_visibility(x, y, 1, -1, 1) (an
// overwatch cell counts as a cone cell while its soldier is not on overwatch), read here from
// the soldiers' grids in one sweep. A grid holds VISION_ values from VISION_UNSEEN up, so the
// best of them and nothing (0) fits a grid cell's type.
void raise_noise() {
    static VISION_CELL seen[MAP_CELLS];
    bool first = true;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP) {
            keep_best_sight(seen, soldier.vision, soldier.overwatch != 0, first);
            first = false;
        }
    }
    if (first)
        std::fill(std::begin(seen), std::end(seen), VISION_CELL(0));
    add_seen_to_noise(seen, mission().logic);
}

// At the end of the phase every noise above nothing fades by one.
AS_WIDE_AS_THE_PROCESSOR void fade_noise() {
    for (int &noise : noise_map)
        noise -= noise > 0 ? 1 : 0;
}

// An enemy in a flame whose next step is another flame may lose heart.
void hesitate_in_flames(ENEMY &enemy) {
    if (!first_item_is_flame(enemy.x, enemy.y)) {
        enemy.in_flames = 0;
        return;
    }
    enemy.in_flames = 1;
    if (!enemy_has_step(enemy) ||
        !first_item_is_flame(enemy.x + enemy.steps[0][0], enemy.y + enemy.steps[0][1]) ||
        enemy.ap >= 7)
        return;
    if (enemy.aggressive == 2)
        enemy.ap = 0;
    else if (enemy.aggressive == 1) {
        if (game_rand() % 2 == 0)
            enemy.ap = 0;
        else
            enemy.aggressive = 0;
    }
}

void hand_out_action_points() {
    // Nothing comes onto a cell while the points are handed out: the flames are asked of the
    // held cells.
    hold_board_cells(HELD_ITEMS);
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_enemy_on_map(e) || enemies[e].active != 1)
            continue;
        ENEMY &enemy = enemies[e];
        if (enemy.kind == ENEMY_KIND_LEADER)
            enemy.ap = LEADER_PHASE_AP;
        else if (enemy.kind == ENEMY_KIND_HYBRID) {
            enemy.ap = HYBRID_PHASE_AP;
            enemy.restlessness = game_rand() % 5;
        } else
            enemy.ap = mission().blip_size_min == BLIP_HYBRID ? HYBRID_PHASE_AP : ALIEN_PHASE_AP;
        if (round_number < enemy.wakeup_round)
            enemy.ap = 0;
        enemy.spawned_this_phase = enemy.revealed_this_phase = 0;
        enemy.blocked = enemy.aim_bonus = 0;
        hesitate_in_flames(enemy);
    }
    hold_board_cells(0);
}

// The aliens waiting at entry points come in where they can.
bool feed_entry_points() {
    for (int i = 0; i < spawn_total(); i++) {
        ENEMY_SPAWN &spawn = spawn_at(i);
        spawn.returned_blip = 0;
        if (spawn.pending_blips <= 0)
            continue;
        if (can_enter_cell(spawn.x, spawn.y, 1, 0, -1)) {
            spawn_blip(i, -1, -1, -1);
            continue;
        }
        if (closed_door_on(spawn.x, spawn.y)) {
            spawn.pending_blips = 0;
            continue;
        }
        spawn.pending_blips += pick_blip_content();
        if (spawn.pending_blips < MAX_PENDING_ALIENS)
            continue;
        spawn.pending_blips = MAX_PENDING_ALIENS;
        int soldier = find_soldier_at(spawn.x, spawn.y, -1);
        if (soldier != -1) {
            kill_soldier(soldier, 0, 1, 1, 0);
            if (alive_soldiers <= 0)
                return false;
        }
        // Only onto a cell they may enter: an enemy or a flame there keeps them waiting.
        if (can_enter_cell(spawn.x, spawn.y, 1, 0, -1))
            spawn_blip(i, -1, -1, -1);
    }
    return true;
}

// The reinforcements come in.
void send_reinforcements() {
    const MISSION &m = mission();
    int n = round_number < m.spawn_change_round ? m.spawn_rate_before : m.spawn_rate_after;
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e) && enemies[e].active == 1)
            enemies[e].spawned_this_phase = 0;
    if (n <= 0 || spawn_total() == 0)
        return;
    rebuild_dynamic_hubs();
    link_hubs();
    score_entry_points();
    for (int k = 0; k < n; k++) {
        int i = pick_reinforcement_entry();
        if (i == -1)
            continue;
        ENEMY_SPAWN &spawn = spawn_at(i);
        if (get_walk_distance_to_soldier(spawn.x, spawn.y, -1, 0, 1) <= REINFORCEMENT_NEAR_STEPS) {
            spawn.pending_blips =
                std::min(spawn.pending_blips + pick_blip_content(), MAX_PENDING_ALIENS);
            continue;
        }
        int blip = spawn_blip(i, -1, -1, -1);
        if (is_enemy_on_map(blip))
            enemies[blip].spawned_this_phase = 1;
        spawn.spawned_this_round = 1;
    }
}

// Before the passes: the leader wakes, the progress bar's length, overwatch fire at the newly
// revealed.
void prepare_enemies() {
    enemy_phase_max_ap = 0;
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_enemy_on_map(e))
            continue;
        ENEMY &enemy = enemies[e];
        if (enemy.kind == ENEMY_KIND_LEADER && enemy.active != 1 &&
            ((enemy.target_distance >= 1 && enemy.target_distance <= 7) ||
             squad_sees(enemy.x, enemy.y)))
            enemy.active = 1;
        if (enemy.kind == ENEMY_KIND_LEADER)
            enemy_phase_max_ap = LEADER_PHASE_AP;
        else if (enemy.kind == ENEMY_KIND_HYBRID) {
            if (enemy_phase_max_ap == 0)
                enemy_phase_max_ap = HYBRID_PHASE_AP;
        } else
            enemy_phase_max_ap = std::max(enemy_phase_max_ap, ALIEN_PHASE_AP);
        if (enemy.revealed_this_phase)
            draw_overwatch_fire(e);
        enemies[e].revealed_this_phase = enemies[e].engaging_other = 0;
    }
}

// In a pass: a large blip with room around it may show itself early.
void reveal_large_blips_early() {
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_blip(e))
            continue;
        const int content = enemies[e].amount;
        if (content < 4 || content > BLIP_MAX_ALIENS)
            continue;
        count_blip_free_squares(e);
        const int d = blip_free_square_count - content;
        bool reveal = false;
        if (d >= 0)
            reveal = pick_random(2) == 0;
        else if (d == -1 && content > 4)
            reveal = pick_random(4) == 0;
        else if (d == -2 && content > 5)
            reveal = pick_random(5) == 0;
        if (reveal)
            reveal_blip(e, 1);
    }
}

// In a pass: a blip about to step into the squad's sight shows what it is.
void reveal_blips_stepping_into_sight() {
    bool any = false;
    for (int e = 0; e <= enemy_last_index; e++) {
        if (is_blip(e) && enemies[e].amount > 0 && enemies[e].target_distance > 0 &&
            enemy_has_step(enemies[e])) {
            const int nx = enemies[e].x + enemies[e].steps[0][0];
            const int ny = enemies[e].y + enemies[e].steps[0][1];
            if (squad_sees(nx, ny) && find_enemy_at(nx, ny) == -1) {
                reveal_blip(e, 1);
                any = true;
            }
        }
        if (any)
            plan_enemies_without_target();
    }
}

bool at_level(const ENEMY &enemy) {
    return enemy.ap >= enemy_phase_ap_level;
}

bool has_target(const ENEMY &enemy) {
    return enemy.target_id != -1;
}

void turn_enemies_in_overwatch_arcs() {
    WATCHERS watchers = find_watchers();
    for (int e = 0; e <= enemy_last_index && !enemy_phase_over; e++)
        if (is_enemy_on_map(e) && has_target(enemies[e]) && at_level(enemies[e]) &&
            seen_near_by_overwatch(watchers, enemies[e].x, enemies[e].y)) {
            turn_enemies(e);
            watchers = find_watchers();
        }
    if (!enemy_phase_over)
        turn_enemies(-1);
}

void fire_hybrids() {
    for (int e = 0; e <= enemy_last_index && !enemy_phase_over; e++)
        if (is_enemy_on_map(e) && enemies[e].kind == ENEMY_KIND_HYBRID && at_level(enemies[e]) &&
            !enemies[e].spawned_this_phase && enemies[e].restlessness == 0)
            resolve_hybrid_fire(e);
}

// The hub the enemy's path leads to, -1 none or out of the network.
int target_hub_type(const ENEMY &enemy) {
    if (enemy.target_hub < 0 || enemy.target_hub >= hub_count || enemy.target_hub >= MAX_HUBS)
        return -1;
    return hubs[enemy.target_hub].type;
}

void fight_in_close_combat() {
    const int objective = mission().objective_type;
    for (int e = 0; e <= enemy_last_index && !enemy_phase_over; e++) {
        if (!is_enemy_on_map(e))
            continue;
        const ENEMY &enemy = enemies[e];
        if (!at_level(enemy) || !has_target(enemy) || enemy.target_distance != 1 ||
            enemy.amount == BLIP_EMPTY || enemy.spawned_this_phase)
            continue;
        if (is_tunnel_cell(enemy.x, enemy.y) &&
            find_tunnel_opening_at(enemy.target_x, enemy.target_y, 0) == -1)
            continue;
        const int type = target_hub_type(enemy);
        int target;
        if (type == HUB_PROTECT_MARKER && objective == OBJECTIVE_PROTECT_ITEMS)
            target = ENEMY_TARGET_ITEM;
        else if (type == HUB_LEADER_HOME || type == HUB_PROTECT_MARKER)
            continue;
        else
            target = enemy_target_soldier(e);
        if (target == -1)
            continue;
        const int result = resolve_enemy_close_combat(e, target);
        if (is_enemy_on_map(e)) {
            const bool soldier_lives =
                target != ENEMY_TARGET_ITEM && current_soldier(target).status == SOLDIER_ON_MAP;
            enemies[e].engaging_other = soldier_lives ? 1 : 0;
            draw_overwatch_fire(e);
            enemies[e].engaging_other = 0;
        }
        if (result == 1 && !enemy_phase_over)
            plan_enemy_moves(-1, 0, 0);
    }
}

// In a pass: enemies under a soldier's overwatch act one at a time.
void move_enemies_under_overwatch() {
    WATCHERS watchers = find_watchers();
    for (int e = 0; e <= enemy_last_index && !enemy_phase_over; e++) {
        if (!is_enemy_on_map(e) || !has_target(enemies[e]) || !at_level(enemies[e]))
            continue;
        const ENEMY &enemy = enemies[e];
        if (!seen_near_by_overwatch(watchers, enemy.x, enemy.y) &&
            !seen_near_by_overwatch(watchers, enemy.x + enemy.steps[0][0],
                                    enemy.y + enemy.steps[0][1]))
            continue;
        open_doors_for_enemies(e);
        open_tunnels_for_enemies(e);
        step_enemies(e);
        watchers = find_watchers();
        if (is_enemy_on_map(e) && enemy_has_step(enemies[e]) &&
            squad_sees(enemies[e].x + enemies[e].steps[0][0],
                       enemies[e].y + enemies[e].steps[0][1]))
            queue_voice_over("enemyinow", 0, -1, 20, 0);
    }
}

// In a pass, after those under overwatch: the other enemies step, with the blocked count of the
// passes before.
void move_remaining_enemies(int &blocked_in_a_row) {
    open_doors_for_enemies(-1);
    if (enemy_phase_over)
        return;
    open_tunnels_for_enemies(-1);
    if (enemy_phase_over)
        return;
    for (int e = 0; e <= enemy_last_index; e++)
        enemies[e].blocked = 0;
    blocked_in_a_row = step_enemies(-1) ? blocked_in_a_row + 1 : 0;
    if (blocked_in_a_row < 2 || enemy_phase_over)
        return;
    blocked_in_a_row = 0;
    rebuild_dynamic_hubs();
    link_hubs();
    // A plan reads of the other enemies only where they stand, so the blocked are all changed
    // first and then planned together.
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_enemy_on_map(e) || !enemies[e].blocked)
            continue;
        ENEMY &enemy = enemies[e];
        enemy.ap = std::max(enemy.ap - 1, 0);
        enemy.aggressive = 1;
        enemy.target_mode = 0;
    }
    plan_chosen_enemies([](int e) { return enemies[e].blocked != 0; });
}

// At the end of a pass: PGUP and PGDN change the enemy's animation speed while the phase runs.
void follow_speed_keys() {
    const bool down = key_held(KEY_PGDN), up = key_held(KEY_PGUP);
    if (down)
        OPTIONS.anim_ai_speed = std::max(OPTIONS.anim_ai_speed - 1, 1);
    else if (up)
        OPTIONS.anim_ai_speed = std::min(OPTIONS.anim_ai_speed + 1, 10);
    present_frame();
    if (down || up)
        wait_frame(250, 1);
}

void show_pass() {
    if (scanner_ping_level == 1 && OPTIONS.scanner == 1)
        play_sound(SOUND_SCANNER_ITEM, SCANNER_PING_VOLUME, 0, 1000);
    update_squad_los();
    build_lightmap(-1, -1, -1);
    render_layers(0, 20, 0);
    follow_speed_keys();
    if (scanner_ping_level > enemy_phase_ap_level && any_enemy_left() &&
        mission().scanner_mode < 2) {
        play_sound(SOUND_SCANNER_ITEM, SCANNER_PING_VOLUME, 0, 1000);
        scanner_ping_level = enemy_phase_ap_level;
    }
}

// One pass at the current level; false when the phase is to end at once.
bool run_pass(int &blocked_in_a_row) {
    for (int i = 0; i < spawn_total(); i++) {
        const ENEMY_SPAWN &spawn = spawn_at(i);
        if (spawn.returned_blip > 0 && find_enemy_at(spawn.x, spawn.y) == -1 &&
            can_enter_cell(spawn.x, spawn.y, 1, 0, -1))
            spawn_blip(i, -1, -1, -1);
    }
    wait_frame(FRAME_START, 0);
    if (quit_enemy_phase_request) {
        open_ingame_options();
        quit_enemy_phase_request = 0;
        if (mission_aborted)
            return false;
    }
    reveal_large_blips_early();
    plan_enemies_without_target();
    empty_blip_reported = 0;
    build_placement_block_grid();
    for (int e = 0; e <= enemy_last_index; e++)
        enemies[e].replanned = 0;
    if (enemy_phase_over || mission_outcome == 0)
        return false;
    reveal_blips_stepping_into_sight();
    turn_enemies_in_overwatch_arcs();
    if (enemy_phase_over)
        return false;
    fire_hybrids();
    if (enemy_phase_over)
        return false;
    fight_in_close_combat();
    if (enemy_phase_over)
        return false;
    move_enemies_under_overwatch();
    if (enemy_phase_over)
        return false;
    move_remaining_enemies(blocked_in_a_row);
    if (enemy_phase_over)
        return false;
    show_pass();
    clamp_blip_contents();
    return true;
}

void end_phase() {
    enemy_phase_ap_level = 0;
    render_layers(0, 20, 0);
    present_frame();
    wait_frame(250, 1);
    for (int e = 0; e <= enemy_last_index; e++)
        if (enemies[e].x != -1 && cell_logic(enemies[e].x, enemies[e].y) == LOGIC_VOID)
            remove_enemy(e, 0);
    decay_hub_deaths();
    fade_noise();
    clamp_blip_contents();
}

} // namespace

void run_enemy_phase() {
    empty_blip_reported = enemy_phase_over = quit_enemy_phase_request = 0;
    raise_noise();
    hand_out_action_points();
    if (spawn_total() > 0 && !feed_entry_points())
        return;
    send_reinforcements();
    clamp_blip_contents();
    prepare_enemies();
    if (!any_enemy_left()) {
        end_phase();
        return;
    }
    plan_enemy_moves(-1, 0, 0);
    scanner_ping_level = 100;
    int blocked_in_a_row = 0, stale_in_a_row = 0;
    set_enemy_phase_ap_level();
    for (int pass = 0; enemy_phase_ap_level > 0 && pass < PASS_LIMIT; pass++) {
        const int ap_before = total_enemy_ap();
        const int level = enemy_phase_ap_level;
        if (!run_pass(blocked_in_a_row))
            return;
        stale_in_a_row = total_enemy_ap() >= ap_before ? stale_in_a_row + 1 : 0;
        if (stale_in_a_row >= 2) {
            stale_in_a_row = 0;
            for (int e = 0; e <= enemy_last_index; e++)
                if (is_enemy_on_map(e) && enemies[e].ap >= level)
                    enemies[e].ap--;
        }
        set_enemy_phase_ap_level();
    }
    end_phase();
}

int set_enemy_phase_ap_level() {
    int level = 0;
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e) && enemy_has_step(enemies[e]))
            level = std::max(level, enemies[e].ap);
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_enemy_on_map(e) || enemy_has_step(enemies[e]))
            continue;
        ENEMY &enemy = enemies[e];
        // One that sleeps, or has not woken yet, is not handed points it never had.
        if (enemy.active != 1 || round_number < enemy.wakeup_round)
            continue;
        enemy.ap = std::max(level - 1, 0);
    }
    enemy_phase_ap_level = level;
    return level;
}

int find_next_enemy(int from, int to) {
    if (debug_mode && key_held(KEY_F2))
        for (ENEMY &enemy : enemies)
            enemy.ap = 0;
    // Every enemy is asked at every pick of a step: its tests are made with one branch for all.
    int best = -1, best_distance = 0;
    for (int e = std::max(from, 0); e <= to && e < MAX_ENEMIES; e++) {
        const ENEMY &enemy = enemies[e];
        const bool next = is_on_map_unbranched(enemy.x, enemy.y) & (enemy.blocked == 0) &
                          (enemy.replanned == 0) & has_target(enemy) & at_level(enemy) &
                          (enemy.target_distance < 1000) &
                          (best == -1 || enemy.target_distance < best_distance);
        if (next) {
            best = e;
            best_distance = enemy.target_distance;
        }
    }
    return best;
}

void build_placement_block_grid() {
    clear_placement_blocks();
    const MISSION &m = mission();
    for (int i = 0; i < 100 && i < MAX_ITEMS; i++)
        if (m.items[i].type == ITEM_FLAME)
            block_placement_at(m.items[i].x, m.items[i].y);
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_enemy_on_map(e))
            block_placement_at(enemies[e].x, enemies[e].y);
}

namespace {

bool is_reinforcement_candidate(int i) {
    const ENEMY_SPAWN &spawn = spawn_at(i);
    return spawn.path_score != -1 && find_enemy_at(spawn.x, spawn.y) == -1 &&
           spawn.pending_blips == 0 && !spawn.spawned_this_round;
}

int lowest_scored_candidate() {
    int best = -1;
    for (int i = 0; i < spawn_total(); i++) {
        if (!is_reinforcement_candidate(i))
            continue;
        if (best == -1) {
            best = i;
            continue;
        }
        if (spawn_at(i).path_score >= spawn_at(best).path_score)
            continue;
        // A far entry point takes the place of a nearer best only on a coin toss.
        if (spawn_at(i).path_depth < 6 || game_rand() % 2 == 0)
            best = i;
    }
    return best;
}

// The candidate with the highest score below `limit` (no limit when limit is 0), -1 none.
int highest_scored_candidate(int limit) {
    int best = -1;
    for (int i = 0; i < spawn_total(); i++) {
        if (!is_reinforcement_candidate(i))
            continue;
        const int score = spawn_at(i).path_score;
        if (limit != 0 && score >= limit)
            continue;
        if (best == -1 || score > spawn_at(best).path_score)
            best = i;
    }
    return best;
}

int random_scored_entry() {
    bool any = false;
    for (int i = 0; i < spawn_total(); i++)
        any |= spawn_at(i).path_score != -1 && !spawn_at(i).spawned_this_round;
    if (!any)
        return -1;
    int budget = 3;
    for (;;) {
        const int i = game_rand() % spawn_total();
        const ENEMY_SPAWN &spawn = spawn_at(i);
        if (spawn.path_score == -1 || spawn.spawned_this_round)
            continue;
        if (spawn.path_score < 251 || budget < 1)
            return i;
        budget -= spawn.path_score >= 1000 ? 1 : 2;
    }
}

} // namespace

int pick_reinforcement_entry() {
    if (spawn_total() == 0)
        return -1;
    const int type = mission().objective_type;
    const int r = game_rand() % (type == OBJECTIVE_FLAME || type == OBJECTIVE_RECOVER ? 6 : 8);
    int chosen = r <= 4   ? lowest_scored_candidate()
                 : r <= 6 ? random_scored_entry()
                          : highest_scored_candidate(250);
    if (chosen == -1)
        chosen = highest_scored_candidate(1000);
    if (chosen == -1)
        chosen = highest_scored_candidate(0);
    return chosen;
}

void score_entry_points() {
    for (int i = 0; i < spawn_total(); i++) {
        ENEMY_SPAWN &spawn = spawn_at(i);
        spawn.path_score = spawn.path_depth = -1;
        spawn.spawned_this_round = 0;
    }
    hold_search_tables(1);
    for (int i = 0; i < spawn_total(); i++) {
        const ENEMY_SPAWN &spawn = spawn_at(i);
        if (spawn.direction == SPAWN_LURKING || closed_door_on(spawn.x, spawn.y) ||
            !is_entry_point_active(i) || spawn.pending_blips != 0 ||
            first_item_is_flame(spawn.x, spawn.y))
            continue;
        search_best_hub_path(-1 - i, -1, 0, 0, 0);
    }
    hold_search_tables(0);
}
