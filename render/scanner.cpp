// The scanner picture. The mission's scanner mode decides what it shows before the squad has
// seen it: 0 everything, 1 walls only where explored, 2 no blips and only discovered entry
// points and seen aliens, 3 both limits.
#include "render/scanner.h"

#include <algorithm>

#include "core/options.h"
#include "core/records.h"
#include "render/blend/blend.h"
#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/mission_graphics.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/view.h"

// scanner_pieces and scanner_marks
constexpr int PIECE_SOLDIER = 0, PIECE_SELECTED = 1, PIECE_OBJECTIVE = 2, PIECE_ENEMY = 3;
constexpr int PIECE_BLIP = 4, PIECE_SOLID_WALL = 5;
// These index scanner_marks, while the PIECE values index scanner_pieces, so the numbers must
// follow the order in which the cells are cut.
constexpr int MARK_ENTRY = 0, MARK_ENTRY_WAITING = 1, MARK_LIGHT_WALL = 2;

static const MISSION &mission() {
    return current_mission_record();
}

static bool walls_limited() {
    return mission().scanner_mode == 1 || mission().scanner_mode == 3;
}

static bool blips_known() {
    return mission().scanner_mode == 0 || mission().scanner_mode == 1;
}

// A last_round of 0 means the entry point does not close. With last_round 5 in round 6 it is
// hidden when no blips are pending, but shown while some are.
static bool entry_point_shown(const ENEMY_SPAWN &spawn) {
    if (spawn.x == -1 || spawn.is_entry_point != 1)
        return false;
    if (!(spawn.discovered == 1 || blips_known()))
        return false;
    if (spawn.first_round > round_number)
        return false;
    // A closed entry point stays while blips still wait in it.
    return !(spawn.last_round != 0 && spawn.pending_blips == 0 && round_number > spawn.last_round);
}

// The open objective markers: in kill-the-leader missions those the leader has hurt.
static bool objective_open(const OBJECTIVE_MARKER &marker) {
    if (mission().objective_type == OBJECTIVE_KILL_LEADER)
        return marker.state < 0;
    return marker.state == MARKER_OPEN;
}

// The leader is left out even when revealed. Where blips are not known, an alien shows only while
// the squad sees its cell.
static bool revealed_enemy_shown(const ENEMY &enemy) {
    if (enemy.x == -1 || enemy.amount != BLIP_REVEALED || enemy.kind == ENEMY_KIND_LEADER)
        return false;
    return blips_known() || squad_sees(enemy.x, enemy.y);
}

// A blip whose wakeup_round is still to come is held back, so the scanner does not announce it
// early.
static bool blip_shown(const ENEMY &enemy) {
    return blips_known() && enemy.x != -1 && enemy.amount != BLIP_REVEALED &&
           enemy.wakeup_round <= round_number;
}

// Wants state 0 exactly. A hurt leader's marker is negative and already counts as open, so the
// same marker is not drawn twice.
static bool leader_home_shown() {
    const MISSION &m = mission();
    return m.objective_type == OBJECTIVE_KILL_LEADER && objective_marker_count > 0 &&
           m.objective_markers[0].state == 0;
}

// What the scanner marks besides walls and the squad; each picture draws them its own way.
enum SCANNER_MARK {
    MARK_KIND_ENTRY,
    MARK_KIND_ENTRY_WAITING,
    MARK_KIND_OBJECTIVE,
    MARK_KIND_BLIP,
    MARK_KIND_ENEMY
};

// A mark without a direction lies at its own cell; the cells a blip spreads to are drawn
// wherever they land, once the blip itself was.
constexpr int MARK_AT_CELL = -1, MARK_SPREAD = -2;

// Every mark in its order: entry points (with their direction), objectives, blips spread over
// their neighbours, revealed aliens, and the leader's home in kill-the-leader missions. mark
// gives whether it drew.
template <typename MARK> static void for_each_mark(MARK mark) {
    const MISSION &m = mission();
    for (int s = 0; s < std::min(enemy_spawn_count, MAX_ENEMY_SPAWNS); s++) {
        const ENEMY_SPAWN &spawn = m.enemy_spawns[s];
        // The direction test also protects the drawing: it indexes a table of four, and negative
        // values have a meaning of their own as MARK_AT_CELL and MARK_SPREAD.
        if (entry_point_shown(spawn) && spawn.direction >= 0 && spawn.direction <= 3)
            mark(spawn.pending_blips != 0 ? MARK_KIND_ENTRY_WAITING : MARK_KIND_ENTRY, spawn.x,
                 spawn.y, spawn.direction);
    }
    for (int k = 0; k < std::min(objective_marker_count, MAX_OBJECTIVE_MARKERS); k++)
        if (objective_open(m.objective_markers[k]))
            mark(MARK_KIND_OBJECTIVE, m.objective_markers[k].x, m.objective_markers[k].y,
                 MARK_AT_CELL);
    for (int e = 0; e < MAX_ENEMIES; e++) {
        const ENEMY &foe = enemies[e];
        if (!blip_shown(foe))
            continue;
        // If the blip itself was not drawn, its spread is dropped too, so no stray neighbours
        // appear at the edge.
        if (!mark(MARK_KIND_BLIP, foe.x, foe.y, MARK_AT_CELL))
            continue;
        for (int k = 0; k < 8; k++)
            if (blip_spreads_to(e, foe.x + BLIP_SPREAD_DX[k], foe.y + BLIP_SPREAD_DY[k]))
                mark(MARK_KIND_BLIP, foe.x + BLIP_SPREAD_DX[k], foe.y + BLIP_SPREAD_DY[k],
                     MARK_SPREAD);
    }
    // Revealed aliens come after the blips and so lie on top where both share a cell.
    for (const ENEMY &foe : enemies)
        if (revealed_enemy_shown(foe))
            mark(MARK_KIND_ENEMY, foe.x, foe.y, MARK_AT_CELL);
    if (leader_home_shown())
        mark(MARK_KIND_OBJECTIVE, m.objective_markers[0].x, m.objective_markers[0].y, MARK_AT_CELL);
}

// ---- around the view ----------------------------------------------------------------------

static bool in_local_window(int x, int y) {
    // Both bounds are exclusive: with view_x at 10, cells 9 to 35 pass.
    return x > view_x - 2 && x < view_x + 26 && y > view_y - 2 && y < view_y + 26;
}

static void draw_piece(BITMAP *piece, int x, int y, int turns) {
    // Four pixels per cell, moved by one cell, so the column just left of the view lands at pixel
    // 0 and the view's first column at 4.
    int px = 4 * (x - view_x) + 4, py = 4 * (y - view_y) + 4;
    draw_rotated(scanner_bitmap, piece, px, py, quarter_turns(turns));
}

// The wall piece between a cell c and its neighbour n, drawn in pass 0 (light) or 1 (solid).
static BITMAP *wall_piece(int c, int n, int pass) {
    // A wall is drawn only towards a neighbour of these kinds. Normal floor beside missing floor
    // gets the light piece, and beside void the solid one; an air vent gets the light piece
    // against all three.
    bool open_neighbour = n == LOGIC_VOID || n == LOGIC_NO_FLOOR || n == LOGIC_TUNNEL;
    if (!open_neighbour)
        return nullptr;
    if ((c == LOGIC_NORMAL && n == LOGIC_NO_FLOOR) || c == LOGIC_AIR_VENT)
        return pass == 0 ? scanner_marks[MARK_LIGHT_WALL] : nullptr;
    if ((c == LOGIC_NO_FLOOR && n == LOGIC_VOID) ||
        (c == LOGIC_NORMAL && (n == LOGIC_VOID || n == LOGIC_TUNNEL)))
        return pass == 1 ? scanner_pieces[PIECE_SOLID_WALL] : nullptr;
    return nullptr;
}

static void draw_local_walls() {
    const MISSION &m = mission();
    // Light walls of the whole area are laid before any solid one, so solid pieces end up on top
    // where they meet.
    for (int pass = 0; pass < 2; pass++)
        for (int y = view_y - 1; y <= view_y + 23; y++)
            for (int x = view_x - 1; x <= view_x + 23; x++) {
                int c = get_logic_cell(m, x, y);
                if (!is_on_map(x, y) || c == LOGIC_VOID ||
                    (walls_limited() && !cell_explored(x, y)))
                    continue;
                int e = find_entry_point_at(x, y, 1);
                int open_side = -1;
                // The side opposite the entry point's direction stays open: direction 1 gives 3,
                // and direction 3 gives 5 & 3 = 1. An undiscovered one keeps its wall.
                if (e != -1 && m.enemy_spawns[e].discovered == 1)
                    open_side = (m.enemy_spawns[e].direction + 2) & 3;
                for (int side = 0; side < 4; side++) {
                    int nx = x + FACING_DX[side], ny = y + FACING_DY[side];
                    if (!is_on_map(nx, ny) || side == open_side)
                        continue;
                    if (BITMAP *piece = wall_piece(c, get_logic_cell(m, nx, ny), pass))
                        draw_piece(piece, x, y, side);
                }
            }
}

static void draw_local_picture() {
    draw_local_walls();
    // Pixel offsets of one cell for directions 0 to 3, each towards the side opposite the
    // direction.
    static const int entry_push[4][2] = {{0, 4}, {-4, 0}, {0, -4}, {4, 0}};
    auto mark = [](int kind, int x, int y, int direction) {
        // Indexed by kind, so the order must match SCANNER_MARK.
        BITMAP *const pieces[] = {scanner_marks[MARK_ENTRY], scanner_marks[MARK_ENTRY_WAITING],
                                  scanner_pieces[PIECE_OBJECTIVE], scanner_pieces[PIECE_BLIP],
                                  scanner_pieces[PIECE_ENEMY]};
        BITMAP *piece = pieces[kind];
        // Only marks at their own cell are tested against the window. The false result makes
        // for_each_mark skip a blip's spread.
        if (direction == MARK_AT_CELL && !in_local_window(x, y))
            return false;
        if (direction < 0) {
            draw_piece(piece, x, y, 0);
            return true;
        }
        // An entry point's piece lies on the wall cell beyond its mouth.
        int px = 4 * (x - view_x) + 4 + entry_push[direction][0];
        // With direction 0 and y equal to view_y the piece lies at 4 + 4 = 8, one cell below the
        // mouth.
        int py = 4 * (y - view_y) + 4 + entry_push[direction][1];
        draw_rotated(scanner_bitmap, piece, px, py, quarter_turns(direction));
        return true;
    };
    for_each_mark(mark);
    // The squad is drawn last and so stays visible over the marks. The chapter test in the
    // condition keeps current_soldier from being asked without a chapter.
    for (int slot = 0; slot < SQUAD_SIZE && current_chapter >= 0; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP && in_local_window(soldier.x, soldier.y))
            draw_piece(scanner_pieces[slot == selected_soldier ? PIECE_SELECTED : PIECE_SOLDIER],
                       soldier.x, soldier.y, 0);
    }
}

// ---- the whole map ------------------------------------------------------------------------

static void draw_whole_map() {
    const MISSION &m = mission();
    // One pixel is one cell here. The view's frame is drawn first, so floor cells and marks cover
    // it.
    rect(scanner_bitmap, view_x - 1, view_y - 1, view_x + 29, view_y + 23, makecol32(75, 75, 75));
    for (int x = 0; x < MAP_SIZE; x++)
        for (int y = 0; y < MAP_SIZE; y++) {
            if (walls_limited() && !cell_explored(x, y))
                continue;
            // Cells of other kinds get no pixel and keep the colour the bitmap was cleared to.
            int c = get_logic_cell(m, x, y);
            if (c == LOGIC_NORMAL)
                putpixel(scanner_bitmap, x, y, makecol32(115, 109, 141));
            else if (c == LOGIC_AIR_VENT || c == LOGIC_NO_FLOOR)
                putpixel(scanner_bitmap, x, y, makecol32(72, 64, 100));
        }
    auto mark = [](int kind, int x, int y, int) {
        // Ordered as SCANNER_MARK; a waiting entry point and a blip share a colour. Entry points
        // are single pixels at their own cell, so the direction is ignored.
        const int colours[] = {makecol32(181, 0, 0), makecol32(217, 22, 22), makecol32(255, 246, 0),
                               makecol32(217, 22, 22), makecol32(255, 117, 117)};
        putpixel(scanner_bitmap, x, y, colours[kind]);
        // Each mark counts as drawn, so a blip's spread always follows it.
        return true;
    };
    for_each_mark(mark);
    for (int slot = 0; slot < SQUAD_SIZE && current_chapter >= 0; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP)
            putpixel(scanner_bitmap, soldier.x, soldier.y, makecol32(220, 216, 236));
    }
}

void update_scanner_on_screen() {
    // The picture needs a bitmap from load_ingame_graphics_on_screen and a chosen mission; without
    // them the old picture is left untouched.
    if (!scanner_bitmap || current_campaign < 0 || current_mission < 0)
        return;
    // Starts each picture afresh, since marks that moved would otherwise leave their old pixels
    // behind.
    clear_to_color(scanner_bitmap, BLEND_MASK_COLOUR);
    if (OPTIONS.scanner == 2)
        draw_whole_map();
    else
        draw_local_picture();
}
