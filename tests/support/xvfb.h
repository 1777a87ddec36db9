// The real program in a window of its own X server: a private Xvfb on a free display, the game
// started in a folder, driven with xdotool and stopped by its process id.
#pragma once

#include <string>
#include <sys/types.h>

struct XVFB_SERVER {
    pid_t pid = -1;
    int display = -1; // the number after the colon
};

// Starts Xvfb with one screen of this size at depth 24 on a display it picks itself; display -1
// when it could not start. stop_xvfb ends it by its process id.
XVFB_SERVER start_xvfb(int width, int height);
void stop_xvfb(XVFB_SERVER &server);

struct GAME_PROCESS {
    pid_t pid = -1;
    std::string folder;
};

// Starts the game binary in `folder` on the server's display, silent (the folder gets an
// allegro.cfg without sound drivers) and without message boxes; stdout and stderr go to
// `folder`/output.txt.
GAME_PROCESS start_game_on(const XVFB_SERVER &server, const std::string &folder,
                           const std::string &args);
// Waits up to `seconds` for the program to end: its exit status, or -1 after killing it.
int wait_for_game(GAME_PROCESS &game, int seconds);
// Holds `key` once a second until the program ends, at most `tries` times: its exit status, or
// -1 after killing it. A game busy with a slow frame may miss one press.
int press_until_game_ends(const XVFB_SERVER &server, GAME_PROCESS &game, const std::string &key,
                          int tries);

// Runs an xdotool command line on the server's display and gives its output.
std::string xdotool(const XVFB_SERVER &server, const std::string &args);
// The game window's id, waiting up to `seconds` for it; "" when it did not appear.
std::string wait_for_game_window(const XVFB_SERVER &server, int seconds);
// The window's size as "<w>x<h>".
std::string window_size(const XVFB_SERVER &server, const std::string &window);
// Holds a key for `ms` milliseconds with the pointer inside the window, since the game reads
// held keys, and then leaves it up as long.
void hold_key(const XVFB_SERVER &server, const std::string &key, int ms = 200);
// Waits up to `seconds` for a file to appear.
bool wait_for_file(const std::string &path, int seconds);
