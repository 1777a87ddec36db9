// Radar blips: placing the mission's enemies at setup and revealing the blips the squad sees.
#pragma once

#include "tactics/enemies.h" // the ENEMY table

extern int empty_blip_reported;

// Frees every record and places the mission's lurking blips (and the leader).
void setup_mission_enemies();
// Reveals blip e, or every blip when e is -1, that the squad sees; 1 when any was revealed.
int reveal_seen_blips(int e);
// An empty blip in the squad's sight gets one alien.
void fill_seen_empty_blips();
