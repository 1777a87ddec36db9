// Feeds arbitrary bytes to the map reader as a map file. As the game reads it at start-up (tiles
// at their top-left cell, then turned and mirrored) everything kept must stay within its table
// and on the map; as the editor reads it, a save read back and saved again gives the same bytes.
#include <cstdint>
#include <string>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/waypoint_tables.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr int C = SINGLE_MISSIONS_CAMPAIGN;
std::string map_path;

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

bool count_fits(int n, int size) {
    return in_range(n, 0, size);
}

// What every reader of the mission record relies on after a map is loaded and transformed.
void check_mission(const MISSION &mission) {
    fuzz_check(count_fits(mission.n_roof_props, MAX_ROOF_PROPS) &&
                   count_fits(mission.n_floor_tiles, MAX_FLOOR_TILES) &&
                   count_fits(mission.n_marine_spawns, MAX_MARINE_SPAWNS) &&
                   count_fits(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS) &&
                   count_fits(mission.n_doors, MAX_DOORS) &&
                   count_fits(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS) &&
                   count_fits(mission.n_items, MAX_ITEMS),
               "counts within their tables");
    fuzz_check(count_fits(static_hub_count, hub_count) && count_fits(hub_count, MAX_HUBS),
               "waypoints within their table");
    for (int i = 0; i < mission.n_roof_props; i++) {
        const ROOF_PROP &p = mission.roof_props[i];
        fuzz_check(is_on_map(p.x, p.y) && in_range(p.rotation, 0, 3) &&
                       in_range(p.prop_id, 0, ROOF_PROP_KINDS - 1),
                   "roof props on the map");
    }
    for (int i = 0; i < mission.n_floor_tiles; i++) {
        const FLOOR_TILE &t = mission.floor_tiles[i];
        fuzz_check(in_range(t.x, -6, 99) && in_range(t.y, -6, 99) && in_range(t.rotation, 0, 3),
                   "floor tiles reach onto the map");
    }
    for (int i = 0; i < mission.n_marine_spawns; i++)
        fuzz_check(is_on_map(mission.marine_spawns[i].x, mission.marine_spawns[i].y) &&
                       in_range(mission.marine_spawns[i].facing, 0, 3),
                   "soldier spawns on the map");
    for (int i = 0; i < mission.n_enemy_spawns; i++)
        fuzz_check(is_on_map(mission.enemy_spawns[i].x, mission.enemy_spawns[i].y),
                   "enemy spawns on the map");
    for (int i = 0; i < mission.n_doors; i++)
        fuzz_check(is_on_map(mission.doors[i].x, mission.doors[i].y), "doors on the map");
    for (int i = 0; i < mission.n_objective_markers; i++)
        fuzz_check(is_on_map(mission.objective_markers[i].x, mission.objective_markers[i].y),
                   "markers on the map");
    for (int i = 0; i < mission.n_items; i++) {
        const ITEM &item = mission.items[i];
        fuzz_check(is_on_map(item.x, item.y) && in_range(item.frame, 0, 3) &&
                       in_range(item.facing, 0, 3),
                   "items on the map");
    }
    for (const LIGHT &light : mission.lights)
        fuzz_check(light.state == -1 || is_on_map(light.x, light.y), "lights on the map");
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            fuzz_check(in_range(get_logic_cell(mission, x, y), LOGIC_VOID, LOGIC_TUNNEL) &&
                           in_range(mission.sound_material[x * MAP_SIZE + y], 0, 3),
                       "cells hold known values");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"missions/29"});
    map_path = make_mission_map_path(C, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write(map_path.c_str(), fuzz_bytes(data, size));
    // The game's start-up read with a random transform, taken from the input's first byte.
    program_mode = PROGRAM_MODE_GAME;
    load_mission_file(map_path.c_str(), C, 0);
    check_mission(mission_at(C, 0));
    int choice = size > 0 ? data[0] : 0;
    transform_mission(C, 0, choice & 3, (choice >> 2) & 1, (choice >> 3) & 1);
    check_mission(mission_at(C, 0));

    // The editor's read, save and read again.
    program_mode = PROGRAM_MODE_EDITOR;
    load_mission_file(map_path.c_str(), C, 0);
    fuzz_check(save_mission_file(C, 0, 0) == 1, "the map is written");
    std::string first = fuzz_read(map_path.c_str());
    load_mission_file(map_path.c_str(), C, 0);
    fuzz_check(save_mission_file(C, 0, 0) == 1, "the map is written again");
    fuzz_check(fuzz_read(map_path.c_str()) == first, "a saved map reads back the same");
    return 0;
}
