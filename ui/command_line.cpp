// The command line switches, each compared exactly and case-sensitively.
#include "ui/command_line.h"

#include <cstring>

#include "core/files.h"
#include "core/options.h"
#include "core/program.h"

// Full screen always runs at 640 wide; a width given later on the line still wins, and the
// full-screen flag stays.
static void force_window_width(int width) {
    resolution_forced = 1;
    window_width = width;
    OPTIONS.resolution = width;
    OPTIONS.max_resolution = width;
}

void parse_command_line(int argc, char **argv) {
    set_window_size_defaults();
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "-chapters") == 0) {
            program_mode = PROGRAM_MODE_CHAPTERS;
        } else if (strcmp(arg, "-editor") == 0) {
            program_mode = PROGRAM_MODE_EDITOR;
        } else if (strcmp(arg, "-debug") == 0) {
            debug_mode = 1;
        } else if (strcmp(arg, "-gfxauto") == 0) {
            gfx_autodetect = 1;
        } else if (strcmp(arg, "-fullscreen") == 0) {
            OPTIONS.fullscreen = 1;
            force_window_width(640);
        } else if (strcmp(arg, "-resolution") == 0 && i + 1 < argc) {
            // A word that is not a number gives the default size; any number forces its
            // width, and opening the window refuses one no window can have.
            int width = text_to_int(argv[++i]);
            if (width == 0)
                resolution_forced = 2;
            else
                force_window_width(width);
        }
    }
}
