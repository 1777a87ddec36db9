// The orderly end of the program, before it exits with status 0.
#pragma once

// Hides the pointer, frees the message log, writes the options, frees the texts and gives the
// system a moment to settle. Callers exit(0) right after it.
void shutdown_game();

// Frees every picture; the drawing puts its unload here when it opens the window.
extern void (*unload_graphics_at_shutdown)();
