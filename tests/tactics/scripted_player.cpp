// Fixture maps for the tactical tests and the scripted player.
#include "tests/tactics/scripted_player.h"

#include <cstring>

#include "core/options.h"
#include "core/records.h"
#include "render/map_view.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tests/tactics/fixtures.h"

void reset_fixture() {
    start_fixture(1);
    std::memset(explored_cells, 0, sizeof explored_cells);
    round_number = 1;
    end_turn_state = 0;
    fire_mode = 0;
    alive_soldiers = 0;
    squad_command_points = 0;
    input_latch = 0;
    view_x = view_y = 0;
    OPTIONS.framerate = 1;
    OPTIONS.arrowmove = 0;
    OPTIONS.actionbar = 2;
    OPTIONS.expert_ap = 0;
    OPTIONS.movement_animations = 3;
    reset_move_group(-1);
    clear_undo_record();
    hovered_action = -1;
    action_hover_frames = hold_progress = 0;
    door_assault_target = -1;
    out_of_points_announced = 0;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        soldier.jammed = soldier.free_shot_after_move = soldier.sustained_fire = 0;
        soldier.ammo = 0;
        soldier.reload_available = 0;
    }
}

void load_fixture_map(const std::vector<std::string> &rows) {
    MISSION &mission = fixture_mission();
    for (int y = 0; y < int(rows.size()) && y < MAP_SIZE; ++y) {
        const std::string &row = rows[y];
        for (int x = 0; x < int(row.size()) && x < MAP_SIZE; ++x) {
            char c = row[x];
            int logic = c == '#'   ? LOGIC_VOID
                        : c == 'v' ? LOGIC_AIR_VENT
                        : c == 'n' ? LOGIC_NO_FLOOR
                        : c == 't' ? LOGIC_TUNNEL
                                   : LOGIC_NORMAL;
            set_logic_cell(mission, x, y, logic);
            explored_cells[x * MAP_SIZE + y] = logic == LOGIC_VOID ? -1 : 0;
        }
    }
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            char c = rows[y][x];
            bool across_north_south = get_logic_cell(mission, x - 1, y) == LOGIC_VOID &&
                                      get_logic_cell(mission, x + 1, y) == LOGIC_VOID;
            int orientation = across_north_south ? DOOR_NORTH_SOUTH : DOOR_EAST_WEST;
            if (c == 'D')
                add_fixture_door(x, y, orientation, DOOR_KIND_NORMAL, DOOR_CLOSED);
            else if (c == 'B')
                add_fixture_door(x, y, orientation, DOOR_KIND_BULKHEAD, DOOR_CLOSED);
            else if (c == 'O')
                add_fixture_door(x, y, orientation, DOOR_KIND_NORMAL, DOOR_OPEN);
            else if (c == 'X')
                add_fixture_marker(x, y);
        }
}

void place_fixture_soldier(int slot, int x, int y, int facing, int weapon) {
    SOLDIER &soldier = current_soldier(slot);
    soldier.status = SOLDIER_ON_MAP;
    soldier.in_mission = 1;
    soldier.x = x;
    soldier.y = y;
    soldier.facing = facing;
    soldier.weapon = weapon;
    soldier.defence = weapon == WEAPON_HAMMER ? DEFENCE_SS : DEFENCE_NONE;
    soldier.ap = 4;
    soldier.ammo = weapon == WEAPON_BOLTER   ? AMMO_UNLIMITED
                   : weapon == WEAPON_FLAMER ? 6
                   : weapon == WEAPON_CANNON ? 10
                                             : 0;
    soldier.reload_available = weapon == WEAPON_CANNON ? 1 : 0;
    soldier.carried_item = -1;
    soldier.last_target_x = soldier.last_target_y = -1;
    soldier.show_los = soldier.show_lof = soldier.show_ow_range = 0;
    alive_soldiers = 0;
    for (int s = 0; s < SQUAD_SIZE; ++s)
        alive_soldiers += current_soldier(s).status == SOLDIER_ON_MAP;
}

int add_fixture_door(int x, int y, int orientation, int kind, int state) {
    MISSION &mission = fixture_mission();
    int d = door_count++;
    mission.doors[d] = DOOR{kind, x, y, orientation, state};
    mission.n_doors = door_count;
    return d;
}

int add_fixture_item(int type, int x, int y, int blocks) {
    MISSION &mission = fixture_mission();
    int i = item_count++;
    ITEM &item = mission.items[i];
    item = ITEM{};
    item.type = type;
    item.x = x;
    item.y = y;
    item.blocks = blocks;
    item.carrier = -1;
    mission.n_items = item_count;
    return i;
}

int add_fixture_marker(int x, int y) {
    MISSION &mission = fixture_mission();
    int m = objective_marker_count++;
    mission.objective_markers[m] = OBJECTIVE_MARKER{x, y, MARKER_OPEN};
    mission.n_objective_markers = objective_marker_count;
    return m;
}

int add_fixture_enemy(int x, int y, int facing, int amount) {
    for (int e = 0; e < ENEMY_MAX; ++e) {
        ENEMY &enemy = enemies[e];
        if (enemy.x != -1)
            continue;
        enemy.id = e;
        enemy.x = x;
        enemy.y = y;
        enemy.facing = facing;
        enemy.amount = amount;
        enemy.active = 1;
        enemy.kind = 0;
        if (e > enemy_last_index)
            enemy_last_index = e;
        return e;
    }
    return -1;
}
