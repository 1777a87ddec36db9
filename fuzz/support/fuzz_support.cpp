// The fuzz targets' shared folder, file and check helpers.
#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "core/files.h"
#include "core/message_log.h"
#include "core/platform.h"
#include "core/text.h"

// The sanitizers' hook for their last act before a run ends on a fault; absent without them.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

// Stays empty until fuzz_start has made and entered the folder, so a check that fails before then
// deletes nothing.
static std::string game_folder;

// Reached from atexit, from the sanitizers' death callback and from fuzz_check. The error code
// keeps a failed removal from throwing on the way out.
static void remove_game_folder() {
    std::error_code error;
    if (!game_folder.empty())
        std::filesystem::remove_all(game_folder, error);
}

// $TMPDIR when it is set (scripts/fuzz.sh points it into the folder it removes at the end, so
// a crashed target leaves nothing behind), else /dev/shm, else /tmp.
static std::string temporary_root() {
    const char *tmpdir = getenv("TMPDIR");
    if (tmpdir && *tmpdir)
        return tmpdir;
    std::error_code error;
    // /dev/shm can exist without being writable, and then mkdtemp would fail in it, hence both
    // tests.
    if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

void fuzz_start(std::initializer_list<const char *> folders) {
    start_headless_library();
    presentation_enabled = 0;
    // mkdtemp overwrites the six X in place, so pattern holds the real folder name afterwards.
    std::string pattern = temporary_root() + "/derelict-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
        fuzz_check(false, "a game folder of its own");
    game_folder = pattern;
    atexit(remove_game_folder);
    // The weak symbol has a null address in a build without the sanitizers, so it is tested before
    // the call.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(remove_game_folder);
    for (const char *folder : folders)
        std::filesystem::create_directories(folder);
}

void fuzz_write(const char *path, const std::string &bytes) {
    FILE *file = fopen(path, "wb");
    fuzz_check(file != nullptr, "the input written as a file");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string fuzz_read(const char *path) {
    std::string bytes;
    if (FILE *file = fopen(path, "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

std::string fuzz_bytes(const uint8_t *data, size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

// Works from the byte offsets in last_check_value_read, so the same bytes must have been the last
// ones read. With "5\n7\n99\n", start 4 and end 7, it keeps "5\n7\n", puts the scaled sum in place
// of "99\n" and appends whatever follows offset 7.
std::string with_matching_check_value(const std::string &bytes) {
    const CHECK_VALUE_READ &read = last_check_value_read;
    if (read.start < 0 || read.end < read.start || size_t(read.end) > bytes.size())
        return "";
    std::string check = std::to_string(scale_check_value(read.sum)) + "\n";
    std::string before = bytes.substr(0, read.start);
    // A last line without its line feed would run into the check value.
    if (!before.empty() && before.back() != '\n')
        before += '\n';
    return before + check + bytes.substr(read.end);
}

// A line feed would split the text and a zero byte would end it at "%s". A carriage return matters
// only at the end: "a\rb" passes, "ab\r" does not.
bool survives_text_line(const std::string &text) {
    return text.find('\n') == std::string::npos && text.find('\0') == std::string::npos &&
           (text.empty() || text.back() != '\r');
}

void fuzz_check(bool ok, const char *what) {
    if (ok)
        return;
    fprintf(stderr, "fuzz check failed: %s\n", what);
    // abort skips the atexit handlers, so the folder has to go first.
    remove_game_folder();
    abort();
}

void fuzz_learn_text_keys(void (*use)()) {
    unload_language();
    clear_message_log();
    use();
    // Must match the logged message character for character, or no key is collected.
    const std::string missing = "ERROR: Text key not found: ";
    std::set<std::string> keys;
    for (const auto &line : log_text)
        if (line && line->compare(0, missing.size(), missing) == 0)
            keys.insert(line->substr(missing.size()));
    std::string language;
    // A key "door" becomes the two lines "door" and "door text"; the set gives a key asked for
    // twice one entry.
    for (const std::string &key : keys)
        language += key + "\n" + key + " text\n";
    std::filesystem::create_directories("data");
    fuzz_write("data/language.txt", language + ".\n");
    load_language(0);
    clear_message_log();
    std::remove("data/log.dat");
}
