// The front-end loop: what follows the start-up, screen after screen, until the way out. The
// main menu, briefing and debriefing are not built yet; the closed menu doors stand in for the
// menu, and a mission can only be reached by resuming the saved mission in progress.
#pragma once

// Runs the front end until the player leaves it (ESC or the window's close button at the menu).
// A mission found in progress at start-up is resumed first, straight into the mission.
void run_front_end();

// One mission from the loading screen to the way back to the menu: the loading screen, the
// mission, its closing story or the campaign's epilogue, and the bookkeeping after it.
void run_mission_phase();

// What follows a played mission (mission_outcome 0 or 1): a won campaign mission advances the
// campaign (its last one finishes it, with the epilogue), otherwise the closing story; a lost
// one ends an expert campaign; then the squad is taken off the mission, the progress saved and
// the mission in progress deleted.
void finish_mission_phase();
