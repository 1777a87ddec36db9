// Program-wide state: the mode the program runs in, the command line's switches, the screen's
// sizes, the special modes of the credits screen, and where the program flow stands.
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

extern int window_width;            // width of the output window; start 640
extern int game_width, game_height; // the logical screen every frame is drawn at: 640 by 480

// Set on the credits screen, never cleared during the run and never saved.
extern int cheat_free_ammo, cheat_full_points, cheat_dice, cheat_no_overwatch_jams,
    cheat_full_armoury;

extern int resumed_game;     // 1 while a saved mission in progress is being resumed
extern int in_front_end;     // 1 while the front-end screens are shown (start 1)
extern int menu_door_offset; // how far each half of the menu doors is pushed aside; 0 closed

// The front end's selections, saved with the mission in progress.
extern int single_campaign_sel; // campaign chosen under single missions, -1 none
extern int single_mission_sel;  // mission chosen there; not -1 plays it instead of the campaign
