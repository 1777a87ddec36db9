// Feeds arbitrary bytes to the voice-set reader as squads/0/vo/voices.txt while a roster is
// recruited: every soldier gets one of the five voice sets at one of the three pitches.
#include <cstdint>
#include <string>

#include "core/records.h"
#include "core/roster.h"
#include "fuzz/support/fuzz_support.h"

// Enough names that a recruit never has to draw long for one not used of late.
constexpr int NAME_COUNT = 40;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "squads/0/vo"});
    std::string names;
    for (int i = 0; i < NAME_COUNT; i++)
        names += "Name " + std::to_string(i) + "\n";
    fuzz_write("data/names.txt", names + ".\n");
    chapter_count = 1;
    soldier_name_counts[0] = NAME_COUNT;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("squads/0/vo/voices.txt", fuzz_bytes(data, size));
    reset_chapter_tables(0); // every input drawing from the whole list
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        create_soldier(0, slot, 1);
        const SOLDIER &soldier = soldiers[soldier_index(0, slot)];
        fuzz_check(soldier.voice_set >= 0 && soldier.voice_set < 5, "one of the voice sets");
        fuzz_check(soldier.voice_pitch == 900 || soldier.voice_pitch == 1000 ||
                       soldier.voice_pitch == 1100,
                   "one of the pitches");
    }
    return 0;
}
