// The action icons drawn around the selected soldier and the marks on the ones he cannot pay
// from his own action points.
#pragma once

#include <allegro.h>

#include "render/sheet_layouts.h"

// 20 x 20 each: [k] action k as a soldier facing north sees it, [k + 22] the same highlighted.
extern BITMAP *action_icons[ACTION_ICON_COUNT];

// Cuts the icons from gfx/actions.bmp; with chapter_specific 1 from the chapter's own sheet
// when it has one, else the icons stay as they are.
void load_action_icons(int chapter_specific);
