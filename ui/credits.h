// The credits screen and its hidden key sequences, which switch on the special modes.
#pragma once

// Set on the credits screen, never cleared during the run and never saved.
extern int cheat_free_ammo, cheat_full_points, cheat_dice, cheat_no_overwatch_jams,
    cheat_full_armoury;
