// The mission status check, the commander's messages and the hover text.
#include "tactics/objectives.h"

#include <cstdio>

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/text.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/mission.h"
#include "tactics/mission_input.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"

// Decides how the mission stands and words the commander's messages about it. mission_outcome is
// the shared result: -1 undecided, 0 failed, 1 won. check_mission_status lets the debug keys
// decide first, then the rule of the objective type, then a cleared board, and last the state of
// the squad, each step running only while the ones before left the result open.
// show_commander_message builds its texts from the same mission numbers, and move_commander_panel
// opens the panel or closes it and clears them. Hover text is separate: the first text set holds
// until its flag is cleared.
int failure_reason = -1;
int commander_panel_state = -1;
std::string commander_clock_text, commander_message_text;
int commander_text_width = 0, commander_slide_offset = 0, commander_interference = 0;
int clock_start_hour = 0, clock_start_minute = 0;
int kills_announced = -1;
std::string hover_text;
int hover_text_active = 0;

static bool any_marker_in_state(const MISSION &mission, int state) {
    for (int m = 0; m < objective_marker_count; m++)
        if (mission.objective_markers[m].state == state)
            return true;
    return false;
}

static bool soldier_on_marker(const SOLDIER &soldier) {
    return find_marker_at(soldier.x, soldier.y) != -1;
}

static int flame_outcome(const MISSION &mission) {
    // Nothing left open wins at once, before the flamers are looked at, so burning the last marker
    // with the last shot still counts.
    if (!any_marker_in_state(mission, MARKER_OPEN))
        return 1;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        // One soldier on the map with a flamer and either ammo or a reload keeps the mission
        // going. When there is none, the open markers can no longer be burned and it fails.
        if (soldier.status == SOLDIER_ON_MAP && soldier.weapon == WEAPON_FLAMER &&
            (soldier.ammo > 0 || soldier.reload_available == 1))
            return -1;
    }
    return 0;
}

static int escape_outcome(const MISSION &mission) {
    // This check also changes the squad: in the limit round everyone on the map who is not on a
    // marker is set to dead.
    if (round_number == mission.round_limit)
        for (int s = 0; s < SQUAD_SIZE; s++) {
            SOLDIER &soldier = current_soldier(s);
            if (soldier.status == SOLDIER_ON_MAP && !soldier_on_marker(soldier))
                soldier.status = SOLDIER_DEAD;
        }
    if (alive_soldiers < mission.objective_value)
        return 0;
    int count = 0;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        const SOLDIER &soldier = current_soldier(s);
        if (soldier.status == SOLDIER_ESCAPED)
            count++;
        else if (soldier.status == SOLDIER_ON_MAP) {
            // One soldier still on the way keeps the mission open, even when enough others are
            // already out. With a value of 2, one escaped and one on a marker win only if nobody
            // else is on the map off a marker.
            if (!soldier_on_marker(soldier))
                return -1;
            count++;
        }
    }
    // A squad that died to the last man with nobody out has not escaped, whatever the value.
    return count > 0 && count >= mission.objective_value ? 1 : -1;
}

// Wins when every recoverable item counts, and so also when there is none. It does not return 0;
// losing the squad or running out of rounds is left to squad_check.
static int recover_outcome(const MISSION &mission) {
    for (int i = 0; i < item_count && i < MAX_ITEMS; i++) {
        const ITEM &item = mission.items[i];
        if (!is_recoverable_item(item))
            continue;
        bool counts;
        // A carrier of -1 means the item lies on the ground, where it counts only on a marker. A
        // carried item counts wherever it is, unless another recoverable item shares its cell.
        if (item.carrier != -1) {
            counts = true;
            for (int j = 0; j < item_count && j < MAX_ITEMS; j++) {
                const ITEM &other = mission.items[j];
                if (j != i && is_recoverable_item(other) && other.x == item.x && other.y == item.y)
                    counts = false;
            }
        } else
            counts = find_marker_at(item.x, item.y) != -1;
        if (!counts)
            return -1;
    }
    return 1;
}

static bool no_reinforcements_can_come(const MISSION &mission) {
    if (mission.spawn_rate_after != 0)
        return false;
    // With a rate of 2 before round 8 and 0 after, enemies may still arrive in round 7 but not
    // from round 8 on. A rate of 0 on both sides means none come in any round.
    return round_number >= mission.spawn_change_round || mission.spawn_rate_before == 0;
}

static int kill_outcome(const MISSION &mission) {
    // Starts from the current result instead of -1, so a call that meets none of the conditions
    // leaves the outcome as it was.
    int outcome = mission_outcome;
    if (enemy_last_index == -1 && no_reinforcements_can_come(mission))
        outcome = 1;
    // A last index of -1 means no enemy is on the board. With a value of 0 that alone wins, even
    // if more could arrive; with a positive value the test above also wants the reinforcements to
    // be over.
    if (mission.objective_value == 0 && enemy_last_index == -1)
        outcome = 1;
    if (mission.objective_value > 0 && enemies_killed >= mission.objective_value)
        outcome = 1;
    return outcome;
}

static int protect_areas_outcome(const MISSION &mission) {
    // An x of -1 marks an unused enemy slot. One enemy on a marker loses at once, even in the
    // limit round that would otherwise win.
    for (int e = 0; e < MAX_ENEMIES; e++)
        if (enemies[e].x != -1 && find_marker_at(enemies[e].x, enemies[e].y) != -1)
            return 0;
    return round_number == mission.round_limit ? 1 : -1;
}

static int seal_outcome(const MISSION &mission) {
    int outcome = 1;
    for (int m = 0; m < objective_marker_count; m++) {
        const OBJECTIVE_MARKER &marker = mission.objective_markers[m];
        int door = find_door_at(marker.x, marker.y, 0);
        // The comparison relies on the order of the door states: DOOR_DESTROYED and those numbered
        // after it count as a lost door, as does a marker without one.
        if (door == -1 || mission.doors[door].state >= DOOR_DESTROYED)
            outcome = 0;
        else if (marker.state == MARKER_OPEN)
            outcome = -1;
    }
    return outcome;
}

static void apply_objective_rules(const MISSION &mission) {
    switch (mission.objective_type) {
    case OBJECTIVE_FLAME:
        mission_outcome = flame_outcome(mission);
        break;
    case OBJECTIVE_ESCAPE:
        mission_outcome = escape_outcome(mission);
        break;
    case OBJECTIVE_RECOVER:
        mission_outcome = recover_outcome(mission);
        break;
    case OBJECTIVE_KILL_ALIENS:
        mission_outcome = kill_outcome(mission);
        break;
    case OBJECTIVE_PROTECT_AREAS:
        mission_outcome = protect_areas_outcome(mission);
        break;
    case OBJECTIVE_PROTECT_ITEMS:
        // A done marker means a protected item was lost, the reverse of the leader mission below,
        // where it means the win.
        mission_outcome = any_marker_in_state(mission, MARKER_DONE) ? 0
                          : round_number == mission.round_limit     ? 1
                                                                    : -1;
        break;
    case OBJECTIVE_DESTROY_ITEMS:
    case OBJECTIVE_OPERATE_ITEMS:
        // These two types have no failure of their own: an open marker just leaves the result
        // undecided.
        mission_outcome = any_marker_in_state(mission, MARKER_OPEN) ? -1 : 1;
        break;
    case OBJECTIVE_SEAL_DOORS:
        mission_outcome = seal_outcome(mission);
        break;
    case OBJECTIVE_KILL_LEADER:
        mission_outcome = any_marker_in_state(mission, MARKER_DONE) ? 1 : -1;
        break;
    // SURVIVE and SECURE are handled after the switch. They write the outcome only when their
    // condition is met, so otherwise the earlier value stays.
    default:
        break;
    }
    // The turn is tested again because this function is also called outside ai_turn 2 when nobody
    // is alive. A round limit of 0 means there is no round to survive to.
    if (mission.objective_type == OBJECTIVE_SURVIVE && ai_turn == 2 && mission.round_limit != 0 &&
        round_number == mission.round_limit && alive_soldiers > 0)
        mission_outcome = 1;
    if (mission.objective_type == OBJECTIVE_SECURE) {
        // With fewer soldiers alive than the markers need, the mission can no longer be won.
        if (alive_soldiers < mission.objective_value)
            mission_outcome = 0;
        else {
            int on_markers = 0;
            for (int s = 0; s < SQUAD_SIZE; s++)
                if (current_soldier(s).status == SOLDIER_ON_MAP &&
                    soldier_on_marker(current_soldier(s)))
                    on_markers++;
            // With a value of 0 the soldiers on markers must equal the number of markers, so three
            // markers need three. A positive value asks for at least that many, wherever the
            // markers are.
            if ((mission.objective_value == 0 && on_markers == objective_marker_count) ||
                (mission.objective_value > 0 && on_markers >= mission.objective_value))
                mission_outcome = 1;
        }
    }
}

static bool board_is_clear(const MISSION &mission) {
    if (enemy_last_index != -1)
        return false;
    for (int i = 0; i < enemy_spawn_count; i++) {
        const ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
        // Lurking spawns do not hold the board open. A last round of 0 means the spawn has no end;
        // a last round of 6 holds it open through round 5 and no longer in round 6.
        if (spawn.direction != SPAWN_LURKING &&
            (spawn.last_round == 0 || spawn.last_round > round_number))
            return false;
    }
    return true;
}

static bool squad_has_killed() {
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (current_soldier(s).mission_kills > 0)
            return true;
    return false;
}

static void squad_check(const MISSION &mission) {
    // Starts from failure and takes it back if there is a reason to play on.
    mission_outcome = 0;
    bool someone_left = false;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        int status = current_soldier(s).status;
        // Any status other than off the map or dead will do, so a squad whose remaining men have
        // escaped still counts as left.
        if (status != SOLDIER_OFF_MAP && status != SOLDIER_DEAD)
            someone_left = true;
    }
    bool protect = mission.objective_type == OBJECTIVE_PROTECT_AREAS ||
                   mission.objective_type == OBJECTIVE_PROTECT_ITEMS;
    // Protect missions with a round limit go on without a squad, since the markers can hold out
    // until the last round.
    if (someone_left || (protect && mission.round_limit > 0)) {
        mission_outcome = -1;
        if (round_number == mission.round_limit && ai_turn == 2) {
            mission_outcome = 0;
            // Set only when the rounds ran out. A lost squad keeps the -1 from
            // check_mission_status, which tells the two failures apart.
            failure_reason = 1;
        }
    }
}

void check_mission_status() {
    const MISSION &mission = current_mission_record();
    failure_reason = -1;
    int forced = debug_outcome_request(); // the debug keys decide, failing the last word
    if (forced != -1) {
        mission_outcome = forced;
        return;
    }
    // In other turns the objective is not judged and mission_outcome keeps its earlier value,
    // unless nobody is alive and waiting would change nothing.
    if (ai_turn == 2 || alive_soldiers == 0)
        apply_objective_rules(mission);
    int type = mission.objective_type;
    bool clears_board = type == OBJECTIVE_PROTECT_AREAS || type == OBJECTIVE_PROTECT_ITEMS ||
                        type == OBJECTIVE_SURVIVE;
    if (OPTIONS.lazy == 1 || clears_board) {
        // A result already reached must return here, or squad_check would overwrite it.
        if (mission_outcome != -1)
            return;
        // The lazy option needs at least one kill by the squad, otherwise a board that starts
        // empty would be won at once. The three types above need none.
        if (board_is_clear(mission) && (clears_board || squad_has_killed())) {
            mission_outcome = 1;
            return;
        }
    } else if (mission_outcome != -1)
        return;
    // Reached only with the outcome still -1, which squad_check replaces by its own verdict.
    squad_check(mission);
}

// ---- Commander messages -------------------------------------------------------------------------

static std::string text_of(const char *key) {
    return get_text(key, 0);
}

// "%s%i%s" of two language texts around a number.
static std::string around(const char *before, int n, const char *after) {
    return text_of(before) + std::to_string(n) + text_of(after);
}

static int recoverable_count(const MISSION &mission) {
    int n = 0;
    for (int i = 0; i < item_count && i < MAX_ITEMS; i++)
        n += is_recoverable_item(mission.items[i]);
    return n;
}

static std::string kill_objective_text(const MISSION &mission) {
    // After round 0 the commander speaks only when the kill count has grown since the last
    // message. The count announced starts at -1, so a first message with no kills still passes.
    if (round_number > 0 && enemies_killed <= kills_announced)
        return "";
    // The text without a number does not change, so it is given only at the start or in a resumed
    // game.
    if (mission.objective_value == 0)
        return round_number == 0 || resumed_game == 1 ? text_of("COMMANDER_O_TERMINATE_ALL") : "";
    // A goal of 10 with 7 kills puts 3 between the two texts. One left, or fewer, uses the closing
    // text without a number.
    int left = mission.objective_value - enemies_killed;
    kills_announced = enemies_killed;
    if (left > 1)
        return text_of("COMMANDER_O_TERMINATE_1") + " " + std::to_string(left) + " " +
               text_of("COMMANDER_O_TERMINATE_2");
    return text_of("COMMANDER_O_TERMINATE_3");
}

// The mission's objective spelled out from its numbers.
static std::string objective_text() {
    // An empty string means there is nothing to say, and show_commander_message then leaves
    // without a message.
    if (current_campaign < 0 || current_mission < 0)
        return "";
    const MISSION &mission = current_mission_record();
    int m = objective_marker_count, v = mission.objective_value, limit = mission.round_limit;
    switch (mission.objective_type) {
    case OBJECTIVE_FLAME:
        return text_of("COMMANDER_O_FLAME");
    case OBJECTIVE_ESCAPE:
        return v == 0   ? text_of("COMMANDER_O_ESCAPE_3")
               : v == 1 ? text_of("COMMANDER_O_ESCAPE_0")
                        : around("COMMANDER_O_ESCAPE_1", v, "COMMANDER_O_ESCAPE_2");
    case OBJECTIVE_RECOVER: {
        int n = recoverable_count(mission);
        return n == 1 ? text_of("COMMANDER_O_RECOVER_EXIT")
                      : around("COMMANDER_O_RECOVER_EXIT2", n, "COMMANDER_O_RECOVER_EXIT3");
    }
    case OBJECTIVE_KILL_ALIENS:
        return kill_objective_text(mission);
    case OBJECTIVE_PROTECT_AREAS:
        return around("COMMANDER_O_PROTECTAREA_1", limit, "COMMANDER_O_PROTECTAREA_2");
    case OBJECTIVE_PROTECT_ITEMS:
        if (m == 1)
            return around("COMMANDER_O_PROTECTOBJECT_4", limit, "COMMANDER_O_PROTECTOBJECT_3");
        return around("COMMANDER_O_PROTECTOBJECT_1", m, "COMMANDER_O_PROTECTOBJECT_2") +
               std::to_string(limit) + text_of("COMMANDER_O_PROTECTOBJECT_3");
    case OBJECTIVE_DESTROY_ITEMS:
        return m == 1 ? text_of("COMMANDER_O_DESTROY_3")
                      : around("COMMANDER_O_DESTROY_1", m, "COMMANDER_O_DESTROY_2");
    case OBJECTIVE_OPERATE_ITEMS:
        return m == 1 ? text_of("COMMANDER_O_OPERATE_3")
                      : around("COMMANDER_O_OPERATE_1", m, "COMMANDER_O_OPERATE_2");
    case OBJECTIVE_SEAL_DOORS:
        return text_of("COMMANDER_O_SEAL");
    case OBJECTIVE_KILL_LEADER:
        return text_of("COMMANDER_O_PATRIARCH");
    case OBJECTIVE_SURVIVE:
        if (limit == 0)
            return round_number == 0 || resumed_game == 1 ? text_of("COMMANDER_O_SURVIVE_4") : "";
        // Counts the rounds left: limit 10 in round 7 gives 3, while round 9 has a text of its own
        // for the last one.
        return round_number == limit - 1
                   ? text_of("COMMANDER_O_SURVIVE_3")
                   : around("COMMANDER_O_SURVIVE_1", limit - round_number, "COMMANDER_O_SURVIVE_2");
    case OBJECTIVE_SECURE:
        // When the value equals the number of deployment points, the text without a number is
        // used.
        return v == mission.n_marine_spawns
                   ? text_of("COMMANDER_O_SECURE_1")
                   : around("COMMANDER_O_SECURE_2", v, "COMMANDER_O_SECURE_3");
    default:
        return "";
    }
}

// The mission clock: minutes run one a round; the hour is not wrapped at midnight.
static std::string mission_clock_text() {
    // A start at 23.50 gives 65 minutes in round 15, so the clock shows hour 24 and minute 05.
    int minutes = clock_start_minute + round_number;
    // The seconds are random, so each message takes one number from game_rand.
    int seconds = game_rand() % 60;
    int hours = clock_start_hour + minutes / 60;
    char text[64];
    snprintf(text, sizeof text, "%02i.%02i.%02i", hours, minutes % 60, seconds);
    return text;
}

// The farther the squad is from where it was deployed, the weaker the radio signal.
static int signal_rating() {
    if (current_campaign < 0 || current_mission < 0 || current_chapter < 0)
        return 1; // no mission in play: no squad to hear
    const MISSION &mission = current_mission_record();
    bool anyone_on_map = false;
    for (int s = 0; s < SQUAD_SIZE; s++)
        anyone_on_map = anyone_on_map || current_soldier(s).status == SOLDIER_ON_MAP;
    // The nearest soldier of each deployment point: one walk finds him among them all.
    int nearest = -1;
    // The walk is skipped with nobody on the map, which leaves -1 and so the weakest signal. It
    // stops early at 0, since no point can be nearer.
    for (int i = 0;
         anyone_on_map && nearest != 0 && i < mission.n_marine_spawns && i < MAX_MARINE_SPAWNS;
         i++) {
        const MARINE_SPAWN &point = mission.marine_spawns[i];
        // The walk looking for anyone never looks at its own start cell.
        int d = is_on_map(point.x, point.y) && find_soldier_at(point.x, point.y, -1) != -1
                    ? 0
                    : get_walk_distance_to_soldier(point.x, point.y, -1, 0, 1);
        if (nearest == -1 || d < nearest)
            nearest = d;
    }
    if (nearest == 0)
        return 5;
    if (nearest < 0 || nearest >= 15)
        return 1;
    // Distances 1 to 4 rate 4, 5 to 9 rate 3 and 10 to 14 rate 2. The returns above cover 0 with a
    // 5, and 15 or more with a 1.
    return nearest <= 4 ? 4 : nearest <= 9 ? 3 : 2;
}

void show_commander_message(const char *text) {
    // An open panel is closed first, because closing clears the clock and message texts and would
    // wipe the new ones if done later.
    if (commander_panel_state == 1)
        animate_commander_panel(0, 1);
    // No text, null or empty, asks for the mission's objective. A given text is cut to 511
    // characters.
    std::string message = (!text || !*text) ? objective_text() : std::string(text).substr(0, 511);
    if (message.empty())
        return;
    add_log_messagef(LOG_KIND_GREEN, "\"%s\"", message.c_str());
    commander_clock_text = mission_clock_text();
    commander_message_text = message;
    // The panel's width follows its texts once they are drawn; without a font it takes none.
    commander_text_width = 0;
    commander_slide_offset = commander_text_width + 90;
    // 0 is the state between closed and open: the message is ready, and move_commander_panel then
    // makes it 1 or, on closing, -1.
    commander_panel_state = 0;
    // With other option values the rating is not computed and commander_interference keeps its old
    // number.
    if (OPTIONS.animcommander == 0 || OPTIONS.animcommander == 1)
        commander_interference = signal_rating();
}

void move_commander_panel(int open) {
    if (open) {
        commander_slide_offset = 0;
        commander_panel_state = 1;
        return;
    }
    bool sliding = OPTIONS.animcommander == 0 || OPTIONS.animcommander == 2;
    // Either offset puts the panel's click rectangle out of reach: with 83 its right edge becomes
    // 102 - 83 = 19, left of its left edge at 21.
    commander_slide_offset = commander_text_width + (sliding ? 83 : 186);
    commander_panel_state = -1;
    commander_clock_text.clear();
    commander_message_text.clear();
}

void set_hover_text(const char *text, int is_key) {
    // The first text wins, so callers go from the most specific to the fallback, and the frame
    // must clear the flag before it starts.
    if (hover_text_active)
        return;
    hover_text_active = 1;
    hover_text = is_key ? get_text(text, 0) : text;
}
