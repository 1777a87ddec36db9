// Program-wide state, set by the command line, the start-up and the front end.
#include "core/program.h"

int program_mode = PROGRAM_MODE_GAME;
int debug_mode = 0;
int gfx_autodetect = 0;
int resolution_forced = 0;
int window_width = 640;
int game_width = 640, game_height = 480;

int cheat_free_ammo = 0, cheat_full_points = 0, cheat_dice = 0, cheat_no_overwatch_jams = 0,
    cheat_full_armoury = 0;

int resumed_game = 0;
int in_front_end = 1;
int menu_door_offset = 0;
int single_campaign_sel = -1;
int single_mission_sel = -1;
