// The few things the game does its own way on Linux: random numbers, the clock, whole-line reads,
// safe saves, fatal messages and the headless start of the game library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// 1 when the game draws, animates, waits, plays sounds and asks the player; 0 runs the rules alone
// (tests and the scripted player). The rules' presentation port (tactics/presentation.h) checks
// it for every drawing, animation and question; the frame wait and the input snapshot, which lie
// outside it, check it themselves.
extern int presentation_enabled;

// The game's own 15-bit generator (0..32767); glibc's rand() has a far larger range.
constexpr int GAME_RAND_MAX = 32767;
int game_rand();
void game_srand(uint32_t seed);
// A draw of 0..n: above 5 at the first try gives 5, otherwise a second draw decides. n itself
// comes out only when game_rand() gives its maximum, so callers indexing n entries must clamp.
int pick_random(int n);

// Monotonic milliseconds. Tests may replace it with a fake clock.
int64_t now_ms();
void set_fake_clock(int64_t ms); // switches to the fake clock at this time
void advance_fake_clock(int64_t ms);
void use_real_clock();

// Reads one whole line, however long, and strips its line feed and every carriage return at its
// end. The text ends at a NUL byte, as a saved text would. At most `limit` characters are kept;
// the rest of the line is consumed. Returns false at the end of the file when nothing was read.
bool read_whole_line(FILE *file, std::string &line, size_t limit = SIZE_MAX);

// A save written to a temporary file of its own beside the target (unique to the process and
// the save), synced to the disk and renamed over the target once written and closed without
// error, then the folder synced: a failed write or a power cut leaves the old file or the new
// one. A successful save removes the temporaries of that file that nobody can finish any more.
struct SAVE_FILE {
    FILE *file = nullptr;
    std::string path;
    std::string temp_path;
};
bool begin_save(SAVE_FILE &save, const char *path);
bool finish_save(SAVE_FILE &save); // closes, renames; false (old file kept) on any error
// `text` written to `path` through begin_save and finish_save; false (old file kept) on any error.
bool save_whole_file(const char *path, const std::string &text);
// Renames a finished file `from` over `to` and syncs the folder, so that the rename is on the
// disk too; false when the rename failed.
bool move_file_into_place(const char *from, const char *to);

// Writes `text` to stderr, shows it in a message box when a display is there and
// DERELICT_NO_DIALOG is not set, and ends the program with status 0.
[[noreturn]] void fatal_message(const char *text);

// Starts the game library: the full system when a display is there, else the headless system
// (no window; colour shifts set so makecol gives the same pixels as with a window).
// Returns 1 for the full system, 0 for the headless one.
int start_game_library();
void start_headless_library();
int has_display_system();

// A function that sweeps whole grids gets a copy for each width of vector the processor may have,
// and the widest it has is taken when the program starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define AS_WIDE_AS_THE_PROCESSOR __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define AS_WIDE_AS_THE_PROCESSOR
#endif
