// The game window: the output surface, its width, the off-screen bitmaps every frame is drawn
// into, and screenshots.
#pragma once

#include <allegro.h>

#include "core/program.h" // game_width, game_height, window_width

extern BITMAP *back_buffer;   // game_width x game_height, the frame being drawn
extern BITMAP *window_buffer; // the window's size; present_frame scales back_buffer into it
// The layer caches of the map view, each game_width x game_height (game mode only).
extern BITMAP *tunnel_mask_layer, *floor_layer, *roof_layer, *fog_layer, *los_light_mask, *lightmap;
extern BITMAP *status_squares[3]; // 18 x 18: green, red, yellow
extern BITMAP *grabbed_screen;    // between grab_screen and save_screenshot only
extern PALETTE game_palette;      // the palette of gfx/menu.bmp, passed to every later load
extern int scanner_static_busy;   // the scanner interference animation is running

constexpr const char *WINDOW_TITLE = "Derelict";
extern volatile int window_close_requested; // the window's close button was clicked

constexpr int SCREENSHOT_LIMIT = 1000; // screenshots/0.bmp .. screenshots/999.bmp

// The window's height: three quarters of window_width, truncated.
int window_height();

// Opens the window (or the full screen) at start-up, creates the bitmaps above and loads the
// palette. Without a display only the memory bitmaps are made. Ends the program on failure.
void open_game_window();

// Sets the graphics mode: 0 when set, negative when refused. height -1 is the width times 0.75.
int set_game_gfx_mode(int width, int height);

// After a run-time change of OPTIONS.resolution that set_game_gfx_mode accepted: the pointer
// goes back on the screen and window_buffer is made anew at the new width.
void resize_window_buffer();

// Measures OPTIONS.max_resolution by opening windows, bounded by the desktop, and clamps
// window_width to it. Ends the program when not even 640 wide opens.
void probe_max_window_width();

// The search of the probe over any test of whether a width opens: 640, then steps of 320 up,
// then a refinement by 160, 80, 40, 20 and 10, and 800 when nothing above 640 opened. Returns the
// largest width found, or -1 when 640 does not open.
int find_max_window_width(int (*opens)(int width));

// A window of this width (and three quarters of it high) fits on the desktop and opened.
int window_width_opens(int width);

void destroy_bitmap_ptr(BITMAP **slot);
// Frees the bitmaps this module made (back buffer, window buffer, layer caches, status squares).
void free_window_bitmaps();

void grab_screen();     // copies back_buffer into grabbed_screen
void save_screenshot(); // grabbed_screen to the first free screenshots/<n>.bmp, then frees it
