// Feeds arbitrary bytes to the chapter settings reader as squads/0/settings.txt. The name stays
// within its limit and survives data/progress.dat, which finds the chapter by it; the flags are
// 0 or 1.
#include <cstdint>

#include "core/catalogue.h"
#include "core/progress.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "squads/0"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("squads/0/settings.txt", fuzz_bytes(data, size));
    load_chapter_settings(0);
    const std::string &name = chapter_names[0];
    fuzz_check(name.size() <= CHAPTER_NAME_LIMIT && survives_text_line(name),
               "the name within its limit and writable");
    for (int flag :
         {chapter_only_sergeants[0], chapter_allow_females[0], chapter_static_movement[0]})
        fuzz_check(flag == 0 || flag == 1, "flags 0 or 1");
    // The chapter played last is found again by its name.
    fuzz_write("data/progress.dat", "101\n" + name + "\n.\n");
    chapter_count = 1;
    current_chapter = -1;
    load_progress();
    fuzz_check(current_chapter == (name.empty() ? -1 : 0), "the chapter found by its name");
    return 0;
}
