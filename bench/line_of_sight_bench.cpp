// One rebuild of the squad's line of sight for ten soldiers, on an open map and on a map of
// rooms joined by doors.
#include <benchmark/benchmark.h>

#include "core/platform.h"
#include "core/records.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"

namespace {

void prepare_board() {
    presentation_enabled = 0;
    current_chapter = 0;
    current_campaign = 0;
    current_mission = 0;
    reset_mission(0, 0);
    door_count = item_count = objective_marker_count = 0;
    for (ENEMY &enemy : enemies)
        enemy.x = enemy.y = -1;
    enemy_last_index = -1;
}

// Ten soldiers in two rows in the middle of the map, looking all four ways.
void deploy_squad() {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        soldier.status = SOLDIER_ON_MAP;
        soldier.x = 45 + (slot % 5) * 2;
        soldier.y = slot < 5 ? 44 : 54;
        soldier.facing = slot % 4;
        soldier.weapon = slot % 5 == 0 ? WEAPON_CANNON : WEAPON_BOLTER;
        soldier.ammo = soldier.weapon == WEAPON_CANNON ? 10 : AMMO_UNLIMITED;
    }
}

void open_map() {
    prepare_board();
    MISSION &mission = current_mission_record();
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            set_logic_cell(mission, x, y, LOGIC_NORMAL);
    deploy_squad();
}

// Rooms of 9 by 9 cells behind walls one cell thick, a door in the middle of every wall, every
// other door open; a few crates in each room.
void rooms_map() {
    prepare_board();
    MISSION &mission = current_mission_record();
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            set_logic_cell(mission, x, y, (x % 10 == 9 || y % 10 == 9) ? LOGIC_VOID : LOGIC_NORMAL);
    for (int room_x = 0; room_x < 10; ++room_x)
        for (int room_y = 0; room_y < 10; ++room_y) {
            int x = room_x * 10, y = room_y * 10;
            int state = (room_x + room_y) % 2 == 0 ? DOOR_OPEN : DOOR_CLOSED;
            if (room_x < 9 && door_count < MAX_DOORS) {
                set_logic_cell(mission, x + 9, y + 4, LOGIC_NORMAL);
                mission.doors[door_count++] = DOOR{DOOR_KIND_NORMAL, x + 9, y + 4, 0, state};
            }
            if (room_y < 9 && door_count < MAX_DOORS) {
                set_logic_cell(mission, x + 4, y + 9, LOGIC_NORMAL);
                mission.doors[door_count++] = DOOR{DOOR_KIND_NORMAL, x + 4, y + 9, 1, 1 - state};
            }
            if (item_count + 2 <= MAX_ITEMS) {
                for (int k = 0; k < 2; ++k) {
                    ITEM &item = mission.items[item_count++];
                    item = ITEM{};
                    item.type = 4;
                    item.x = x + 2 + k * 4;
                    item.y = y + 2 + k * 3;
                    item.blocks = 1;
                    item.carrier = -1;
                }
            }
        }
    deploy_squad();
}

void BM_UpdateSquadLos_OpenMap(benchmark::State &state) {
    open_map();
    for (auto _ : state)
        update_squad_los();
}
BENCHMARK(BM_UpdateSquadLos_OpenMap)->Unit(benchmark::kMillisecond);

void BM_UpdateSquadLos_Rooms(benchmark::State &state) {
    rooms_map();
    for (auto _ : state)
        update_squad_los();
}
BENCHMARK(BM_UpdateSquadLos_Rooms)->Unit(benchmark::kMillisecond);

} // namespace
