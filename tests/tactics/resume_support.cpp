// Shared helpers of the tests of the mission in progress.
#include "tests/tactics/resume_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "core/files.h"
#include "core/program.h"
#include "core/records.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/resume.h"
#include "tactics/setup.h"

// Prepares a campaign for saving, restarts the game from its saved file, and turns missions into
// text for tests to compare or alter. The restart wipes the squad, mission and enemies before
// loading, so that old values in memory cannot hide what the file failed to give back. The text
// helpers build on each other: the running mission is captured and written out, its check lines
// can be stripped before a comparison, and an edited value can be given a matching check.
void start_saved_campaign() {
    campaign_count = 1;
    campaigns[0].mission_count = 1;
    chapter_count = 1;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 0;
    single_campaign_sel = single_mission_sel = -1;
    std::filesystem::create_directories("data");
    std::filesystem::create_directories("missions/0");
}

void resume_from_fresh_start(bool mission_start, bool keep_careers) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = current_soldier(slot);
        SOLDIER career = soldier;
        // With keep_careers the fields copied back below outlive the wipe; without it the squad's
        // records start blank.
        soldier = SOLDIER{};
        if (keep_careers) {
            soldier.name = career.name;
            soldier.rank = career.rank;
            soldier.missions = career.missions;
            soldier.sergeant = career.sergeant;
            soldier.portrait = career.portrait;
            soldier.sex = career.sex;
            soldier.voice_set = career.voice_set;
            soldier.voice_pitch = career.voice_pitch;
            soldier.in_mission = career.in_mission;
        }
        soldier.status = SOLDIER_OFF_MAP;
        soldier.x = soldier.y = soldier.carried_item = -1;
    }
    close_mission(); // as after the start-up load
    reset_mission_state();
    for (int e = 0; e < MAX_ENEMIES; e++)
        remove_enemy(e, 0);
    // Neither index is valid, so the load has to supply both.
    current_campaign = current_mission = -1;
    // A failed load records a fatal failure and leaves only this function, before any set-up or
    // round start.
    ASSERT_EQ(load_game_in_progress(), 1);
    resumed_game = 1;
    if (mission_start)
        start_mission();
    else
        setup_mission();
    start_round();
}

std::string saved_text_of_running_mission() {
    // The static record is reused, so it is reset first to keep out values from an earlier call.
    static SAVED_MISSION saved;
    saved = SAVED_MISSION{};
    capture_saved_mission(saved);
    return write_saved_mission(saved, 0);
}

static std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string without_check_value(const std::string &text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text[at] != '/')
            kept.append(text, at, end - at);
        at = end;
    }
    // The check value, its two fillers and the closing ".".
    size_t cut = kept.size();
    // Cuts one line off the end per pass; with fewer than four lines nothing is left.
    for (int line = 0; line < 4 && cut > 0; line++) {
        // Searching from cut - 2 steps over the last line's own newline: "a\nb\n" has cut 4, finds
        // the feed at 1 and leaves "a\n".
        size_t feed = cut >= 2 ? kept.rfind('\n', cut - 2) : std::string::npos;
        cut = feed == std::string::npos ? 0 : feed + 1;
    }
    kept.resize(cut);
    return kept;
}

std::string first_difference(const std::string &a, const std::string &b) {
    if (a == b)
        return "";
    std::vector<std::string> left = lines_of(a), right = lines_of(b);
    std::string section;
    for (size_t i = 0; i < left.size() || i < right.size(); i++) {
        std::string l = i < left.size() ? left[i] : "(end)";
        std::string r = i < right.size() ? right[i] : "(end)";
        if (l != r)
            return "line " + std::to_string(i + 1) + section + ": " + l + " against " + r;
        // Updated after the comparison, so a difference is reported under the last comment line
        // both texts share.
        if (l.compare(0, 2, "//") == 0)
            section = " after " + l;
    }
    return "";
}

std::string with_matching_check(const std::string &text) {
    static SAVED_MISSION scratch;
    last_check_value_read = CHECK_VALUE_READ{};
    // Read only for the check position and sum it records; the result is ignored, since an edited
    // text may not match its check.
    read_saved_mission(text, scratch);
    const CHECK_VALUE_READ &read = last_check_value_read;
    if (read.start < 0 || size_t(read.end) > text.size())
        return text;
    return text.substr(0, read.start) + std::to_string(scale_check_value(read.sum)) + "\n" +
           text.substr(read.end);
}

std::string with_value_after(const std::string &text, const std::string &marker, int n,
                             const std::string &value, bool match) {
    size_t at = text.find(marker + "\n");
    EXPECT_NE(at, std::string::npos) << marker;
    if (at == std::string::npos)
        return text;
    // With n = 1 this stops at the line just below the marker, with n = 2 at the one after.
    for (int i = 0; i < n; i++)
        at = text.find('\n', at) + 1;
    size_t end = text.find('\n', at);
    std::string changed = text.substr(0, at) + value + text.substr(end);
    return match ? with_matching_check(changed) : changed;
}
