// The popup. Until it has a window of its own it answers as the ESC key would.
#include "ui/popup.h"

int run_popup_on_screen(const char *, const char *, const char *, int mode, int, int) {
    return mode == 0 ? -1 : 0;
}
