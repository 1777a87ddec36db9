// Mission setup and the start of every round.
#pragma once

extern int no_more_enemies_announced; // the commander said no more enemies will come
extern int round_timer_stage;         // which heartbeat loop of the round timer plays

// The briefing's results: a slot's weapon and close-combat kit (the codes of SOLDIER.weapon and
// SOLDIER.defence), -1 none.
struct ARMOURY_SLOT {
    int weapon;
    int defence;
};

extern ARMOURY_SLOT armoury_loadout[10];
extern int deployed_slots[10]; // 1 for a slot that takes part in the mission
extern int teams_swapped;      // 1: the fire teams take each other's deployment points

// Turns the freshly reloaded mission record into a playable board: deployment, items, markers,
// enemies and, for a resumed mission, the saved state laid over it.
void setup_mission();
// Ages timed objects, refills points, rolls command points, logs the round and starts its timer.
void start_round();
// The soldier slot deployed on deployment point i (the fire teams may have swapped places).
int swap_fireteam_index(int i);
