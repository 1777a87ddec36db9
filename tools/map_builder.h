// A small toolkit for drawing mission maps in code: rooms, corridors, vents and tunnels carved
// out of solid hull, then doors, the squad, entry points, markers and items placed on them, and
// finally the floor tiles and roof props laid to match the cells underneath.
#pragma once

#include "core/records.h"
#include "tools/graphics.h"

// Full-floor tile pictures of the tileset, the looks a room's deck can take.
enum DECK_STYLE {
    DECK_PLAIN = 0,
    DECK_WORN = 1,
    DECK_GRATING = 2,
    DECK_HAZARD = 3,
    DECK_MACHINERY = 4,
    DECK_CHECKER = 5,
};

// Footstep materials of the sound material grid, as the footstep sounds are made.
enum FOOTSTEP_MATERIAL {
    STEP_DECK = 0,
    STEP_GRATING = 1,
    STEP_SLIME = 2, // slime and organic matter
    STEP_RUBBLE = 3,
};

// The weapons and close-combat kits the squad is offered at each deployment point.
enum SQUAD_KIT {
    KIT_STANDARD = 0, // bolters, one flamer and one cannon per fire team
    KIT_BURNERS = 1,  // as standard with a second flamer in each team
};

// Starts a map for mission m of campaign c: the record is emptied and every cell is hull. The
// mission becomes the one in play until the map is written.
void begin_map(int c, int m);
// The mission being built.
MISSION &map_mission();

// Carving. Rectangles are given by their top-left cell and size; straight runs by both end cells
// (inclusive) and, for corridors, a width that grows toward larger x or y.
void carve_room(int x, int y, int w, int h, DECK_STYLE deck, FOOTSTEP_MATERIAL material);
void carve_corridor(int x0, int y0, int x1, int y1, int width);
void carve_vent(int x0, int y0, int x1, int y1);   // enemies only; the squad sees through
void carve_tunnel(int x0, int y0, int x1, int y1); // enemies only, dug through the hull

// Hull left standing inside a room: machinery, crate stacks, pillars, the walls of a bunker. The
// enemy's waypoints are set at its corners so that aliens find their way round it.
void fill_hull(int x, int y, int w, int h);
// A shaft without floor: the squad sees across it, nobody walks it.
void carve_pit(int x, int y, int w, int h);
// A waypoint for the enemy where the network's own rules find none, as a designer sets one.
void place_waypoint(int x, int y);

// Placing. Each returns the record's index.
// A door across a corridor one cell wide; its orientation follows the corridor.
int add_door(int x, int y, int kind, int state);
// The ten deployment points: the sergeants of Alpha (slot 0) and Bravo (slot 5) at the heads of
// two files of five, both facing `facing`; Bravo's file stands `spacing` cells to the right.
void deploy_squad(int x, int y, int facing, int spacing, SQUAD_KIT kit);
// An entry point on a dead end; it faces its one open neighbour.
int add_entry_point(int x, int y, int first_round, int last_round);
// A blip that waits on the map from the mission's start (or from `first_round`).
int add_lurking_blip(int x, int y, int first_round);
int add_marker(int x, int y);
int add_item(int type, int x, int y, int facing);

// The direction a dead end opens to (0 north .. 3 west), or SPAWN_LURKING when it has not
// exactly one open neighbour: the way an entry point faces.
inline int open_side_of(const MISSION &mission, int x, int y) {
    int open = 0, side = SPAWN_LURKING;
    for (int f = 0; f < 4; f++)
        if (get_logic_cell(mission, x + FACING_DX[f], y + FACING_DY[f]) != LOGIC_VOID) {
            open++;
            side = f;
        }
    return open == 1 ? side : SPAWN_LURKING;
}

// Lays the floor tiles over every cell that can be walked, hangs the roof props over the
// corridors and builds the waypoint network that the map file carries, with the game's own
// builder as the mission editor runs it before a save.
void finish_map();

// ---- What the floor tiles show
// -------------------------------------------------------------------

// Cells of the map, both corners included.
struct CELL_RECT {
    int x0, y0, x1, y1;
};

// The floor part of a tile picture, unrotated, in the tile's own 7 by 7 cells; the rest of the
// picture is see-through. The order is the order of preference when two pieces cover as much.
struct TILE_SHAPE {
    int tile_id; // TILE_DECK: any of the full-deck pictures
    int first_column, last_column, first_row, last_row;
};
constexpr int TILE_DECK = -1;
inline constexpr TILE_SHAPE tile_shapes[] = {
    {TILE_DECK, 0, 6, 0, 6},     {TILE_HALL, 0, 6, 2, 4},          {TILE_HALL_HALF, 2, 6, 2, 4},
    {TILE_CORRIDOR, 0, 6, 3, 3}, {TILE_CORRIDOR_HALF, 3, 6, 3, 3},
};

// Corridor pieces are drawn first and halls next, so that decks lie over the corridor ends that
// reach into a room.
inline int tile_layer(int tile_id) {
    if (tile_id == TILE_CORRIDOR || tile_id == TILE_CORRIDOR_HALF)
        return 0;
    return tile_id == TILE_HALL || tile_id == TILE_HALL_HALF ? 1 : 2;
}

// The cells a shape shows floor on when its tile's top-left cell is (left, top) and it is turned
// `rotation` quarter turns clockwise: a quarter turn takes the tile cell (c, r) to (6 - r, c).
inline CELL_RECT shape_cells(const TILE_SHAPE &shape, int rotation, int left, int top) {
    int c0 = shape.first_column, c1 = shape.last_column;
    int r0 = shape.first_row, r1 = shape.last_row;
    for (int i = 0; i < ((rotation % 4) + 4) % 4; i++) {
        int n0 = 6 - r1, n1 = 6 - r0;
        r0 = c0;
        r1 = c1;
        c0 = n0;
        c1 = n1;
    }
    return {left + c0, top + r0, left + c1, top + r1};
}

// The floor cells of a tile picture placed with its top-left cell at (left, top).
inline CELL_RECT tile_floor_cells(int tile_id, int rotation, int left, int top) {
    for (const TILE_SHAPE &shape : tile_shapes)
        if (shape.tile_id == tile_id)
            return shape_cells(shape, rotation, left, top);
    return shape_cells(tile_shapes[0], 0, left, top);
}
