// The text table and its language files.
#include "core/text.h"

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/message_log.h"
#include "core/platform.h"
#include "core/records.h"

TEXT_ENTRY text_table[TEXT_TABLE_SIZE];

// Keys are short and the table small: comparing lengths first makes a walk of it cheap enough
// for the many lookups of every frame, and nothing else has to be kept in step with the table.
static int find_entry(const char *key) {
    size_t length = strlen(key);
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        const std::optional<std::string> &entry_key = text_table[i].key;
        if (entry_key && entry_key->size() == length && memcmp(entry_key->data(), key, length) == 0)
            return i;
    }
    return -1;
}

static int add_entry(const std::string &key) {
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        if (!text_table[i].key) {
            text_table[i].key = key;
            return i;
        }
    }
    return -1; // the table is full: the key is dropped
}

// Reads key and text pairs up to a line beginning with '.' or the end of the file. Only key
// lines are tested for comments, so a comment right after a key is its text.
static void read_language_file(FILE *file, bool may_add_keys) {
    int occurrences[TEXT_TABLE_SIZE] = {};
    std::string key, text;
    while (read_whole_line(file, key, LANGUAGE_LINE_LIMIT)) {
        if (!key.empty() && key[0] == '/')
            continue;
        if (!key.empty() && key[0] == '.')
            break;
        if (!read_whole_line(file, text, LANGUAGE_LINE_LIMIT))
            break;
        int entry = find_entry(key.c_str());
        if (entry < 0 && may_add_keys)
            entry = add_entry(key);
        if (entry < 0)
            continue;
        // The table holds two wordings; a key's third text in one file is dropped.
        int variant = occurrences[entry]++;
        if (variant < 2)
            text_table[entry].text[variant] = text;
    }
}

static FILE *open_overlay_file() {
    std::string chapter = make_int_string(current_chapter);
    FILE *file = fopen(make_path("txt", "squads", chapter.c_str(), "data", "language"), "r");
    return file ? file : fopen(make_path("txt", "data", "language"), "r");
}

void load_language(int mode) {
    FILE *file;
    if (mode == 0) {
        unload_language();
        file = fopen(make_path("txt", "data", "language"), "r");
    } else {
        file = open_overlay_file();
    }
    if (!file)
        return;
    read_language_file(file, mode == 0);
    fclose(file);
}

const char *get_text(const char *key, int variant) {
    if (!key)
        key = "";
    int entry = find_entry(key);
    if (entry < 0) {
        add_log_messagef(LOG_KIND_ERROR, "ERROR: Text key not found: %s", key);
        return "ERROR";
    }
    const TEXT_ENTRY &found = text_table[entry];
    if (variant == 1 && found.text[1])
        return found.text[1]->c_str();
    if ((variant == 0 || variant == 1) && found.text[0])
        return found.text[0]->c_str();
    add_log_messagef(LOG_KIND_ERROR, "ERROR: Text not found! Key:%s Var:%i", key, variant);
    return "ERROR";
}

void unload_language() {
    for (TEXT_ENTRY &entry : text_table)
        entry = TEXT_ENTRY{};
}
