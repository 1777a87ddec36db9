// The game window: the logical screen size every frame is drawn at.
#pragma once

extern int game_width, game_height;
