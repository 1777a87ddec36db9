// The content half of the default data set: the language table, soldier names, chapters,
// campaign texts and the mission plan that the maps are built to.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

// One language key with its text and, where the game draws one of two wordings at random, a
// second text (nullptr when the key has only one).
struct LANGUAGE_TEXT {
    const char *key;
    const char *text;
    const char *second;
};

extern const LANGUAGE_TEXT language_texts[];
extern const int language_text_count;

// The game's own limits on the language file.
constexpr int LANGUAGE_KEY_LIMIT = 405;
constexpr int TEXT_LINE_LIMIT = 127;

// The fewest names a shared name list may hold (the game itself needs 10).
constexpr int NAME_COUNT_MINIMUM = 40;

// The campaign slot of the stand-alone single missions.
constexpr int SINGLE_MISSIONS_FOLDER = 29;

// One mission of the data set: where it lives, what it is called and what wins it. The maps
// are made to match: the objective markers and items follow the objective type.
struct MISSION_PLAN {
    int folder;  // campaign folder under missions/ (29 for the single missions)
    int mission; // number in that folder: <mission>.txt, <mission>b.txt, <mission>.map
    const char *name;
    int objective_type;
    int objective_value;
    int round_limit; // 0 none
};

// Six campaign missions and six single missions; together they use every objective type.
inline constexpr MISSION_PLAN mission_plan[] = {
    {0, 0, "Foothold", OBJECTIVE_KILL_ALIENS, 6, 0},
    {0, 1, "Dead Current", OBJECTIVE_OPERATE_ITEMS, 0, 0},
    {0, 2, "Bulkhead Run", OBJECTIVE_SEAL_DOORS, 0, 0},
    {0, 3, "The Black Box", OBJECTIVE_RECOVER, 5, 0},
    {0, 4, "Hold the Spine", OBJECTIVE_PROTECT_AREAS, 0, 10},
    {0, 5, "Heart of the Hive", OBJECTIVE_KILL_LEADER, 0, 0},
    {SINGLE_MISSIONS_FOLDER, 0, "Cleansing Fire", OBJECTIVE_FLAME, 0, 0},
    {SINGLE_MISSIONS_FOLDER, 1, "Lifeboat", OBJECTIVE_ESCAPE, 3, 15},
    {SINGLE_MISSIONS_FOLDER, 2, "Cold Storage", OBJECTIVE_PROTECT_ITEMS, 0, 10},
    {SINGLE_MISSIONS_FOLDER, 3, "Scuttle", OBJECTIVE_DESTROY_ITEMS, 0, 0},
    {SINGLE_MISSIONS_FOLDER, 4, "Last Stand", OBJECTIVE_SURVIVE, 0, 8},
    {SINGLE_MISSIONS_FOLDER, 5, "Beachhead", OBJECTIVE_SECURE, 0, 0},
};
inline constexpr int mission_plan_count = int(sizeof mission_plan / sizeof mission_plan[0]);

// Campaign 0 as written into missions/0/campaign.dat.
struct CAMPAIGN_PLAN {
    const char *id;
    const char *name;
    int random_rotation;
    int random_mirror;
    int tint_1[3]; // red, green, blue; 128 each leaves the colours as drawn
    int tint_2[3];
};
inline constexpr CAMPAIGN_PLAN campaign_plan = {
    "meridian", "The Meridian Hulk", 1, 1, {136, 128, 118}, {130, 126, 124},
};

// Writes `lines`, each ended by "\n", creating the parent folders. False on any error.
bool write_text_file(const std::string &path, const std::vector<std::string> &lines);

// data/language.txt.
bool write_language_files(const std::string &folder);
// data/names.txt and both chapters: settings, and the second chapter's own names and texts.
bool write_name_files(const std::string &folder);
// Every campaign's campaign.dat, briefings, closing texts, story and epilogue with pictures.
bool write_campaign_files(const std::string &folder);

// The lines of the language file (comments, key and text lines, the closing ".").
std::vector<std::string> language_file_lines();
