// Feeds arbitrary bytes to the soldier name reader as squads/0/data/names.txt, then recruits a
// whole roster from the list. Names stay within their limit, survive the chapter file, and a
// list that is long enough gives every soldier one of its names.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/progress.h"
#include "core/records.h"
#include "core/roster.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "squads/0/data"});
    chapter_count = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("squads/0/data/names.txt", fuzz_bytes(data, size));
    std::vector<std::string> names = read_soldier_names(0);
    for (const std::string &name : names)
        fuzz_check(name.size() <= SOLDIER_NAME_LIMIT && survives_text_line(name) && name != ".",
                   "names within their limit and writable");
    int enough = count_chapter_names();
    fuzz_check(soldier_name_counts[0] == int(names.size()) &&
                   enough == (names.size() >= size_t(MIN_SOLDIER_NAMES)),
               "the names counted");
    if (!enough)
        return 0;
    chapter_allow_females[0] = size % 2;
    reset_chapter_roster(0);
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const std::string &name = soldiers[soldier_index(0, slot)].name;
        fuzz_check(std::find(names.begin(), names.end(), name) != names.end(),
                   "every recruit named from the list");
    }
    return 0;
}
