// The story viewer: the pages of a briefing, story or epilogue text.
#pragma once

void run_story_viewer_on_screen(int lines);
