// The command line: program mode, debug and driver switches, and a window size fixed at start.
#pragma once

constexpr int PROGRAM_MODE_GAME = 0;
constexpr int PROGRAM_MODE_EDITOR = 1;
constexpr int PROGRAM_MODE_CHAPTERS = 2; // the squads' soldier portrait viewer

extern int program_mode;   // start PROGRAM_MODE_GAME
extern int debug_mode;     // 1 after "-debug": diagnostic overlays, keys and files
extern int gfx_autodetect; // 1 after "-gfxauto": the library chooses the graphics driver

// 0 none; 1 the window size is fixed by the command line; 2 "-resolution" was followed by
// something that is not a window width (cleared again once the options are read).
extern int resolution_forced;

extern int window_width; // width of the output window; start 640

// The widths "-resolution" accepts; anything else counts as not a number.
constexpr int MIN_WINDOW_WIDTH = 320;
constexpr int MAX_WINDOW_WIDTH = 16384;

// Reads the arguments after the program name into the globals above and the options' window
// fields (OPTIONS.resolution, max_resolution, win_resolution, fullscreen). Each argument is
// compared exactly; anything unknown is ignored. It touches nothing else, so it can run before
// the game library starts.
void parse_command_line(int argc, char **argv);
