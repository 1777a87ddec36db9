// Feeds arbitrary bytes to the progress readers: the input's first byte chooses the file
// (data/progress.dat, a campaign's progress.dat or a chapter's), the rest is its text; the other
// two files are good ones. Guarded files are read as given and with their check value made to
// match. Every value read stays within its table and range, and a save read back gives the same.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

const char *const files[] = {"data/progress.dat", "missions/0/progress.dat",
                             "squads/0/progress.dat"};
std::string good[3];

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

bool writable(const std::string &text, size_t limit) {
    return text.size() <= limit && survives_text_line(text);
}

void check_progress() {
    fuzz_check(in_range(current_chapter, -1, chapter_count - 1), "the current chapter exists");
    fuzz_check(in_range(campaign_progress[0], 0, campaigns[0].mission_count),
               "the campaign's progress within its missions");
    fuzz_check(in_range(chapter_campaign[0], -1, campaign_count - 1), "the chapter's campaign");
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &s = soldiers[soldier_index(0, slot)];
        fuzz_check(in_range(s.rank, 0, 5) && in_range(s.portrait, -1, 9) &&
                       in_range(s.award_count, 0, MAX_AWARDS_HELD) && in_range(s.voice_set, 0, 4) &&
                       in_range(s.voice_pitch, 900, 1100) && in_range(s.in_mission, 0, 1) &&
                       in_range(s.sergeant, 0, 1) && in_range(s.addon_count, 0, 4),
                   "careers within their ranges");
        for (int award : s.awards)
            fuzz_check(award == 0 || award == 1, "awards held or not");
        fuzz_check(writable(s.name, SOLDIER_NAME_LIMIT), "names within their limit");
    }
    for (const std::string &name : recent_names[0])
        fuzz_check(writable(name, RECENT_NAME_LIMIT), "recent names within their limit");
    for (int portrait : recent_portraits[0])
        fuzz_check(in_range(portrait, -1, 9), "recent portraits");
}

std::string snapshot() {
    std::string values = std::to_string(current_chapter) + " " +
                         std::to_string(campaign_progress[0]) + " " +
                         std::to_string(chapter_campaign[0]) + "\n";
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &s = soldiers[soldier_index(0, slot)];
        values += s.name + "\n";
        for (int v : {s.in_mission, s.kills, s.melees, s.missions, s.rank, s.sergeant, s.activity,
                      s.portrait, s.casualty_free_missions, s.addon_count, s.voice_set,
                      s.voice_pitch, s.sex, s.award_count})
            values += std::to_string(v) + " ";
        for (int v : s.scars)
            values += std::to_string(v);
        for (int v : s.bullet_holes)
            values += std::to_string(v);
        for (int v : s.addons)
            values += std::to_string(v);
        for (int v : s.awards)
            values += std::to_string(v);
        values += "\n";
    }
    for (const std::string &name : recent_names[0])
        values += name + "\n";
    for (int portrait : recent_portraits[0])
        values += std::to_string(portrait) + " ";
    return values;
}

void read_check_and_save_again(int kind, const std::string &bytes, bool chapter_file) {
    for (int i = 0; i < 3; i++)
        fuzz_write(files[i], i == kind ? bytes : good[i]);
    // Read last, the chapter file would hide the campaign file's check value.
    if (!chapter_file)
        std::remove(files[2]);
    load_progress();
    check_progress();
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        soldiers[soldier_index(0, slot)].status = SOLDIER_OFF_MAP;
    save_progress();
    std::string saved = snapshot();
    load_progress();
    check_progress();
    fuzz_check(snapshot() == saved, "saved progress reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0", "squads/0/data"});
    std::string names;
    // Enough names that a fresh roster never has to draw long for one not used of late.
    for (int i = 0; i < 40; i++)
        names += "Trooper " + std::to_string(i) + "\n";
    fuzz_write("squads/0/data/names.txt", names + ".\n");
    fuzz_write("squads/0/settings.txt", "NAME\nIron Wardens\n.\n");
    chapter_count = 1;
    count_chapter_names();
    campaign_count = 1;
    campaigns[0].id = "derelict";
    campaigns[0].name = "The Long Dark";
    campaigns[0].mission_count = 5;
    load_chapter_settings(0);
    reset_chapter_roster(0);
    current_chapter = 0;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 2;
    save_progress();
    for (int i = 0; i < 3; i++)
        good[i] = fuzz_read(files[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    int kind = data[0] % 3;
    std::string bytes = fuzz_bytes(data + 1, size - 1);
    read_check_and_save_again(kind, bytes, kind != 1);
    if (kind == 0)
        return 0;
    // The check value of the file just read, made to match: its values are tried too.
    for (int i = 0; i < 3; i++)
        fuzz_write(files[i], i == kind ? bytes : good[i]);
    if (kind == 1)
        std::remove(files[2]);
    last_check_value_read = CHECK_VALUE_READ{};
    load_progress();
    std::string matching = with_matching_check_value(bytes);
    if (!matching.empty() && matching != bytes)
        read_check_and_save_again(kind, matching, kind != 1);
    return 0;
}
