// Front-end graphics: the chapter scan that finds the squads and cuts their chooser portraits.
#pragma once

#include <allegro.h>

#include "render/sheet_layouts.h"

constexpr const char *NO_CHAPTERS_MESSAGE = "No chapters found in the Chapters directory.";

// Counts the squad folders squads/0 upwards to the first without a sprite sheet, cutting each
// chapter's portrait from its sheet at the place its layout file gives. Returns chapter_count.
int scan_chapters();

extern BITMAP *mouse_cursor; // the software cursor of blocking animations, hot spot 10, 10
extern BITMAP *title_image;  // the game's title, shown by the pause
