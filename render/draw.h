// Drawing helpers shared by the screens: a vertical text cursor for stacking lines, shadowed and
// outlined text, translucent sprites and rectangles, one-pixel shading, the menu background and
// doors, and the framed box of the interface. They draw into back_buffer unless given a target;
// without a bitmap to draw into (no window) they draw nothing.
#pragma once

#include <allegro.h>

extern int text_cursor_y;
int set_text_cursor_y(int y);
int advance_text_cursor_y(int dy);
int get_text_cursor_y();

// The text in the library's default font: black at (x + 1, y + 1) and (x - 1, y - 1), then in
// the colour at (x, y).
void draw_text_shadowed(const char *text, int x, int y, int colour);

// percent is the sprite's opacity (100 opaque): alpha = percent * 255 / 100. Magenta stays clear.
void draw_translucent_sprite(BITMAP *sprite, BITMAP *destination, int x, int y, int percent);

void clear_back_buffer(int, int, int, int); // render layer 0; callers pass 1337 four times
void draw_menu_background();                // menu_bg_tile over the whole back buffer
void draw_menu_doors_on_screen(int offset); // the two menu door halves, opened by offset pixels

// One centred line of font_large with the text of key: index -1 disabled, index == selected in
// the hovered colours (c1 text, c2 outline), else the normal ones (c3, c4); -1 takes ui_colors.
void draw_menu_entry(const char *key, int x, int y, int index, int selected, int c1, int c2, int c3,
                     int c4);

// Scales the pixel's channels to percent (0 black); black pixels and pixels outside the game's
// size are left alone. A null target is the back buffer.
void shade_pixel(int x, int y, int percent, BITMAP *target);

// A w x h rectangle of the colour blended over the target; percent is its transparency (0
// opaque): alpha = (100 - percent) * 255 / 100. A null target is the back buffer.
void draw_translucent_rect(int x, int y, int w, int h, int percent, int colour, BITMAP *target);

// The interface box from (x1, y1) to (x2, y2): fill mode 1 solid, 2 translucent (percent is the
// transparency), else none; then the frame's edges stretched and its four corners. An edge that
// would have no length is left out.
void draw_frame_box(int x1, int y1, int x2, int y2, int fill_mode, int percent, int colour);
