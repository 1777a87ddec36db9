// The program: the command line, the presentation port, the start-up, and the way out.
#include <allegro.h>

#include "core/shutdown.h"
#include "ui/command_line.h"
#include "ui/presentation.h"
#include "ui/startup.h"

int main(int argc, char **argv) {
    parse_command_line(argc, argv);
    register_presentation();
    run_startup();
    // Later: the front-end loop runs here until the player quits.
    shutdown_game();
    return 0;
}
END_OF_MAIN()
