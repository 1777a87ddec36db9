// Feeds arbitrary bytes to the command line reader as arguments (split at NUL bytes). The mode
// and flags take their few values, and the window width and its option move together.
#include <cstdint>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/program.h"
#include "fuzz/support/fuzz_support.h"
#include "ui/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    std::vector<std::string> words = {"derelict"};
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(bytes.substr(start, end - start));
    words.push_back(bytes.substr(start));
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    program_mode = PROGRAM_MODE_GAME;
    debug_mode = gfx_autodetect = resolution_forced = 0;
    window_width = 640;
    OPTIONS.fullscreen = 0;
    parse_command_line(int(words.size()), argv.data());
    fuzz_check(program_mode >= PROGRAM_MODE_GAME && program_mode <= PROGRAM_MODE_CHAPTERS,
               "a known mode");
    fuzz_check(resolution_forced >= 0 && resolution_forced <= 2, "a known window-size state");
    // A forced width is kept as written: the window refuses what it cannot open.
    fuzz_check(OPTIONS.resolution == window_width, "the option follows the width");
    fuzz_check(OPTIONS.max_resolution == -1 || OPTIONS.max_resolution == window_width,
               "the probe value follows the width");
    return 0;
}
