// Feeds arbitrary bytes to the story text reader as each kind of text (the opening story, the
// epilogue, a briefing, an after-mission text) and to the mission list as a briefing, whose
// first line names the mission. The lines stay within their table and limit.
#include <cstdint>
#include <string>

#include "core/catalogue.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

void check_story(int count) {
    fuzz_check(count >= 0 && count <= STORY_LINE_COUNT, "lines within the table");
    for (int i = 0; i < STORY_LINE_COUNT; i++) {
        fuzz_check(story_lines[i].size() <= 127, "lines within their limit");
        bool end = story_lines[i].empty() || (i == count && story_lines[i] == ".");
        fuzz_check(i < count || end, "nothing after the end but its line");
    }
    for (int i = 0; i < count; i++)
        fuzz_check(story_lines[i] != ".", "the end line is not counted");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes = fuzz_bytes(data, size);
    for (const char *name : {"story", "epilogue", "0", "0b"})
        fuzz_write(("missions/0/" + std::string(name) + ".txt").c_str(), bytes);
    const int kinds[][2] = {{STORY_OPENING, 0}, {STORY_EPILOGUE, 0}, {0, 0}, {0, 1}};
    for (const auto &kind : kinds) {
        check_story(load_story_text(0, kind[0], kind[1]));
        fuzz_check(story_b_variant == kind[1], "the after-mission text noted");
    }
    unload_story_text();
    campaigns[0].mission_count = 0;
    load_mission_names(0);
    fuzz_check(campaigns[0].mission_count == 1 &&
                   campaigns[0].missions[0].name.size() <= MISSION_NAME_LIMIT,
               "the briefing names its mission");
    return 0;
}
