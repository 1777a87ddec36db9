// Feeds arbitrary bytes to the text table's reader as data/language.txt, then the same bytes as
// a chapter's overlay. Keys stay unique and within their limit, the table within its size, and
// every key finds its own text.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "core/message_log.h"
#include "core/records.h"
#include "core/text.h"
#include "fuzz/support/fuzz_support.h"

static void check_table() {
    std::set<std::string> keys;
    for (const TEXT_ENTRY &entry : text_table) {
        if (!entry.key)
            continue;
        fuzz_check(keys.insert(*entry.key).second, "every key in one entry");
        fuzz_check(entry.key->size() <= LANGUAGE_LINE_LIMIT &&
                       entry.key->find('\0') == std::string::npos,
                   "keys within their limit and whole");
        for (const auto &text : entry.text)
            fuzz_check(!text || text->size() <= LANGUAGE_LINE_LIMIT, "texts within their limit");
        const char *found = get_text(entry.key->c_str(), 0);
        fuzz_check(entry.text[0] ? strcmp(found, entry.text[0]->c_str()) == 0
                                 : strcmp(found, "ERROR") == 0,
                   "a key finds its own text");
    }
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "squads/0/data"});
    current_chapter = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    fuzz_write("data/language.txt", bytes);
    load_language(0);
    check_table();
    // Laid over itself, an overlay can only replace texts.
    fuzz_write("squads/0/data/language.txt", bytes);
    load_language(1);
    check_table();
    clear_message_log();
    return 0;
}
