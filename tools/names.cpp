// Soldier names and the two chapters' settings and texts.
#include <string>
#include <vector>

#include "tools/content.h"

// The shared list: surnames, as the first chapter's soldiers go by them; short enough for the
// squad panel, where a sergeant's title and the name share one narrow line.
static const char *const shared_names[] = {
    "Aldane",  "Brakken", "Corvell", "Dastrow", "Ebberly", "Farrand", "Garrow",  "Hallor",
    "Iveson",  "Jarnek",  "Kestrin", "Lowther", "Marrick", "Nordane", "Ostrell", "Pellan",
    "Quarrie", "Redmane", "Sallow",  "Tarrant", "Ulvik",   "Varro",   "Wendle",  "Yarrow",
    "Zelko",   "Ambrin",  "Brodric", "Calder",  "Dunmore", "Evert",   "Falke",   "Greave",
    "Holm",    "Ironsby", "Jessop",  "Krall",   "Lockard", "Morrow",  "Nastrel", "Orme",
    "Prideau", "Quillon", "Rooker",  "Stahlen", "Thorne",  "Vantor",  "Weir",    "Yoskov",
};

// The second chapter takes women into its ranks: the game draws men from the first half of its
// list and women from the second, so both halves are the same length. Its soldiers go by their
// given names.
static const char *const cohort_men[] = {
    "Teodor", "Anselm", "Davor", "Emil",  "Fenn", "Gregor", "Hale",  "Ivo",   "Jonas", "Kasimir",
    "Lothar", "Marek",  "Niall", "Oskar", "Pavo", "Ruben",  "Silas", "Tobin", "Ulric", "Viktor",
};
static const char *const cohort_women[] = {
    "Anja",  "Brigid", "Celeste", "Dagny", "Edda", "Freya", "Greta", "Hilde",  "Ines",   "Juno",
    "Katya", "Liesl",  "Mira",    "Nadia", "Oona", "Petra", "Runa",  "Sabine", "Tamsin", "Vesna",
};

// A few of the second chapter's own words, laid over the shared texts.
static const LANGUAGE_TEXT cohort_texts[] = {
    {"COMMANDER_TITLE", "EMBER COMMAND", nullptr},
    {"SGT", "Ldr ", nullptr},
    {"IG_SHOULDER_SERGEANT", "LDR", nullptr},
    {"IG_POPUP_MISSIONACC", "THE EMBER HOLDS", nullptr},
    {"IG_POPUP_MISSIONFAIL", "THE EMBER IS SNUFFED", nullptr},
    {"CC_CHOOSE", "LIGHT THE EMBER", nullptr},
    {"DEBRIEF_SQ1_ALL", "Alpha: the flame burns on", "Alpha: none extinguished"},
    {"DEBRIEF_SQ2_ALL", "Bravo: the flame burns on", "Bravo: none extinguished"},
};

template <size_t N>
static void append_all(std::vector<std::string> &lines, const char *const (&names)[N]) {
    lines.insert(lines.end(), names, names + N);
}

bool write_name_files(const std::string &folder) {
    static_assert(sizeof shared_names / sizeof shared_names[0] >= NAME_COUNT_MINIMUM);
    static_assert(sizeof cohort_men == sizeof cohort_women);

    std::vector<std::string> shared;
    append_all(shared, shared_names);
    shared.push_back(".");

    std::vector<std::string> cohort;
    append_all(cohort, cohort_men);
    append_all(cohort, cohort_women);
    cohort.push_back(".");

    std::vector<std::string> overlay = {"// The Ember Cohort's own words."};
    for (const LANGUAGE_TEXT &entry : cohort_texts) {
        overlay.push_back(entry.key);
        overlay.push_back(entry.text);
        if (entry.second) {
            overlay.push_back(entry.key);
            overlay.push_back(entry.second);
        }
    }
    overlay.push_back(".");

    return write_text_file(folder + "/data/names.txt", shared) &&
           write_text_file(folder + "/squads/0/settings.txt", {"NAME", "Iron Lanterns", "."}) &&
           write_text_file(folder + "/squads/1/settings.txt",
                           {"NAME", "Ember Cohort", "ALLOW FEMALES", "."}) &&
           write_text_file(folder + "/squads/1/data/names.txt", cohort) &&
           write_text_file(folder + "/squads/1/data/language.txt", overlay);
}
