// The briefing's results, read by the mission setup.
#include "ui/briefing.h"

ARMOURY_SLOT armoury_loadout[10] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
int teams_swapped = 0;
