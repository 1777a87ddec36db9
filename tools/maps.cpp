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

// Marks every cell of a `w` by `h` area: a drop zone, a dock, a stretch to hold.
void mark_area(int x, int y, int w, int h) {
    for (int cx = x; cx < x + w; cx++)
        for (int cy = y; cy < y + h; cy++)
            add_marker(cx, cy);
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

// A block of crate stacks in rows, `w` by `h` cells each, `gap` cells of aisle between them.
void crate_stacks(int x, int y, int columns, int rows, int w, int h, int gap) {
    for (int c = 0; c < columns; c++)
        for (int r = 0; r < rows; r++)
            fill_hull(x + c * (w + gap), y + r * (h + gap), w, h);
}

// Foothold: the boarding torpedo has broken into the forward cargo hold. The squad fights through
// the aisles between the container stacks, round the pump gallery and its shaft, and clears the
// crew decks to the north.
void build_foothold() {
    carve_room(3, 44, 9, 12, DECK_HAZARD, STEP_RUBBLE); // the torpedo's breach
    deploy_squad(10, 47, FACING_EAST, 3, KIT_STANDARD);
    carve_corridor(12, 49, 19, 49, 1);
    add_door(14, 49, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(20, 30, 40, 40, DECK_WORN, STEP_DECK); // the cargo hold
    // Short stacks north of the cross aisle, long ones south of it, aisles three cells wide.
    crate_stacks(24, 33, 3, 2, 8, 4, 3);
    crate_stacks(24, 53, 3, 1, 8, 11, 3);
    carve_corridor(30, 20, 30, 29, 1);
    add_door(30, 28, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(22, 8, 18, 12, DECK_CHECKER, STEP_DECK); // crew quarters
    carve_corridor(40, 12, 70, 12, 1);
    add_door(42, 12, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(71, 5, 14, 15, DECK_MACHINERY, STEP_DECK); // machine shop
    fill_hull(75, 9, 6, 6);
    carve_corridor(78, 20, 78, 39, 1);
    carve_room(66, 40, 18, 22, DECK_GRATING, STEP_GRATING); // pump gallery round its shaft
    carve_pit(71, 46, 8, 10);
    carve_corridor(60, 50, 65, 50, 1);
    add_door(62, 50, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(40, 70, 40, 79, 1);
    add_door(40, 71, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(32, 80, 18, 10, DECK_PLAIN, STEP_DECK); // filter room, a dead end
    carve_vent(45, 70, 45, 79);

    entry_passage(84, 50, 92, 50, 1);
    entry_passage(78, 4, 78, 1, 2);
    entry_passage(40, 90, 40, 94, 3);
    entry_passage(21, 12, 17, 12, 2);
    add_lurking_blip(43, 44, 1);
    add_lurking_blip(33, 62, 1);
    add_lurking_blip(68, 44, 1);
    add_lurking_blip(24, 17, 1);
    add_lurking_blip(73, 12, 1);
    for (int i = 0; i < 3; i++)
        add_item(ITEM_DEBRIS, 22 + 9 * i, 51, i);
    enemy_flow(0, 3, 1, 1, 3);
}

// Dead Current: the reactor is dark. Its gallery rings the core shaft with one bridge across; the
// relay consoles sit in the two generator wings, the west one down a cross corridor of store
// rooms, the east one round the maintenance loop past the control hall.
void build_dead_current() {
    carve_room(40, 84, 20, 10, DECK_PLAIN, STEP_DECK); // dock
    deploy_squad(46, 87, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(49, 70, 49, 83, 1);
    add_door(49, 82, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(32, 40, 36, 30, DECK_HAZARD, STEP_DECK);    // reactor gallery
    carve_pit(40, 47, 20, 16);                             // the core shaft
    carve_room(48, 47, 4, 16, DECK_GRATING, STEP_GRATING); // the bridge over it
    // West: a cross corridor with store rooms off it, to the west generator.
    carve_corridor(14, 55, 31, 55, 1);
    add_door(29, 55, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(2, 44, 12, 20, DECK_MACHINERY, STEP_DECK); // west generator
    fill_hull(6, 49, 4, 10);
    carve_corridor(18, 48, 18, 54, 1);
    carve_room(13, 41, 10, 7, DECK_WORN, STEP_DECK); // store
    carve_corridor(25, 56, 25, 64, 1);
    carve_room(21, 65, 10, 7, DECK_WORN, STEP_DECK); // store
    // North and east: the control hall and the maintenance loop round to the east generator.
    carve_corridor(50, 25, 50, 39, 1);
    carve_room(38, 12, 24, 13, DECK_WORN, STEP_DECK); // control hall
    fill_hull(43, 16, 14, 2);                         // the control desks
    carve_corridor(62, 18, 79, 18, 1);
    add_door(70, 18, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(80, 12, 16, 22, DECK_MACHINERY, STEP_DECK); // east generator
    fill_hull(84, 17, 8, 4);
    carve_corridor(88, 34, 88, 54, 1);
    carve_corridor(68, 55, 88, 55, 1);
    add_door(75, 55, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_vent(62, 14, 70, 14);
    carve_vent(70, 4, 70, 13);

    const int consoles[2][2] = {{3, 54}, {94, 23}};
    const int facings[2] = {FACING_WEST, FACING_EAST};
    for (int i = 0; i < 2; i++) {
        add_item(ITEM_CONSOLE, consoles[i][0], consoles[i][1], facings[i]);
        add_marker(consoles[i][0], consoles[i][1]);
    }
    entry_passage(1, 47, 1, 47, 1);
    entry_passage(96, 28, 98, 28, 2);
    entry_passage(44, 11, 44, 1, 1);
    entry_passage(56, 11, 56, 1, 3);
    entry_passage(17, 40, 17, 30, 4);
    add_entry_point(70, 4, 2, 0);
    add_lurking_blip(35, 55, 1);
    add_lurking_blip(64, 60, 1);
    add_lurking_blip(40, 21, 1);
    add_lurking_blip(86, 14, 1);
    add_lurking_blip(4, 46, 1);
    enemy_flow(1, 6, 2, 1, 4);
}

// Bulkhead Run: the squad holds the control room in the middle of the habitat ring; the three
// bulkheads that shut the ring off from the overrun sections stand at the far ends of its
// passages, close to where the aliens break in, so the squad splits up and races them there.
void build_bulkhead_run() {
    carve_room(42, 42, 16, 16, DECK_HAZARD, STEP_DECK); // control room
    fill_hull(47, 46, 6, 2);                            // the plot table
    deploy_squad(45, 52, FACING_NORTH, 10, KIT_STANDARD);
    // North: a straight passage to the north section.
    carve_corridor(50, 26, 50, 41, 1);
    carve_room(36, 14, 28, 12, DECK_WORN, STEP_DECK); // north section
    fill_hull(42, 18, 4, 4);
    fill_hull(54, 18, 4, 4);
    // West: a wide gallery, then one passage to the west section.
    carve_corridor(30, 48, 41, 48, 3);
    carve_corridor(24, 49, 29, 49, 1);
    carve_room(12, 38, 12, 24, DECK_MACHINERY, STEP_DECK); // west section
    fill_hull(16, 44, 4, 12);
    // East: the passage doglegs past a store to the east section.
    carve_corridor(58, 54, 66, 54, 1);
    carve_corridor(66, 44, 66, 53, 1);
    carve_corridor(67, 44, 77, 44, 1);
    carve_room(60, 60, 12, 8, DECK_PLAIN, STEP_DECK); // store, a dead end
    carve_corridor(66, 55, 66, 59, 1);
    add_door(66, 58, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(78, 34, 14, 22, DECK_CHECKER, STEP_DECK); // east section
    const int bulkheads[3][2] = {{50, 28}, {26, 49}, {75, 44}};
    for (const auto &cell : bulkheads) {
        add_door(cell[0], cell[1], DOOR_KIND_BULKHEAD, DOOR_OPEN);
        add_marker(cell[0], cell[1]);
    }
    // The cargo deck south of the control room is still clear.
    carve_corridor(49, 58, 49, 73, 1);
    add_door(49, 60, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(36, 74, 28, 13, DECK_GRATING, STEP_GRATING);
    for (int i = 0; i < 4; i++)
        add_item(ITEM_DEBRIS, 40 + 6 * i, 84, i);
    // Outside the bulkheads a service passage joins the north and west sections.
    carve_corridor(18, 20, 35, 20, 1);
    carve_corridor(18, 21, 18, 37, 1);
    add_door(26, 20, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_vent(92, 45, 97, 45);

    entry_passage(40, 13, 40, 8, 1);
    entry_passage(60, 13, 60, 8, 2);
    entry_passage(11, 50, 5, 50, 1);
    entry_passage(14, 62, 14, 68, 2);
    entry_passage(84, 33, 84, 27, 1);
    entry_passage(84, 56, 84, 62, 3);
    add_entry_point(97, 45, 2, 0);
    add_lurking_blip(50, 16, 1);
    add_lurking_blip(14, 40, 2);
    add_lurking_blip(88, 50, 2);
    enemy_flow(1, 4, 2, 1, 4);
}

// The Black Box: the flight recorder lies in its vault off the bridge at the bow. The squad
// carries it back down the spine or the maintenance way beside it, through the pillared crew deck,
// to the drop zone in the shuttle bay.
void build_black_box() {
    carve_room(36, 82, 28, 12, DECK_HAZARD, STEP_DECK); // shuttle bay
    deploy_squad(42, 86, FACING_NORTH, 4, KIT_STANDARD);
    mark_area(57, 86, 2, 2);
    carve_corridor(49, 30, 49, 81, 2);                // the spine
    carve_room(30, 50, 40, 14, DECK_WORN, STEP_DECK); // crew deck
    for (int x : {34, 42, 56, 64})
        fill_hull(x, 56, 2, 2);
    // The maintenance way west of the spine, with cabins off it.
    carve_corridor(24, 24, 24, 78, 1);
    carve_corridor(25, 40, 48, 40, 1);
    carve_corridor(25, 56, 29, 56, 1);
    carve_corridor(25, 75, 48, 75, 1);
    add_door(27, 75, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(22, 31, 23, 31, 1);
    carve_room(12, 28, 10, 7, DECK_CHECKER, STEP_DECK); // cabin
    carve_corridor(22, 67, 23, 67, 1);
    carve_room(12, 63, 10, 8, DECK_CHECKER, STEP_DECK); // sick bay
    carve_room(38, 20, 24, 10, DECK_PLAIN, STEP_DECK);  // antechamber
    carve_corridor(25, 24, 37, 24, 1);
    add_door(35, 24, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(49, 14, 49, 19, 1);
    add_door(49, 18, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(34, 4, 32, 10, DECK_MACHINERY, STEP_DECK); // bridge
    carve_pit(40, 7, 20, 2);                              // the sunken helm
    carve_corridor(66, 8, 72, 8, 1);
    add_door(68, 8, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(73, 5, 7, 7, DECK_CHECKER, STEP_DECK); // the recorder vault
    add_item(ITEM_BLACK_BOX, 77, 8, 0);
    carve_vent(70, 54, 85, 54);

    entry_passage(33, 9, 20, 9, 1);
    entry_passage(62, 25, 80, 25, 1);
    entry_passage(76, 4, 76, 1, 2);
    entry_passage(11, 31, 5, 31, 3);
    add_entry_point(85, 54, 2, 0);
    add_lurking_blip(38, 11, 1);
    add_lurking_blip(62, 12, 1);
    add_lurking_blip(44, 25, 1);
    add_lurking_blip(24, 50, 1);
    add_lurking_blip(15, 66, 1);
    enemy_flow(1, 5, 1, 1, 5);
}

// Hold the Spine: the squad holds the plaza where the ship's spine, a gallery five cells wide with
// a row of pillars down its middle, meets the way south. Three passages come down from the north
// decks onto the spine, and its ends open into the engine rooms.
void build_hold_the_spine() {
    carve_room(10, 46, 80, 7, DECK_WORN, STEP_DECK); // the spine
    for (int x = 14; x < 88; x += 6)
        fill_hull(x, 49, 2, 1);
    carve_room(40, 53, 20, 8, DECK_HAZARD, STEP_DECK); // the plaza
    deploy_squad(44, 53, FACING_NORTH, 8, KIT_STANDARD);
    // Three sections of the spine where the charges go: where each passage from the north meets it.
    for (int section : {23, 48, 71})
        mark_area(section, 46, 3, 3);
    carve_room(2, 40, 8, 18, DECK_MACHINERY, STEP_DECK);
    carve_room(90, 40, 8, 18, DECK_MACHINERY, STEP_DECK);
    // The north decks, joined to one another.
    carve_room(16, 10, 18, 10, DECK_CHECKER, STEP_DECK);
    carve_corridor(24, 20, 24, 45, 1);
    add_door(24, 43, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(38, 4, 24, 10, DECK_WORN, STEP_DECK);
    carve_corridor(49, 14, 49, 45, 1);
    add_door(49, 44, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(64, 14, 18, 10, DECK_PLAIN, STEP_DECK);
    carve_corridor(72, 24, 72, 45, 1);
    add_door(72, 43, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(34, 12, 37, 12, 1);
    carve_corridor(62, 10, 70, 10, 1);
    carve_corridor(70, 11, 70, 13, 1);
    // South: the pump room at the end of the way from the plaza.
    carve_corridor(50, 61, 50, 75, 1);
    add_door(50, 62, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(40, 76, 20, 12, DECK_GRATING, STEP_GRATING);
    fill_hull(44, 80, 12, 4);
    carve_vent(3, 30, 3, 39);
    carve_vent(4, 30, 15, 30);

    entry_passage(1, 44, 1, 44, 1);
    entry_passage(98, 50, 98, 50, 1);
    entry_passage(24, 9, 24, 1, 2);
    entry_passage(56, 3, 56, 1, 3);
    entry_passage(76, 13, 76, 1, 2);
    entry_passage(44, 88, 44, 98, 4);
    add_entry_point(15, 30, 3, 0);
    add_lurking_blip(50, 8, 1);
    add_lurking_blip(72, 18, 1);
    add_lurking_blip(5, 50, 1);
    add_lurking_blip(93, 48, 1);
    add_lurking_blip(42, 86, 1);
    enemy_flow(1, 4, 2, 1, 4);
}

// Heart of the Hive: the brood's leader waits in the resin-grown hive chamber at the bow. The way
// there runs through a ruined hall, a zigzag of passages and the gallery round the brood shaft;
// tunnels dug through the hull bring its brood in from every side.
void build_heart_of_the_hive() {
    carve_room(4, 80, 14, 14, DECK_PLAIN, STEP_DECK);
    deploy_squad(12, 84, FACING_EAST, 4, KIT_STANDARD);
    carve_corridor(18, 86, 29, 86, 1);
    add_door(19, 86, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(30, 74, 22, 20, DECK_WORN, STEP_RUBBLE); // ruined hall
    fill_hull(34, 77, 3, 4);
    fill_hull(43, 84, 5, 3);
    fill_hull(36, 89, 3, 3);
    fill_hull(47, 76, 2, 5);
    // The zigzag up to the shaft gallery, with a dead end off its middle leg.
    carve_corridor(40, 60, 40, 73, 1);
    carve_corridor(41, 60, 56, 60, 1);
    carve_corridor(56, 44, 56, 59, 1);
    carve_corridor(57, 66, 66, 66, 1);
    carve_corridor(56, 61, 56, 66, 1);
    carve_room(44, 28, 30, 16, DECK_GRATING, STEP_GRATING); // the gallery round the shaft
    carve_pit(50, 32, 18, 8);
    carve_room(72, 6, 24, 20, DECK_WORN, STEP_SLIME); // hive chamber
    fill_hull(76, 10, 2, 3);
    fill_hull(83, 8, 3, 2);
    fill_hull(90, 14, 2, 4);
    fill_hull(78, 19, 4, 2);
    fill_hull(86, 19, 2, 2);
    add_marker(88, 12); // where the leader waits
    carve_corridor(74, 30, 80, 30, 1);
    carve_corridor(80, 26, 80, 29, 1);
    add_door(77, 30, DOOR_KIND_NORMAL, DOOR_OPEN);
    // West of the gallery the nest, and the long way round from it to the hive.
    carve_corridor(30, 35, 43, 35, 1);
    add_door(42, 35, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(18, 28, 12, 14, DECK_WORN, STEP_SLIME); // nest
    carve_corridor(24, 16, 24, 27, 1);
    carve_corridor(25, 16, 71, 16, 1);
    carve_tunnel(96, 20, 98, 20);
    add_entry_point(98, 20, 1, 0);
    carve_tunnel(52, 84, 70, 84);
    carve_tunnel(70, 85, 70, 98);
    add_entry_point(70, 98, 2, 0);
    carve_tunnel(74, 38, 90, 38);
    carve_tunnel(90, 39, 90, 60);
    add_entry_point(90, 60, 3, 0);

    entry_passage(80, 5, 80, 1, 1);
    entry_passage(17, 34, 1, 34, 3);
    add_lurking_blip(76, 15, 1);
    add_lurking_blip(92, 24, 1);
    add_lurking_blip(24, 34, 1);
    add_lurking_blip(46, 36, 1);
    add_lurking_blip(60, 29, 1);
    enemy_flow(1, 5, 2, 1, 5);
    MISSION &mission = map_mission();
    mission.allow_hybrid_blips = 1;
    mission.ambient_light = 60;
}

// ---- Single missions --------------------------------------------------------------------------

// Cleansing Fire: egg clusters grow in the freighter's ore hold round its two open pits, in the
// brood chamber at its west end and in the alcoves above the upper hold; the incinerators burn
// them out.
void build_cleansing_fire() {
    carve_room(40, 84, 20, 10, DECK_PLAIN, STEP_DECK);
    deploy_squad(46, 86, FACING_NORTH, 6, KIT_BURNERS);
    carve_corridor(49, 70, 49, 83, 1);
    add_door(49, 82, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(24, 50, 52, 20, DECK_GRATING, STEP_GRATING); // ore hold
    carve_pit(30, 55, 14, 10);
    carve_pit(56, 55, 14, 10);
    carve_corridor(12, 60, 23, 60, 1);
    carve_room(2, 50, 10, 18, DECK_GRATING, STEP_SLIME); // brood chamber
    carve_corridor(34, 36, 34, 49, 1);
    carve_corridor(64, 36, 64, 49, 1);
    add_door(64, 48, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(28, 22, 44, 14, DECK_WORN, STEP_SLIME); // upper hold
    fill_hull(40, 26, 6, 5);
    fill_hull(54, 26, 6, 5);
    carve_corridor(40, 14, 40, 21, 1);
    carve_room(36, 8, 9, 6, DECK_WORN, STEP_SLIME); // egg alcove
    carve_corridor(60, 14, 60, 21, 1);
    carve_room(56, 8, 9, 6, DECK_WORN, STEP_SLIME); // egg alcove
    carve_corridor(72, 28, 79, 28, 1);
    add_door(78, 28, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(80, 20, 14, 20, DECK_MACHINERY, STEP_DECK); // pump room
    fill_hull(84, 25, 6, 3);
    carve_vent(86, 40, 86, 60);
    carve_vent(76, 60, 85, 60);
    const int nests[8][2] = {{40, 10}, {41, 10}, {60, 10}, {61, 10},
                             {5, 55},  {5, 56},  {50, 66}, {51, 66}};
    for (const auto &cell : nests)
        add_marker(cell[0], cell[1]);

    entry_passage(27, 28, 1, 28, 1);
    entry_passage(94, 30, 98, 30, 2);
    entry_passage(1, 58, 1, 58, 1);
    entry_passage(40, 7, 40, 1, 3);
    add_lurking_blip(26, 60, 1);
    add_lurking_blip(6, 62, 1);
    add_lurking_blip(50, 30, 1);
    add_lurking_blip(88, 22, 1);
    enemy_flow(1, 6, 1, 1, 4);
    map_mission().flamer_reload = 1;
}

// Lifeboat: the station is overrun; three soldiers must reach the lifeboat dock before the boat
// leaves. The way leads straight through the concourse and its kiosks, but the crew decks above
// and the hydroponics below are full of aliens, and a cross corridor brings them round to the dock.
void build_lifeboat() {
    carve_room(22, 42, 10, 14, DECK_PLAIN, STEP_DECK); // survey lab
    deploy_squad(29, 46, FACING_EAST, 4, KIT_STANDARD);
    carve_corridor(32, 48, 35, 48, 1);
    add_door(33, 48, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(36, 40, 20, 16, DECK_CHECKER, STEP_DECK); // concourse
    fill_hull(40, 43, 3, 3);
    fill_hull(48, 50, 3, 3);
    fill_hull(48, 42, 2, 2);
    carve_corridor(56, 47, 59, 47, 1);
    add_door(58, 47, DOOR_KIND_BULKHEAD, DOOR_CLOSED);
    carve_room(60, 38, 16, 20, DECK_HAZARD, STEP_DECK); // lifeboat dock
    mark_area(63, 47, 3, 2);
    // The cross corridor of the crew deck, from the galley to the dock.
    carve_corridor(20, 30, 80, 30, 1);
    carve_room(10, 25, 10, 10, DECK_WORN, STEP_DECK); // galley
    carve_corridor(45, 31, 45, 39, 1);
    add_door(45, 38, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(70, 31, 70, 37, 1);
    add_door(70, 36, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(36, 14, 20, 12, DECK_WORN, STEP_DECK); // crew quarters
    fill_hull(40, 18, 12, 2);
    carve_corridor(45, 26, 45, 29, 1);
    carve_room(40, 70, 20, 14, DECK_GRATING, STEP_GRATING); // hydroponics
    carve_corridor(46, 56, 46, 69, 1);
    add_door(46, 57, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(8, 66, 14, 14, DECK_MACHINERY, STEP_DECK); // plant room
    carve_corridor(22, 76, 39, 76, 1);
    add_door(30, 76, DOOR_KIND_NORMAL, DOOR_CLOSED);
    for (int i = 0; i < 3; i++)
        add_item(ITEM_DEBRIS, 44 + 6 * i, 80, i);

    entry_passage(41, 13, 41, 1, 1);
    entry_passage(52, 13, 52, 1, 2);
    entry_passage(50, 84, 50, 98, 2);
    entry_passage(76, 44, 98, 44, 4);
    entry_passage(9, 28, 1, 28, 3);
    entry_passage(14, 80, 14, 98, 1);
    add_lurking_blip(45, 22, 1);
    add_lurking_blip(50, 76, 1);
    add_lurking_blip(53, 45, 1);
    add_lurking_blip(14, 72, 1);
    add_lurking_blip(75, 30, 1);
    enemy_flow(1, 5, 2, 1, 4);
}

// Cold Storage: four sleepers lie in the cryo vault beside its cooling stacks; nothing may break
// their pods. A ring corridor runs round the vault with a way in on every side, and the store
// rooms beyond feed the aliens into it.
void build_cold_storage() {
    carve_room(36, 36, 28, 20, DECK_CHECKER, STEP_DECK); // cryo vault
    fill_hull(48, 39, 4, 3);
    fill_hull(48, 50, 4, 3);
    deploy_squad(46, 47, FACING_NORTH, 8, KIT_STANDARD);
    const int pods[4][2] = {{42, 41}, {57, 41}, {42, 51}, {57, 51}};
    for (const auto &cell : pods) {
        add_item(ITEM_CRYO_POD, cell[0], cell[1], FACING_NORTH);
        add_marker(cell[0], cell[1]);
    }
    // The ring.
    carve_corridor(30, 30, 69, 30, 1);
    carve_corridor(30, 31, 30, 61, 1);
    carve_corridor(31, 61, 69, 61, 1);
    carve_corridor(69, 31, 69, 60, 1);
    carve_corridor(50, 31, 50, 35, 1);
    add_door(50, 34, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(49, 56, 49, 60, 1);
    add_door(49, 57, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(31, 45, 35, 45, 1);
    add_door(34, 45, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_corridor(64, 46, 68, 46, 1);
    add_door(65, 46, DOOR_KIND_NORMAL, DOOR_CLOSED);
    // The store rooms beyond.
    carve_room(38, 10, 24, 12, DECK_WORN, STEP_DECK);
    carve_corridor(44, 22, 44, 29, 1);
    carve_room(6, 36, 14, 20, DECK_MACHINERY, STEP_DECK);
    fill_hull(10, 41, 6, 10);
    carve_corridor(20, 44, 29, 44, 3);
    carve_room(82, 36, 14, 20, DECK_MACHINERY, STEP_DECK);
    carve_corridor(70, 45, 81, 45, 2);
    carve_room(38, 72, 24, 12, DECK_GRATING, STEP_GRATING);
    carve_corridor(55, 62, 55, 71, 1);

    entry_passage(44, 9, 44, 1, 1);
    entry_passage(56, 9, 56, 1, 2);
    entry_passage(44, 84, 44, 98, 1);
    entry_passage(5, 40, 1, 40, 2);
    entry_passage(96, 52, 98, 52, 1);
    add_lurking_blip(50, 15, 1);
    add_lurking_blip(50, 78, 1);
    add_lurking_blip(8, 38, 1);
    add_lurking_blip(93, 53, 1);
    add_lurking_blip(30, 52, 1);
    enemy_flow(1, 3, 2, 1, 4);
}

// Scuttle: the fuel cell controls of the three engine rooms must be wrecked so that the gunship
// cannot be taken intact. The rooms lie round the turbine hall, the engines themselves a wall of
// machinery in each. Shots and blows break the controls; fire does not.
void build_scuttle() {
    carve_room(4, 80, 14, 14, DECK_PLAIN, STEP_DECK);
    deploy_squad(8, 84, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(10, 62, 10, 79, 1);
    add_door(10, 78, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(4, 44, 20, 18, DECK_MACHINERY, STEP_DECK); // engine room one
    fill_hull(9, 48, 10, 4);
    carve_corridor(24, 52, 43, 52, 1);
    carve_room(44, 40, 20, 24, DECK_WORN, STEP_DECK); // turbine hall
    fill_hull(48, 44, 4, 4);
    fill_hull(56, 55, 4, 4);
    carve_corridor(12, 24, 12, 43, 3);
    carve_room(4, 10, 24, 14, DECK_CHECKER, STEP_DECK); // crew mess
    carve_corridor(28, 16, 53, 16, 1);
    add_door(30, 16, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_room(54, 6, 20, 16, DECK_MACHINERY, STEP_DECK); // engine room two
    fill_hull(60, 9, 8, 3);
    carve_corridor(58, 22, 58, 39, 1);
    add_door(58, 23, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(64, 52, 77, 52, 1);
    add_door(76, 52, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(78, 40, 16, 24, DECK_HAZARD, STEP_DECK); // engine room three
    fill_hull(82, 46, 3, 10);
    carve_corridor(54, 64, 54, 75, 1);
    carve_room(48, 76, 14, 8, DECK_GRATING, STEP_GRATING); // spares store, a dead end
    const int cells[3][2] = {{14, 53}, {64, 13}, {88, 50}};
    for (const auto &cell : cells) {
        add_item(ITEM_CONSOLE, cell[0], cell[1], FACING_NORTH);
        add_marker(cell[0], cell[1]);
    }
    carve_tunnel(94, 58, 98, 58);
    add_entry_point(98, 58, 3, 0);

    entry_passage(64, 5, 64, 1, 1);
    entry_passage(94, 46, 98, 46, 2);
    entry_passage(86, 64, 86, 80, 1);
    entry_passage(3, 56, 1, 56, 3);
    entry_passage(55, 84, 55, 90, 4);
    add_lurking_blip(46, 42, 1);
    add_lurking_blip(56, 8, 1);
    add_lurking_blip(90, 58, 1);
    add_lurking_blip(14, 14, 1);
    add_lurking_blip(52, 80, 1);
    enemy_flow(1, 5, 1, 1, 5);
}

// Last Stand: the squad is cut off in the command bunker that stands in the middle of the great
// hangar. Crate stacks are the only cover between the hangar's walls and the bunker's four doors,
// and the aliens come in from every side.
void build_last_stand() {
    carve_room(20, 20, 60, 60, DECK_WORN, STEP_DECK);   // the hangar
    fill_hull(40, 40, 20, 20);                          // the bunker's walls
    carve_room(42, 42, 16, 16, DECK_HAZARD, STEP_DECK); // the bunker
    deploy_squad(46, 50, FACING_NORTH, 6, KIT_STANDARD);
    carve_corridor(49, 40, 49, 41, 1);
    add_door(49, 41, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(50, 58, 50, 59, 1);
    add_door(50, 58, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_corridor(40, 50, 41, 50, 1);
    add_door(41, 50, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_corridor(58, 49, 59, 49, 1);
    add_door(58, 49, DOOR_KIND_NORMAL, DOOR_CLOSED);
    const int crates[12][2] = {{26, 26}, {34, 24}, {62, 26}, {72, 30}, {24, 46}, {30, 62},
                               {26, 72}, {44, 70}, {60, 66}, {70, 72}, {72, 50}, {66, 36}};
    for (const auto &cell : crates)
        fill_hull(cell[0], cell[1], 3, 3);
    carve_room(4, 40, 12, 20, DECK_MACHINERY, STEP_DECK); // the armoury, a dead end
    carve_corridor(16, 50, 19, 50, 1);
    add_door(17, 50, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_tunnel(80, 54, 98, 54);
    add_entry_point(98, 54, 3, 0);

    entry_passage(19, 30, 1, 30, 1);
    entry_passage(19, 68, 1, 68, 3);
    entry_passage(80, 34, 98, 34, 1);
    entry_passage(80, 66, 98, 66, 2);
    entry_passage(40, 19, 40, 1, 1);
    entry_passage(60, 19, 60, 1, 2);
    entry_passage(38, 80, 38, 98, 2);
    entry_passage(62, 80, 62, 98, 1);
    add_lurking_blip(30, 30, 1);
    add_lurking_blip(70, 70, 1);
    add_lurking_blip(30, 70, 1);
    add_lurking_blip(70, 30, 2);
    add_lurking_blip(8, 50, 2);
    enemy_flow(2, 4, 3, 1, 5);
}

// Beachhead: the squad takes the hangar at the bow and holds its four landing marks round the
// lift shaft for the boarding party that follows. The way runs from the barracks down a wide
// gallery to the junction, then north over the maintenance deck or east through the machine room.
void build_beachhead() {
    carve_room(4, 78, 18, 16, DECK_PLAIN, STEP_DECK);
    deploy_squad(10, 82, FACING_NORTH, 4, KIT_STANDARD);
    carve_corridor(12, 62, 12, 77, 1);
    add_door(12, 76, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(4, 48, 22, 14, DECK_WORN, STEP_DECK); // barracks
    for (int x : {7, 16})
        for (int y : {51, 57})
            fill_hull(x, y, 6, 2);
    carve_corridor(26, 52, 45, 52, 3); // the gallery
    carve_corridor(34, 55, 34, 64, 1);
    carve_room(30, 65, 9, 6, DECK_CHECKER, STEP_DECK);   // lockers, a dead end
    carve_room(46, 44, 12, 20, DECK_CHECKER, STEP_DECK); // junction
    carve_corridor(51, 30, 51, 43, 2);
    carve_room(44, 20, 16, 10, DECK_GRATING, STEP_GRATING); // maintenance deck
    carve_corridor(60, 24, 61, 24, 1);
    carve_room(62, 6, 34, 30, DECK_HAZARD, STEP_DECK); // hangar
    add_door(61, 24, DOOR_KIND_SECURITY, DOOR_CLOSED);
    carve_pit(76, 18, 6, 6); // the lift shaft
    const int marks[4][2] = {{72, 14}, {86, 14}, {72, 28}, {86, 28}};
    for (const auto &cell : marks)
        add_marker(cell[0], cell[1]);
    carve_corridor(58, 54, 80, 54, 1);
    add_door(60, 54, DOOR_KIND_NORMAL, DOOR_CLOSED);
    carve_room(81, 46, 14, 16, DECK_MACHINERY, STEP_DECK); // machine room
    fill_hull(85, 50, 6, 3);
    carve_corridor(88, 36, 88, 45, 1);

    entry_passage(80, 5, 80, 1, 1);
    entry_passage(90, 5, 90, 1, 2);
    entry_passage(96, 20, 98, 20, 1);
    entry_passage(95, 56, 98, 56, 2);
    entry_passage(51, 19, 51, 1, 3);
    entry_passage(3, 54, 1, 54, 4);
    add_lurking_blip(84, 20, 1);
    add_lurking_blip(52, 24, 1);
    add_lurking_blip(88, 58, 1);
    add_lurking_blip(52, 58, 1);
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
