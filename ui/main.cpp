// The program: the command line, the presentation port, the start-up, the front end and the way
// out.
#include <allegro.h>

#include "core/platform.h"
#include "core/program.h"
#include "core/shutdown.h"
#include "ui/command_line.h"
#include "ui/front_end.h"
#include "ui/presentation.h"
#include "ui/startup.h"

int main(int argc, char **argv) {
    parse_command_line(argc, argv);
    register_presentation();
    run_startup();
    // Without a display nobody could leave the screens: the program ends after the start-up.
    if (has_display_system() && program_mode == PROGRAM_MODE_GAME)
        run_front_end();
    shutdown_game();
    return 0;
}
END_OF_MAIN()
