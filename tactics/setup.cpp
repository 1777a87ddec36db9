// Mission setup and the start of every round.
#include "tactics/setup.h"

#include <algorithm>
#include <cstdio>

#include "core/catalogue.h"
#include "core/message_log.h"
#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/enemy_phase.h"
#include "tactics/frame_timing.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tactics/resume.h"

// Builds the playable board for a mission and opens each of its rounds. setup_mission reloads the
// mission record, copies its counts, then fills soldiers, markers, items and enemies in that
// order; on a resumed game the saved state is laid over the result. start_round ages the board,
// hands out action and command points, redraws, tells the player what changed and starts the
// timer. Both share resumed_game: it must stay set from setup until the end of the first
// start_round, which skips ageing, refilling and rolling because of it and then clears it.
int no_more_enemies_announced = 0;
int round_timer_stage = 0;
ARMOURY_SLOT armoury_loadout[10] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
int deployed_slots[10] = {};
int teams_swapped = 0;

constexpr int CRYO_LIGHT_COLOUR = (150 << 16) | (255 << 8) | 0;

static MISSION &mission() {
    return current_mission_record();
}

// Swapping moves an index to the same place in the other team: point 2 gives slot 7 and point 7
// gives slot 2. The mapping is its own inverse, so it also turns a slot back into its point.
int swap_fireteam_index(int i) {
    return teams_swapped == 1 ? (i + 5) % 10 : i;
}

// The choice of display depends on story_line_count, so the story text has to be loaded before the
// first call.
static void show_setup_progress(int percent) {
    if (story_line_count > 0)
        draw_progress_bar(game_width / 2 - progress_bar_frame_width() / 2, 420, percent);
    else
        draw_loading_popup(percent);
    present_frame();
}

// The two grids have different strides, MAP_SIZE for explored_cells and LOGIC_STRIDE for the logic
// layer, so one index cannot serve both. Void cells get -1, the others start at 0.
static void prepare_explored_cells() {
    const int *logic = mission().logic;
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            explored_cells[x * MAP_SIZE + y] = logic[x * LOGIC_STRIDE + y] == LOGIC_VOID ? -1 : 0;
}

// These are working copies: age_items lowers item_count while n_items in the record stays. They
// must be set before prepare_markers and prepare_items, which loop up to them.
static void copy_working_counts() {
    const MISSION &m = mission();
    marine_spawn_count = m.n_marine_spawns;
    enemy_spawn_count = m.n_enemy_spawns;
    door_count = m.n_doors;
    objective_marker_count = m.n_objective_markers;
    item_count = m.n_items;
    roof_prop_count = m.n_roof_props;
    floor_tile_count = m.n_floor_tiles;
}

// Rounds and reload a weapon starts the mission with; the flamer's reload is the mission's gift.
static void give_ammunition(SOLDIER &soldier) {
    // Cleared first, so that only the cannon, or a flamer in a mission that grants it, ends up
    // with a reload.
    soldier.reload_available = 0;
    switch (soldier.weapon) {
    case WEAPON_BOLTER:
        soldier.ammo = AMMO_UNLIMITED;
        break;
    case WEAPON_FLAMER:
        soldier.ammo = 6;
        soldier.reload_available = mission().flamer_reload == 1 ? 1 : 0;
        break;
    case WEAPON_CANNON:
        soldier.ammo = 10;
        soldier.reload_available = 1;
        break;
    default:
        soldier.ammo = 0;
        break;
    }
}

static bool has_melee_weapon(const SOLDIER &soldier) {
    return soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER;
}

static bool weapon_out_of_ammo(const SOLDIER &soldier) {
    return (soldier.weapon == WEAPON_FLAMER || soldier.weapon == WEAPON_CANNON) &&
           soldier.ammo == 0;
}

// The line-of-fire and overwatch-range overlays exist only for weapons that can use them now.
static void set_overlay_availability(SOLDIER &soldier) {
    // In both overlay fields -1 means not available and 0 means available but switched off. A
    // loaded flamer gets a line of fire (0) but no overwatch range (-1); an empty flamer or cannon
    // gets -1 for both.
    bool melee = has_melee_weapon(soldier);
    soldier.show_lof = (melee || weapon_out_of_ammo(soldier)) ? -1 : 0;
    bool no_range = melee || soldier.weapon == WEAPON_FLAMER ||
                    (soldier.weapon == WEAPON_CANNON && soldier.ammo == 0);
    soldier.show_ow_range = no_range ? -1 : 0;
}

// Takes a deployment point, not a soldier slot. Position and facing come from the point, while
// weapon, defence and start item come from the slot: with the teams swapped, point 2 places slot 7
// with loadout 7.
static void deploy_soldier(int point_index) {
    const MISSION &m = mission();
    int s = swap_fireteam_index(point_index);
    SOLDIER &soldier = current_soldier(s);
    const MARINE_SPAWN &point = m.marine_spawns[point_index];
    soldier.ap = 0;
    // An x of -1 marks an unused point. The soldier is taken off the map and the rest of the
    // record is left alone, so code that walks the squad has to test the status first.
    if (point.x == -1) {
        soldier.status = SOLDIER_OFF_MAP;
        soldier.mission_kills = 0;
        return;
    }
    soldier.in_mission = 1;
    soldier.status = SOLDIER_ON_MAP;
    alive_soldiers++;
    soldier.x = point.x;
    soldier.y = point.y;
    soldier.facing = point.facing;
    soldier.weapon = armoury_loadout[s].weapon;
    soldier.defence = armoury_loadout[s].defence;
    give_ammunition(soldier);
    // start_item counts from one, so 1 becomes index 0 and 0 becomes -1.
    soldier.carried_item = m.marine_spawns[s].start_item - 1; // the start item follows the slot
    soldier.show_los = 0;
    set_overlay_availability(soldier);
    soldier.overwatch = soldier.free_shot_after_move = soldier.in_flames = 0;
    soldier.head_angle = soldier.head_target_angle = soldier.jammed = 0;
    soldier.mission_kills = soldier.blips_revealed_round = soldier.attacks_survived_round = 0;
    soldier.kills_round = soldier.jam_heat = soldier.kill_streak = 0;
}

static void prepare_markers() {
    MISSION &m = mission();
    for (int i = 0; i < objective_marker_count && i < MAX_OBJECTIVE_MARKERS; i++) {
        OBJECTIVE_MARKER &marker = m.objective_markers[i];
        marker.state = MARKER_OPEN;
        // In a door-sealing mission, a marker where a door is already found counts as done from
        // the start.
        if (m.objective_type == OBJECTIVE_SEAL_DOORS && find_door_at(marker.x, marker.y, 1) != -1)
            marker.state = MARKER_DONE;
    }
}

// An objective value of 1 leaves the object's own cell as the only candidate, so the test for
// another item is dropped there. Entry points are refused for the first 100 tries and accepted
// afterwards, so a cramped area can still yield a cell.
static bool scatter_cell_free(int x, int y, int tries) {
    const MISSION &m = mission();
    return cell_logic(x, y) == LOGIC_NORMAL && find_door_at(x, y, 1) == -1 &&
           (m.objective_value == 1 || find_item_at(x, y, 0) == -1) &&
           (tries > 100 || find_entry_point_at(x, y, 0) == -1) && find_marker_at(x, y) == -1;
}

// An object to recover lands somewhere near where the map put it, never on a marker.
static void scatter_object(ITEM &item) {
    const MISSION &m = mission();
    // The value is the width of the square searched, 9 if none is given. With 9, h is 4 and the
    // offsets run from -4 to 4; an even width of 4 gives -2 to 1. The item's position changes only
    // on success, so every try is centred on the original cell.
    int d = m.objective_value == 0 ? 9 : m.objective_value;
    int h = d / 2;
    for (int tries = 1; tries <= 1000; tries++) {
        // After 999 failed draws the object goes to the first deployment point without a test,
        // which guarantees that the loop ends.
        if (tries == 1000) {
            item.x = m.marine_spawns[0].x;
            item.y = m.marine_spawns[0].y;
            return;
        }
        int x = std::clamp(item.x + game_rand() % d - h, 0, MAP_SIZE - 1);
        int y = std::clamp(item.y + game_rand() % d - h, 0, MAP_SIZE - 1);
        if (scatter_cell_free(x, y, tries)) {
            item.x = x;
            item.y = y;
            return;
        }
    }
}

static void prepare_item(ITEM &item) {
    const MISSION &m = mission();
    // A timer of -1 means the item does not expire: age_items counts down only values above 0 and
    // removes an item only at exactly 0.
    item.timer = -1;
    item.carrier = -1;
    item.picked_up = 0;
    item.animated = 0;
    switch (item.type) {
    case ITEM_DATA_CASE:
    case ITEM_CANISTER:
    case ITEM_RELIC:
        item.facing = item.blocks = item.param = 0;
        if (item.type == ITEM_RELIC)
            item.frame = game_rand() % 4;
        else
            item.animated = 1;
        if (m.objective_type == OBJECTIVE_RECOVER)
            scatter_object(item);
        break;
    case ITEM_TERMINAL:
    case ITEM_CRATE:
    case ITEM_NEST_POD:
    case ITEM_CRYO:
        item.blocks = 1;
        item.param = item.type == ITEM_NEST_POD ? 0 : 1;
        if (item.type == ITEM_TERMINAL || item.type == ITEM_CRYO) {
            item.animated = 1;
            item.frame = game_rand() % 3;
        }
        // A terminal standing on a marker is one the operate-items objective asks for; it stays
        // still while other terminals are animated.
        if (item.type == ITEM_TERMINAL && m.objective_type == OBJECTIVE_OPERATE_ITEMS &&
            find_marker_at(item.x, item.y) != -1)
            item.animated = 0;
        if (item.type == ITEM_CRYO && !resumed_game)
            add_light(item.x, item.y, 0, 0, -1, CRYO_LIGHT_COLOUR, 2, 20, 0, 0, 1, 0);
        break;
    case ITEM_FUEL_DRUM:
        item.blocks = 0;
        break;
    default:
        break;
    }
}

static void prepare_items() {
    for (int i = 0; i < item_count && i < MAX_ITEMS; i++)
        if (mission().items[i].type != -1)
            prepare_item(mission().items[i]);
}

static void show_story_and_doors() {
    if (story_line_count > 0) {
        run_story_viewer(story_line_count);
        unload_story_text();
    }
    draw_menu_doors(menu_door_offset);
    present_frame();
}

void setup_mission() {
    release_voice_last_event();
    log_mode = 0;
    reset_mission_state();
    hud_ready = 1;
    reload_mission(current_campaign, current_mission);
    // Only a resumed game loads the story here; otherwise the count already set is used. It comes
    // before the first progress display, which picks its form by that count.
    if (resumed_game)
        story_line_count = load_story_text(current_campaign, current_mission, 0);
    show_setup_progress(40);
    prepare_explored_cells();
    copy_working_counts();
    show_setup_progress(60);
    load_tileset(0);
    load_ingame_graphics(1);
    load_ingame_sounds();
    load_chapter_sprites(1);
    show_setup_progress(80);
    for (int i = 0; i < MAX_MARINE_SPAWNS; i++)
        deploy_soldier(i);
    prepare_markers();
    prepare_items();
    clock_start_hour = game_rand() % 24;
    clock_start_minute = game_rand() % 60;
    if (!resumed_game) {
        show_commander_message("");
        kills_announced = 0;
    }
    setup_mission_enemies();
    if (resumed_game) {
        // The saved state goes on last because it overwrites what the fresh setup put in the
        // tables. If no usable save is found, nothing is changed and the fresh board remains. The
        // placement grid is built afterwards, from the tables as they then stand.
        load_game_in_progress();
        load_message_log();
        build_placement_block_grid();
    }
    show_setup_progress(100);
    wait_frame(100, 1);
    show_story_and_doors();
    fade_out_menu_audio();
    run_squad_los();
    fill_seen_empty_blips();
    select_soldier(-1, 1, 0);
    previous_selected = -1;
}

// ---- Round start --------------------------------------------------------------------------------

static bool on_map(int slot) {
    return current_soldier(slot).status == SOLDIER_ON_MAP;
}

// Flames and other timed items burn down; a soldier in a flame that went out is no longer in it.
static void age_items() {
    // Walks the whole item table, not just the slots below item_count. A timer of 1 drops to 0 and
    // the item goes in the same pass. With unlimited flames the countdown stops, but an item
    // already at 0 is still removed.
    MISSION &m = mission();
    for (ITEM &item : m.items) {
        if (item.type == -1)
            continue;
        if (m.unlimited_flames != 1 && item.timer > 0)
            item.timer--;
        if (item.timer != 0)
            continue;
        // Each expired item lowers the count by at most one, and only if the last counted slot is
        // free. With a count of 5, losing slot 2 while slot 4 is in use leaves 5; losing slot 4
        // later makes it 4.
        item.type = -1;
        // Lowering the count past an item still in use would hide it from everything that walks
        // the slots below item_count (pick-up, the recover check): then the count stays.
        if (item_count > 0 && item_count <= MAX_ITEMS && m.items[item_count - 1].type == -1)
            item_count--;
        int soldier = find_soldier_at(item.x, item.y, -1);
        if (soldier != -1)
            current_soldier(soldier).in_flames = 0;
    }
}

static void age_lights() {
    for (int i = 0; i < MAX_LIGHTS; i++) {
        LIGHT &light = mission().lights[i];
        // A light whose timer is 0 or less burns without limit; only a positive timer counts down
        // to removal.
        if (light.state != LIGHT_ON || light.timer <= 0)
            continue;
        if (--light.timer == 0)
            remove_light(i, -1, 1);
    }
}

static void age_soot_marks() {
    // The age rises by one each round, and a mark that reaches 5 frees its slot at once.
    for (SOOT_MARK &mark : soot_marks)
        if (mark.age > SOOT_FREE && ++mark.age >= 5)
            mark = {-1, -1, -1, SOOT_FREE};
}

static void refill_soldiers() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        if (!on_map(s))
            continue;
        SOLDIER &soldier = current_soldier(s);
        soldier.ap = 4;
        soldier.free_shot_after_move = 0;
        // Must stay ahead of the overwatch toggle below, which would otherwise find last round's
        // payments still recorded.
        soldier.overwatch_ap_paid = soldier.overwatch_cp_paid = 0;
        if (OPTIONS.overwatch == 0 && soldier.overwatch)
            toggle_overwatch(s, 0); // nothing to refund: the payments were just cleared
        soldier.sustained_fire = 0;
        soldier.last_target_x = soldier.last_target_y = -1;
    }
    for (ENEMY &enemy : enemies)
        if (enemy.kill_recent > 0)
            enemy.kill_recent--;
}

static void age_board() {
    age_items();
    age_lights();
    age_soot_marks();
    refill_soldiers();
}

static void reset_round_counters() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        if (!on_map(s))
            continue;
        SOLDIER &soldier = current_soldier(s);
        soldier.fired_on_overwatch = 0;
        soldier.may_face_attacker = 1;
        // A weapon can run dry after deployment, so both overlays are withdrawn again here.
        // Weapons with rounds left keep the player's setting.
        if (has_melee_weapon(soldier) || weapon_out_of_ammo(soldier))
            soldier.show_lof = soldier.show_ow_range = -1;
        soldier.blips_revealed_round = soldier.kills_round = soldier.attacks_survived_round = 0;
        if (soldier.jam_heat > 0)
            soldier.jam_heat--;
    }
}

// The sergeants' rank can raise the roll when the bonus option is on.
static void roll_command_points() {
    // With the bonus option, a roll of 2 and a sergeant of rank 4 give 4 points, while a roll of 5
    // stays 5. Slots 0 and 5 are the sergeants, and one who is off the map adds nothing.
    int points = game_rand() % 6 + 1;
    if (OPTIONS.bonus_cp == 1)
        for (int sergeant : {0, 5})
            if (on_map(sergeant))
                points = std::max(points, current_soldier(sergeant).rank);
    squad_command_points = points;
    squad_command_points_max = points;
}

// The selected soldier may have left the map since the last round; the selection is then reset
// instead of renewed.
static void renew_selection() {
    if (selected_soldier < 0 || selected_soldier >= SQUAD_SIZE || !on_map(selected_soldier))
        select_soldier(-1, 1, 0);
    else
        select_soldier(selected_soldier, 0, 0);
}

// The format must take exactly two integers, round then command points. One is added because the
// header is logged before start_round raises round_number; a resumed mission has its round counted
// one back, so it shows the right number too.
static void log_round_header(const char *format) {
    add_log_message(" ", LOG_KIND_NORMAL);
    char line[512];
    snprintf(line, sizeof line, format, round_number + 1, squad_command_points);
    add_log_message(line, LOG_KIND_NORMAL);
}

// Lurking spawns are ignored, and a map without entry points returns false so that nothing is
// announced. A last_round of 0 never closes. An entry point with last_round 5 is still open as
// round 5 starts (5 > 4) and closed as round 6 starts.
static bool every_entry_point_closed_for_good() {
    bool any = false;
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++) {
        const ENEMY_SPAWN &spawn = mission().enemy_spawns[i];
        if (spawn.direction == SPAWN_LURKING)
            continue;
        any = true;
        if (spawn.last_round == 0 || spawn.last_round > round_number)
            return false;
    }
    return any;
}

// round_number still holds the previous round here, so a first_round of 3 matches when it is 2,
// just as round 3 begins.
static bool entry_point_opens_now() {
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++) {
        const ENEMY_SPAWN &spawn = mission().enemy_spawns[i];
        if (spawn.is_entry_point == 1 && spawn.first_round == round_number + 1)
            return true;
    }
    return false;
}

static bool blips_pending() {
    for (int i = 0; i < enemy_spawn_count && i < MAX_ENEMY_SPAWNS; i++)
        if (mission().enemy_spawns[i].pending_blips > 0)
            return true;
    return false;
}

// The round-limit reminder; r counts the rounds left, this one included.
static void remind_of_round_limit() {
    const MISSION &m = mission();
    // With a limit of 20 and round_number 15, r is 5: rounds 16 to 20 remain. Reminders come at
    // multiples of five and in the last three rounds.
    int r = m.round_limit - round_number;
    if (!(r % 5 == 0 || r < 4))
        return;
    if (m.objective_type == OBJECTIVE_KILL_ALIENS || m.objective_type == OBJECTIVE_SURVIVE) {
        show_commander_message("");
        return;
    }
    if (m.round_limit <= 0)
        return;
    bool protect =
        m.objective_type == OBJECTIVE_PROTECT_AREAS || m.objective_type == OBJECTIVE_PROTECT_ITEMS;
    if (r == 1) {
        show_commander_message(
            get_text(protect ? "COMMANDER_ROUNDLIMIT_6" : "COMMANDER_ROUNDLIMIT_3", 0));
        return;
    }
    char text[512];
    snprintf(text, sizeof text, "%s%i%s",
             get_text(protect ? "COMMANDER_ROUNDLIMIT_4" : "COMMANDER_ROUNDLIMIT_1", 0), r,
             get_text(protect ? "COMMANDER_ROUNDLIMIT_5" : "COMMANDER_ROUNDLIMIT_2", 0));
    show_commander_message(text);
}

// At most one line is spoken per round, in order of importance. The no-more-enemies line is given
// once and ignores the panel state; the others need the panel state to be non-zero. An opening
// entry point suppresses the later choices even when its own line is not shown.
static void choose_commander_line() {
    if (!no_more_enemies_announced && every_entry_point_closed_for_good()) {
        no_more_enemies_announced = 1;
        show_commander_message(get_text("COMMANDER_NOMOREENEMIES", game_rand() % 2));
    } else if (entry_point_opens_now()) {
        if (commander_panel_state != 0)
            show_commander_message(get_text("COMMANDER_ENTRYPOINT", game_rand() % 2));
    } else if (blips_pending()) {
        if (commander_panel_state != 0)
            show_commander_message(get_text("COMMANDER_LURKING", game_rand() % 2));
    } else if (commander_panel_state != 0)
        remind_of_round_limit();
}

static void start_round_timer() {
    if (OPTIONS.roundtimer != 1)
        return;
    if (!resumed_game) {
        // The base is 15 seconds, plus 15 for each sergeant and 7.5 for each other soldier on the
        // map: two sergeants and eight others give 105000 ms. A resumed round keeps the time it
        // already has, measured from a new starting clock.
        turn_time_ms = 15000;
        for (int s = 0; s < SQUAD_SIZE; s++)
            if (on_map(s))
                turn_time_ms += is_sergeant_slot(s) ? 15000 : 7500;
    }
    turn_start_clock = now_ms();
    round_timer_stage = 0;
    play_sound(SOUND_HEART_FIRST, 128, 1, 1000);
}

void start_round() {
    fire_mode = 0;
    action_hover_frames = 0;
    hovered_action = -1;
    draw_end_round_captions();
    stop_flame_loop_sound();
    // A resumed round was aged and refilled when it first began; doing it again would burn flames
    // down twice and give back spent action points. The command points are not rolled again for
    // the same reason.
    if (!resumed_game)
        age_board();
    reset_round_counters();
    if (!resumed_game)
        roll_command_points();
    tick_counter = 0;
    ambience_mark = -1000;
    input_latch = 0;
    out_of_points_announced = 0;
    renew_selection();
    run_squad_los();
    draw_floor_layer(1);
    build_lightmap(-1, -1, -1);
    update_scanner();
    if (resumed_game) {
        log_round_header("===== Resuming round %i (CP LEFT: %i) =====");
        show_commander_message("");
    } else if (round_number > 0) {
        log_round_header("===== Round %i (CP GIVEN: %i) =====");
        choose_commander_line();
    }
    // Raised only after the header and the commander's line, whose calculations all expect the
    // number of the round before.
    round_number++;
    clear_undo_record();
    update_scanner();
    start_round_timer();
    if (!resumed_game)
        save_game_in_progress(1);
    // Cleared last, because the timer and the debug save above still test it.
    resumed_game = 0;
}
