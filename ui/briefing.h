// The briefing and armoury before a mission: what the squad takes along and where it deploys.
#pragma once

// A slot's weapon and close-combat kit (the codes of SOLDIER.weapon and SOLDIER.defence), -1 none.
struct ARMOURY_SLOT {
    int weapon;
    int defence;
};

extern ARMOURY_SLOT armoury_loadout[10];
extern int teams_swapped; // 1: the fire teams take each other's deployment points
