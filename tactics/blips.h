// Radar blips: placing the mission's enemies at setup and revealing the blips the squad sees.
#pragma once

#include "tactics/enemies.h" // the ENEMY table

extern int empty_blip_reported;
extern int blips_drawn_this_frame; // blips already drawn into the current frame
extern int blip_reveal_suspended;  // 1 while drawing the enemies must not reveal blips

// Frees every record and places the mission's lurking blips (and the leader).
void setup_mission_enemies();
// Reveals blip e, or every blip when e is -1, that the squad sees; 1 when any was revealed.
int reveal_seen_blips(int e);
// What drawing the enemies does to the blips: unless suspended, every blip in sight is revealed.
void reveal_blips_in_view();
// An empty blip in the squad's sight gets one alien.
void fill_seen_empty_blips();
