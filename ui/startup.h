// The program's start-up: the game library, the data check, the options and the texts, in the
// order in which each needs the one before.
#pragma once

// Starts the game library, with the timer, keyboard and mouse when there is a display (else
// headless), and seeds the random generator with the time.
void start_game_services();

// The options at start: starting values, then data/options.dat, then the window width from them;
// a "-resolution" without a number gives the 640 window and forgets the probed sizes.
void load_startup_options();

// Everything from the library start to the loaded data, after the command line has been read.
// Fatal problems end the program inside.
void run_startup();
