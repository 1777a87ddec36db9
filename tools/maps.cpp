// The twelve mission maps of the default data set. Each is a piece of a derelict ship drawn in
// code: the squad's boarding point, rooms and corridors toward the objective, and the passages at
// the hull's far side where the aliens come aboard.
#include "tools/maps.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/mission_file.h"
#include "core/records.h"
#include "tools/content.h"
#include "tools/map_builder.h"

namespace {

// Object kinds as the maps use them.
constexpr int ITEM_BLACK_BOX = 1; // carried to the drop zone
constexpr int ITEM_CONSOLE = 3;   // a computer to operate
constexpr int ITEM_CRYO_POD = 6;  // a sleeper to keep safe
constexpr int ITEM_DEBRIS = 8;    // clutter that a blast clears

// A passage from a room's wall out to a dead end at the hull's edge, with an entry point there.
void entry_passage(int x0, int y0, int x1, int y1, int first_round) {
    carve_corridor(x0, y0, x1, y1, 1);
    add_entry_point(x1, y1, first_round, 0);
}

// How hard the aliens press: reinforcement blips per enemy phase before and from a round on, and
// how many aliens a blip may hold.
void enemy_flow(int rate_before, int change_round, int rate_after, int blip_min, int blip_max) {
    MISSION &mission = map_mission();
    mission.spawn_rate_before = rate_before;
    mission.spawn_change_round = change_round;
    mission.spawn_rate_after = rate_after;
    mission.blip_size_min = blip_min;
    mission.blip_size_max = blip_max;
}

// ---- Campaign: the hulk -----------------------------------------------------------------------

// Foothold: the boarding torpedo has broken into the forward cargo bay; the squad clears the
// decks around it.
void build_foothold() {
    carve_room(4, 40, 10, 14, DECK_HAZARD, STEP_RUBBLE); // the torpedo's breach
    deploy_squad(12, 44, FACING_EAST, 3, KIT_STANDARD);
    carve_corridor(14, 46, 25, 46, 1);
    add_door(15, 46, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(26, 38, 14, 16, DECK_WORN, STEP_DECK); // junction hall
    carve_corridor(31, 20, 31, 37, 3);
    carve_room(24, 8, 18, 12, DECK_MACHINERY, STEP_DECK); // pump room
    carve_corridor(36, 54, 36, 68, 1);
    add_door(36, 55, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(28, 69, 16, 12, DECK_GRATING, STEP_GRATING); // filter deck
    carve_corridor(40, 44, 60, 44, 3);
    carve_room(61, 36, 16, 18, DECK_CHECKER, STEP_DECK); // mess hall
    carve_corridor(42, 13, 70, 13, 1);
    add_door(43, 13, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(71, 6, 12, 12, DECK_WORN, STEP_DECK); // crew quarters
    carve_corridor(44, 75, 60, 75, 1);
    add_door(58, 75, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(61, 66, 14, 16, DECK_PLAIN, STEP_DECK); // cargo hold
    carve_vent(68, 54, 68, 65);

    entry_passage(77, 45, 97, 45, 1);
    entry_passage(76, 5, 76, 1, 2);
    entry_passage(35, 81, 35, 97, 3);
    entry_passage(75, 72, 97, 72, 1);
    add_lurking_blip(30, 12, 1);
    add_lurking_blip(70, 44, 1);
    add_lurking_blip(66, 74, 1);
    add_lurking_blip(35, 74, 1);
    for (int i = 0; i < 3; i++)
        add_item(ITEM_DEBRIS, 63 + 4 * i, 79, i);
    enemy_flow(0, 3, 1, 1, 3);
}

// Dead Current: the relay consoles in the two generator rooms bring the power back to the doors.
void build_dead_current() {
    carve_room(40, 82, 20, 10, DECK_PLAIN, STEP_DECK); // dock
    deploy_squad(47, 85, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(48, 22, 48, 81, 3); // the spine
    carve_room(40, 50, 20, 12, DECK_WORN, STEP_DECK);
    carve_room(8, 44, 16, 18, DECK_MACHINERY, STEP_DECK); // west generator
    carve_corridor(24, 55, 39, 55, 1);
    add_door(25, 55, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(76, 44, 16, 18, DECK_MACHINERY, STEP_DECK); // east generator
    carve_corridor(60, 55, 75, 55, 1);
    add_door(74, 55, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(34, 8, 32, 14, DECK_HAZARD, STEP_DECK);      // reactor hall
    carve_room(10, 72, 14, 12, DECK_GRATING, STEP_GRATING); // stores
    carve_corridor(24, 83, 39, 83, 1);
    add_door(38, 83, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_vent(66, 15, 90, 15);

    const int consoles[2][2] = {{8, 50}, {91, 52}};
    const int facings[2] = {FACING_WEST, FACING_EAST};
    for (int i = 0; i < 2; i++) {
        add_item(ITEM_CONSOLE, consoles[i][0], consoles[i][1], facings[i]);
        add_marker(consoles[i][0], consoles[i][1]);
    }
    entry_passage(7, 48, 1, 48, 1);
    entry_passage(92, 50, 98, 50, 2);
    entry_passage(40, 7, 40, 1, 1);
    entry_passage(60, 7, 60, 1, 3);
    entry_passage(9, 78, 1, 78, 4);
    add_entry_point(90, 15, 2, 0);
    add_lurking_blip(15, 52, 1);
    add_lurking_blip(84, 52, 1);
    add_lurking_blip(40, 14, 1);
    add_lurking_blip(60, 14, 1);
    enemy_flow(1, 6, 2, 1, 4);
}

// Bulkhead Run: the squad holds the control room and must close the three bulkheads that lead out
// to the overrun habitat sections before the aliens pour through. The cargo deck to the south is
// still clear.
void build_bulkhead_run() {
    carve_room(40, 40, 20, 20, DECK_HAZARD, STEP_DECK); // control room
    deploy_squad(46, 47, FACING_NORTH, 8, KIT_STANDARD);
    carve_room(36, 12, 28, 13, DECK_WORN, STEP_DECK);       // north section
    carve_room(36, 75, 28, 13, DECK_GRATING, STEP_GRATING); // cargo deck
    carve_room(12, 36, 13, 28, DECK_MACHINERY, STEP_DECK);  // west section
    carve_room(75, 36, 13, 28, DECK_CHECKER, STEP_DECK);    // east section
    carve_corridor(49, 25, 49, 39, 1);
    carve_corridor(50, 60, 50, 74, 1);
    add_door(50, 62, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(25, 49, 39, 49, 1);
    carve_corridor(60, 50, 74, 50, 1);
    const int bulkheads[3][2] = {{49, 37}, {37, 49}, {62, 50}};
    for (const auto &cell : bulkheads) {
        add_door(cell[0], cell[1], DOOR_KIND_BULKHEAD, DOOR_OPEN);
        add_marker(cell[0], cell[1]);
    }
    // The outer ring lets the aliens move between the sections.
    carve_corridor(18, 18, 35, 18, 1);
    carve_corridor(18, 19, 18, 35, 1);
    carve_corridor(64, 18, 81, 18, 1);
    carve_corridor(81, 19, 81, 35, 1);
    add_door(26, 18, DOOR_KIND_NORMAL, DOOR_CLOSED);
    add_door(81, 26, DOOR_KIND_NORMAL, DOOR_CLOSED);
    for (int i = 0; i < 4; i++)
        add_item(ITEM_DEBRIS, 40 + 6 * i, 84, i);

    entry_passage(44, 11, 44, 1, 1);
    entry_passage(56, 11, 56, 1, 2);
    entry_passage(11, 42, 1, 42, 2);
    entry_passage(11, 58, 1, 58, 1);
    entry_passage(88, 42, 98, 42, 1);
    entry_passage(88, 58, 98, 58, 3);
    add_lurking_blip(50, 18, 1);
    add_lurking_blip(18, 50, 2);
    add_lurking_blip(80, 50, 2);
    enemy_flow(1, 4, 2, 1, 4);
}

// The Black Box: the flight recorder lies on the bridge at the bow; the squad carries it back to
// the drop zone in the shuttle bay.
void build_black_box() {
    carve_room(38, 80, 24, 12, DECK_HAZARD, STEP_DECK); // shuttle bay
    deploy_squad(44, 84, FACING_NORTH, 4, KIT_STANDARD);
    for (int x = 55; x <= 56; x++)
        for (int y = 84; y <= 85; y++)
            add_marker(x, y);
    carve_corridor(49, 60, 49, 79, 2);
    carve_room(30, 48, 40, 12, DECK_WORN, STEP_DECK); // crew deck
    carve_corridor(18, 53, 29, 53, 1);
    add_door(19, 53, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(6, 46, 12, 14, DECK_CHECKER, STEP_DECK); // medical bay
    carve_corridor(48, 30, 48, 47, 3);
    carve_room(36, 20, 28, 10, DECK_PLAIN, STEP_DECK); // antechamber
    carve_corridor(49, 12, 49, 19, 1);
    add_door(49, 18, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(34, 2, 32, 10, DECK_MACHINERY, STEP_DECK); // bridge
    add_item(ITEM_BLACK_BOX, 50, 7, 0);
    carve_room(6, 18, 16, 14, DECK_GRATING, STEP_GRATING); // quarters
    carve_corridor(22, 24, 35, 24, 1);
    add_door(34, 24, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(12, 32, 12, 45, 1);
    add_door(12, 44, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_vent(70, 54, 97, 54);

    entry_passage(33, 6, 1, 6, 1);
    entry_passage(66, 6, 98, 6, 1);
    entry_passage(64, 25, 98, 25, 2);
    entry_passage(5, 25, 1, 25, 3);
    add_entry_point(97, 54, 2, 0);
    add_lurking_blip(40, 5, 1);
    add_lurking_blip(60, 9, 1);
    add_lurking_blip(40, 25, 1);
    add_lurking_blip(12, 24, 1);
    add_lurking_blip(10, 55, 1);
    enemy_flow(1, 5, 1, 1, 5);
}

// Hold the Spine: the squad holds the junction at the middle of the ship's spine until help comes.
void build_hold_the_spine() {
    carve_corridor(20, 48, 79, 48, 3); // the spine
    carve_room(42, 42, 16, 14, DECK_HAZARD, STEP_DECK);
    deploy_squad(44, 46, FACING_NORTH, 10, KIT_STANDARD);
    // Three sections of the spine where the charges go: the junction and one to either side.
    for (int section : {33, 49, 65})
        for (int x = section; x <= section + 2; x++)
            for (int y = 48; y <= 50; y++)
                add_marker(x, y);
    carve_room(6, 40, 14, 18, DECK_MACHINERY, STEP_DECK);
    carve_room(80, 40, 14, 18, DECK_MACHINERY, STEP_DECK);
    carve_corridor(49, 20, 49, 41, 1);
    add_door(49, 40, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(38, 8, 24, 12, DECK_WORN, STEP_DECK);
    carve_corridor(50, 56, 50, 79, 1);
    add_door(50, 57, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(38, 80, 24, 12, DECK_GRATING, STEP_GRATING);
    carve_room(24, 24, 12, 12, DECK_CHECKER, STEP_DECK);
    carve_corridor(29, 36, 29, 47, 1);
    add_door(29, 37, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(64, 62, 12, 12, DECK_PLAIN, STEP_DECK);
    carve_corridor(70, 51, 70, 61, 1);
    add_door(70, 60, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_vent(12, 12, 37, 12);
    carve_vent(12, 13, 12, 39);

    entry_passage(5, 44, 1, 44, 1);
    entry_passage(94, 52, 98, 52, 1);
    entry_passage(44, 7, 44, 1, 2);
    entry_passage(56, 7, 56, 1, 3);
    entry_passage(44, 92, 44, 98, 2);
    entry_passage(56, 92, 56, 98, 4);
    add_lurking_blip(50, 12, 1);
    add_lurking_blip(50, 86, 1);
    add_lurking_blip(12, 50, 1);
    add_lurking_blip(86, 46, 1);
    enemy_flow(1, 4, 2, 1, 4);
}

// Heart of the Hive: the brood's leader waits in the hive chamber at the stern; tunnels dug
// through the hull bring its brood in from every side.
void build_heart_of_the_hive() {
    carve_room(4, 80, 16, 14, DECK_PLAIN, STEP_DECK);
    deploy_squad(14, 84, FACING_EAST, 4, KIT_STANDARD);
    carve_corridor(20, 86, 39, 86, 1);
    add_door(21, 86, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(40, 76, 18, 18, DECK_WORN, STEP_RUBBLE); // ruined hall
    carve_corridor(47, 56, 47, 75, 3);
    carve_room(38, 44, 24, 12, DECK_GRATING, STEP_GRATING);
    carve_corridor(50, 32, 50, 43, 1);
    add_door(50, 42, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(42, 20, 18, 12, DECK_WORN, STEP_SLIME); // nest antechamber
    carve_room(70, 10, 24, 22, DECK_WORN, STEP_SLIME); // hive chamber
    carve_corridor(60, 25, 69, 25, 1);
    add_door(68, 25, DOOR_KIND_NORMAL, DOOR_OPEN);
    carve_corridor(62, 49, 73, 49, 2);
    carve_room(74, 44, 16, 14, DECK_MACHINERY, STEP_DECK);
    carve_corridor(80, 32, 80, 43, 3);
    add_marker(86, 16); // where the leader waits
    carve_tunnel(94, 20, 98, 20);
    add_entry_point(98, 20, 1, 0);
    carve_tunnel(58, 85, 80, 85);
    carve_tunnel(80, 58, 80, 84);
    carve_tunnel(70, 86, 70, 98);
    add_entry_point(70, 98, 2, 0);

    entry_passage(80, 9, 80, 1, 1);
    entry_passage(50, 19, 50, 1, 3);
    add_lurking_blip(76, 14, 1);
    add_lurking_blip(90, 28, 1);
    add_lurking_blip(50, 24, 1);
    add_lurking_blip(80, 50, 1);
    add_lurking_blip(42, 50, 1);
    enemy_flow(1, 5, 2, 1, 5);
    MISSION &mission = map_mission();
    mission.allow_hybrid_blips = 1;
    mission.ambient_light = 60;
}

// ---- Single missions --------------------------------------------------------------------------

// Cleansing Fire: egg clusters grow in the freighter's ore holds; the incinerators burn them out.
void build_cleansing_fire() {
    carve_room(40, 84, 20, 10, DECK_PLAIN, STEP_DECK);
    deploy_squad(46, 86, FACING_NORTH, 6, KIT_BURNERS);
    carve_corridor(49, 70, 49, 83, 1);
    add_door(49, 82, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(30, 56, 40, 14, DECK_GRATING, STEP_GRATING); // ore hold
    carve_corridor(14, 62, 29, 62, 1);
    carve_room(2, 44, 12, 20, DECK_GRATING, STEP_SLIME); // brood chamber
    carve_corridor(48, 40, 48, 55, 3);
    carve_room(36, 24, 28, 16, DECK_WORN, STEP_SLIME); // upper hold
    carve_corridor(64, 30, 79, 30, 1);
    add_door(78, 30, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(80, 20, 14, 20, DECK_MACHINERY, STEP_DECK); // pump room
    carve_vent(86, 40, 86, 60);
    carve_vent(70, 60, 85, 60);
    const int nests[8][2] = {{34, 60}, {35, 60}, {64, 66}, {65, 66},
                             {6, 48},  {6, 49},  {58, 28}, {59, 28}};
    for (const auto &cell : nests)
        add_marker(cell[0], cell[1]);

    entry_passage(44, 23, 44, 1, 1);
    entry_passage(94, 30, 98, 30, 2);
    entry_passage(1, 52, 1, 52, 1);
    add_lurking_blip(38, 62, 1);
    add_lurking_blip(8, 56, 1);
    add_lurking_blip(56, 32, 1);
    add_lurking_blip(88, 26, 1);
    enemy_flow(1, 6, 1, 1, 4);
    map_mission().flamer_reload = 1;
}

// Lifeboat: the station is overrun; three soldiers must reach the lifeboat dock at its far end
// before the boat leaves. The way is short, but every section around it is full of aliens.
void build_lifeboat() {
    carve_room(28, 42, 10, 12, DECK_PLAIN, STEP_DECK); // survey lab
    deploy_squad(35, 46, FACING_EAST, 4, KIT_STANDARD);
    carve_corridor(38, 48, 41, 48, 1);
    add_door(39, 48, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(42, 40, 14, 16, DECK_CHECKER, STEP_DECK); // concourse
    carve_corridor(56, 47, 59, 47, 1);
    add_door(58, 47, DOOR_KIND_BULKHEAD, DOOR_CLOSED);
    carve_room(60, 38, 16, 20, DECK_HAZARD, STEP_DECK); // lifeboat dock
    for (int x = 68; x <= 70; x++)
        for (int y = 47; y <= 48; y++)
            add_marker(x, y);
    carve_room(40, 14, 20, 14, DECK_WORN, STEP_DECK); // crew quarters
    carve_corridor(48, 28, 48, 39, 1);
    add_door(48, 38, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(40, 70, 20, 14, DECK_GRATING, STEP_GRATING); // hydroponics
    carve_corridor(49, 56, 49, 69, 1);
    add_door(49, 57, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(8, 66, 14, 14, DECK_MACHINERY, STEP_DECK); // plant room
    carve_corridor(22, 76, 39, 76, 1);
    add_door(30, 76, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_vent(60, 20, 70, 20);
    carve_vent(70, 21, 70, 37);
    for (int i = 0; i < 3; i++)
        add_item(ITEM_DEBRIS, 44 + 6 * i, 80, i);

    entry_passage(45, 13, 45, 1, 1);
    entry_passage(55, 13, 55, 1, 2);
    entry_passage(50, 84, 50, 98, 2);
    entry_passage(76, 52, 98, 52, 4);
    entry_passage(27, 50, 1, 50, 3);
    entry_passage(14, 80, 14, 98, 1);
    add_lurking_blip(50, 20, 1);
    add_lurking_blip(50, 76, 1);
    add_lurking_blip(53, 44, 1);
    add_lurking_blip(14, 72, 1);
    enemy_flow(1, 5, 2, 1, 4);
}

// Cold Storage: four sleepers lie in the cryo vault; nothing may break their pods.
void build_cold_storage() {
    carve_room(36, 36, 28, 20, DECK_CHECKER, STEP_DECK); // cryo vault
    deploy_squad(48, 50, FACING_NORTH, 4, KIT_STANDARD);
    const int pods[4][2] = {{44, 42}, {55, 42}, {44, 47}, {55, 47}};
    for (const auto &cell : pods) {
        add_item(ITEM_CRYO_POD, cell[0], cell[1], FACING_NORTH);
        add_marker(cell[0], cell[1]);
    }
    carve_corridor(49, 20, 49, 35, 1);
    add_door(49, 34, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(38, 8, 24, 12, DECK_WORN, STEP_DECK);
    carve_corridor(50, 56, 50, 71, 1);
    add_door(50, 57, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(38, 72, 24, 12, DECK_GRATING, STEP_GRATING);
    carve_corridor(16, 44, 35, 44, 3);
    carve_room(4, 36, 12, 20, DECK_MACHINERY, STEP_DECK);
    carve_corridor(64, 45, 83, 45, 2);
    carve_room(84, 36, 12, 20, DECK_MACHINERY, STEP_DECK);
    carve_vent(62, 12, 88, 12);
    carve_vent(88, 13, 88, 35);

    entry_passage(44, 7, 44, 1, 1);
    entry_passage(56, 7, 56, 1, 2);
    entry_passage(44, 84, 44, 98, 1);
    entry_passage(3, 40, 1, 40, 2);
    entry_passage(96, 52, 98, 52, 1);
    add_lurking_blip(50, 14, 1);
    add_lurking_blip(50, 78, 1);
    add_lurking_blip(10, 46, 1);
    add_lurking_blip(90, 46, 1);
    enemy_flow(1, 3, 2, 1, 4);
}

// Scuttle: the fuel cell controls in the three engine rooms must be wrecked so that the gunship
// cannot be taken intact. Shots and blows break them; fire does not.
void build_scuttle() {
    carve_room(4, 78, 14, 16, DECK_PLAIN, STEP_DECK);
    deploy_squad(8, 84, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(10, 60, 10, 77, 1);
    add_door(10, 76, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(4, 44, 18, 16, DECK_WORN, STEP_DECK);
    carve_corridor(22, 52, 41, 52, 1);
    carve_room(42, 42, 20, 20, DECK_MACHINERY, STEP_DECK); // engine room one
    carve_corridor(9, 24, 9, 43, 3);
    carve_room(4, 10, 20, 14, DECK_CHECKER, STEP_DECK);
    carve_corridor(24, 16, 53, 16, 1);
    add_door(25, 16, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(54, 6, 20, 16, DECK_MACHINERY, STEP_DECK); // engine room two
    carve_corridor(58, 22, 58, 41, 1);
    add_door(58, 23, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(62, 52, 77, 52, 1);
    add_door(76, 52, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(78, 40, 16, 24, DECK_HAZARD, STEP_DECK); // engine room three
    const int cells[3][2] = {{51, 51}, {66, 12}, {88, 50}};
    for (const auto &cell : cells) {
        add_item(ITEM_CONSOLE, cell[0], cell[1], FACING_NORTH);
        add_marker(cell[0], cell[1]);
    }
    carve_tunnel(94, 58, 98, 58);
    add_entry_point(98, 58, 3, 0);

    entry_passage(64, 5, 64, 1, 1);
    entry_passage(94, 46, 98, 46, 2);
    entry_passage(84, 64, 84, 98, 1);
    entry_passage(52, 62, 52, 98, 4);
    add_lurking_blip(48, 46, 1);
    add_lurking_blip(60, 10, 1);
    add_lurking_blip(86, 58, 1);
    add_lurking_blip(14, 16, 1);
    enemy_flow(1, 5, 1, 1, 5);
}

// Last Stand: the squad is cut off in the command room and holds it until the shuttle returns.
void build_last_stand() {
    carve_room(42, 42, 16, 16, DECK_HAZARD, STEP_DECK); // command room
    deploy_squad(46, 50, FACING_NORTH, 6, KIT_STANDARD);
    carve_corridor(49, 26, 49, 41, 1);
    add_door(49, 41, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(36, 14, 28, 12, DECK_WORN, STEP_DECK);
    carve_corridor(26, 49, 41, 49, 1);
    add_door(41, 49, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(12, 36, 14, 28, DECK_MACHINERY, STEP_DECK);
    carve_corridor(58, 50, 73, 50, 1);
    add_door(58, 50, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(74, 36, 14, 28, DECK_MACHINERY, STEP_DECK);
    carve_corridor(48, 58, 48, 73, 3);
    carve_room(36, 74, 28, 12, DECK_GRATING, STEP_GRATING);
    carve_corridor(18, 20, 35, 20, 1);
    carve_corridor(18, 21, 18, 35, 1);
    carve_corridor(64, 20, 81, 20, 1);
    carve_corridor(81, 21, 81, 35, 1);
    carve_corridor(18, 64, 18, 80, 1);
    carve_corridor(19, 80, 35, 80, 1);
    carve_corridor(81, 64, 81, 80, 1);
    carve_corridor(64, 80, 80, 80, 1);
    carve_tunnel(64, 84, 98, 84);
    add_entry_point(98, 84, 3, 0);

    entry_passage(44, 13, 44, 1, 1);
    entry_passage(56, 13, 56, 1, 1);
    entry_passage(44, 86, 44, 98, 2);
    entry_passage(56, 86, 56, 98, 2);
    entry_passage(11, 42, 1, 42, 1);
    entry_passage(11, 58, 1, 58, 3);
    entry_passage(88, 42, 98, 42, 1);
    entry_passage(88, 58, 98, 58, 3);
    add_lurking_blip(50, 20, 1);
    add_lurking_blip(18, 50, 1);
    add_lurking_blip(80, 50, 1);
    add_lurking_blip(50, 80, 2);
    enemy_flow(2, 4, 3, 1, 5);
}

// Beachhead: the squad takes the hangar at the bow and holds its four landing marks for the
// boarding party that follows.
void build_beachhead() {
    carve_room(6, 76, 18, 16, DECK_PLAIN, STEP_DECK);
    deploy_squad(12, 82, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(14, 60, 14, 75, 1);
    add_door(14, 74, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(4, 46, 22, 14, DECK_WORN, STEP_DECK);
    carve_corridor(26, 51, 45, 51, 3);
    carve_room(46, 42, 18, 22, DECK_CHECKER, STEP_DECK);
    carve_corridor(54, 30, 54, 41, 2);
    carve_room(44, 18, 22, 12, DECK_GRATING, STEP_GRATING);
    carve_corridor(66, 23, 71, 23, 1);
    add_door(67, 23, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(72, 8, 22, 24, DECK_HAZARD, STEP_DECK); // hangar
    const int marks[4][2] = {{78, 16}, {86, 16}, {78, 24}, {86, 24}};
    for (const auto &cell : marks)
        add_marker(cell[0], cell[1]);
    carve_corridor(64, 52, 81, 52, 1);
    add_door(65, 52, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(82, 44, 12, 16, DECK_MACHINERY, STEP_DECK);
    carve_corridor(88, 32, 88, 43, 1);

    entry_passage(80, 7, 80, 1, 1);
    entry_passage(88, 7, 88, 1, 2);
    entry_passage(94, 20, 98, 20, 1);
    entry_passage(94, 52, 98, 52, 2);
    entry_passage(50, 17, 50, 1, 3);
    entry_passage(3, 50, 1, 50, 4);
    add_lurking_blip(84, 20, 1);
    add_lurking_blip(56, 22, 1);
    add_lurking_blip(88, 50, 1);
    add_lurking_blip(54, 56, 1);
    enemy_flow(1, 5, 2, 1, 4);
}

// Which map serves which planned mission, and the objective it was drawn for.
struct MAP_DESIGN {
    int folder, mission, objective_type;
    void (*build)();
};

const MAP_DESIGN map_designs[] = {
    {0, 0, OBJECTIVE_KILL_ALIENS, build_foothold},
    {0, 1, OBJECTIVE_OPERATE_ITEMS, build_dead_current},
    {0, 2, OBJECTIVE_SEAL_DOORS, build_bulkhead_run},
    {0, 3, OBJECTIVE_RECOVER, build_black_box},
    {0, 4, OBJECTIVE_PROTECT_AREAS, build_hold_the_spine},
    {0, 5, OBJECTIVE_KILL_LEADER, build_heart_of_the_hive},
    {SINGLE_MISSIONS_FOLDER, 0, OBJECTIVE_FLAME, build_cleansing_fire},
    {SINGLE_MISSIONS_FOLDER, 1, OBJECTIVE_ESCAPE, build_lifeboat},
    {SINGLE_MISSIONS_FOLDER, 2, OBJECTIVE_PROTECT_ITEMS, build_cold_storage},
    {SINGLE_MISSIONS_FOLDER, 3, OBJECTIVE_DESTROY_ITEMS, build_scuttle},
    {SINGLE_MISSIONS_FOLDER, 4, OBJECTIVE_SURVIVE, build_last_stand},
    {SINGLE_MISSIONS_FOLDER, 5, OBJECTIVE_SECURE, build_beachhead},
};

const MAP_DESIGN *find_design(const MISSION_PLAN &plan) {
    for (const MAP_DESIGN &design : map_designs)
        if (design.folder == plan.folder && design.mission == plan.mission &&
            design.objective_type == plan.objective_type)
            return &design;
    return nullptr;
}

bool write_map(const MISSION_PLAN &plan) {
    const MAP_DESIGN *design = find_design(plan);
    if (!design) {
        fprintf(stderr, "make_data_set: no map drawn for mission %i/%i\n", plan.folder,
                plan.mission);
        return false;
    }
    begin_map(plan.folder, plan.mission);
    design->build();
    MISSION &mission = map_mission();
    mission.objective_type = plan.objective_type;
    mission.objective_value = plan.objective_value;
    mission.round_limit = plan.round_limit;
    mission.armoury = 2; // the squad may always choose its kit
    finish_map();
    std::error_code error;
    std::filesystem::create_directories("missions/" + std::to_string(plan.folder), error);
    bool written = !error && save_mission_file(plan.folder, plan.mission, 0) == 1;
    current_campaign = current_mission = -1;
    return written;
}

} // namespace

bool write_mission_maps(const char *game_folder) {
    // The map writer works in the game's own relative paths.
    std::error_code error;
    std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(game_folder, error);
    if (error)
        return false;
    bool written = true;
    for (const MISSION_PLAN &plan : mission_plan)
        written = write_map(plan) && written;
    std::filesystem::current_path(previous, error);
    return written && !error;
}
