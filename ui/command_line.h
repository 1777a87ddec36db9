// The command line: the switches of the program mode, debug and driver, and a window size fixed
// at start, read into the program-wide state (core/program.h).
#pragma once

// Reads the arguments after the program name into the program-wide switches and the options'
// window fields (OPTIONS.resolution, max_resolution, win_resolution, fullscreen). Each argument is
// compared exactly; anything unknown is ignored. It touches nothing else, so it can run before
// the game library starts.
void parse_command_line(int argc, char **argv);
