// The in-game options. Until they have a screen the player goes straight back to the mission.
#include "ui/ingame_options.h"

void run_ingame_options_on_screen() {}
