// The map view's layers that are bound to the map: the cached floor layer at the view's position
// (tactics/view.h), door bases and doors, soot, decals, items and flames, the cached roof layer,
// the entry points' dark gradients and the tunnel mask laid over aliens entering a tunnel.
#pragma once

#include <allegro.h>

extern int roof_layer_dirty; // the roof layer must be drawn afresh (set with the floor's rebuild)

// The pictures' own 15-bit random numbers (flicker, jitter, shimmer): drawing a frame never
// moves the game's dice, so a game plays the same with and without a window.
int view_rand();
void view_srand(unsigned seed);

// The screen origin of a map cell: a cell is 20 by 20 pixels, the view starts at (30, 8).
int cell_origin_x(int x);
int cell_origin_y(int y);
// The library's angle of quarter turns (256 units a full turn, in 16.16 fixed point).
inline fixed quarter_turns(int turns) {
    return itofix(turns * 64);
}

// Whether the cell lies on the map and the squad has explored it.
bool cell_explored(int x, int y);

// The sprite rotated about its centre, its top left at (x, y) before the turn; magenta is clear.
// Nothing for a missing sprite or target.
void draw_rotated(BITMAP *target, BITMAP *sprite, int x, int y, fixed angle);
// The same turned picture laid at percent opacity, through a magenta scratch of the sprite's
// size.
void draw_rotated_translucent(BITMAP *target, BITMAP *sprite, int x, int y, fixed angle,
                              int percent);

// Render layer 1: rebuilds the floor layer when floor_layer_dirty says so (clearing it to black
// first when clear is not 0), redraws the escape markers into it and shows it.
void draw_floor_layer_on_screen(int clear);
void draw_door_bases();                                               // render layer 2
void draw_door_base(int vx, int vy, int orientation);                 // one base at a view cell
void draw_soot_marks();                                               // render layer 3
void draw_floor_decals();                                             // render layer 4
void draw_doors();                                                    // render layer 5
void draw_door(int kind, int vx, int vy, int orientation, int state); // leaf and frame
void draw_items();         // render layer 6, flames among them drawn solid
void draw_flames(int all); // all 1: render layer 10, every flame at 50 % over the units
void draw_item(int item, int view_x, int view_y, int translucent);
void draw_roof_layer();   // render layer 11
void draw_entry_points(); // render layer 12, and the editor's entry-point layer
// The dark gradient of an entry point at view cell (vx, vy) opening in direction 0..3.
void shade_entry_point(int vx, int vy, int direction);
// The floor around revealed tunnel mouths, taken from the back buffer into tunnel_mask_layer.
void build_tunnel_mask();
