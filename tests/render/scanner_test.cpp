// The scanner's pieces at their places: walls by the cells' kinds and turned to their side, entry
// points on the wall beyond their mouth, what each scanner mode knows, blips spread as on the map,
// and the whole map at a pixel a cell.
#include "render/scanner.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "core/options.h"
#include "render/mission_graphics.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/view.h"
#include "tests/render/map_fixture.h"

namespace {

constexpr int SOLID = rgb(200, 200, 200), LIGHT = rgb(90, 90, 90), ENTRY = rgb(200, 0, 0);
constexpr int WAITING = rgb(250, 0, 0), OBJECTIVE = rgb(250, 250, 0), BLIP = rgb(0, 200, 0);
constexpr int ENEMY = rgb(0, 0, 200), SOLDIER_PIECE = rgb(0, 200, 200);
constexpr int SELECTED = rgb(200, 0, 200), MAGENTA = rgb(255, 0, 255);

// A 5 x 5 piece: its top row coloured (a wall turned to its side), or only its middle pixel.
BITMAP *edge_piece(int colour) {
    BITMAP *piece = probe_sprite(5, 5, MAGENTA);
    hline(piece, 0, 0, 4, colour);
    return piece;
}

BITMAP *dot_piece(int colour) {
    BITMAP *piece = probe_sprite(5, 5, MAGENTA);
    putpixel(piece, 2, 2, colour);
    return piece;
}

class Scanner : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        place(scanner_bitmap, create_bitmap_ex(32, 101, 101));
        place(scanner_pieces[0], dot_piece(SOLDIER_PIECE));
        place(scanner_pieces[1], dot_piece(SELECTED));
        place(scanner_pieces[2], dot_piece(OBJECTIVE));
        place(scanner_pieces[3], dot_piece(ENEMY));
        place(scanner_pieces[4], dot_piece(BLIP));
        place(scanner_pieces[5], edge_piece(SOLID));
        place(scanner_marks[0], dot_piece(ENTRY));
        place(scanner_marks[1], dot_piece(WAITING));
        place(scanner_marks[2], edge_piece(LIGHT));
        OPTIONS.scanner = 1;
        selected_soldier = -1;
    }
    int at(int x, int y) const { return getpixel(scanner_bitmap, x, y); }
    // The point of a cell in the picture around the view.
    static int px(int x) { return 4 * (x - view_x) + 4; }
    static int py(int y) { return 4 * (y - view_y) + 4; }
};

TEST_F(Scanner, WallsByTheKindsOfACellAndItsNeighbourTurnedToTheirSide) {
    // A floor cell (5, 5) with no floor east of it, void all round; a vent (5, 8) beside floor.
    set_logic_cell(fixture_mission(), 5, 5, LOGIC_NORMAL);
    set_logic_cell(fixture_mission(), 6, 5, LOGIC_NO_FLOOR);
    set_logic_cell(fixture_mission(), 5, 8, LOGIC_AIR_VENT);
    set_logic_cell(fixture_mission(), 5, 9, LOGIC_NORMAL);
    update_scanner_on_screen();
    const struct {
        int x, y, want;
    } probes[] = {
        {px(5) + 2, py(5), SOLID},         // north of the floor: void
        {px(5) + 2, py(5) + 4, SOLID},     // south
        {px(5), py(5) + 2, SOLID},         // west
        {px(5) + 4, py(5) + 2, LIGHT},     // east: no floor beside floor
        {px(6) + 4, py(6 - 1) + 2, SOLID}, // the no-floor cell's east: void
        {px(6) + 2, py(5) + 2, MAGENTA},
        {px(5) + 2, py(8), LIGHT},       // a vent shows light walls towards the void
        {px(5) + 2, py(8) + 4, MAGENTA}, // but none towards floor
        {px(5) + 2, py(9) + 4, SOLID},
    };
    for (auto p : probes)
        EXPECT_EQ(at(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(Scanner, ADiscoveredEntryPointOpensItsWallAndLiesBeyondItsMouth) {
    set_logic_cell(fixture_mission(), 5, 5, LOGIC_NORMAL);
    set_logic_cell(fixture_mission(), 5, 6, LOGIC_NORMAL); // its open side: south
    int e = fixture_entry_point(5, 5, FACING_SOUTH);
    update_scanner_on_screen();
    EXPECT_EQ(at(px(5) + 2, py(5)), SOLID); // not yet discovered: its wall stands
    EXPECT_EQ(at(px(5) + 2, py(4) + 2), ENTRY);
    fixture_mission().enemy_spawns[e].discovered = 1;
    fixture_mission().enemy_spawns[e].pending_blips = 2;
    update_scanner_on_screen();
    EXPECT_EQ(at(px(5) + 2, py(5)), MAGENTA);
    EXPECT_EQ(at(px(5) + 2, py(4) + 2), WAITING);
}

TEST_F(Scanner, EntryPointsShownWhileOpenOrWhileBlipsStillWait) {
    struct CASE {
        int round, first, last, pending, scanner_mode, discovered, want;
    };
    const CASE cases[] = {
        {3, 1, 0, 0, 0, 0, ENTRY},   {3, 4, 0, 0, 0, 0, MAGENTA}, {3, 1, 2, 0, 0, 0, MAGENTA},
        {3, 1, 2, 1, 0, 0, WAITING}, {3, 1, 3, 0, 0, 0, ENTRY},   {3, 1, 0, 0, 2, 0, MAGENTA},
        {3, 1, 0, 0, 3, 1, ENTRY},
    };
    for (const CASE &c : cases) {
        start_fixture();
        round_number = c.round;
        fixture_mission().scanner_mode = c.scanner_mode;
        ENEMY_SPAWN &spawn =
            fixture_mission()
                .enemy_spawns[fixture_entry_point(5, 5, FACING_NORTH, c.first, c.last)];
        spawn.pending_blips = c.pending;
        spawn.discovered = c.discovered;
        update_scanner_on_screen();
        EXPECT_EQ(at(px(5) + 2, py(6) + 2), c.want)
            << "round " << c.round << " rounds " << c.first << ".." << c.last;
    }
}

TEST_F(Scanner, WhatEachScannerModeKnowsInAdvance) {
    struct CASE {
        int mode, unexplored_wall, blip, unseen_alien;
    };
    const CASE cases[] = {{0, SOLID, BLIP, ENEMY},
                          {1, MAGENTA, BLIP, ENEMY},
                          {2, SOLID, MAGENTA, MAGENTA},
                          {3, MAGENTA, MAGENTA, MAGENTA}};
    for (const CASE &c : cases) {
        start_fixture();
        fixture_mission().scanner_mode = c.mode;
        set_logic_cell(fixture_mission(), 5, 5, LOGIC_NORMAL);
        set_logic_cell(fixture_mission(), 8, 8, LOGIC_NORMAL);
        fixture_enemy(8, 8, 3);
        fixture_enemy(12, 12);
        int leader = fixture_enemy(14, 14);
        enemies[leader].kind = ENEMY_KIND_LEADER;
        update_scanner_on_screen();
        EXPECT_EQ(at(px(5) + 2, py(5)), c.unexplored_wall) << c.mode;
        EXPECT_EQ(at(px(8) + 2, py(8) + 2), c.blip) << c.mode;
        EXPECT_EQ(at(px(12) + 2, py(12) + 2), c.unseen_alien) << c.mode;
        EXPECT_EQ(at(px(14) + 2, py(14) + 2), MAGENTA) << c.mode; // never the leader
        see(12, 12);
        update_scanner_on_screen();
        EXPECT_EQ(at(px(12) + 2, py(12) + 2), ENEMY) << c.mode;
    }
}

TEST_F(Scanner, BlipsSpreadOverFloorButNotIntoATunnel) {
    fixture_map({"#####", "#####", "#t..#", "#####"});
    set_logic_cell(fixture_mission(), 2, 2, LOGIC_NORMAL); // the blip's cell beside the tunnel
    set_logic_cell(fixture_mission(), 1, 2, LOGIC_TUNNEL);
    fixture_enemy(2, 2, 4);
    update_scanner_on_screen();
    EXPECT_EQ(at(px(2) + 2, py(2) + 2), BLIP);
    EXPECT_EQ(at(px(3) + 2, py(2) + 2), BLIP);
    EXPECT_EQ(at(px(1) + 2, py(2) + 2), MAGENTA);
    EXPECT_EQ(ai_turn, 0);
}

TEST_F(Scanner, SquadObjectivesAndTheLeadersHomeInsideTheWindow) {
    fixture_soldier(0, 3, 3);
    fixture_soldier(1, 4, 3);
    fixture_soldier(2, 26, 3); // beyond the 25 columns
    selected_soldier = 1;
    fixture_marker(6, 6);
    fixture_mission().objective_markers[fixture_marker(7, 6)].state = MARKER_DONE;
    update_scanner_on_screen();
    EXPECT_EQ(at(px(3) + 2, py(3) + 2), SOLDIER_PIECE);
    EXPECT_EQ(at(px(4) + 2, py(3) + 2), SELECTED);
    EXPECT_EQ(at(px(6) + 2, py(6) + 2), OBJECTIVE);
    EXPECT_EQ(at(px(7) + 2, py(6) + 2), MAGENTA);
    // Kill the leader: the markers he has hurt, and his home (marker 0) while its state is 0.
    start_fixture();
    fixture_mission().objective_type = OBJECTIVE_KILL_LEADER;
    fixture_marker(6, 6);
    fixture_mission().objective_markers[fixture_marker(7, 6)].state = -2;
    fixture_marker(8, 6);
    update_scanner_on_screen();
    EXPECT_EQ(at(px(6) + 2, py(6) + 2), OBJECTIVE);
    EXPECT_EQ(at(px(7) + 2, py(6) + 2), OBJECTIVE);
    EXPECT_EQ(at(px(8) + 2, py(6) + 2), MAGENTA);
}

TEST_F(Scanner, WholeMapAtAPixelACell) {
    OPTIONS.scanner = 2;
    view_x = 10;
    view_y = 20;
    fixture_room(0, 0, 2, 2);
    set_logic_cell(fixture_mission(), 1, 1, LOGIC_AIR_VENT);
    set_logic_cell(fixture_mission(), 2, 2, LOGIC_TUNNEL);
    fixture_soldier(0, 0, 0);
    fixture_mission().enemy_spawns[fixture_entry_point(50, 50, 0)].pending_blips = 1;
    fixture_entry_point(52, 50, 0);
    fixture_marker(60, 60);
    fixture_enemy(70, 70);
    update_scanner_on_screen();
    const struct {
        int x, y, want;
    } pixels[] = {
        {0, 0, rgb(220, 216, 236)},
        {1, 0, rgb(115, 109, 141)},
        {1, 1, rgb(72, 64, 100)},
        {2, 2, MAGENTA},
        {3, 3, MAGENTA},
        {50, 50, rgb(217, 22, 22)},
        {52, 50, rgb(181, 0, 0)},
        {60, 60, rgb(255, 246, 0)},
        {70, 70, rgb(255, 117, 117)},
        {9, 19, rgb(75, 75, 75)},
        {39, 43, rgb(75, 75, 75)},
        {40, 43, MAGENTA},
    };
    for (auto p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.want) << p.x << "," << p.y;
    fixture_mission().scanner_mode = 1; // unexplored cells stay empty
    update_scanner_on_screen();
    EXPECT_EQ(at(1, 0), MAGENTA);
    explored_cells[1 * MAP_SIZE + 0] = 1;
    update_scanner_on_screen();
    EXPECT_EQ(at(1, 0), rgb(115, 109, 141));
}

} // namespace
