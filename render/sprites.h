// The chapter's sprite sheets.
#pragma once

void load_chapter_sprites_on_screen(int mode);
