// The scanner is only a picture: without one nothing of the game changes.
#include "render/scanner.h"

void update_scanner_on_screen() {}
