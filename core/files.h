// Paths, value files with their running sum and check value, and the start-up data-file check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The last path built by make_path; the next call replaces it. A fixed array, so there is
// nothing to free at shutdown.
constexpr int PATH_BUFFER_SIZE = 1024;
extern char path_buffer[PATH_BUFFER_SIZE];

// Joins the parts with '/' (the only place that knows the separator) and appends '.' and `ext`
// (nothing when `ext` is empty). The first empty (or null) part ends the list; an empty first
// part gives "". A path that does not fit in path_buffer also gives "", so opening it fails
// rather than opening some other, shortened path. Returns path_buffer.
const char *make_path(const char *ext, const char *p1, const char *p2 = "", const char *p3 = "",
                      const char *p4 = "", const char *p5 = "", const char *p6 = "",
                      const char *p7 = "", const char *p8 = "");

// `n` in decimal, as a path part or text: make_path("map", "missions", make_int_string(c).c_str(),
// ...). A std::string, so there is nothing to free.
std::string make_int_string(int n);

// The decimal number at the start of `text` as atoi reads it (blanks, a sign, digits; 0 when
// there are none), but held at the ends of the int range where atoi would overflow. The second
// form reads no further than `end`.
int text_to_int(const char *text);
int text_to_int(const char *text, const char *end);

// True when the file can be opened for reading.
bool file_exists(const char *path);

// Removes a trailing "\r\n" or "\n" from a line read with fgets.
void strip_line_end(char *line);

// Running sum of the values written or read with the add flag; set it to 0 before each file.
// Adds wrap around on 32 bits.
extern int32_t value_sum;
// Adds `value` to value_sum, wrapping around.
inline void add_to_value_sum(int value) {
    value_sum = int32_t(uint32_t(value_sum) + uint32_t(value));
}

// The value that, given with a non-empty text, makes write_value write the text.
constexpr int VALUE_TEXT_LINE = 1337;

// Writes one line. With VALUE_TEXT_LINE and a non-empty `text` the text is written instead
// (comment and name lines); every other call writes `value` as a number, 1337 included. `add`
// adds the value (1337 for a text line) to value_sum.
void write_value(FILE *file, int value, int add, const char *text = nullptr);

// Reads the next line that does not begin with '/' and converts it with text_to_int (an empty
// or non-numeric line gives 0). Lines are consumed whole; 255 characters are kept. At the end of
// the file it gives 0 and adds nothing.
int read_value(FILE *file, int add);

// A value file read whole into memory, for the big ones (maps): next_value gives what
// read_value would give on the file, without a call into the C library for every character.
struct VALUE_TEXT {
    std::string bytes;
    size_t at = 0;
    bool ended = false; // a read has reached the end of the file, as feof tells of the file
};
// Reads the rest of `file` into `text`; false on a read error.
bool load_value_text(VALUE_TEXT &text, FILE *file);
int next_value(VALUE_TEXT &text);

// Appends one value line as write_value writes it: the number, or the text of a comment line.
void append_value(std::string &out, int value, const char *text = nullptr);

// read_value without adding; a value outside [min, max] gives `fallback`.
int read_value_clamped(FILE *file, int min, int max, int fallback);

// Reads one text line, consumed whole and cut to `limit` characters, line end stripped.
// Comment lines are not skipped. At the end of the file it gives "".
std::string read_text_line(FILE *file, size_t limit);

// The guard at the end of saved missions, statistics and progress files: the scaled value_sum,
// then two filler values; nothing is added to the sum.
void write_check_value(FILE *file);
// Reads the check value (never the fillers) and tells whether it matches value_sum. A file that
// ends before its check value does not match.
bool read_check_value(FILE *file);
// The same for a value file read into memory: the next value is the check value.
bool next_check_value(VALUE_TEXT &text);

// Where the last read_check_value found its line (byte offsets of the line and of the comment
// lines before it; both the file's size when it had none) and the sum it was held against: what
// a tool needs to give a hand-made file a check value that matches (the fuzz targets do).
struct CHECK_VALUE_READ {
    long start = -1, end = -1;
    int32_t sum = 0;
};
extern CHECK_VALUE_READ last_check_value_read;

// The pieces, for the recordings' own order (filler, check value, filler): the scaling, exactly
// invertible on 32 bits, and one filler from a generator of its own
// (never game_rand, so saving leaves the dice alone) and value_sum.
int32_t scale_check_value(int32_t sum);
int32_t unscale_check_value(int32_t check);
int32_t make_filler_value();

// The message of the start-up check: the last missing file in the fixed order, or "" when
// everything needed is there.
std::string find_data_files_problem();
// Ends the program with that message when something is missing; returns otherwise.
void check_data_files();
