// The game window. The logical screen is 640 by 480 in the game.
#include "render/window.h"

int game_width = 640, game_height = 480;
