// The special modes of the credits screen.
#include "ui/credits.h"

int cheat_free_ammo = 0, cheat_full_points = 0, cheat_dice = 0, cheat_no_overwatch_jams = 0,
    cheat_full_armoury = 0;
