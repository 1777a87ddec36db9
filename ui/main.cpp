// The program: command line, start-up and the front-end loop.
#include <allegro.h>

#include "core/platform.h"

int main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    start_game_library();
    fatal_message("No campaigns or single missions could be found.");
}
END_OF_MAIN()
