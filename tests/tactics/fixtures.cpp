// Mission maps built in code for the tactical tests.
#include "tests/tactics/fixtures.h"

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/text.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/setup.h"

MISSION &fixture_mission() {
    return mission_at(0, 0);
}

// The texts the mission screen asks for; each reads as its own key, so tests see which came.
static const char *const fixture_text_keys[] = {"COMMANDER_ENTRYPOINT",
                                                "COMMANDER_FOREVER_FLAMES",
                                                "COMMANDER_LURKING",
                                                "COMMANDER_NOMOREENEMIES",
                                                "COMMANDER_O_DESTROY_1",
                                                "COMMANDER_O_DESTROY_2",
                                                "COMMANDER_O_DESTROY_3",
                                                "COMMANDER_O_ESCAPE_0",
                                                "COMMANDER_O_ESCAPE_1",
                                                "COMMANDER_O_ESCAPE_2",
                                                "COMMANDER_O_ESCAPE_3",
                                                "COMMANDER_O_FLAME",
                                                "COMMANDER_O_OPERATE_1",
                                                "COMMANDER_O_OPERATE_2",
                                                "COMMANDER_O_OPERATE_3",
                                                "COMMANDER_O_PATRIARCH",
                                                "COMMANDER_O_PROTECTAREA_1",
                                                "COMMANDER_O_PROTECTAREA_2",
                                                "COMMANDER_O_PROTECTOBJECT_1",
                                                "COMMANDER_O_PROTECTOBJECT_2",
                                                "COMMANDER_O_PROTECTOBJECT_3",
                                                "COMMANDER_O_PROTECTOBJECT_4",
                                                "COMMANDER_O_RECOVER_EXIT",
                                                "COMMANDER_O_RECOVER_EXIT2",
                                                "COMMANDER_O_RECOVER_EXIT3",
                                                "COMMANDER_O_SEAL",
                                                "COMMANDER_O_SECURE_1",
                                                "COMMANDER_O_SECURE_2",
                                                "COMMANDER_O_SECURE_3",
                                                "COMMANDER_O_SURVIVE_1",
                                                "COMMANDER_O_SURVIVE_2",
                                                "COMMANDER_O_SURVIVE_3",
                                                "COMMANDER_O_SURVIVE_4",
                                                "COMMANDER_O_TERMINATE_1",
                                                "COMMANDER_O_TERMINATE_2",
                                                "COMMANDER_O_TERMINATE_3",
                                                "COMMANDER_O_TERMINATE_ALL",
                                                "COMMANDER_ROUNDLIMIT_1",
                                                "COMMANDER_ROUNDLIMIT_2",
                                                "COMMANDER_ROUNDLIMIT_3",
                                                "COMMANDER_ROUNDLIMIT_4",
                                                "COMMANDER_ROUNDLIMIT_5",
                                                "COMMANDER_ROUNDLIMIT_6",
                                                "IG_MINIMIZE_MAP",
                                                "IG_POPUP_MISSIONACC",
                                                "IG_POPUP_MISSIONFAIL",
                                                "MAP_OBJ_0",
                                                "MAP_OBJ_1",
                                                "MAP_OBJ_4",
                                                "MAP_OBJ_5",
                                                "MAP_OBJ_6",
                                                "MAP_OBJ_7",
                                                "POPUP_GHOSTRECORD",
                                                "POPUP_GHOSTREPLAY",
                                                "SGT",
                                                "BUTTON_ENDMISSION",
                                                "BUTTON_NO",
                                                "BUTTON_YES"};

static void load_fixture_texts() {
    unload_language();
    int i = 0;
    for (const char *key : fixture_text_keys) {
        text_table[i].key = key;
        text_table[i].text[0] = key;
        i++;
    }
}

static void clear_soldiers() {
    for (int s = 0; s < SQUAD_SIZE; s++) {
        SOLDIER &soldier = current_soldier(s);
        soldier.status = SOLDIER_OFF_MAP;
        soldier.x = soldier.y = -1;
        soldier.carried_item = -1;
        soldier.ap = 0;
        soldier.overwatch = soldier.in_flames = soldier.rank = 0;
        move_group_flags[s] = 0;
    }
}

void start_fixture(unsigned seed) {
    game_srand(seed);
    set_option_defaults();
    current_chapter = 0;
    current_campaign = 0;
    current_mission = 0;
    reset_mission(0, 0);
    MISSION &mission = fixture_mission();
    mission.n_marine_spawns = mission.n_enemy_spawns = mission.n_doors = 0;
    mission.n_objective_markers = mission.n_items = mission.n_roof_props = 0;
    mission.n_floor_tiles = 0;
    for (LIGHT &light : mission.lights)
        light.permanent = light.timer = 0;
    marine_spawn_count = enemy_spawn_count = door_count = objective_marker_count = 0;
    item_count = roof_prop_count = floor_tile_count = 0;
    clear_soldiers();
    for (int e = 0; e < MAX_ENEMIES; e++)
        remove_enemy(e, 0);
    enemy_last_index = -1;
    for (FLOOR_DECAL &decal : floor_decals)
        decal = {-1, -1, -1, -1, -1};
    floor_decal_next = floor_decal_count = 0;
    for (SOOT_MARK &mark : soot_marks)
        mark = {-1, -1, -1, SOOT_FREE};
    for (int &flag : door_animating)
        flag = 0;
    for (int &flag : placement_block_grid)
        flag = 0;
    for (int s = 0; s < SQUAD_SIZE; s++)
        armoury_loadout[s] = {WEAPON_BOLTER, DEFENCE_PG};
    teams_swapped = 0;
    selected_soldier = -1;
    ai_turn = 0;
    round_number = 0;
    mission_outcome = -1;
    resumed_game = 0;
    turn_time_ms = 0;
    load_fixture_texts();
    clear_message_log();
}

void fixture_room(int x0, int y0, int x1, int y1, int logic) {
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++)
            set_logic_cell(fixture_mission(), x, y, logic);
}

SOLDIER &fixture_soldier(int slot, int x, int y, int facing, int weapon) {
    SOLDIER &soldier = current_soldier(slot);
    soldier.status = SOLDIER_ON_MAP;
    soldier.x = x;
    soldier.y = y;
    soldier.facing = facing;
    soldier.weapon = weapon;
    soldier.carried_item = -1;
    return soldier;
}

int fixture_door(int kind, int x, int y, int state, int orientation) {
    MISSION &mission = fixture_mission();
    int d = mission.n_doors++;
    mission.doors[d] = {kind, x, y, orientation, state};
    door_count = mission.n_doors;
    return d;
}

int fixture_item(int type, int x, int y) {
    MISSION &mission = fixture_mission();
    int i = mission.n_items++;
    mission.items[i] = {type, x, y, -1, 0, 0, 0, 0, -1, 0, 0};
    mission.items[i].blocks = (type >= 3 && type <= 6) || type == ITEM_FLAME;
    item_count = mission.n_items;
    return i;
}

int fixture_marker(int x, int y) {
    MISSION &mission = fixture_mission();
    int m = mission.n_objective_markers++;
    mission.objective_markers[m] = {x, y, MARKER_OPEN};
    objective_marker_count = mission.n_objective_markers;
    return m;
}

int fixture_deployment(int x, int y, int facing) {
    MISSION &mission = fixture_mission();
    int i = mission.n_marine_spawns++;
    mission.marine_spawns[i] = {x, y, facing, WEAPON_BOLTER, DEFENCE_PG, 0};
    marine_spawn_count = mission.n_marine_spawns;
    return i;
}

int fixture_entry_point(int x, int y, int direction, int first_round, int last_round) {
    MISSION &mission = fixture_mission();
    int i = mission.n_enemy_spawns++;
    ENEMY_SPAWN &spawn = mission.enemy_spawns[i];
    spawn = {};
    spawn.x = x;
    spawn.y = y;
    spawn.direction = direction;
    spawn.is_entry_point = direction == SPAWN_LURKING ? 0 : 1;
    spawn.first_round = first_round;
    spawn.last_round = last_round;
    enemy_spawn_count = mission.n_enemy_spawns;
    return i;
}

int fixture_enemy(int x, int y, int amount) {
    for (int e = 0; e < MAX_ENEMIES; e++) {
        if (enemies[e].x != -1)
            continue;
        enemies[e].x = x;
        enemies[e].y = y;
        enemies[e].id = e;
        enemies[e].amount = amount;
        enemies[e].in_flames = 0;
        if (e > enemy_last_index)
            enemy_last_index = e;
        return e;
    }
    return -1;
}
