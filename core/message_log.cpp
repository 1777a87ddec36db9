// The message log: a ring of 50 coloured lines, newest first, and its file data/log.dat.
#include "core/message_log.h"

#include <allegro.h>
#include <cstdarg>
#include <cstdio>

#include "core/files.h"
#include "core/platform.h"

std::array<std::optional<std::string>, LOG_LINES> log_text;
int log_mode = 0;
std::array<int, LOG_LINES> log_color{};

int log_kind_color(int kind) {
    switch (kind) {
    case LOG_KIND_RED:
        return makecol(170, 0, 0);
    case LOG_KIND_YELLOW:
        return makecol(190, 190, 0);
    case LOG_KIND_GREEN:
        return makecol(0, 170, 0);
    case LOG_KIND_PURPLE:
        return makecol(130, 60, 190);
    case LOG_KIND_ERROR:
        return makecol(255, 25, 25);
    case LOG_KIND_GREY:
        return makecol(110, 110, 110);
    default:
        return makecol(170, 170, 170);
    }
}

// A line break inside a message would split it into two lines of the file, and the second
// would be read back as a colour.
static std::string log_line_of(const char *text) {
    std::string line(text ? text : "");
    if (line.size() > size_t(LOG_TEXT_LIMIT))
        line.resize(LOG_TEXT_LIMIT);
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

void add_log_message(const char *text, int kind) {
    for (int i = LOG_LINES - 1; i > 0; i--) {
        log_text[i] = std::move(log_text[i - 1]);
        log_color[i] = log_color[i - 1];
    }
    log_text[0] = log_line_of(text);
    log_color[0] = log_kind_color(kind);
    save_message_log();
}

void add_log_messagef(int kind, const char *format, ...) {
    char text[512]; // the size the game's log lines are composed in
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    add_log_message(text, kind);
}

void save_message_log() {
    SAVE_FILE save;
    if (!begin_save(save, make_path("dat", "data", "log")))
        return;
    for (int i = 0; i < LOG_LINES && log_text[i]; i++) {
        fprintf(save.file, "%s\n", log_text[i]->c_str());
        write_value(save.file, log_color[i], 0);
    }
    fputs(".\n", save.file);
    finish_save(save);
}

void load_message_log() {
    FILE *file = fopen(make_path("dat", "data", "log"), "r");
    if (!file)
        return;
    clear_message_log();
    std::string line;
    for (int i = 0; i < LOG_LINES && read_whole_line(file, line, LOG_TEXT_LIMIT) && line != ".";
         i++) {
        log_text[i] = line;
        log_color[i] = read_value(file, 0);
    }
    fclose(file);
}

void clear_message_log() {
    for (int i = 0; i < LOG_LINES; i++) {
        log_text[i].reset();
        log_color[i] = 0;
    }
}
