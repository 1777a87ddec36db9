// The chapter's sprite sheets.
#pragma once

void load_chapter_sprites(int mode);
