// The progress files and the refill of fallen soldiers before every save.
#include "core/progress.h"

void save_progress() {}
void load_progress() {}
void reset_chapter_roster(int) {}
int has_chapter_tileset(int, int) {
    return 0;
}
