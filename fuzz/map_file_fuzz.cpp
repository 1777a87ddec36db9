// Feeds arbitrary bytes to the map reader as a map file, read as the editor reads it. Its save,
// read back as the game reads it at start-up (tiles at their top-left cell), gives the same
// mission; turned and mirrored, everything kept stays within its table and on the map.
#include <cstdint>
#include <string>
#include <vector>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/waypoint_tables.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// Takes an input through load, save, reload and transform in a single mission slot. Snapshots
// flatten the loaded map into integers and are compared across the save, while the range checks
// run on the reloaded map and again on the transformed one. The hubs are globals beside the
// mission record, so a snapshot describes the last map loaded and has to be taken before the next
// load.
constexpr int C = SINGLE_MISSIONS_CAMPAIGN;
constexpr int TILE_SHIFT = 3; // a tile's centre cell to its top-left cell
std::string map_path;

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

// The upper bound is inclusive, since a full table has n equal to its size.
bool count_fits(int n, int size) {
    return in_range(n, 0, size);
}

// What every reader of the mission record relies on after a map is loaded and transformed.
void check_mission(const MISSION &mission) {
    // Checked ahead of the loops below, which use these counts as their array bounds.
    fuzz_check(count_fits(mission.n_roof_props, MAX_ROOF_PROPS) &&
                   count_fits(mission.n_floor_tiles, MAX_FLOOR_TILES) &&
                   count_fits(mission.n_marine_spawns, MAX_MARINE_SPAWNS) &&
                   count_fits(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS) &&
                   count_fits(mission.n_doors, MAX_DOORS) &&
                   count_fits(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS) &&
                   count_fits(mission.n_items, MAX_ITEMS),
               "counts within their tables");
    // The static hubs are the first part of the hubs in use, so their bound is hub_count and not
    // the table size.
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
        // Positions here are top-left cells, TILE_SHIFT before the centre, so they can be
        // negative: -6..99 stands for centres at -3..102.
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
    // Lights have no count, so the whole array is walked; a slot with state -1 passes whatever its
    // position.
    for (const LIGHT &light : mission.lights)
        fuzz_check(light.state == -1 || is_on_map(light.x, light.y), "lights on the map");
}

// Each grid has its own stride constant, so a cell's index in one must not be reused for the
// other. Only the first MAP_SIZE cells of a logic stride are checked, whereas snapshot copies all
// LOGIC_CELLS.
void check_grids(const MISSION &mission) {
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++)
            fuzz_check(in_range(mission.logic[x * LOGIC_STRIDE + y], LOGIC_VOID, LOGIC_TUNNEL) &&
                           in_range(mission.sound_material[x * MAP_SIZE + y], 0, 3),
                       "cells hold known values");
}

// Everything a map file holds, tiles at their centre: the game reads them `tile_shift` up and
// to the left of it.
std::string snapshot(const MISSION &mission, int tile_shift) {
    std::vector<int> v(mission.logic, mission.logic + LOGIC_CELLS);
    v.insert(v.end(), mission.sound_material, mission.sound_material + MAP_CELLS);
    auto add = [&v](std::initializer_list<int> values) { v.insert(v.end(), values); };
    // Only positions go in, so a hub's type, weight or links may differ between the two reads
    // without failing the comparison.
    for (int i = 0; i < hub_count; i++)
        if (is_on_map(hubs[i].x, hubs[i].y))
            add({hubs[i].x, hubs[i].y});
    // Separates the two lists: without it, a position moved from the end of the hubs to the start
    // of the manual hubs would give the same numbers.
    add({-1});
    for (const MANUAL_HUB &hub : manual_hubs)
        if (is_on_map(hub.x, hub.y))
            add({hub.x, hub.y});
    // The counts precede the records, so entries of one table cannot pass for entries of the next.
    add({-1, mission.n_roof_props, mission.n_floor_tiles, mission.n_marine_spawns,
         mission.n_enemy_spawns, mission.n_doors, mission.n_objective_markers, mission.n_items});
    for (int i = 0; i < mission.n_roof_props; i++) {
        const ROOF_PROP &p = mission.roof_props[i];
        add({p.prop_id, p.x, p.y, p.rotation});
    }
    for (int i = 0; i < mission.n_floor_tiles; i++) {
        const FLOOR_TILE &t = mission.floor_tiles[i];
        // A tile centred on 10 is held as 10 after the editor's read and as 7 after the game's;
        // adding 0 and 3 gives 10 both times.
        add({t.tile_id, t.rotation, t.x + tile_shift, t.y + tile_shift});
    }
    for (int i = 0; i < mission.n_marine_spawns; i++) {
        const MARINE_SPAWN &s = mission.marine_spawns[i];
        add({s.x, s.y, s.facing, s.weapon, s.defence, s.start_item});
    }
    for (int i = 0; i < mission.n_enemy_spawns; i++) {
        const ENEMY_SPAWN &s = mission.enemy_spawns[i];
        add({s.x, s.y, s.direction, s.is_entry_point, s.first_round, s.last_round,
             s.show_gradient});
    }
    for (int i = 0; i < mission.n_doors; i++) {
        const DOOR &d = mission.doors[i];
        add({d.kind, d.x, d.y, d.state, d.orientation});
    }
    add({mission.objective_type, mission.objective_value});
    for (int i = 0; i < mission.n_objective_markers; i++)
        add({mission.objective_markers[i].x, mission.objective_markers[i].y});
    for (int i = 0; i < mission.n_items; i++) {
        const ITEM &item = mission.items[i];
        add({item.type, item.x, item.y, item.frame, item.facing});
    }
    // Each setting is read through its member pointer, so one added to the table is compared
    // without a change here.
    for (const MISSION_SETTING &setting : mission_settings)
        add({mission.*setting.field});
    // The explicit length keeps the zero bytes inside the integers, so comparing two strings
    // compares every value.
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(int));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"missions/29"});
    map_path = make_mission_map_path(C, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write(map_path.c_str(), fuzz_bytes(data, size));
    program_mode = PROGRAM_MODE_EDITOR;
    load_mission_file(map_path.c_str(), C, 0);
    // Only the grids are checked at this point: check_mission expects top-left tile positions and
    // would reject a centre at 102.
    check_grids(mission_at(C, 0));
    // Taken now because the reload below fills the same mission slot.
    std::string read = snapshot(mission_at(C, 0), 0);
    fuzz_check(save_mission_file(C, 0, 0) == 1, "the map is written");

    // The game's start-up read of the saved map, with a transform taken from the input.
    program_mode = PROGRAM_MODE_GAME;
    load_mission_file(map_path.c_str(), C, 0);
    check_mission(mission_at(C, 0));
    // Compared before the transform, which moves positions; after it only the ranges can be
    // checked.
    fuzz_check(snapshot(mission_at(C, 0), TILE_SHIFT) == read, "a saved map reads back the same");
    // An empty input has no first byte to read, so it takes choice 0.
    int choice = size > 0 ? data[0] : 0;
    // The two low bits give 0..3 and the next two are flags: 13 gives 1, 1 and 1, while 6 gives 2,
    // 1 and 0.
    transform_mission(C, 0, choice & 3, (choice >> 2) & 1, (choice >> 3) & 1);
    check_mission(mission_at(C, 0));
    check_grids(mission_at(C, 0));
    return 0;
}
