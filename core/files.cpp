// Paths, value files, the check value that guards saved files, and the start-up file check.
#include "core/files.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/platform.h"

char path_buffer[PATH_BUFFER_SIZE];
int32_t value_sum = 0;

namespace {

// Appends to path_buffer; false (and nothing appended) when it would not fit with its end mark.
bool append_to_path(size_t &length, const char *text) {
    size_t n = strlen(text);
    if (length + n >= sizeof path_buffer)
        return false;
    memcpy(path_buffer + length, text, n);
    length += n;
    return true;
}

} // namespace

const char *make_path(const char *ext, const char *p1, const char *p2, const char *p3,
                      const char *p4, const char *p5, const char *p6, const char *p7,
                      const char *p8) {
    const char *parts[] = {p1, p2, p3, p4, p5, p6, p7, p8};
    size_t length = 0;
    bool fits = true;
    for (int i = 0; i < 8 && fits && parts[i] && *parts[i]; i++) {
        if (i > 0)
            fits = append_to_path(length, "/");
        fits = fits && append_to_path(length, parts[i]);
    }
    // A folder of its own ("squads/3") is asked for with no extension; Windows drops a trailing
    // point, so "squads/3." would name the same thing there but not here.
    if (fits && length > 0 && ext && *ext)
        fits = append_to_path(length, ".") && append_to_path(length, ext);
    path_buffer[fits ? length : 0] = '\0';
    return path_buffer;
}

std::string make_int_string(int n) {
    return std::to_string(n);
}

int text_to_int(const char *text, const char *end) {
    while (text < end && (*text == ' ' || (*text >= '\t' && *text <= '\r')))
        text++;
    bool negative = text < end && *text == '-';
    if (text < end && (*text == '-' || *text == '+'))
        text++;
    constexpr int64_t LIMIT = int64_t(INT_MAX) + 1;
    int64_t value = 0;
    for (; text < end && *text >= '0' && *text <= '9'; text++)
        if (value < LIMIT)
            value = value * 10 + (*text - '0');
    if (value > LIMIT)
        value = LIMIT;
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : int(value);
}

int text_to_int(const char *text) {
    return text_to_int(text, text + strlen(text));
}

bool file_exists(const char *path) {
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    fclose(file);
    return true;
}

void strip_line_end(char *line) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n')
        line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r')
        line[--n] = '\0';
}

void write_value(FILE *file, int value, int add, const char *text) {
    if (value == VALUE_TEXT_LINE && text && *text)
        fprintf(file, "%s\n", text);
    else
        fprintf(file, "%i\n", value);
    if (add)
        add_to_value_sum(value);
}

// The next value line, if the file has one before its end.
static bool read_value_line(FILE *file, int &value) {
    constexpr size_t VALUE_LINE_LIMIT = 255;
    std::string line;
    while (read_whole_line(file, line, VALUE_LINE_LIMIT)) {
        if (line.empty() || line[0] != '/') {
            value = text_to_int(line.c_str());
            return true;
        }
    }
    return false;
}

int read_value(FILE *file, int add) {
    int value = 0;
    if (!read_value_line(file, value))
        return 0;
    if (add)
        add_to_value_sum(value);
    return value;
}

bool load_value_text(VALUE_TEXT &text, FILE *file) {
    text = VALUE_TEXT{};
    char chunk[1 << 16];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.bytes.append(chunk, n);
    return !ferror(file);
}

bool load_value_file(const char *path, VALUE_TEXT &text) {
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    bool read = load_value_text(text, file);
    fclose(file);
    return read;
}

// Nearly every line of a map is a short number and its line feed: such a line is read in one
// pass, as text_to_int reads it, and true returned; any other line is left to the general read.
// The string's closing '\0' ends every run of digits, so no byte past it is looked at.
static bool next_short_number(VALUE_TEXT &text, int &value) {
    constexpr int SHORT_DIGITS = 9; // below INT_MAX whatever they are
    const char *line = text.bytes.data() + text.at;
    const unsigned first = unsigned(line[0] - '0');
    if (first < 10 && line[1] == '\n') {
        value = int(first);
        text.at += 2;
        return true;
    }
    const bool negative = line[0] == '-';
    const char *digits = line + (negative ? 1 : 0), *end = digits;
    int v = 0;
    for (; end - digits < SHORT_DIGITS && unsigned(*end - '0') < 10; end++)
        v = v * 10 + (*end - '0');
    if (end == digits || *end != '\n')
        return false;
    value = negative ? -v : v;
    text.at = size_t(end + 1 - text.bytes.data());
    return true;
}

// Any line: comments are passed over, and the value line read as read_value reads it.
[[gnu::noinline]] static int next_value_line(VALUE_TEXT &text) {
    constexpr size_t VALUE_LINE_LIMIT = 255;
    const char *bytes = text.bytes.data();
    size_t size = text.bytes.size();
    while (text.at < size) {
        const char *line = bytes + text.at;
        const void *feed = memchr(line, '\n', size - text.at);
        size_t length = feed ? size_t(static_cast<const char *>(feed) - line) : size - text.at;
        text.at += length + (feed ? 1 : 0);
        if (!feed)
            text.ended = true; // the last line had no line feed: the read met the end
        if (length == 0 || line[0] != '/')
            return text_to_int(line, line + std::min(length, VALUE_LINE_LIMIT));
    }
    text.ended = true;
    return 0;
}

int next_value(VALUE_TEXT &text) {
    int value;
    if (text.at < text.bytes.size() && next_short_number(text, value))
        return value;
    return next_value_line(text);
}

void append_value(std::string &out, int value, const char *text) {
    if (value == VALUE_TEXT_LINE && text && *text) {
        out += text;
        out += '\n';
        return;
    }
    char line[16];
    char *end = std::to_chars(line, line + sizeof line - 1, value).ptr;
    *end++ = '\n';
    out.append(line, size_t(end - line));
}

int read_value_clamped(FILE *file, int min, int max, int fallback) {
    int value = read_value(file, 0);
    return (value < min || value > max) ? fallback : value;
}

std::string read_text_line(FILE *file, size_t limit) {
    std::string line;
    read_whole_line(file, line, limit);
    return line;
}

// The check value is value_sum * CHECK_FACTOR + CHECK_OFFSET modulo 2^32; an odd factor has an
// inverse modulo 2^32, so the reader recovers the sum exactly, whatever it is.
static constexpr uint32_t CHECK_FACTOR = 0x9E3779B1u;
static constexpr uint32_t CHECK_OFFSET = 0x5BD1E995u;

static constexpr uint32_t inverse_mod_2_32(uint32_t odd) {
    uint32_t x = odd; // right in 3 bits; each Newton step doubles that
    for (int i = 0; i < 5; i++)
        x *= 2u - odd * x;
    return x;
}

static constexpr uint32_t CHECK_INVERSE = inverse_mod_2_32(CHECK_FACTOR);
static_assert(CHECK_FACTOR * CHECK_INVERSE == 1u, "the check scaling must be invertible");

int32_t scale_check_value(int32_t sum) {
    return int32_t(uint32_t(sum) * CHECK_FACTOR + CHECK_OFFSET);
}

int32_t unscale_check_value(int32_t check) {
    return int32_t((uint32_t(check) - CHECK_OFFSET) * CHECK_INVERSE);
}

// The fillers draw from a generator of their own: saving after every action must not move the
// game's dice.
static uint32_t filler_state = 0x2545F491u;

int32_t make_filler_value() {
    filler_state = filler_state * 1664525u + 1013904223u;
    uint32_t noise = filler_state;
    return int32_t(noise ^ (uint32_t(value_sum) * 0x85EBCA6Bu));
}

void write_check_value(FILE *file) {
    write_value(file, scale_check_value(value_sum), 0);
    write_value(file, make_filler_value(), 0);
    write_value(file, make_filler_value(), 0);
}

CHECK_VALUE_READ last_check_value_read;

bool read_check_value(FILE *file) {
    int check = 0;
    last_check_value_read.start = ftell(file);
    bool found = read_value_line(file, check);
    last_check_value_read.end = ftell(file);
    last_check_value_read.sum = value_sum;
    return found && unscale_check_value(check) == value_sum;
}

bool next_check_value(VALUE_TEXT &text) {
    last_check_value_read.start = long(text.at);
    int check = next_value(text);
    last_check_value_read.end = long(text.at);
    last_check_value_read.sum = value_sum;
    return !text.ended && unscale_check_value(check) == value_sum;
}

namespace {

struct REQUIRED_FILE {
    const char *ext, *folder, *sub, *name;
};

// Tried in this order; the message names the last one missing.
constexpr REQUIRED_FILE required_files[] = {
    {"txt", "data", "language", nullptr},     {"txt", "data", "names", nullptr},
    {"dat", "squads", "layout", nullptr},     {"bmp", "squads", "0", "sprites"},
    {"bmp", "gfx", "actions", nullptr},       {"bmp", "gfx", "enemies", nullptr},
    {"bmp", "gfx", "hudcolors", nullptr},     {"bmp", "gfx", "ingame", nullptr},
    {"bmp", "gfx", "items", nullptr},         {"bmp", "gfx", "logos", nullptr},
    {"bmp", "gfx", "menu", nullptr},          {"pcx", "gfx", "font_small", nullptr},
    {"pcx", "gfx", "font_medium", nullptr},   {"pcx", "gfx", "font_large", nullptr},
    {"bmp", "tileset", "doors", nullptr},     {"bmp", "tileset", "gameplay", nullptr},
    {"bmp", "tileset", "roofprops", nullptr}, {"bmp", "tileset", "tile_000", nullptr},
};

} // namespace

std::string find_data_files_problem() {
    std::string message;
    for (const REQUIRED_FILE &required : required_files) {
        const char *path = make_path(required.ext, required.folder, required.sub, required.name);
        if (!file_exists(path))
            message = std::string("File ") + path + " could not be found.";
    }
    if (!file_exists(make_path("map", "missions", "0", "0")) &&
        !file_exists(make_path("map", "missions", "29", "0")))
        message = "No campaigns or single missions could be found.";
    return message;
}

void check_data_files() {
    std::string message = find_data_files_problem();
    if (!message.empty())
        fatal_message(message.c_str());
}
