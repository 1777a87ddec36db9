// The in-game message log: the last 50 lines, newest first, each coloured by its kind, kept in
// data/log.dat so that a resumed mission shows its log again.
#pragma once

#include <array>
#include <optional>
#include <string>

constexpr int LOG_LINES = 50;
constexpr int LOG_TEXT_LIMIT = 255; // characters kept of a message

// Message kinds; any other kind (0 by custom) is LOG_KIND_NORMAL.
constexpr int LOG_KIND_NORMAL = 0;
constexpr int LOG_KIND_RED = 1;    // a soldier killed, a weapon jammed or exploded
constexpr int LOG_KIND_YELLOW = 2; // overwatch switched on
constexpr int LOG_KIND_GREEN = 3;  // objectives completed, commander messages
constexpr int LOG_KIND_PURPLE = 4; // enemy events
constexpr int LOG_KIND_ERROR = 999;
constexpr int LOG_KIND_GREY = 1000;

extern int log_mode; // which view of the message log the panel shows; 0 hidden

// Slot 0 is the newest line; the log fills from slot 0 without gaps. An empty slot holds no text.
extern std::array<std::optional<std::string>, LOG_LINES> log_text;
extern std::array<int, LOG_LINES> log_color; // makecol value of each line

// The colour a line of this kind is drawn in.
int log_kind_color(int kind);

// Puts `text` (cut to LOG_TEXT_LIMIT characters) at slot 0, drops the oldest line when the log
// is full, and saves the log. The text is copied, so the caller keeps what it passed.
void add_log_message(const char *text, int kind);
inline void add_log_message(const std::string &text, int kind) {
    add_log_message(text.c_str(), kind);
}
// printf-style: add_log_messagef(LOG_KIND_RED, "Soldier %i was killed", slot + 1).
void add_log_messagef(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Rewrites data/log.dat; a file that cannot be written is left alone without complaint.
void save_message_log();
// Replaces the log with data/log.dat; a missing file leaves the log unchanged.
void load_message_log();
// Empties the log in memory (mission setup, shutdown); the file is not touched.
void clear_message_log();
