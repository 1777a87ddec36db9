// The orderly end of the program, before it exits with status 0.
#pragma once

// Hides the pointer, frees the message log, writes the options, frees the texts and gives the
// system a moment to settle. Callers exit(0) right after it.
void shutdown_game();
