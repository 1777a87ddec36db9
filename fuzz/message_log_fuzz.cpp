// Feeds arbitrary bytes to the message log reader as data/log.dat. The log must fill from slot 0
// without gaps with texts a save can give back, and a save read again gives the same log.
#include <cstdint>

#include "core/message_log.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("data/log.dat", fuzz_bytes(data, size));
    clear_message_log();
    load_message_log();
    bool gap = false;
    for (const auto &line : log_text) {
        fuzz_check(!(gap && line), "the log fills from slot 0 without gaps");
        gap = gap || !line;
        if (line)
            fuzz_check(line->size() <= size_t(LOG_TEXT_LIMIT) && survives_text_line(*line) &&
                           *line != ".",
                       "log lines within their limit and writable");
    }
    auto texts = log_text;
    auto colours = log_color;
    save_message_log();
    clear_message_log();
    load_message_log();
    fuzz_check(log_text == texts && log_color == colours, "a saved log reads back the same");
    return 0;
}
