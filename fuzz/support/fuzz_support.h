// What the fuzz targets share: a game folder of their own, files from the input, the mending of
// a check value, and the checks a target makes after each read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Starts the headless game library with presentation off and enters a fresh game folder with
// these subfolders, in $TMPDIR when set, else in /dev/shm when there is one (saves sync to the
// disk: memory is faster), else in /tmp. The folder is removed when the program ends.
void fuzz_start(std::initializer_list<const char *> folders);

void fuzz_write(const char *path, const std::string &bytes);
std::string fuzz_read(const char *path);
std::string fuzz_bytes(const uint8_t *data, size_t size);

// `bytes` with the check value that the last read_check_value met (or missed, at the end of the
// file) replaced by one that matches the values before it; "" when no check value was read.
std::string with_matching_check_value(const std::string &bytes);

// True when the text comes back the same from a text line ("%s\n") read again.
bool survives_text_line(const std::string &text);

// Ends the run with a message when a condition does not hold: libFuzzer keeps the input, the
// corpus replay fails.
void fuzz_check(bool ok, const char *what);

// Runs `use` on an empty text table, then loads a language file with a text for every key it
// asked for, so that the target's reads and writes later find them all (and log nothing).
void fuzz_learn_text_keys(void (*use)());
