// The text table: every text shown to the player, looked up by key, read from data/language.txt
// with the chapter's own squads/<n>/data/language.txt laid over it.
#pragma once

#include <optional>
#include <string>

constexpr int TEXT_TABLE_SIZE = 405;
constexpr size_t LANGUAGE_LINE_LIMIT = 127; // characters kept of a language-file line

// One key with up to two wordings of its text. A free entry has no key; a missing variant has
// no text (which is not the same as an empty text).
struct TEXT_ENTRY {
    std::optional<std::string> key;
    std::optional<std::string> text[2];
};

// Filled from the first entry in the order the keys first occur in data/language.txt.
extern TEXT_ENTRY text_table[TEXT_TABLE_SIZE];

// Mode 0 empties the table and reads data/language.txt. Mode 1 lays the current chapter's
// squads/<n>/data/language.txt over it (data/language.txt again when the chapter has none); an
// overlay only replaces texts of keys the table already holds.
void load_language(int mode);

// The text of `key` in `variant` (0 or 1; a missing variant 1 gives variant 0). The text
// belongs to the table and stays valid until the table is loaded or unloaded again. A missing
// key or text gives "ERROR" and an error line in the message log.
const char *get_text(const char *key, int variant = 0);

// Frees every key and text; all entries become free.
void unload_language();
