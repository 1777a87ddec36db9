// The enemy's actions in a pass of the enemy phase.
#include "tactics/enemy_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/message_log.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/sound_slots.h"
#include "core/stats.h"
#include "tactics/awards.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/view.h"
#include "tactics/waypoints.h"

// Carries out enemy actions during a pass of the enemy phase: turning, opening doors and tunnels,
// stepping, firing and close combat. Group actions share one pattern: clear enemy_action_flags,
// flag who acts (1 out of the squad's sight, 2 in it), animate, then apply the result and let
// soldiers on overwatch fire. An argument of -1 means the whole table, and then
// enemy_phase_ap_level decides who has points enough to act. Any shot, flame or merge can remove
// an enemy, so later loops test again that a flagged slot is still on the map. Hybrids fire after
// turning or stepping, and enemy_phase_over stops those loops once no soldier is alive.
int enemy_step_turn[MAX_ENEMIES];
// Optional hook, null when unused. step_enemies calls it after the steps are taken and the held
// board cells are released, but before hybrids and overwatch fire.
void (*enemy_step_check)() = nullptr;

namespace {

// The object wins ties, so an enemy needs a total of 6 or more to destroy it.
constexpr int ITEM_DEFENCE_ROLL = 5; // what an object holds out against
// Some picks in step_enemies end without costing a point, so this count is what brings its loop to
// an end.
constexpr int PICKS_BEFORE_TIRING = 1000;
constexpr int KIT_STAT_OFFSET = 5; // kits count after the five weapons

MISSION &mission() {
    return current_mission_record();
}

// Without a carried step this gives the enemy's own cell, so callers that need a real move test
// enemy_has_step first.
void next_cell(const ENEMY &enemy, int &x, int &y) {
    x = enemy.x + enemy.steps[0][0];
    y = enemy.y + enemy.steps[0][1];
}

// Facings are quarter turns, so opposite ones differ by 2: 0 and 2, or 1 and 3. Facings 0 and 3
// differ by 3 but are neighbours, and fail the test as they should.
bool face_to_face(int facing_a, int facing_b) {
    return std::abs((facing_a & 3) - (facing_b & 3)) == 2;
}

// On the map, with the level's points, a target and not planned again in this pass.
bool qualifies(int e) {
    return is_enemy_on_map(e) && enemies[e].ap >= enemy_phase_ap_level &&
           enemies[e].target_id != -1 && !enemies[e].replanned;
}

void clear_action_flags() {
    std::fill(std::begin(enemy_action_flags), std::end(enemy_action_flags), 0);
}

// Together with last_of this turns the argument e into a loop range: slot 7 gives 7..7, and -1
// gives 0 up to the last slot in use. With an empty table that range is 0..-1, and the loop does
// not run.
int first_of(int e) {
    return e == -1 ? 0 : e;
}

int last_of(int e) {
    return e == -1 ? std::min(enemy_last_index, MAX_ENEMIES - 1) : e;
}

// Gives the absolute eighth of a one-cell step, or -1 for (0, 0) and for anything longer than one
// cell.
int direction_of_step(int dx, int dy) {
    for (int d = 0; d < 8; d++)
        if (direction_dx[d] == dx && direction_dy[d] == dy)
            return d;
    return -1;
}

// Stops at 0, so an action charged to an enemy that has run out leaves no negative points behind.
void spend_point(ENEMY &enemy) {
    enemy.ap = std::max(enemy.ap - 1, 0);
}

// The enemy's best die against an object: three dice, as in every attack of the enemy phase;
// a hybrid one die less 2, the leader a die more.
int roll_enemy_against_item(int e) {
    // The results are 1 to 6 for aliens and the leader, and 1 to 4 for a hybrid, whose 6 less 2
    // stays below the object's 5. The leader's extra 1 is added later, by
    // resolve_enemy_close_combat, so it is not in the logged number.
    const int kind = enemies[e].kind;
    int count = kind == ENEMY_KIND_HYBRID ? 1 : kind == ENEMY_KIND_LEADER ? 4 : 3;
    int best = 0;
    for (int k = 0; k < count; k++)
        best = std::max(best, std::min(pick_random(6), 5) + 1);
    if (kind == ENEMY_KIND_HYBRID)
        best = std::max(1, best - 2);
    add_log_messagef(LOG_KIND_PURPLE, "Enemy rolled %i", best);
    return best;
}

// The order matters: claws decide the sound whatever the defence is, and a soldier with none of
// the three kits punches.
int close_combat_sound(const SOLDIER &soldier) {
    if (soldier.weapon == WEAPON_CLAWS)
        return SOUND_BC_ATTACK;
    if (soldier.defence == DEFENCE_PS)
        return SOUND_PB_SWING;
    if (soldier.defence == DEFENCE_CF)
        return SOUND_FC_ATTACK;
    return SOUND_SG_PUNCH;
}

// Relies on the defender being the selected soldier, which resolve_enemy_close_combat arranges
// before the fight is decided.
void raise_kill_counter_of_selected() {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE)
        return;
    const SOLDIER &soldier = current_soldier(selected_soldier);
    // Claws and hammer count under their own weapon number, any other weapon under the defence
    // kit: defence 2 goes to counter 5 + 2 = 7.
    int index = soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER
                    ? soldier.weapon
                    : KIT_STAT_OFFSET + soldier.defence;
    if (index >= 0 && index < KIT_STAT_COUNT) {
        stat_kills_by_kit[index] += 1;
        save_stats();
    }
}

// The soldier held: scars, and a turn toward an attacker from the side or behind once a round;
// face to face with the higher roll he strikes back. -1 when he killed or wounded the enemy.
int soldier_holds(int e, int slot, int roll, int enemy_best) {
    SOLDIER &soldier = current_soldier(slot);
    add_scars(slot, game_rand() % 3 + 1);
    soldier.melees += 1;
    int result = 0;
    // A soldier hit from the side or behind cannot strike back in this fight, however high his
    // roll. Having turned, he can do so if the same enemy attacks again from where it stands.
    if (!face_to_face(enemies[e].facing, soldier.facing)) {
        if (soldier.may_face_attacker == 1) {
            turn_soldier_towards(slot, e);
            // His new facing changes what the squad sees, so sight, light and picture are brought
            // up to date before play goes on.
            update_squad_los();
            build_lightmap(-1, -1, -1);
            render_layers(0, 20, 0);
            soldier.may_face_attacker = 0;
        }
    } else if (roll > enemy_best) {
        // On a tie the soldier holds but does no harm: 5 against 5 ends here with result 0, while
        // 6 against 5 kills an alien or a hybrid and takes a wound from the leader.
        raise_kill_counter_of_selected();
        if (enemies[e].kind == ENEMY_KIND_LEADER)
            wound_enemy(slot, e, 0);
        else
            kill_enemy(slot, e, 0, 1);
        result = -1;
    }
    // Testing for exactly 3 gives the award at the third attack and not again at the fourth.
    if (++soldier.attacks_survived_round == 3)
        give_award(slot, AWARD_THREE_ATTACKS);
    return result;
}

// The enemy won against the object on its goal cell: the marker there is lost with it.
void destroy_protected_item(int e) {
    const ENEMY &enemy = enemies[e];
    int m = find_marker_at(enemy.target_x, enemy.target_y);
    // A goal cell without a marker leaves everything as it is, though the caller still counts the
    // fight as won.
    if (m == -1)
        return;
    OBJECTIVE_MARKER &marker = mission().objective_markers[m];
    // The marker is changed before check_mission_status runs, so that the check sees the loss.
    marker.state = MARKER_DONE;
    int item = find_item_at(marker.x, marker.y, 0);
    if (item != -1)
        destroy_item(item, -1);
    check_mission_status();
}

// The soldier a hybrid can fire at: in its front quarter with a clear line, the nearest.
int find_hybrid_target(int e) {
    const ENEMY &hybrid = enemies[e];
    int best = -1;
    // Soldiers farther than 101 cells are out of range.
    double best_distance = 101.0;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status != SOLDIER_ON_MAP)
            continue;
        const int dx = soldier.x - hybrid.x, dy = soldier.y - hybrid.y;
        bool in_front = false;
        // The map's y grows southward. Cells exactly on a diagonal count as in front, so a soldier
        // at (3, -3) from the hybrid is in the quarter of both a north-facing and an east-facing
        // one. The strict test of the other sign leaves out the hybrid's own cell.
        switch (hybrid.facing & 3) {
        case FACING_NORTH:
            in_front = dy < 0 && std::abs(dx) <= std::abs(dy);
            break;
        case FACING_SOUTH:
            in_front = dy > 0 && std::abs(dx) <= std::abs(dy);
            break;
        case FACING_EAST:
            in_front = dx > 0 && std::abs(dx) >= std::abs(dy);
            break;
        default:
            in_front = dx < 0 && std::abs(dx) >= std::abs(dy);
            break;
        }
        if (!in_front)
            continue;
        const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
        // Of two soldiers equally far away the lower slot is kept. The distance test comes before
        // the ray, so no ray is traced for a soldier who could not be chosen anyway.
        if (distance > best_distance || (best != -1 && distance >= best_distance))
            continue;
        float step_x, step_y;
        los_step_vector(dx, dy, step_x, step_y);
        if (!trace_los_ray(slot, soldier.x, soldier.y, float(hybrid.x), float(hybrid.y), step_x,
                           step_y, float(dx), float(dy), 1, hybrid.x, hybrid.y))
            continue;
        best = slot;
        best_distance = distance;
    }
    return best;
}

// Within a step: two movers bound for one cell. Blips of aliens merge, anyone else stays.
// Settling only ever stops a mover, so the movers bound somewhere are among those acting when
// it starts.
void settle_shared_cells() {
    // The list is filled once, before any flag is cleared, and the loop below then only takes
    // movers away.
    static int movers[MAX_ENEMIES];
    int mover_count = 0;
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (enemy_action_flags[i] > 0)
            movers[mover_count++] = i;
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_enemy_on_map(e) || enemy_action_flags[e] <= 0)
            continue;
        int nx, ny;
        next_cell(enemies[e], nx, ny);
        int other = find_listed_enemy_moving_to(movers, mover_count, e, nx, ny);
        if (other == -1)
            continue;
        // The mover met first gives way: with hybrids in slots 3 and 7 bound for one cell, 3 is
        // handled first and stays where it is.
        enemy_action_flags[e] = 0;
        bool merged_away = false;
        if (is_blip(e) && is_blip(other) && !is_hybrid_blip(e) && !is_hybrid_blip(other)) {
            merged_away = merge_blips(e, other) == 1;
            clamp_blip_contents();
        }
        // Gives back the point try_step took for a step that is not made. An enemy that has merged
        // into the other has no use for it.
        if (!merged_away)
            enemies[e].ap += 1;
    }
    // Merging can empty slots, and a flag left on one would have the animation and later loops
    // handle an enemy that is gone.
    for (int e = 0; e < MAX_ENEMIES; e++)
        if (!is_enemy_on_map(e))
            enemy_action_flags[e] = 0;
}

// Within a step: the flagged enemy takes its step; flames on the way may kill it.
void take_step(int e) {
    ENEMY &enemy = enemies[e];
    const int dx = enemy.steps[0][0], dy = enemy.steps[0][1];
    const int ox = enemy.x, oy = enemy.y;
    enemy.x += dx;
    enemy.y += dy;
    // Moves the remaining steps up one place and clears the last, so steps[0] is again the next
    // one to take.
    for (int k = 0; k + 1 < ENEMY_STEP_COUNT; k++) {
        enemy.steps[k][0] = enemy.steps[k + 1][0];
        enemy.steps[k][1] = enemy.steps[k + 1][1];
    }
    enemy.steps[ENEMY_STEP_COUNT - 1][0] = enemy.steps[ENEMY_STEP_COUNT - 1][1] = 0;
    enemy.target_distance -= 1;
    const bool onto_flame = first_item_is_flame(enemy.x, enemy.y);
    // A diagonal step also passes the two cells at its corner: from (4, 4) to (5, 5) these are (5,
    // 4) and (4, 5), and a flame on either one counts.
    const bool past_flame = dx != 0 && dy != 0 && !onto_flame &&
                            (first_item_is_flame(ox + dx, oy) || first_item_is_flame(ox, oy + dy));
    enemy.in_flames = onto_flame ? 1 : 0;
    if (enemy.kind == ENEMY_KIND_LEADER && objective_marker_count > 0) {
        // Objective marker 0 travels with the leader. He becomes inactive on reaching his home
        // cell.
        OBJECTIVE_MARKER &marker = mission().objective_markers[0];
        marker.x = enemy.x;
        marker.y = enemy.y;
        if (enemy.x == enemy.home_x && enemy.y == enemy.home_y)
            enemy.active = 0;
    }
    // One die, and a 1 escapes: five times in six the flames kill, or wound the leader. This may
    // free the slot, so it comes last in the step.
    if ((onto_flame || past_flame) && game_rand() % 6 + 1 > 1) {
        if (enemy.kind == ENEMY_KIND_LEADER)
            wound_enemy(-1, e, 1);
        else
            kill_enemy(-1, e, 2, 1);
    }
}

// Steps 1 to 6 of a step for the picked enemy; 1 when it was marked blocked.
int try_step(int p) {
    ENEMY &enemy = enemies[p];
    if (enemy.fired) {
        // A hybrid that has fired may break off. Restlessness 1 gives one chance in 4, 2 one in 3,
        // 3 one in 2, and 4 makes it certain; with 0 it stays. After breaking off it goes on to
        // walk in this same pick.
        if (enemy.restlessness > 0 && game_rand() % (5 - std::min(enemy.restlessness, 4)) == 0) {
            enemy.aim_bonus = 0;
            enemy.aim_target = -1;
            enemy.fired = 0;
        } else {
            // It stays to fire again; staying costs what waiting costs.
            spend_point(enemy);
            return 0;
        }
    }
    if (!enemy_has_step(enemy)) {
        // Nothing to walk: below the level, as the level gives every enemy without a step.
        enemy.ap = std::max(std::min(enemy.ap, enemy_phase_ap_level - 1), 0);
        return 0;
    }
    // Waiting out of sight costs a point, just as a step would.
    if (!can_enemy_advance(p)) {
        spend_point(enemy);
        return 0;
    }
    int nx, ny;
    next_cell(enemy, nx, ny);
    const int dx = enemy.steps[0][0], dy = enemy.steps[0][1];
    // For a diagonal step these are the two cells beside the way. One free side is enough to pass;
    // with both closed the enemy cannot squeeze through the corner.
    if (!can_enter_cell(enemy.x + dx, enemy.y, 1, 1, -1 - p) &&
        !can_enter_cell(enemy.x, enemy.y + dy, 1, 1, -1 - p)) {
        enemy.blocked = 1;
        int ahead = find_enemy_at(nx, ny);
        // The enemy in the way is nudged and woken by this round at the latest. In
        // can_enemy_advance the nudge lets a cautious one risk being seen, which can clear a jam
        // in a corridor.
        if (ahead != -1) {
            enemies[ahead].nudged = 1;
            enemies[ahead].wakeup_round = std::min(enemies[ahead].wakeup_round, round_number);
        }
        return 1;
    }
    if (!can_enter_cell(nx, ny, 1, 0, -1 - p)) {
        int door = find_door_at(nx, ny, 1);
        // Ordinary doors are left to open_doors_for_enemies. At another kind of door the enemy
        // changes to target mode 0 and plans afresh; if it is in that mode already, it gives up
        // its points.
        if (door != -1 && mission().doors[door].kind != DOOR_KIND_NORMAL) {
            if (enemy.target_mode != 0) {
                enemy.target_mode = 0;
                enemy.aggressive = 1;
                plan_enemy_moves(p, 0, 0);
            } else {
                enemy.ap = 0;
            }
        }
        // An enemy does not wait for a flame ahead to burn out: it loses its remaining points.
        if (first_item_is_flame(nx, ny))
            enemy.ap = 0;
        int other = find_enemy_at(nx, ny);
        // Only blips of aliens join; find_enemy_at may give -1 here, which is_blip turns down.
        if (is_blip(p) && !is_hybrid_blip(p) && is_blip(other) && !is_hybrid_blip(other)) {
            int merged_away = merge_blips(p, other);
            clamp_blip_contents();
            if (merged_away)
                return 0;
        }
        // Still here with points left, it is marked blocked and reported, so the caller learns
        // that the way was closed. No point is charged for that.
        if (is_enemy_on_map(p) && enemy.ap > 0) {
            enemy.blocked = 1;
            return 1;
        }
        return 0;
    }
    spend_point(enemy);
    enemy.nudged = enemy.blocked = 0;
    compute_enemy_step_facing(p);
    // Straight ahead is 0 and ahead-left is 7; any other direction is tried as ahead-right, 1.
    const int code = enemy.step_direction == 0 ? 0 : enemy.step_direction == 7 ? 7 : 1;
    enemy_step_turn[p] = choose_enemy_turn(p, code);
    // Without a way to turn there is no flag and no move, but the point stays spent. The flag is 2
    // if either end of the step is in sight, so that an enemy coming into view or leaving it
    // counts as seen.
    if (enemy_step_turn[p] != -1)
        enemy_action_flags[p] = squad_sees(enemy.x, enemy.y) || squad_sees(nx, ny) ? 2 : 1;
    return 0;
}

} // namespace

// A result of 1 means a bolter jammed; all enemies then plan again, since the squad's defence has
// changed.
void draw_overwatch_fire(int e) {
    if (is_enemy_on_map(e) && fire_overwatch(e) == 1)
        plan_enemy_moves(-1, 0, 0);
}

// Decides whether an unseen enemy risks coming into sight. It is more than a query: it may lower
// gather_amount, draw a new target mode and roll dice, so a second call for the same step can
// answer differently.
int can_enemy_advance(int e) {
    if (!is_enemy_on_map(e))
        return 0;
    ENEMY &enemy = enemies[e];
    if (squad_sees(enemy.x, enemy.y))
        return 1;
    int nx, ny;
    next_cell(enemy, nx, ny);
    const int ax = nx + enemy.steps[1][0], ay = ny + enemy.steps[1][1];
    // The look ahead covers two steps: an enemy stops one cell before the last hidden one unless
    // it is bold.
    if (!squad_sees(nx, ny) && (!squad_sees(ax, ay) || enemy.bold))
        return 1;
    if (enemy.amount >= BLIP_EMPTY && enemy.gather_amount > enemy.amount) {
        // Patience runs down with each wait: a blip of 1 that wants 3 waits twice, while the wish
        // falls to 2 and then 1, and after that passes this test. The wish stops at 1, so an empty
        // blip goes on waiting here and draws a new target mode each time.
        if (enemy.gather_amount >= 2)
            enemy.gather_amount -= 1;
        if (enemy.amount == BLIP_EMPTY)
            enemy.target_mode = roll_target_mode();
        return 0;
    }
    // Goes if the next cell is still hidden, or if it can reach its goal with at least a point to
    // spare: distance 2 with 3 points left.
    if (!squad_sees(nx, ny) || enemy.target_distance < enemy.ap)
        return 1;
    // Crosses a seen stretch if going straight on brings it out of sight again within its points:
    // with 3 points it looks 1, 2 and 3 cells ahead.
    for (int k = 1; k <= enemy.ap; k++)
        if (!squad_sees(enemy.x + k * enemy.steps[0][0], enemy.y + k * enemy.steps[0][1]))
            return 1;
    // Aggressive 1 goes straight to the roll below, 2 must have been nudged, and 3 must have been
    // nudged and be lucky as well. Any other value, such as 0 after hesitating in flames, stays
    // hidden.
    switch (enemy.aggressive) {
    case 1:
        break;
    case 2:
        if (!enemy.nudged)
            return 0;
        break;
    case 3:
        if (!enemy.nudged || pick_random(2) != 0)
            return 0;
        break;
    default:
        return 0;
    }
    // The more points are left, the likelier the dash. The leader rolls over the widest range and
    // so is the most careful, a hybrid the least.
    if (enemy.kind == ENEMY_KIND_LEADER)
        return pick_random(7) + 1 < enemy.ap;
    if (enemy.kind == ENEMY_KIND_HYBRID)
        return pick_random(3) + 1 < enemy.ap;
    if (enemy.kind == 0 || enemy.kind == 1)
        return pick_random(5) + 1 < enemy.ap;
    return 0;
}

void compute_enemy_step_facing(int e) {
    if (!is_enemy_slot(e))
        return;
    ENEMY &enemy = enemies[e];
    const int direction =
        enemy_has_step(enemy) ? direction_of_step(enemy.steps[0][0], enemy.steps[0][1]) : -1;
    // A quarter of facing is two eighths. Facing 1 with a step in absolute direction 0 gives (0 -
    // 2 + 8) % 8 = 6, a turn to the left; the added 8 keeps the remainder from going negative.
    enemy.step_direction = direction == -1 ? -1 : (direction - 2 * (enemy.facing & 3) + 8) % 8;
}

// Like can_enemy_advance this has a side effect: turning right about costs a point at once, so it
// is to be asked once for a turn.
int is_enemy_turn_needed(int e) {
    if (!is_enemy_on_map(e))
        return 0;
    ENEMY &enemy = enemies[e];
    switch (enemy.step_direction) {
    case 0:
        return 0;
    case 4:
        spend_point(enemy);
        return 1;
    // A step diagonally ahead can be walked without turning, so it goes on to the tests below.
    case 1:
    case 7:
        break;
    default:
        return 1;
    }
    int nx, ny;
    next_cell(enemy, nx, ny);
    // It keeps its facing if the next cell is hidden or no better seen than the one it stands on.
    if (!squad_sees(nx, ny) ||
        get_squad_visibility(enemy.x, enemy.y, 1, -1, 0) >= get_squad_visibility(nx, ny, 1, -1, 0))
        return 0;
    const int across_x = enemy.steps[0][0] + enemy.steps[1][0];
    const int across_y = enemy.steps[0][1] + enemy.steps[1][1];
    const bool north_south = (enemy.facing & 1) == 0;
    // Turns only if two steps carry it more than one cell sideways. Facing north, (1, -1) twice
    // gives 2 and a turn; (1, -1) and then (0, -1) gives 1 and none.
    return std::abs(north_south ? across_x : across_y) > 1;
}

// Returns the code unchanged when the cell it points to can be entered, otherwise -1. Codes other
// than 0, 1 and 7 give -1 too.
int choose_enemy_turn(int e, int code) {
    if (!is_enemy_on_map(e))
        return -1;
    const ENEMY &enemy = enemies[e];
    // The cells ahead, ahead-right and ahead-left for each facing.
    static const int cells[4][3][2] = {
        {{0, -1}, {1, -1}, {-1, -1}},
        {{1, 0}, {1, 1}, {1, -1}},
        {{0, 1}, {-1, 1}, {1, 1}},
        {{-1, 0}, {-1, -1}, {-1, 1}},
    };
    const int index = code == 0 ? 0 : code == 1 ? 1 : code == 7 ? 2 : -1;
    if (index == -1)
        return -1;
    // Right and left are the enemy's own: facing south, ahead-right is (-1, 1), to the west.
    const int *d = cells[enemy.facing & 3][index];
    return can_enter_cell(enemy.x + d[0], enemy.y + d[1], 1, 1, -1) ? code : -1;
}

void turn_enemies(int e) {
    clear_action_flags();
    bool any = false;
    for (int i = first_of(e); i <= last_of(e); i++) {
        if (!is_enemy_on_map(i))
            continue;
        // An enemy named by the caller turns whatever its points or target, and is flagged 2 below
        // as if it were seen.
        if (e == -1 && (enemies[i].ap < enemy_phase_ap_level || enemies[i].target_id == -1))
            continue;
        compute_enemy_step_facing(i);
        if (!is_enemy_turn_needed(i))
            continue;
        const bool seen = squad_sees(enemies[i].x, enemies[i].y);
        enemy_action_flags[i] = seen || e != -1 ? 2 : 1;
        any = true;
    }
    if (!any)
        return;
    // The animation runs while the facings are still the old ones; they change in the loop after
    // it.
    animate_enemy_turn(-1, -1);
    for (int i = 0; i < MAX_ENEMIES; i++) {
        if (enemy_action_flags[i] <= 0 || !is_enemy_on_map(i))
            continue;
        ENEMY &enemy = enemies[i];
        const int d = enemy.step_direction;
        // One quarter to the right for 1 to 3, one to the left for 5 to 7, where adding 3 is the
        // same as taking 1 away. From 3 this leaves 1, which can be walked diagonally. An enemy
        // without a step has -1 and keeps its facing.
        if (d >= 1 && d <= 3)
            enemy.facing = (enemy.facing + 1) & 3;
        else if (d >= 5 && d <= 7)
            enemy.facing = (enemy.facing + 3) & 3;
        else if (d == 4)
            enemy.facing = (enemy.facing + 2) & 3;
        compute_enemy_step_facing(i);
        if (squad_sees(enemy.x, enemy.y))
            draw_overwatch_fire(i);
    }
    // Hybrids fire in a loop of their own, after every flagged enemy has its new facing. The phase
    // can end here with the last soldier.
    for (int i = 0; i < MAX_ENEMIES && !enemy_phase_over; i++) {
        if (enemy_action_flags[i] <= 0 || !is_enemy_on_map(i) ||
            enemies[i].kind != ENEMY_KIND_HYBRID)
            continue;
        resolve_hybrid_fire(i);
        draw_overwatch_fire(i);
    }
}

// Returns 1 if a soldier was killed. A miss leaves the hybrid marked as fired, and try_step then
// tends to keep it in place to improve its aim.
int resolve_hybrid_fire(int e) {
    if (!is_enemy_on_map(e))
        return 0;
    rebuild_dynamic_hubs();
    link_hubs();
    // Cleared before the search, so a hybrid that finds no target is free to walk again.
    enemies[e].fired = 0;
    const int target = find_hybrid_target(e);
    if (target == -1)
        return 0;
    SOLDIER &soldier = current_soldier(target);
    center_view_on(soldier.x, soldier.y, -1);
    if (is_blip(e))
        reveal_blip(e, 0);
    // Revealing a blip may change the table, so the slot is tested again before a reference to it
    // is taken.
    if (!is_enemy_on_map(e))
        return 0;
    ENEMY &hybrid = enemies[e];
    const int roll = roll_enemy_close_combat(e, -1, 0);
    // Aim gained on one soldier does not carry over to another.
    if (hybrid.aim_target != target) {
        hybrid.aim_bonus = 0;
        hybrid.aim_target = target;
    }
    // The target cell is set before the shot is animated, as enemy_aim_angle takes its direction
    // from it.
    hybrid.target_x = soldier.x;
    hybrid.target_y = soldier.y;
    animate_enemy_fire(e);
    // The first shot at a soldier needs a 6, the second a 5, and from the third on a 4, as the
    // bonus stops at 2.
    if (roll + hybrid.aim_bonus >= 6) {
        play_sound(SOUND_DOOR_MISS, 255, 0, 1000);
        kill_soldier(target, 0, 0, 1, 0);
        hybrid.kill_recent = 2;
        hybrid.fired = hybrid.aim_bonus = 0;
        hybrid.restlessness = game_rand() % 5;
        plan_enemy_moves(-1, 0, 0);
        if (alive_soldiers <= 0)
            enemy_phase_over = 1;
        return 1;
    }
    // Half of the misses still leave a bullet hole in the soldier's armour and are heard as hits
    // on it.
    if (game_rand() % 2 == 0) {
        add_bullet_hole(target);
        play_sound(SOUND_DOOR_MISS, 255, 0, 1000);
    }
    hybrid.aim_bonus = std::min(hybrid.aim_bonus + 1, 2);
    hybrid.fired = 1;
    return 0;
}

// Returns 1 when the enemy wins, -1 when the soldier strikes back with success, and 0 when the
// defender holds or no fight takes place.
int resolve_enemy_close_combat(int e, int target) {
    if (!is_enemy_on_map(e))
        return 0;
    ENEMY &enemy = enemies[e];
    if (enemy.target_id == -1 || enemy.replanned || target == ENEMY_TARGET_AREA)
        return 0;
    const bool item = target == ENEMY_TARGET_ITEM;
    if (!item &&
        (target < 0 || target >= SQUAD_SIZE || current_soldier(target).status != SOLDIER_ON_MAP))
        return 0;
    // The soldier rolls first, since the enemy's roll takes his total for the parry. An object
    // does not roll.
    const int roll = item ? ITEM_DEFENCE_ROLL : roll_soldier_attack(target, 1, e);
    int enemy_best = item ? roll_enemy_against_item(e) : roll_enemy_close_combat(e, target, roll);
    if (enemy.kind == ENEMY_KIND_LEADER)
        enemy_best += 1;
    clear_action_flags();
    enemy_action_flags[e] = 2;
    spend_point(enemy);
    if (item) {
        center_view_on(enemy.target_x, enemy.target_y, -1);
    } else {
        const SOLDIER &soldier = current_soldier(target);
        center_view_on(soldier.x, soldier.y, -1);
        // Makes the defender the selected soldier, on whom raise_kill_counter_of_selected depends.
        select_soldier(target, 0, 0);
    }
    update_scanner();
    play_sound(enemy.kind == ENEMY_KIND_LEADER
                   ? SOUND_LEADER_ATTACK
                   : SOUND_ENEMY_ATTACK_FIRST + game_rand() % ENEMY_ATTACK_SOUND_COUNT,
               255, 0, 1000);
    play_sound(SOUND_ENEMY_SWING_FIRST + game_rand() % ENEMY_SWING_SOUND_COUNT, 255, 0, 1000);
    if (!item) {
        SOLDIER &soldier = current_soldier(target);
        play_sound(close_combat_sound(soldier), 255, 0, 1000);
        // Being attacked ends his overwatch, even if he holds.
        soldier.overwatch = 0;
        soldier.head_angle = soldier.head_target_angle = 0;
    }
    animate_close_combat(e, item ? -1 : target);
    wait_frame(300, 1);
    // Ties go to the defender: with 5 against 5 a soldier or an object holds.
    if (roll >= enemy_best) {
        if (item)
            return 0;
        return soldier_holds(e, target, roll, enemy_best);
    }
    if (item) {
        destroy_protected_item(e);
    } else {
        kill_soldier(target, 0, 1, 1, 0);
        // Marks a recent kill on the winner; hybrids set the same value when they shoot a soldier.
        if (is_enemy_slot(e))
            enemies[e].kill_recent = 2;
        if (alive_soldiers <= 0)
            enemy_phase_over = 1;
    }
    update_scanner();
    return 1;
}

// Spends one point to open the ordinary door on the next cell. Two enemies at the same door both
// pay, though it is marked once.
void open_doors_for_enemies(int e) {
    clear_action_flags();
    std::fill(std::begin(door_animating), std::end(door_animating), 0);
    bool any = false;
    for (int i = first_of(e); i <= last_of(e); i++) {
        if (!qualifies(i) || !enemy_has_step(enemies[i]))
            continue;
        ENEMY &enemy = enemies[i];
        int nx, ny;
        next_cell(enemy, nx, ny);
        int door = find_door_at(nx, ny, 1);
        if (door == -1 || mission().doors[door].kind != DOOR_KIND_NORMAL)
            continue;
        // This comes after the door test because can_enemy_advance changes state and rolls dice.
        // The leader skips it and opens doors even when that puts him in sight.
        if (enemy.kind != ENEMY_KIND_LEADER && !can_enemy_advance(i))
            continue;
        spend_point(enemy);
        enemy_action_flags[i] = squad_sees(enemy.x, enemy.y) ? 2 : 1;
        door_animating[door] = 1;
        any = true;
    }
    if (!any)
        return;
    open_doors(-1, 1);
    // Open doors show new cells, so sight is worked out first, then blips in view are revealed,
    // and after that overwatch fires at them.
    update_squad_los();
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (enemy_action_flags[i] > 0 && is_blip(i) && squad_sees(enemies[i].x, enemies[i].y))
            reveal_blip(i, 1);
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (enemy_action_flags[i] > 0 && is_enemy_on_map(i) &&
            squad_sees(enemies[i].x, enemies[i].y))
            draw_overwatch_fire(i);
    queue_voice_over("listen", 500, -1, 25, 0);
}

void open_tunnels_for_enemies(int e) {
    clear_action_flags();
    bool any = false;
    for (int i = first_of(e); i <= last_of(e); i++) {
        if (!is_enemy_on_map(i) || enemies[i].ap < enemy_phase_ap_level || enemies[i].replanned ||
            !enemy_has_step(enemies[i]))
            continue;
        ENEMY &enemy = enemies[i];
        int nx, ny;
        next_cell(enemy, nx, ny);
        const bool inside = is_tunnel_cell(enemy.x, enemy.y);
        // An opening is needed where the step crosses between tunnel and open floor and none is
        // there yet. It belongs to the cell outside the tunnel: the next one when leaving, the
        // enemy's own when entering.
        const bool breaks =
            inside ? !is_tunnel_cell(nx, ny) && find_tunnel_opening_at(nx, ny, 0) == -1
                   : is_tunnel_cell(nx, ny) && find_tunnel_opening_at(enemy.x, enemy.y, 0) == -1;
        if (!breaks)
            continue;
        enemy_action_flags[i] = squad_sees(enemy.x, enemy.y) ? 2 : 1;
        spend_point(enemy);
        any = true;
    }
    if (!any)
        return;
    // All are heard and shown striking before the first opening is made.
    for (int i = 0; i < MAX_ENEMIES; i++) {
        if (enemy_action_flags[i] <= 0 || !is_enemy_on_map(i))
            continue;
        play_sound(SOUND_ENEMY_SWING_FIRST + game_rand() % ENEMY_SWING_SOUND_COUNT,
                   get_sound_volume_at(enemies[i].x, enemies[i].y, 0), 0, 1000);
        animate_close_combat(-1, -1);
    }
    for (int i = 0; i < MAX_ENEMIES; i++) {
        if (enemy_action_flags[i] <= 0 || !is_enemy_on_map(i))
            continue;
        const ENEMY &enemy = enemies[i];
        play_sound(SOUND_TUNNEL, get_sound_volume_at(enemy.x, enemy.y, 0), 0, 1000);
        int nx, ny;
        next_cell(enemy, nx, ny);
        if (is_tunnel_cell(enemy.x, enemy.y))
            add_tunnel_opening(nx, ny);
        else
            add_tunnel_opening(enemy.x, enemy.y);
    }
    // The new openings change what the squad sees, so this has to come before overwatch is tried.
    update_squad_los();
    reveal_tunnel_openings(-1);
    // Takes those who were out of sight when they began and are in view through the new opening.
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (enemy_action_flags[i] == 1 && is_enemy_on_map(i) &&
            squad_sees(enemies[i].x, enemies[i].y))
            draw_overwatch_fire(i);
    queue_voice_over("listen", 500, -1, 25, 0);
    add_log_message("Enemy opened a tunnel entrance", LOG_KIND_PURPLE);
}

// Moves every enemy that can act by one cell at once: first all decide, then conflicts are
// settled, then they walk. Returns 1 if any of them was blocked.
int step_enemies(int e) {
    clear_action_flags();
    int blocked = 0;
    const int from = first_of(e), to = last_of(e);
    // Until the steps are taken the enemies only wait, merge or plan: nobody comes onto a cell.
    // Then the steps move enemies alone (an enemy burnt on the way leaves only remains), so the
    // other kinds stay held, with their marks, to the end of the steps.
    hold_board_cells(HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES);
    for (int picks = 1;; picks++) {
        const int p = find_next_enemy(from, to);
        if (p == -1)
            break;
        // Blocked enemies and merged blips may spend nothing and so be picked again. Every 1000th
        // pick takes a point from those exactly at the level, which drops them below it.
        if (picks % PICKS_BEFORE_TIRING == 0)
            for (int i = 0; i <= enemy_last_index; i++)
                if (is_enemy_on_map(i) && enemy_phase_ap_level > 0 &&
                    enemies[i].ap == enemy_phase_ap_level)
                    enemies[i].ap -= 1;
        blocked |= try_step(p);
    }
    // From here on enemies change cells or merge, so what is held about their places would no
    // longer be true.
    release_board_cells(HELD_ENEMIES);
    int most = 0; // the highest flag, read with no branch so that the loop runs wide
    for (int i = 0; i < MAX_ENEMIES; i++)
        most = std::max(most, enemy_action_flags[i]);
    // With no steps to take, the held cells must still be let go before leaving.
    if (most <= 0) {
        hold_board_cells(0);
        update_scanner();
        return blocked;
    }
    settle_shared_cells();
    animate_enemy_steps();
    for (int i = 0; i < MAX_ENEMIES; i++)
        if (enemy_action_flags[i] > 0 && is_enemy_on_map(i))
            take_step(i);
    hold_board_cells(0);
    if (enemy_step_check)
        enemy_step_check();
    // Hybrids fire before sight is updated and blips are revealed, so they shoot ahead of the
    // soldiers on overwatch.
    for (int i = 0; i < MAX_ENEMIES && !enemy_phase_over; i++)
        if (enemy_action_flags[i] > 0 && is_enemy_on_map(i) && enemies[i].kind == ENEMY_KIND_HYBRID)
            resolve_hybrid_fire(i);
    if (!enemy_phase_over) {
        update_squad_los();
        // Blips that have walked into view are revealed before overwatch fires at them.
        reveal_seen_blips(-1);
        for (int i = 0; i < MAX_ENEMIES && !enemy_phase_over; i++)
            if (enemy_action_flags[i] > 0 && is_enemy_on_map(i))
                draw_overwatch_fire(i);
    }
    update_scanner();
    return blocked;
}

// Prepares an animation of one enemy, shown as if in sight. An index outside the table leaves no
// one flagged.
void flag_single_enemy(int e) {
    clear_action_flags();
    if (is_enemy_slot(e))
        enemy_action_flags[e] = 2;
}

// The angle from the facing to the target in 256ths of a full turn, positive to the right: 0
// straight ahead, 64 to the right, -64 to the left.
int enemy_aim_angle(int e) {
    if (!is_enemy_on_map(e))
        return 0;
    const ENEMY &enemy = enemies[e];
    const int dx = enemy.target_x - enemy.x, dy = enemy.target_y - enemy.y;
    // Along the facing, and across it to the right.
    int along, across;
    switch (enemy.facing & 3) {
    case FACING_NORTH:
        along = -dy;
        across = dx;
        break;
    case FACING_EAST:
        along = dx;
        across = dy;
        break;
    case FACING_SOUTH:
        along = dy;
        across = -dx;
        break;
    default:
        along = -dx;
        across = -dy;
        break;
    }
    // A target on the enemy's own cell has no direction and counts as straight ahead.
    if (along == 0 && across == 0)
        return 0;
    // Facing east with the target 3 cells east and 3 south, along and across are both 3: an eighth
    // of a turn, which gives 32.
    return int(std::lround(std::atan2(double(across), double(along)) * 128.0 / M_PI));
}

void aim_enemy(int e) {
    if (is_enemy_on_map(e))
        enemies[e].aim_angle = enemy_aim_angle(e);
}

// Draws one of three variants for every enemy that is still flagged, so it has to run before the
// flags are cleared for the next action.
void reroll_flagged_enemy_looks() {
    for (int e = 0; e <= enemy_last_index && e < MAX_ENEMIES; e++)
        if (enemy_action_flags[e] != 0)
            enemies[e].sprite_variant = game_rand() % 3;
}
