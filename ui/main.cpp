// The program: the command line, the start-up, and the way out.
#include <allegro.h>

#include "core/shutdown.h"
#include "ui/command_line.h"
#include "ui/startup.h"

int main(int argc, char **argv) {
    parse_command_line(argc, argv);
    run_startup();
    // Later: the front-end loop runs here until the player quits.
    shutdown_game();
    return 0;
}
END_OF_MAIN()
