// The story viewer. Until it has a screen the player goes straight on.
#include "ui/story_viewer.h"

void run_story_viewer_on_screen(int) {}
