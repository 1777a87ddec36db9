// Linux platform layer: generator, clock, line reads, safe saves, fatal messages, library start.
#include "core/platform.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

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

namespace {

// Temporaries are "<file>.tmp.<pid>.<n>": each process, and each save in it, writes a file of
// its own, so two games in one folder never write into the same one. The game before this one
// wrote "<file>.tmp".
constexpr const char *TEMP_MARK = ".tmp";
constexpr int TEMP_NAME_TRIES = 100;
unsigned save_sequence = 0;
std::vector<std::string> open_temps; // names of this process's saves being written

std::string folder_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string name_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void forget_open_temp(const std::string &temp_path) {
    auto found = std::find(open_temps.begin(), open_temps.end(), name_of(temp_path));
    if (found != open_temps.end())
        open_temps.erase(found);
}

// True when `name` is a temporary of the file `base` whose writer can no longer finish it: the
// older game's, a failed one of this process, or one of a process that has ended.
bool is_stale_temp(const std::string &name, const std::string &base) {
    std::string prefix = base + TEMP_MARK;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (name.size() == prefix.size())
        return true;
    unsigned long pid = 0;
    unsigned long sequence = 0;
    char end = 0;
    if (sscanf(name.c_str() + prefix.size(), ".%lu.%lu%c", &pid, &sequence, &end) != 2)
        return false;
    if (pid == static_cast<unsigned long>(getpid()))
        return std::find(open_temps.begin(), open_temps.end(), name) == open_temps.end();
    return pid > 0 && pid <= INT_MAX && kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void remove_stale_temps(const std::string &path) {
    std::string folder = folder_of(path), base = name_of(path);
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent *entry = readdir(dir))
        if (is_stale_temp(entry->d_name, base))
            stale.push_back(folder + "/" + entry->d_name);
    closedir(dir);
    for (const std::string &temp : stale)
        remove(temp.c_str());
}

// The rename itself is only on the disk once the folder is.
void sync_folder(const std::string &path) {
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

bool begin_save(SAVE_FILE &save, const char *path) {
    save.path = path;
    save.file = nullptr;
    for (int i = 0; i < TEMP_NAME_TRIES && !save.file; i++) {
        save.temp_path = save.path + TEMP_MARK + "." + std::to_string(getpid()) + "." +
                         std::to_string(save_sequence++);
        int fd = open(save.temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            save.file = fdopen(fd, "w");
        else if (errno != EEXIST)
            break;
        if (fd >= 0 && !save.file)
            close(fd);
    }
    if (!save.file)
        return false;
    open_temps.push_back(name_of(save.temp_path));
    return true;
}

bool finish_save(SAVE_FILE &save) {
    if (!save.file)
        return false;
    // On the disk before the rename: a power cut leaves the old file or the new one.
    bool ok = fflush(save.file) == 0 && !ferror(save.file) && fsync(fileno(save.file)) == 0;
    ok = (fclose(save.file) == 0) && ok;
    save.file = nullptr;
    forget_open_temp(save.temp_path);
    if (ok)
        ok = rename(save.temp_path.c_str(), save.path.c_str()) == 0;
    if (!ok) {
        remove(save.temp_path.c_str());
        return false;
    }
    sync_folder(save.path);
    remove_stale_temps(save.path);
    return true;
}

bool save_whole_file(const char *path, const std::string &text) {
    SAVE_FILE save;
    if (!begin_save(save, path))
        return false;
    fwrite(text.data(), 1, text.size(), save.file);
    return finish_save(save);
}

bool move_file_into_place(const char *from, const char *to) {
    if (rename(from, to) != 0)
        return false;
    sync_folder(to);
    return true;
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
