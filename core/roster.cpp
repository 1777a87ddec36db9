// The squad roster: recruits, veterans, addons, awards and ranks.
#include "core/roster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/stats.h"
#include "core/text.h"

// Creates, replaces and promotes the soldiers kept in the shared soldiers table. create_soldier
// resets a slot in place, then fills it from the chapter's settings: sex first, because the later
// name and portrait draws read it. Names and portraits are drawn by retrying against short lists
// of recent picks, held per chapter and updated on each pick. copy_soldier moves a career between
// slots of one chapter, while grant_random_addon and compute_soldier_rank work on the current
// chapter's squad.
const char *const built_in_names[BUILT_IN_NAME_COUNT] = {"Tamsin Vale", "Orrin Kade", "Maren Holt",
                                                         "Jory Quill"};

bool is_built_in_name(const std::string &name) {
    for (const char *built_in : built_in_names)
        if (name == built_in)
            return true;
    return false;
}

namespace {

// The draw limits bound the retry loops below, which would otherwise never end once nothing unused
// is left to draw.
constexpr int NAME_DRAWS = 1000;
constexpr int PORTRAIT_DRAWS = 1000;
constexpr int ADDON_DRAWS = 100;
constexpr int MAX_VOICE_SETS = 5;
constexpr int VOICE_PITCH_STEPS = 3; // 900, 1000, 1100
constexpr int VOICE_PITCH_PLAIN = 1000;
constexpr int ADDON_WITH_VARIANT = 7;

int random_voice_pitch() {
    return (game_rand() % VOICE_PITCH_STEPS + 9) * 100;
}

// squads/<n>/vo/voices.txt: how many voice sets the chapter has and whether they vary in pitch.
// Without the file every chapter has five sets at three pitches.
void choose_voice(int chapter, SOLDIER &soldier) {
    FILE *file =
        fopen(make_path("txt", "squads", make_int_string(chapter).c_str(), "vo", "voices"), "r");
    if (!file) {
        soldier.voice_set = game_rand() % MAX_VOICE_SETS;
        soldier.voice_pitch = random_voice_pitch();
        return;
    }
    // The plain pitch stands unless a later VARIABLE FREQUENCY line replaces it.
    soldier.voice_pitch = VOICE_PITCH_PLAIN;
    std::string line;
    while (read_whole_line(file, line, 255)) {
        if (line == "VOICES") {
            int sets = text_to_int(read_text_line(file, 255).c_str());
            // Held to 1..5, so the remainder below never divides by zero: 0 sets counts as 1, 9
            // sets as 5.
            sets = sets < 1 ? 1 : (sets > MAX_VOICE_SETS ? MAX_VOICE_SETS : sets);
            soldier.voice_set = game_rand() % sets;
        } else if (line == "VARIABLE FREQUENCY") {
            soldier.voice_pitch = random_voice_pitch();
        } else {
            break; // "." or a line this game does not know
        }
    }
    fclose(file);
}

bool is_fixed_roster(int chapter) {
    return soldier_name_counts[chapter] == MIN_SOLDIER_NAMES;
}

// Searches the recent names of every chapter, not just the recruit's own, so two chapters do not
// field the same name close together.
bool is_recent_name(const std::string &name) {
    for (int chapter = 0; chapter < chapter_count && chapter < MAX_CHAPTERS; chapter++)
        for (const std::string &recent : recent_names[chapter])
            if (recent == name)
                return true;
    return false;
}

// pick_random can give n itself; a table of n entries must not be read past its end.
int pick_index(int n) {
    int value = pick_random(n);
    return value >= n ? n - 1 : value;
}

} // namespace

void create_soldier(int chapter, int slot, int free_name) {
    SOLDIER &soldier = soldiers[soldier_index(chapter, slot)];
    soldier.in_mission = 0;
    soldier.kills = 0;
    soldier.melees = 0;
    soldier.missions = 0;
    soldier.activity = 0;
    soldier.casualty_free_missions = 0;
    soldier.status = SOLDIER_OFF_MAP;
    // -1 means no portrait chosen yet. Only sergeants, or anyone in a chapter of sergeants only,
    // get one at the end; copy_soldier draws one for the rest when they move up.
    soldier.portrait = -1;
    if (chapter_allow_females[chapter]) {
        // The rare draw of 2 would also name a third voice set.
        soldier.sex = is_fixed_roster(chapter) ? slot % TEAM_SIZE : pick_index(2);
        soldier.voice_set = soldier.sex;
    }
    // Runs after the sex is set: the voice set equal to the sex survives only when voices.txt
    // exists but gives no VOICES count.
    choose_voice(chapter, soldier);
    for (int &scar : soldier.scars)
        scar = 0;
    for (int &hole : soldier.bullet_holes)
        hole = 0;
    for (int &addon : soldier.addons)
        addon = 0;
    soldier.addon_count = 0;
    if (free_name)
        soldier.name.clear();
    // A longer list is drawn from at random; a list of the minimum size gives each slot the name
    // at its own position.
    if (soldier_name_counts[chapter] > MIN_SOLDIER_NAMES)
        pick_unique_soldier_name(chapter, slot);
    else
        store_text(soldier.name, read_soldier_name(chapter, slot), SOLDIER_NAME_LIMIT);
    soldier.sergeant = is_sergeant_slot(slot) ? 1 : 0;
    soldier.rank = soldier.sergeant;
    for (int &award : soldier.awards)
        award = 0;
    soldier.award_count = 0;
    // Needs the final name and the cleared awards, so it comes after both. award_count has to
    // match the flags set.
    if (is_built_in_name(soldier.name)) {
        soldier.awards[AWARD_NAMED] = 1;
        soldier.award_count = 1;
    }
    if (is_sergeant_slot(slot) || chapter_only_sergeants[chapter])
        soldier.portrait = is_fixed_roster(chapter) ? slot : pick_random_portrait(chapter, slot);
}

void pick_unique_soldier_name(int chapter, int slot) {
    SOLDIER &soldier = soldiers[soldier_index(chapter, slot)];
    int count = soldier_name_counts[chapter];
    if (count <= 0)
        return;
    std::vector<std::string> names = read_soldier_names(chapter);
    // At least 1, so a one-name list does not divide by zero. Where females are allowed the list
    // is split by sex: with 8 names, sex 0 draws 0..3 and the other 4..7.
    int half = count / 2 > 0 ? count / 2 : 1;
    // If every draw hits a recent name, the last one drawn is kept, so a repeat is possible but
    // the slot still gets a name.
    for (int draw = 0; draw < NAME_DRAWS; draw++) {
        int index;
        if (!chapter_allow_females[chapter])
            index = game_rand() % count;
        else
            index = game_rand() % half + (soldier.sex == 0 ? 0 : count / 2);
        // The list may hold fewer names than were counted at start-up.
        store_text(soldier.name, index < static_cast<int>(names.size()) ? names[index] : "ERROR",
                   SOLDIER_NAME_LIMIT);
        if (!is_recent_name(soldier.name))
            break;
    }
    // Shifts from the oldest end so no entry is overwritten before it is copied; the newest name
    // goes in at 0 and the oldest drops out.
    std::string *recent = recent_names[chapter];
    for (int i = RECENT_NAME_COUNT - 1; i > 0; i--)
        recent[i] = recent[i - 1];
    store_text(recent[0], soldier.name, RECENT_NAME_LIMIT);
}

int pick_random_portrait(int chapter, int slot) {
    const SOLDIER &soldier = soldiers[soldier_index(chapter, slot)];
    int *recent = recent_portraits[chapter];
    int portrait = 0;
    // Only this chapter's recent portraits count here. With females allowed, sex 0 draws 0..4 and
    // the other 5..9; when the draws run out the last portrait is used even if recent.
    for (int draw = 0; draw < PORTRAIT_DRAWS; draw++) {
        if (!chapter_allow_females[chapter])
            portrait = pick_index(PORTRAIT_COUNT);
        else
            portrait = pick_index(PORTRAIT_COUNT / 2) + (soldier.sex == 0 ? 0 : PORTRAIT_COUNT / 2);
        bool used = false;
        for (int i = 0; i < RECENT_PORTRAIT_COUNT; i++)
            used = used || recent[i] == portrait;
        if (!used)
            break;
    }
    for (int i = RECENT_PORTRAIT_COUNT - 1; i > 0; i--)
        recent[i] = recent[i - 1];
    recent[0] = portrait;
    return portrait;
}

void copy_soldier(int chapter, int from, int to) {
    const SOLDIER &source = soldiers[soldier_index(chapter, from)];
    SOLDIER &target = soldiers[soldier_index(chapter, to)];
    target.melees = source.melees;
    target.kills = source.kills;
    target.rank = source.rank;
    target.missions = source.missions;
    // A source without a portrait gets one drawn for the target slot, by the target's own sex,
    // since sex is not copied.
    target.portrait = source.portrait != -1 ? source.portrait : pick_random_portrait(chapter, to);
    target.activity = source.activity;
    target.casualty_free_missions = source.casualty_free_missions;
    std::copy(std::begin(source.scars), std::end(source.scars), target.scars);
    std::copy(std::begin(source.bullet_holes), std::end(source.bullet_holes), target.bullet_holes);
    std::copy(std::begin(source.addons), std::end(source.addons), target.addons);
    target.addon_count = source.addon_count;
    std::copy(std::begin(source.awards), std::end(source.awards), target.awards);
    target.award_count = source.award_count;
    store_text(target.name, source.name, SOLDIER_NAME_LIMIT);
}

void grant_random_addon(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    // A soldier who already has every addon leaves the loop unchanged.
    for (int draw = 0; draw < ADDON_DRAWS; draw++) {
        int addon = game_rand() % ADDON_COUNT;
        if (soldier.addons[addon])
            continue;
        // Any non-zero value marks the addon as held; this one also stores which of three
        // variants, 1 to 3.
        soldier.addons[addon] = addon == ADDON_WITH_VARIANT ? game_rand() % 3 + 1 : 1;
        soldier.addon_count++;
        return;
    }
}

int compute_soldier_rank(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    // The dead keep the rank they had and cannot raise the best-rank statistic.
    if (soldier.status == SOLDIER_DEAD)
        return soldier.rank;
    struct RANK_STEP {
        int missions, kills, rank;
    };
    // Ordered from the highest rank down, since the first row with both thresholds met wins: 8
    // missions and 20 kills miss the 10/50 and 7/30 rows and give rank 3.
    static const RANK_STEP steps[] = {{10, 50, 5}, {7, 30, 4}, {4, 15, 3}, {2, 5, 2}, {1, 2, 1}};
    // Stays as the result when no row is met, so a new sergeant keeps rank 1.
    int rank = soldier.rank;
    for (const RANK_STEP &step : steps)
        if (soldier.missions >= step.missions && soldier.kills >= step.kills) {
            rank = step.rank;
            break;
        }
    // Saves the statistics only when the record is beaten, not on every call.
    if (rank > stat_best_rank) {
        stat_best_rank = rank;
        save_stats();
    }
    return rank;
}
