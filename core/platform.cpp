// Linux platform layer: generator, clock, line reads, safe saves, fatal messages, library start.
#include "core/platform.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>

int presentation_enabled = 1;

static uint32_t rand_state = 1;

int game_rand() {
    rand_state = rand_state * 214013u + 2531011u;
    return (rand_state >> 16) & 0x7FFF;
}

void game_srand(uint32_t seed) {
    rand_state = seed;
}

// A draw scaled over the generator's whole range, GAME_RAND_MAX being 32767.
static int draw_up_to(int n) {
    return static_cast<int>(game_rand() / double(GAME_RAND_MAX) * n);
}

int pick_random(int n) {
    int first = draw_up_to(n);
    if (first > 5)
        return 5;
    return draw_up_to(n);
}

static bool fake_clock_on = false;
static int64_t fake_clock_ms = 0;

int64_t now_ms() {
    if (fake_clock_on)
        return fake_clock_ms;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void set_fake_clock(int64_t ms) {
    fake_clock_on = true;
    fake_clock_ms = ms;
}

void advance_fake_clock(int64_t ms) {
    fake_clock_ms += ms;
}

void use_real_clock() {
    fake_clock_on = false;
}

bool read_whole_line(FILE *file, std::string &line, size_t limit) {
    line.clear();
    bool any = false;
    bool cut = false; // past a NUL: the writers stop there, so the text does too
    int c;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (c == '\0')
            cut = true;
        if (!cut && line.size() < limit)
            line.push_back(char(c));
    }
    // A text written back ends in a line feed, which the next read takes with one carriage
    // return before it: a text may not end in one, or it would change at every save.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool begin_save(SAVE_FILE &save, const char *path) {
    save.path = path;
    save.temp_path = save.path + ".tmp";
    save.file = fopen(save.temp_path.c_str(), "w");
    return save.file != nullptr;
}

bool finish_save(SAVE_FILE &save) {
    if (!save.file)
        return false;
    bool ok = !ferror(save.file);
    ok = (fclose(save.file) == 0) && ok;
    save.file = nullptr;
    if (ok)
        ok = rename(save.temp_path.c_str(), save.path.c_str()) == 0;
    if (!ok)
        remove(save.temp_path.c_str());
    return ok;
}

static int full_system = 0;

int has_display_system() {
    return full_system;
}

[[noreturn]] void fatal_message(const char *text) {
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    const char *no_dialog = getenv("DERELICT_NO_DIALOG");
    const char *display = getenv("DISPLAY");
    bool quiet = (no_dialog && *no_dialog) || !display || !*display || !full_system;
    if (!quiet) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("%s\n", text);
    }
    exit(0);
}

static void fix_colour_shifts() {
    // Without a graphics mode the library's 32-bit shifts put red and blue the other way round.
    _rgb_r_shift_32 = 16;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 0;
    _rgb_r_shift_24 = 16;
    _rgb_g_shift_24 = 8;
    _rgb_b_shift_24 = 0;
    set_color_depth(32);
}

void start_headless_library() {
    if (!system_driver)
        install_allegro(SYSTEM_NONE, &errno, atexit);
    full_system = 0;
    fix_colour_shifts();
}

int start_game_library() {
    const char *display = getenv("DISPLAY");
    if (display && *display && allegro_init() == 0) {
        full_system = 1;
        return 1;
    }
    start_headless_library();
    return 0;
}
