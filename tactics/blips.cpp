// Radar blips: placing, drawing their contents, revealing and merging them.
#include "tactics/blips.h"

#include <algorithm>
#include <cstring>

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "tactics/awards.h"
#include "tactics/board.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/waypoints.h"

// Fills the enemy slots with blips and aliens, draws blip contents, merges blips and turns them
// into aliens once the squad sees them. spawn_blip and create_enemy take free slots; reveal_blip
// converts a blip within its own slot and puts its further aliens into new slots beside it.
// reveal_seen_blips drives reveal_blip, which refreshes the squad's sight that the next test
// depends on. The free-square list is shared state: count_blip_free_squares has to fill it for a
// blip before spread_blip_aliens uses it up.
int empty_blip_reported = 0;
int blips_drawn_this_frame = 0;
// While 1, reveal_blips_in_view does nothing; give_award sets it around its panel animation.
int blip_reveal_suspended = 0;
// Neighbour cells of the blip last passed to count_blip_free_squares, so the list is of no use for
// another blip.
int blip_free_squares[8][2];
int blip_free_square_count = 0;

// Works as a weighted draw, since a value listed more often comes up more often: 0 stands here
// three times, but 4, 5 and 6 once each. Values that the mission does not accept are drawn again.
const int blip_content_table[BLIP_CONTENT_ENTRIES] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                                      2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5,
                                                      6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

namespace {

MISSION &mission() {
    return current_mission_record();
}

// A slot is free when its x is -1. The result is -1 when all slots are taken, which the callers
// pass on as their own failure.
int first_free_slot() {
    for (int e = 0; e < MAX_ENEMIES; e++)
        if (enemies[e].x == -1)
            return e;
    return -1;
}

// enemy_last_index bounds the loops over enemies, so a slot filled without raising it would be
// passed over by them.
void take_slot(int e) {
    enemy_last_index = std::max(enemy_last_index, e);
}

void clear_steps(ENEMY &enemy) {
    for (auto &step : enemy.steps)
        step[0] = step[1] = 0;
    enemy.target_distance = 0;
    enemy.step_direction = -1;
}

// A record fresh for a new enemy: no path, no target, none of the passing marks.
void clear_record(ENEMY &enemy) {
    enemy = ENEMY{};
    enemy.target_x = enemy.target_y = enemy.target_id = -1;
    enemy.target_hub = enemy.previous_target_hub = enemy.path_score = -1;
    enemy.aim_target = -1;
    enemy.step_direction = -1;
    for (int &hub : enemy.path_hubs)
        hub = -1;
    clear_steps(enemy);
}

bool is_lurking_spawn(const ENEMY_SPAWN &spawn) {
    return spawn.direction == SPAWN_LURKING;
}

// Gives a null pointer for an index out of range, so -1 can stand for "no entry point" in
// spawn_blip and reveal_blip.
ENEMY_SPAWN *entry_point(int i) {
    if (i < 0 || i >= enemy_spawn_count || i >= MAX_ENEMY_SPAWNS)
        return nullptr;
    return &mission().enemy_spawns[i];
}

// A mission with hybrids but no aliens still accepts the empty blip. The size range applies to
// hybrids too, so BLIP_HYBRID passes here only if blip_size_max reaches it. The two force options
// accept their values whatever the mission says.
bool accepts_blip_content(int v) {
    const MISSION &m = mission();
    if (v >= m.blip_size_min && v <= m.blip_size_max &&
        ((m.allow_alien_blips == 1 && v < BLIP_HYBRID) ||
         (m.allow_hybrid_blips == 1 && (v == BLIP_EMPTY || v == BLIP_HYBRID))))
        return true;
    return (OPTIONS.forcecc == 1 && v <= BLIP_MAX_ALIENS) ||
           (OPTIONS.forcerw == 1 && v == BLIP_HYBRID);
}

void refresh_sight() {
    update_scanner();
    update_squad_los();
}

// Places the extra aliens of blip e on its free neighbours; those without a square are lost.
void spread_blip_aliens(int e, int extra) {
    const ENEMY &blip = enemies[e];
    while (extra > 0 && blip_free_square_count > 0) {
        int x = -1, y = -1;
        // Tries random directions until one hits a listed square. This ends because the list holds
        // at least one square here and each of them is a neighbour of this same blip.
        for (;;) {
            int direction = game_rand() % 8;
            int wx = blip.x + direction_dx[direction], wy = blip.y + direction_dy[direction];
            for (int k = 0; k < blip_free_square_count; k++)
                if (blip_free_squares[k][0] == wx && blip_free_squares[k][1] == wy) {
                    x = wx;
                    y = wy;
                    for (int j = k; j + 1 < blip_free_square_count; j++) {
                        blip_free_squares[j][0] = blip_free_squares[j + 1][0];
                        blip_free_squares[j][1] = blip_free_squares[j + 1][1];
                    }
                    blip_free_square_count--;
                    break;
                }
            if (x != -1)
                break;
        }
        // The source is coded as -1 - e to tell a new alien from a conversion in place: blip 4 is
        // passed as -5, and create_enemy gets 4 back from -1 - (-5).
        if (create_enemy(x, y, blip.facing, -1 - e, blip.ap) == -1)
            return;
        extra--;
    }
}

} // namespace

// Sets amount and kind together, so that a blip is of the hybrid kind exactly when its amount is
// BLIP_HYBRID. Values out of range are clamped, and a bad slot is ignored.
void set_blip_content(int e, int amount) {
    if (!is_enemy_slot(e))
        return;
    ENEMY &enemy = enemies[e];
    enemy.amount = std::clamp(amount, int(BLIP_EMPTY), int(BLIP_HYBRID));
    enemy.kind = enemy.amount == BLIP_HYBRID ? ENEMY_KIND_HYBRID : ENEMY_KIND_ALIEN;
}

// Empties every slot and the noise map, then places the leader and the lurking blips, unless a
// game is being resumed. The placement-block grid comes last, when the enemies are in place.
void setup_mission_enemies() {
    if (static_hub_count == 0)
        build_static_hubs(mission().file_version);
    std::memset(noise_map, 0, sizeof noise_map);
    for (int i = 0; i < MAX_ENEMIES; i++)
        remove_enemy(i, 0);
    enemy_last_index = -1;
    if (!resumed_game) {
        const MISSION &m = mission();
        if (m.objective_type == OBJECTIVE_KILL_LEADER && objective_marker_count > 0) {
            const OBJECTIVE_MARKER &home = m.objective_markers[0];
            int leader = create_enemy(home.x, home.y, FACING_NORTH, -1, LEADER_CREATION_AP);
            if (leader != -1) {
                enemies[leader].home_x = home.x;
                enemies[leader].home_y = home.y;
            }
        }
        for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++) {
            ENEMY_SPAWN &spawn = mission().enemy_spawns[i];
            if (!is_lurking_spawn(spawn)) {
                if (m.scanner_mode == 0)
                    spawn.discovered = 1;
                continue;
            }
            // The entry is passed as -1, so the blip takes its cell from the arguments, leaves the
            // entry point's returned and pending aliens alone and is not revealed at once even if
            // seen.
            int blip = spawn_blip(-1, spawn.x, spawn.y, game_rand() % 4);
            if (blip != -1)
                enemies[blip].wakeup_round = spawn.first_round;
        }
    }
    build_placement_block_grid();
}

// A source of 0 or more converts that blip in its own slot: x, y, facing and ap are then ignored,
// and the blip keeps its own. A negative source takes a new slot and names the originating slot as
// -1 - source, so -1 means slot 0. Returns the slot, or -1 when there is none.
int create_enemy(int x, int y, int facing, int source, int ap) {
    if (source >= 0) {
        if (!is_enemy_slot(source))
            return -1;
        ENEMY &enemy = enemies[source];
        enemy.id = source;
        enemy.amount = BLIP_REVEALED;
        enemy.revealed_this_phase = 1;
        enemy.gather_amount = -1;
        enemy.sprite_variant = game_rand() % 3;
        enemy.kind = game_rand() % 2;
        return source;
    }
    int e = first_free_slot();
    if (e == -1)
        return -1;
    take_slot(e);
    const int origin = -1 - source;
    // Read before the record is cleared, as the origin may be the very slot being filled.
    const int origin_mode = is_enemy_slot(origin) ? enemies[origin].target_mode : 0;
    ENEMY &enemy = enemies[e];
    clear_record(enemy);
    enemy.id = origin;
    enemy.bold = game_rand() % 2;
    enemy.x = x;
    enemy.y = y;
    enemy.facing = facing & 3;
    enemy.amount = BLIP_REVEALED;
    enemy.gather_amount = -1;
    enemy.sprite_variant = game_rand() % 3;
    enemy.ap = ap;
    enemy.active = 1;
    enemy.target_mode = origin_mode;
    enemy.revealed_this_phase = 1;
    enemy.kind = game_rand() % 2;
    enemy.aggressive = roll_aggressiveness();
    // This ap value is only a mark that asks for the leader. It is replaced by 0 here, and the
    // rolled kind and aggressiveness are overridden.
    if (ap == LEADER_CREATION_AP) {
        enemy.ap = 0;
        enemy.active = 0;
        enemy.target_mode = 0;
        enemy.kind = ENEMY_KIND_LEADER;
        enemy.aggressive = 1;
        // The leader's hit points are kept as a negative number in the first objective marker, not
        // in the enemy record.
        if (objective_marker_count > 0)
            mission().objective_markers[0].state = -LEADER_HIT_POINTS;
    }
    return e;
}

// With a valid entry, the position, facing and first round come from the entry point and x, y and
// facing are ignored. Returns the slot or -1; the slot is also returned when the new blip was
// removed or revealed at once, so callers cannot count on a blip still being there.
int spawn_blip(int entry, int x, int y, int facing) {
    int e = first_free_slot();
    if (e == -1)
        return -1;
    ENEMY_SPAWN *spawn = entry_point(entry);
    take_slot(e);
    ENEMY &blip = enemies[e];
    clear_record(blip);
    blip.id = e;
    if (spawn) {
        blip.x = spawn->x;
        blip.y = spawn->y;
        blip.facing = spawn->direction & 3;
        blip.ap = 5;
        blip.wakeup_round = spawn->first_round;
    } else {
        blip.x = x;
        blip.y = y;
        blip.facing = facing & 3;
    }
    blip.target_mode = roll_target_mode();
    blip.aggressive = roll_aggressiveness();
    // Aliens that reveal_blip could not place come back through their entry point before anything
    // new is drawn, and the store is emptied so that they return only once.
    if (spawn && spawn->returned_blip > 0) {
        set_blip_content(e, spawn->returned_blip);
        spawn->returned_blip = 0;
        blip.ap = set_enemy_phase_ap_level();
        plan_enemy_moves(e, 0, 0);
    } else {
        set_blip_content(e, pick_blip_content());
    }
    blip.gather_amount = roll_gather_amount(e);
    if (spawn) {
        // Waiting aliens join the new blip: a content of 2 with 1 pending becomes 3, up to
        // BLIP_MAX_ALIENS. A hybrid takes none, but the pending count is cleared all the same.
        if (blip.amount < BLIP_HYBRID)
            set_blip_content(e, std::min(blip.amount + spawn->pending_blips, BLIP_MAX_ALIENS));
        spawn->pending_blips = 0;
    }
    blip.bold = blip.amount < 3 ? game_rand() % 2 : 0;
    blip.kill_recent = 0;
    blip.active = 1;
    if (spawn) {
        // An empty blip in plain sight is dropped quietly, without the message and voice of
        // reveal_blip.
        if (blip.amount == BLIP_EMPTY && squad_sees(blip.x, blip.y)) {
            remove_enemy(e, 0);
            return e;
        }
        reveal_seen_blips(e);
    }
    return e;
}

// Draws again until the mission accepts the value; the limit on draws keeps a mission that accepts
// little or nothing from looping for ever.
int pick_blip_content() {
    for (int draw = 0; draw < BLIP_CONTENT_DRAW_LIMIT; draw++) {
        int v = blip_content_table[game_rand() % BLIP_CONTENT_ENTRIES];
        if (accepts_blip_content(v))
            return v;
    }
    // A mission that accepts hardly any value: the first it accepts, an empty blip when none.
    for (int v = BLIP_EMPTY; v <= BLIP_HYBRID; v++)
        if (accepts_blip_content(v))
            return v;
    return BLIP_EMPTY;
}

int roll_aggressiveness() {
    static const int limited[12] = {1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    static const int open[12] = {1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
    // Keeps the index within the 12 entries even if the draw gives 12.
    int entry = std::min(pick_random(12), 11);
    // A round limit favours higher values: 3 fills six of the twelve entries in place of four, and
    // 1 fills one in place of two.
    return mission().round_limit != 0 ? limited[entry] : open[entry];
}

// Picks the size at which merge_blips stops filling the blip, from a table chosen by its present
// content.
int roll_gather_amount(int e) {
    static const int few[10] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    static const int three[10] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 5};
    static const int many[10] = {4, 4, 4, 4, 4, 4, 4, 5, 5, 6};
    const MISSION &m = mission();
    const int content = is_enemy_slot(e) ? enemies[e].amount : 0;
    const int *table = content < 3 ? few : content == 3 ? three : many;
    const bool holding = m.round_limit != 0 && (m.objective_type == OBJECTIVE_SURVIVE ||
                                                m.objective_type == OBJECTIVE_PROTECT_AREAS ||
                                                m.objective_type == OBJECTIVE_PROTECT_ITEMS);
    // The tables are in rising order, so drawing from the first 7 entries cuts off the large
    // sizes: a blip of 3 then always gets 3, where the full table could give 4 or 5.
    int amount = table[game_rand() % (holding ? 7 : 10)];
    // A target above the mission's largest blip could never be reached; it is lowered, but not
    // below 1.
    if (amount > m.blip_size_max)
        amount = m.blip_size_max > 0 ? m.blip_size_max : 1;
    return amount;
}

int roll_target_mode() {
    static const int pressing[10] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 3};
    static const int usual[10] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    int type = mission().objective_type;
    bool press = type == OBJECTIVE_KILL_ALIENS || type == OBJECTIVE_PROTECT_AREAS;
    const int entry = game_rand() % 10;
    // Modes 2 and 3 can come only from the pressing table, with one entry in ten each.
    return press ? pressing[entry] : usual[entry];
}

// A bound of 0 means no bound: first_round 3 with last_round 0 is active from round 3 to the end.
// Both bounds are inclusive.
int is_entry_point_active(int i) {
    const ENEMY_SPAWN *spawn = entry_point(i);
    if (!spawn)
        return 0;
    if (spawn->first_round != 0 && round_number < spawn->first_round)
        return 0;
    return spawn->last_round == 0 || round_number <= spawn->last_round;
}

// Lists the neighbours where an extra alien may stand: on the map, enterable, not blocked for
// placement, unseen by the squad, and in a tunnel only if the blip is in one too.
void count_blip_free_squares(int e) {
    blip_free_square_count = 0;
    if (!is_enemy_on_map(e))
        return;
    const ENEMY &blip = enemies[e];
    const int tunnel = is_tunnel_cell(blip.x, blip.y);
    // The eight cells are asked of the board while nothing moves.
    hold_board_cells(HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES);
    for (int k = 0; k < 8; k++) {
        int x = blip.x + direction_dx[k], y = blip.y + direction_dy[k];
        if (!is_on_map(x, y) || !can_enter_cell(x, y, 1, 0, -1) ||
            placement_block_grid[x * MAP_SIZE + y] || squad_sees(x, y) ||
            is_tunnel_cell(x, y) != tunnel)
            continue;
        blip_free_squares[blip_free_square_count][0] = x;
        blip_free_squares[blip_free_square_count][1] = y;
        blip_free_square_count++;
    }
    // Ends the hold taken above; a return added between the two calls would leave it in force.
    hold_board_cells(0);
}

void reveal_blip(int e, int no_plan) {
    if (!is_enemy_on_map(e))
        return;
    ENEMY &blip = enemies[e];
    // Done before the test for revealed enemies, so a call on one of those still wakes it.
    if (blip.wakeup_round > round_number)
        blip.wakeup_round = round_number;
    if (blip.amount == BLIP_REVEALED)
        return;
    if (blip.amount == BLIP_EMPTY) {
        if (!empty_blip_reported) {
            add_log_message("Blip did not contain enemies", LOG_KIND_PURPLE);
            queue_voice_over("zeroblip", 500, -1, 50, 0);
            animate_scanner_static(e, 1);
            // Set only in the AI turn, where further empty blips then vanish without message,
            // voice or static.
            if (ai_turn != 0)
                empty_blip_reported = 1;
        }
        remove_enemy(e, 1);
        refresh_sight();
        return;
    }
    if (blip.amount == BLIP_HYBRID) {
        add_log_message("Blip converted to a hybrid", LOG_KIND_PURPLE);
        blip.ap = std::min(blip.ap, 4);
        create_enemy(blip.x, blip.y, blip.facing, e, blip.ap);
        // Has to follow create_enemy, which rolls a kind of its own.
        blip.kind = ENEMY_KIND_HYBRID;
        blip.restlessness = game_rand() % 5;
        refresh_sight();
        return;
    }
    // Saved now because create_enemy overwrites amount with BLIP_REVEALED.
    const int content = std::min(blip.amount, int(BLIP_MAX_ALIENS));
    if (content == 1)
        add_log_message("Blip converted to 1 alien", LOG_KIND_PURPLE);
    else
        add_log_messagef(LOG_KIND_PURPLE, "Blip converted to %i aliens", content);
    if (content > 1) {
        count_blip_free_squares(e);
        if (blip_free_square_count == 0) {
            ENEMY_SPAWN *spawn = entry_point(find_entry_point_of_enemy(e));
            // With no free square, up to 2 of the extra aliens go back to the entry point and the
            // rest are lost: of 5 aliens, 1 stands here, 2 return and 2 are gone.
            if (spawn)
                spawn->returned_blip = std::min(content - 1, 2);
        } else {
            spread_blip_aliens(e, content - 1);
        }
    }
    create_enemy(blip.x, blip.y, blip.facing, e, blip.ap);
    if (!no_plan)
        plan_enemy_moves(-1, 0, 1);
    refresh_sight();
}

// Checks one blip, or all of them when e is -1, and returns 1 if something was revealed. Passes
// repeat until one reveals nothing, because each reveal refreshes the sight and may bring a blip
// already passed over into view.
int reveal_seen_blips(int e) {
    bool any = false;
    for (bool revealed = true; revealed;) {
        revealed = false;
        const int first = e == -1 ? 0 : e, last = e == -1 ? enemy_last_index : e;
        for (int b = first; b <= last; b++) {
            if (!is_blip(b) || !squad_sees(enemies[b].x, enemies[b].y))
                continue;
            clear_undo_record();
            const int cell = enemies[b].x * MAP_SIZE + enemies[b].y;
            // Credits each soldier who sees the cell now. This comes before the reveal, which
            // recomputes the sight.
            for (int slot = 0; slot < SQUAD_SIZE; slot++) {
                SOLDIER &soldier = current_soldier(slot);
                if (soldier.status != SOLDIER_ON_MAP || soldier.vision[cell] <= VISION_SEEN)
                    continue;
                // Testing for exactly 3 makes the award come with the third blip and not again
                // with the fourth.
                if (++soldier.blips_revealed_round == 3)
                    give_award(slot, AWARD_THREE_BLIPS);
            }
            reveal_blip(b, 1);
            revealed = any = true;
        }
    }
    return any ? 1 : 0;
}

void reveal_blips_in_view() {
    if (!blip_reveal_suspended)
        reveal_seen_blips(-1);
}

// Moves aliens one at a time from a to b. Returns 1 only when a ends up empty and is removed; 0
// means that a still exists, even if some aliens moved. An a that was empty from the start is
// removed too, provided b is below the maximum.
int merge_blips(int a, int b) {
    if (!is_blip(a) || !is_blip(b) || a == b || is_hybrid_blip(a) || is_hybrid_blip(b))
        return 0;
    ENEMY &from = enemies[a], &into = enemies[b];
    // Aliens never add up to a hybrid, nor past the mission's largest blip: those stay behind.
    const int max = std::min(mission().blip_size_max, int(BLIP_MAX_ALIENS));
    if (into.amount >= max)
        return 0;
    while (from.amount > 0 && into.amount < max) {
        // Two blips above 2 and nearly equal stay apart, and their present sizes become their
        // gather amounts. From 6 and 3, one alien moves to give 5 and 4, and the merge stops there
        // if b's limits allowed that move.
        if (from.amount > 2 && into.amount > 2 && std::abs(from.amount - into.amount) < 2) {
            from.gather_amount = from.amount;
            into.gather_amount = into.amount;
            break;
        }
        // With 3 in a, 2 in b and a gather amount of 4 for b, two aliens move and this leaves 1
        // and 4, if the mission allows blips of 4.
        if (into.amount == into.gather_amount)
            break;
        set_blip_content(a, from.amount - 1);
        set_blip_content(b, into.amount + 1);
    }
    into.ap = std::max(into.ap, from.ap);
    if (into.amount > 2)
        into.bold = 0;
    if (from.spawned_this_phase || into.spawned_this_phase)
        from.spawned_this_phase = into.spawned_this_phase = 1;
    if (from.amount == 0) {
        remove_enemy(a, 1);
        return 1;
    }
    into.wakeup_round = round_number;
    if (from.amount < 3)
        from.bold = 1;
    return 0;
}

// Brings blips into the mission's size range. Going through set_blip_content keeps the kind in
// step, so a hybrid above the maximum becomes an ordinary alien blip.
void clamp_blip_contents() {
    const MISSION &m = mission();
    for (int e = 0; e <= enemy_last_index; e++) {
        if (!is_blip(e))
            continue;
        int amount = enemies[e].amount;
        if (amount < m.blip_size_min)
            set_blip_content(e, m.blip_size_min);
        else if (amount > m.blip_size_max)
            set_blip_content(e, m.blip_size_max);
    }
}

// Gives seen empty blips one alien, so that a later reveal yields an enemy and does not just
// remove the blip.
void fill_seen_empty_blips() {
    for (int e = 0; e <= enemy_last_index; e++)
        if (is_blip(e) && enemies[e].amount == BLIP_EMPTY && squad_sees(enemies[e].x, enemies[e].y))
            set_blip_content(e, 1);
}
