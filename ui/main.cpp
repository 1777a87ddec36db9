// The program: the command line, the presentation port, the start-up, and the way out.
#include <allegro.h>

#include "core/input.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/shutdown.h"
#include "render/frame.h"
#include "render/window.h"
#include "tactics/frame_timing.h"
#include "tactics/presentation.h"
#include "ui/command_line.h"
#include "ui/presentation.h"
#include "ui/startup.h"

// Until the front-end screens take over, the window shows the closed menu doors until ESC or
// its close button.
static void show_closed_doors_until_quit() {
    while (!key_held(KEY_ESC) && !window_close_requested) {
        wait_frame(FRAME_START, 0);
        draw_menu_doors(0);
        present_frame();
        wait_frame(50, 2);
    }
}

int main(int argc, char **argv) {
    parse_command_line(argc, argv);
    register_presentation();
    run_startup();
    if (has_display_system() && program_mode == PROGRAM_MODE_GAME)
        show_closed_doors_until_quit();
    shutdown_game();
    return 0;
}
END_OF_MAIN()
