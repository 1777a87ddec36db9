// The in-game options, opened with ESC during a mission.
#pragma once

void run_ingame_options_on_screen();
