// The player's progress: data/progress.dat (the chapter played last), missions/<c>/progress.dat
// (a campaign's next mission) and squads/<n>/progress.dat (a chapter's roster, its recent names
// and portraits and the campaign it plays), each saved file guarded by a check value.
#pragma once

constexpr int PROGRESS_VERSION = 101;
constexpr int MAX_TILESET_VARIANTS = 1000;

// Refills every chapter's fallen soldiers and writes all progress files.
void save_progress();
// Start-up (game mode): campaign progress, chapter settings, rosters, tileset variants and the
// current chapter. A missing or damaged roster gives the chapter a fresh one.
void load_progress();
// A fresh roster for the chapter, with no campaign.
void reset_chapter_roster(int chapter);
// 1 when squads/<chapter>/tileset/<variant>/ holds any tileset picture.
int has_chapter_tileset(int chapter, int variant);

// The refill of one chapter's dead slots (SOLDIER.status -1) that runs before every save:
// veterans close up the ranks, recruits take the slots left.
void refill_chapter(int chapter);

// Start-up without a mission to resume: every soldier still marked as deployed was lost with
// it. Saves the progress and removes the saved mission and its message log.
void discard_unfinished_mission();
