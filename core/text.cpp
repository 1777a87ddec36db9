// The text table and its language files.
#include "core/text.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "core/files.h"
#include "core/message_log.h"
#include "core/platform.h"
#include "core/records.h"

TEXT_ENTRY text_table[TEXT_TABLE_SIZE];

// Key to entry, so that the many lookups of every frame do not walk the table. The views point
// into the keys of text_table, which stay put until unload_language.
static std::unordered_map<std::string_view, int> key_index;

static int find_entry(std::string_view key) {
    auto found = key_index.find(key);
    return found == key_index.end() ? -1 : found->second;
}

static int add_entry(const std::string &key) {
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        if (!text_table[i].key) {
            text_table[i].key = key;
            key_index.emplace(*text_table[i].key, i);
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
        int entry = find_entry(key);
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
    key_index.clear();
    for (TEXT_ENTRY &entry : text_table)
        entry = TEXT_ENTRY{};
}
