// A private X server and the game in it, each ended by its own process id.
#include "tests/support/xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts a virtual X server and the game as child processes and drives the game from outside with
// xdotool. start_xvfb finds the display number that the other calls pass on in DISPLAY, and
// start_game_on gives the process that the waiting functions poll. A positive pid marks a child
// that still has to be reaped; reaping sets it to -1, so an old id is not signalled or waited for
// again. End the game before stop_xvfb, which takes its display away.
void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Meant for a forked child, where replacing descriptors 1 and 2 leaves the test's own output
// alone.
void quiet_output_to(const char *path) {
    int out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
}

// The exit status is dropped: a command that fails without output looks the same as one with
// nothing to say.
std::string run_and_read(const std::string &command) {
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// The exit status once the program has ended, else -2 while it runs.
int ended(GAME_PROCESS &game) {
    int status = 0;
    // waitpid gives 0 while the child runs. The pid is checked first because -1 would wait for any
    // child; a game already reaped therefore also answers -2.
    if (game.pid <= 0 || waitpid(game.pid, &status, WNOHANG) != game.pid)
        return -2;
    game.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

XVFB_SERVER start_xvfb(int width, int height) {
    XVFB_SERVER server;
    int fds[2];
    if (pipe(fds) != 0)
        return server;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        quiet_output_to("/dev/null");
        // -displayfd lets the server choose a free display and report it through the pipe.
        // -noreset keeps it from resetting when its last client leaves, as each short xdotool call
        // does.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    // With this end still open here, the read loop below would never see the end of the pipe if
    // the server died without writing.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return server;
    }
    server.pid = pid;
    // Xvfb writes the display it took once it accepts clients.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // No number means that the server ended or never started; stopping it reaps the child.
    if (number.empty()) {
        stop_xvfb(server);
        return server;
    }
    server.display = atoi(number.c_str());
    return server;
}

void stop_xvfb(XVFB_SERVER &server) {
    // kill with a pid of -1 would signal every process the user may signal.
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = -1;
    server.display = -1;
}

GAME_PROCESS start_game_on(const XVFB_SERVER &server, const std::string &folder,
                           const std::string &args) {
    GAME_PROCESS game;
    game.folder = folder;
    // The temporary stream closes with this statement, so the file is complete before the game
    // starts. Card 0 is Allegro's setting for no sound driver.
    std::ofstream(folder + "/allegro.cfg") << "[sound]\ndigi_card = 0\nmidi_card = 0\n";
    std::string display = ":" + std::to_string(server.display);
    // The child opens this path after its chdir, so `folder` has to be absolute.
    std::string output = folder + "/output.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("ALLEGRO", folder.c_str(), 1);
        setenv("DERELICT_NO_DIALOG", "1", 1);
        quiet_output_to(output.c_str());
        // exec replaces the shell with the game, so the pid kept here is the game's own for the
        // exit status and for SIGKILL.
        std::string command = std::string("exec '") + GAME_BINARY + "' " + args;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    game.pid = pid;
    return game;
}

int wait_for_game(GAME_PROCESS &game, int seconds) {
    if (game.pid <= 0)
        return -1;
    // Twenty polls of 50 ms make a second. With 0 seconds the loop is skipped and the game is
    // killed at once.
    for (int waited = 0; waited < seconds * 20; waited++) {
        int status = ended(game);
        if (status != -2)
            return status;
        sleep_ms(50);
    }
    kill(game.pid, SIGKILL);
    waitpid(game.pid, nullptr, 0);
    game.pid = -1;
    return -1;
}

int press_until_game_ends(const XVFB_SERVER &server, GAME_PROCESS &game, const std::string &key,
                          int tries) {
    // Each press is followed by up to a second of polling, so a press that the game missed is
    // repeated.
    for (int attempt = 0; attempt < tries; attempt++) {
        hold_key(server, key);
        for (int waited = 0; waited < 20; waited++) {
            int status = ended(game);
            if (status != -2)
                return status;
            sleep_ms(50);
        }
    }
    return wait_for_game(game, 0);
}

std::string xdotool(const XVFB_SERVER &server, const std::string &args) {
    return run_and_read("DISPLAY=:" + std::to_string(server.display) + " xdotool " + args +
                        " 2>/dev/null");
}

std::string wait_for_game_window(const XVFB_SERVER &server, int seconds) {
    for (int waited = 0; waited < seconds * 10; waited++) {
        std::string found = xdotool(server, "search --name '^Derelict$'");
        // The search can list several windows, one on each line; the first is taken.
        if (!found.empty())
            return found.substr(0, found.find('\n'));
        sleep_ms(100);
    }
    return "";
}

std::string window_size(const XVFB_SERVER &server, const std::string &window) {
    std::string geometry = xdotool(server, "getwindowgeometry " + window);
    size_t at = geometry.find("Geometry: ");
    // "Geometry: " is 10 characters long, so the rest begins with the size, such as 640x480.
    return at == std::string::npos ? "" : geometry.substr(at + 10);
}

void hold_key(const XVFB_SERVER &server, const std::string &key, int ms) {
    xdotool(server, "mousemove 50 50");
    // The division is by 1000.0 because whole numbers would turn 150 ms into 0 seconds instead of
    // 0.15.
    std::string hold = std::to_string(ms / 1000.0);
    // The game polls once a frame: it must also see the key up before the next press.
    xdotool(server, "keydown " + key + " sleep " + hold + " keyup " + key + " sleep " + hold);
}

// Tells only that the file exists; its writer may not have finished it yet.
bool wait_for_file(const std::string &path, int seconds) {
    for (int waited = 0; waited < seconds * 20; waited++) {
        if (std::filesystem::exists(path))
            return true;
        sleep_ms(50);
    }
    return false;
}
