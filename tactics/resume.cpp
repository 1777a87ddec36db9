// The running mission's tables into the saved record and back, field by field through tables
// of pairs, so that what is saved and what is restored cannot drift apart.
#include "tactics/resume.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/recording.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/setup.h"

static_assert(SAVED_DECAL_COUNT == FLOOR_DECAL_COUNT, "the file holds the whole decal ring");
static_assert(SAVED_SOOT_COUNT == SOOT_MARK_COUNT, "the file holds every soot mark");
static_assert(SAVED_ENEMY_COUNT == MAX_ENEMIES, "the file holds every enemy");

namespace {

template <typename SAVED, typename LIVE> struct FIELD {
    int SAVED::*saved;
    int LIVE::*live;
};

using SOLDIER_FIELD = FIELD<SAVED_SOLDIER, SOLDIER>;
using ENEMY_FIELD = FIELD<SAVED_ENEMY, ENEMY>;
using LIGHT_FIELD = FIELD<SAVED_LIGHT, LIGHT>;

// What a soldier on the map or escaped keeps, besides his scars, holes, addons and awards.
const SOLDIER_FIELD soldier_fields[] = {
    {&SAVED_SOLDIER::ap, &SOLDIER::ap},
    {&SAVED_SOLDIER::x, &SOLDIER::x},
    {&SAVED_SOLDIER::y, &SOLDIER::y},
    {&SAVED_SOLDIER::facing, &SOLDIER::facing},
    {&SAVED_SOLDIER::mission_kills, &SOLDIER::mission_kills},
    {&SAVED_SOLDIER::kills, &SOLDIER::kills},
    {&SAVED_SOLDIER::melees, &SOLDIER::melees},
    {&SAVED_SOLDIER::weapon, &SOLDIER::weapon},
    {&SAVED_SOLDIER::defence, &SOLDIER::defence},
    {&SAVED_SOLDIER::ammo, &SOLDIER::ammo},
    {&SAVED_SOLDIER::reload_available, &SOLDIER::reload_available},
    {&SAVED_SOLDIER::activity, &SOLDIER::activity},
    {&SAVED_SOLDIER::carried_item, &SOLDIER::carried_item},
    {&SAVED_SOLDIER::jammed, &SOLDIER::jammed},
    {&SAVED_SOLDIER::overwatch, &SOLDIER::overwatch},
    {&SAVED_SOLDIER::overwatch_refundable, &SOLDIER::overwatch_refundable},
    {&SAVED_SOLDIER::overwatch_ap_paid, &SOLDIER::overwatch_ap_paid},
    {&SAVED_SOLDIER::overwatch_cp_paid, &SOLDIER::overwatch_cp_paid},
    {&SAVED_SOLDIER::show_los, &SOLDIER::show_los},
    {&SAVED_SOLDIER::show_lof, &SOLDIER::show_lof},
    {&SAVED_SOLDIER::show_ow_range, &SOLDIER::show_ow_range},
    {&SAVED_SOLDIER::addon_count, &SOLDIER::addon_count},
    {&SAVED_SOLDIER::award_count, &SOLDIER::award_count},
};

static_assert(sizeof(SAVED_SOLDIER) ==
                  sizeof(int) * (1 + std::size(soldier_fields) + SCAR_COUNT + BULLET_HOLE_COUNT +
                                 ADDON_COUNT + AWARD_COUNT),
              "a soldier on the map has every field of his record captured");

// What a dead soldier keeps: his tallies.
const SOLDIER_FIELD dead_soldier_fields[] = {
    {&SAVED_SOLDIER::mission_kills, &SOLDIER::mission_kills},
    {&SAVED_SOLDIER::kills, &SOLDIER::kills},
    {&SAVED_SOLDIER::melees, &SOLDIER::melees},
    {&SAVED_SOLDIER::activity, &SOLDIER::activity},
};

const ENEMY_FIELD enemy_fields[] = {
    {&SAVED_ENEMY::x, &ENEMY::x},
    {&SAVED_ENEMY::y, &ENEMY::y},
    {&SAVED_ENEMY::amount, &ENEMY::amount},
    {&SAVED_ENEMY::gather_amount, &ENEMY::gather_amount},
    {&SAVED_ENEMY::target_mode, &ENEMY::target_mode},
    {&SAVED_ENEMY::aggressive, &ENEMY::aggressive},
    {&SAVED_ENEMY::revealed_this_phase, &ENEMY::revealed_this_phase},
    {&SAVED_ENEMY::spawned_this_phase, &ENEMY::spawned_this_phase},
    {&SAVED_ENEMY::facing, &ENEMY::facing},
    {&SAVED_ENEMY::sprite_variant, &ENEMY::sprite_variant},
    {&SAVED_ENEMY::kind, &ENEMY::kind},
    {&SAVED_ENEMY::bold, &ENEMY::bold},
    {&SAVED_ENEMY::active, &ENEMY::active},
    {&SAVED_ENEMY::target_id, &ENEMY::target_id},
    {&SAVED_ENEMY::target_x, &ENEMY::target_x},
    {&SAVED_ENEMY::target_y, &ENEMY::target_y},
    {&SAVED_ENEMY::target_distance, &ENEMY::target_distance},
    {&SAVED_ENEMY::in_flames, &ENEMY::in_flames},
    {&SAVED_ENEMY::home_x, &ENEMY::home_x},
    {&SAVED_ENEMY::home_y, &ENEMY::home_y},
    {&SAVED_ENEMY::wakeup_round, &ENEMY::wakeup_round},
};

// What a light that is on keeps besides its state.
const LIGHT_FIELD light_fields[] = {
    {&SAVED_LIGHT::extra_a, &LIGHT::extra_a},
    {&SAVED_LIGHT::colour, &LIGHT::colour},
    {&SAVED_LIGHT::x, &LIGHT::x},
    {&SAVED_LIGHT::y, &LIGHT::y},
    {&SAVED_LIGHT::flame_flicker, &LIGHT::flame_flicker},
    {&SAVED_LIGHT::timer, &LIGHT::timer},
    {&SAVED_LIGHT::extra_b, &LIGHT::extra_b},
    {&SAVED_LIGHT::dx, &LIGHT::dx},
    {&SAVED_LIGHT::dy, &LIGHT::dy},
    {&SAVED_LIGHT::radius, &LIGHT::radius},
    {&SAVED_LIGHT::permanent, &LIGHT::permanent},
    {&SAVED_LIGHT::flicker_mode, &LIGHT::flicker_mode},
};

// Unrolled, every field is one load and one store: the save copies the squad's at every action.
template <typename SAVED, typename LIVE, size_t N>
void save_fields(const FIELD<SAVED, LIVE> (&fields)[N], SAVED &saved, const LIVE &live) {
#pragma GCC unroll 32
    for (const auto &field : fields)
        saved.*field.saved = live.*field.live;
}

template <typename SAVED, typename LIVE, size_t N>
void restore_fields(const FIELD<SAVED, LIVE> (&fields)[N], const SAVED &saved, LIVE &live) {
    for (const auto &field : fields)
        live.*field.live = saved.*field.saved;
}

template <size_t N> void copy_row(int (&to)[N], const int (&from)[N]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

bool keeps_picture(int type) {
    return type == ITEM_TERMINAL || type == ITEM_CRYO;
}

// The milliseconds the running round has left; a pause (an action being executed) does not
// count. An untimed round stays untimed, a timed one keeps at least a moment.
int round_time_left() {
    if (turn_time_ms == 0)
        return 0;
    int64_t clock = pause_start_clock != 0 ? pause_start_clock : now_ms();
    int64_t left = turn_time_ms - (clock - turn_start_clock);
    return int(std::clamp<int64_t>(left, 1, turn_time_ms > 0 ? turn_time_ms : 1));
}

void capture_soldiers(SAVED_MISSION &s) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &live = current_soldier(slot);
        SAVED_SOLDIER &saved = s.soldiers[slot];
        // A dead soldier or one off the map keeps only what the file holds of him; the rest
        // reads 0, as in a fresh record. Any other status, even one the file does not know,
        // writes every field, and every field is captured (as the count above holds).
        if (live.status <= SOLDIER_OFF_MAP) {
            saved = SAVED_SOLDIER{};
            saved.status = live.status;
            if (live.status == SOLDIER_DEAD)
                save_fields(dead_soldier_fields, saved, live);
            continue;
        }
        saved.status = live.status;
        save_fields(soldier_fields, saved, live);
        copy_row(saved.scars, live.scars);
        copy_row(saved.bullet_holes, live.bullet_holes);
        copy_row(saved.addons, live.addons);
        copy_row(saved.awards, live.awards);
    }
}

void capture_decals(SAVED_MISSION &s) {
    s.decal_count = floor_decal_count;
    s.decal_next = floor_decal_next;
    s.decal_first = 0;
    while (s.decal_first < floor_decal_count && floor_decals[s.decal_first].type == -1)
        s.decal_first++;
    if (s.decal_first == floor_decal_count)
        s.decal_first = 0; // none in use
    for (int i = s.decal_first; i < floor_decal_count; i++) {
        const FLOOR_DECAL &d = floor_decals[i];
        s.decals[i] = {d.type, d.x, d.y, d.rotation, d.variant};
    }
}

void capture_marks(SAVED_MISSION &s) {
    const MISSION &m = current_mission_record();
    s.flame_count = 0;
    for_items_in_use(m.items, [&](const ITEM &item) {
        if (item.type == ITEM_FLAME)
            s.flames[s.flame_count++] = {item.x, item.y};
    });
    // Most slots of these tables are free (-1) at any save: they are passed over sixteen at a
    // time.
    s.soot_count = 0;
    for_slots_in_use<&SOOT_MARK::x, 16>(soot_marks, [&](const SOOT_MARK &mark) {
        s.soot[s.soot_count++] = {mark.x, mark.y, mark.rotation, mark.age};
    });
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; t++) {
        const TUNNEL_OPENING &o = m.opened_tunnels[t];
        s.tunnels[t] = {o.variant, o.revealed, o.x, o.y, o.rotation};
    }
}

void capture_records(SAVED_MISSION &s) {
    const MISSION &m = current_mission_record();
    for (int d = 0; d < s.door_count; d++)
        s.door_states[d] = m.doors[d].state;
    for (int i = 0; i < s.marker_count; i++)
        s.marker_states[i] = m.objective_markers[i].state;
    s.enemy_count = 0;
    for_slots_in_use<&ENEMY::x, 16>(enemies, [&](const ENEMY &enemy) {
        save_fields(enemy_fields, s.enemies[s.enemy_count++], enemy);
    });
    for (int i = 0; i < s.spawn_count; i++)
        s.spawns[i] = {m.enemy_spawns[i].pending_blips, m.enemy_spawns[i].discovered};
    for (int i = 0; i < s.item_count; i++) {
        const ITEM &item = m.items[i];
        s.items[i] = {item.type,      item.x,     item.y,       item.carrier,
                      item.picked_up, item.frame, item.animated};
    }
    s.light_count = 0;
    for_slots_in_use<&LIGHT::state, 16>(m.lights, [&](const LIGHT &light) {
        SAVED_LIGHT &saved = s.lights[s.light_count++];
        saved.state = light.state;
        save_fields(light_fields, saved, light);
    });
}

void restore_soldiers(const SAVED_MISSION &s) {
    MISSION &m = current_mission_record();
    alive_soldiers = 0;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SAVED_SOLDIER &saved = s.soldiers[slot];
        SOLDIER &live = current_soldier(slot);
        live.status = saved.status;
        deployed_slots[slot] = saved.status > 0 || saved.status == SOLDIER_DEAD ? 1 : 0;
        if (saved.status == SOLDIER_DEAD)
            restore_fields(dead_soldier_fields, saved, live);
        if (saved.status <= SOLDIER_OFF_MAP)
            continue;
        restore_fields(soldier_fields, saved, live);
        copy_row(live.scars, saved.scars);
        copy_row(live.bullet_holes, saved.bullet_holes);
        copy_row(live.addons, saved.addons);
        copy_row(live.awards, saved.awards);
        if (saved.status == SOLDIER_ON_MAP)
            alive_soldiers++;
        // Those who got out already count toward the escape.
        if (saved.status == SOLDIER_ESCAPED && m.objective_type == OBJECTIVE_ESCAPE &&
            m.objective_value > 0)
            m.objective_value--;
    }
}

void restore_decals(const SAVED_MISSION &s) {
    floor_decal_count = s.decal_count;
    floor_decal_next = s.decal_next;
    for (int i = 0; i < FLOOR_DECAL_COUNT; i++) {
        const SAVED_DECAL &d = s.decals[i];
        bool saved = i >= s.decal_first && i < s.decal_count;
        floor_decals[i] = saved ? FLOOR_DECAL{d.type, d.x, d.y, d.rotation, d.variant}
                                : FLOOR_DECAL{-1, -1, -1, -1, -1};
    }
}

// A flame as add_item makes one, burning out at the next round start.
void place_flame(ITEM &item, const SAVED_CELL &cell) {
    item = ITEM{};
    item.type = ITEM_FLAME;
    item.x = cell.x;
    item.y = cell.y;
    item.timer = 1;
    item.frame = game_rand() % 4;
    item.facing = game_rand() % 4;
    item.blocks = 1;
    item.carrier = -1;
    item.animated = 1;
    item_count = std::min(item_count + 1, MAX_ITEMS);
}

// The mission's own items, then the flames: a flame that burnt in one of the mission's own
// slots goes back to that slot (once), every other one to the first free slot after them.
void restore_items_and_flames(const SAVED_MISSION &s) {
    MISSION &m = current_mission_record();
    int flame_slots[MAX_ITEMS];
    int own_flames = 0;
    for (int i = 0; i < s.item_count; i++) {
        const SAVED_ITEM &saved = s.items[i];
        ITEM &item = m.items[i];
        item.type = saved.type;
        if (saved.type == ITEM_FLAME) {
            item.type = -1;
            flame_slots[own_flames++] = i;
        } else if (is_recoverable_item(item)) {
            item.x = saved.x;
            item.y = saved.y;
            item.carrier = saved.carrier;
            item.picked_up = saved.picked_up;
        } else if (keeps_picture(saved.type)) {
            item.frame = saved.frame;
            item.animated = saved.animated;
        }
    }
    int next_free = s.item_count;
    for (int f = 0; f < s.flame_count; f++) {
        int slot = f < own_flames ? flame_slots[f] : -1;
        while (slot == -1 && next_free < MAX_ITEMS) {
            if (m.items[next_free].type == -1)
                slot = next_free;
            next_free++;
        }
        if (slot != -1)
            place_flame(m.items[slot], s.flames[f]);
    }
}

void restore_marks(const SAVED_MISSION &s) {
    MISSION &m = current_mission_record();
    for (int i = 0; i < SOOT_MARK_COUNT; i++) {
        const SAVED_SOOT &saved = s.soot[i];
        soot_marks[i] = i < s.soot_count ? SOOT_MARK{saved.x, saved.y, saved.rotation, saved.age}
                                         : SOOT_MARK{-1, -1, -1, SOOT_FREE};
    }
    for (int t = 0; t < MAX_TUNNEL_OPENINGS; t++) {
        const SAVED_TUNNEL &saved = s.tunnels[t];
        TUNNEL_OPENING &o = m.opened_tunnels[t];
        o.variant = saved.variant;
        o.revealed = saved.revealed;
        o.x = saved.x;
        o.y = saved.y;
        o.rotation = saved.rotation;
    }
}

// Enemies fill the table from the first slot; the rest of every record starts as a new one's.
void restore_enemies(const SAVED_MISSION &s) {
    for (int e = 0; e < MAX_ENEMIES; e++) {
        ENEMY &enemy = enemies[e];
        enemy = ENEMY{};
        enemy.id = enemy.x = enemy.y = enemy.ap = -1;
        enemy.target_id = enemy.target_hub = enemy.previous_target_hub = -1;
        enemy.target_x = enemy.target_y = -1;
        if (e >= s.enemy_count)
            continue;
        enemy.id = e;
        enemy.ap = 0;
        restore_fields(enemy_fields, s.enemies[e], enemy);
    }
    enemy_last_index = s.enemy_count - 1;
}

void restore_records(const SAVED_MISSION &s) {
    MISSION &m = current_mission_record();
    for (int d = 0; d < s.door_count; d++)
        m.doors[d].state = s.door_states[d];
    for (int i = 0; i < s.marker_count; i++)
        m.objective_markers[i].state = s.marker_states[i];
    restore_enemies(s);
    // The leader's marker follows the leader, who is the first enemy.
    if (m.objective_type == OBJECTIVE_KILL_LEADER && s.enemy_count > 0 && s.marker_count > 0) {
        m.objective_markers[0].x = s.enemies[0].x;
        m.objective_markers[0].y = s.enemies[0].y;
    }
    for (int i = 0; i < s.spawn_count; i++) {
        m.enemy_spawns[i].pending_blips = s.spawns[i].pending_blips;
        m.enemy_spawns[i].discovered = s.spawns[i].discovered;
    }
    std::copy(std::begin(s.explored), std::end(s.explored), std::begin(explored_cells));
    for (int i = 0; i < MAX_LIGHTS; i++) {
        LIGHT &light = m.lights[i];
        if (i >= s.light_count) {
            light.state = -1;
            continue;
        }
        light.state = s.lights[i].state;
        if (light.state == LIGHT_ON)
            restore_fields(light_fields, s.lights[i], light);
    }
}

// Everything the file holds but the explored grid.
void capture_all_but_explored(SAVED_MISSION &s) {
    const MISSION_ENTRY &m = current_mission_entry();
    s.chapter = current_chapter;
    s.campaign = current_campaign;
    s.mission = current_mission;
    s.single_campaign = single_campaign_sel;
    s.single_mission = single_mission_sel;
    s.rotation = m.rotation;
    s.mirror_x = m.mirror_x;
    s.mirror_y = m.mirror_y;
    s.tileset_variant = tileset_variant;
    s.ghost_record = ghost_record;
    s.ghost_replay = ghost_replay;
    s.command_points = squad_command_points;
    s.enemies_killed = enemies_killed;
    s.round = round_number;
    s.time_left = round_time_left();
    s.hub_count = std::clamp(static_hub_count, 0, MAX_HUBS);
    for (int h = 0; h < s.hub_count; h++)
        s.hub_recent_deaths[h] = hubs[h].recent_deaths;
    capture_soldiers(s);
    set_saved_mission_counts(s, current_campaign, current_mission);
    capture_decals(s);
    capture_marks(s);
    capture_records(s);
}

} // namespace

void capture_saved_mission(SAVED_MISSION &s) {
    capture_all_but_explored(s);
    capture_explored_grid(s, explored_cells);
}

void apply_saved_mission(const SAVED_MISSION &s) {
    current_chapter = s.chapter;
    current_campaign = s.campaign;
    current_mission = s.mission;
    single_campaign_sel = s.single_campaign;
    single_mission_sel = s.single_mission;
    MISSION_ENTRY &entry = current_mission_entry();
    entry.rotation = s.rotation;
    entry.mirror_x = s.mirror_x;
    entry.mirror_y = s.mirror_y;
    // At start-up the saved mission is opened here, turned as it was saved; in its own setup it
    // is open and set up already.
    if (!is_mission_open(current_campaign, current_mission))
        reload_mission(current_campaign, current_mission);
    tileset_variant = s.tileset_variant;
    ghost_record = s.ghost_record;
    ghost_replay = s.ghost_replay;
    squad_command_points = squad_command_points_max = s.command_points;
    enemies_killed = s.enemies_killed;
    round_number = s.round - 1; // the round start counts it up again
    turn_time_ms = s.time_left;
    for (int h = 0; h < s.hub_count && h < MAX_HUBS; h++)
        hubs[h].recent_deaths = s.hub_recent_deaths[h];
    restore_soldiers(s);
    restore_decals(s);
    restore_items_and_flames(s);
    restore_marks(s);
    restore_records(s);
}

void save_game_in_progress(int mode) {
    if (mode == 1 && !debug_mode)
        return;
    if (current_chapter < 0 || current_chapter >= MAX_CHAPTERS || current_campaign < 0 ||
        current_mission < 0)
        return;
    // Capturing sets every value the file holds: what the record kept from the last save and the
    // file does not hold is never written. The explored grid is written from the live one, so the
    // record's copy of it is left as it is.
    static SAVED_MISSION saved;
    capture_all_but_explored(saved);
    const std::string &text = write_kept_saved_mission(saved, debug_mode ? 1 : 0, explored_cells);
    if (mode == 0) {
        write_game_in_progress_file(text);
        return;
    }
    save_whole_file(make_debug_copy_path(round_number).c_str(), text);
}

int load_game_in_progress() {
    std::string text;
    if (!read_game_in_progress_file(text))
        return 0;
    // Read whole into a staging copy: a damaged file changes nothing.
    static SAVED_MISSION staged;
    int result = read_saved_mission(text, staged);
    if (result == SAVED_MISSION_MARKER)
        return 2;
    if (result == SAVED_MISSION_STALE)
        delete_game_in_progress();
    if (result != SAVED_MISSION_READ)
        return 0;
    apply_saved_mission(staged);
    return 1;
}
