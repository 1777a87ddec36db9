// A game folder with three chapters' name lists and the award texts, for the roster's and the
// awards' tests.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "core/catalogue.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/stats.h"
#include "core/text.h"
#include "tests/support/test_support.h"

inline std::string names(const std::string &prefix, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += prefix + std::to_string(i) + "\n";
    return text;
}
inline std::string names_list(const std::string &prefix, int count) {
    return names(prefix, count) + ".\n";
}

// Chapter 0 draws from 30 names, chapter 1 is a fixed roster of 10, chapter 2 allows females
// and has 20 names: the first half men's, the second women's.
struct RosterFixture : testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        folder.write("data/keep", "");
        folder.write("squads/0/data/names.txt", names_list("Trooper ", 30));
        folder.write("squads/1/data/names.txt", names_list("Fixed ", 10));
        folder.write("squads/2/data/names.txt", names("Man ", 10) + names_list("Woman ", 10));
        folder.write("data/language.txt", "SGT\nSgt. \nCOMMANDER_AWARD1\nearns the\n"
                                          "COMMANDER_AWARD2\nis stripped of every honour\n"
                                          "AWARD_4\nEagle Eye\n.\n");
        load_language(0);
        chapter_count = 3;
        ASSERT_EQ(count_chapter_names(), 1);
        for (int chapter = 0; chapter < MAX_CHAPTERS; chapter++) {
            reset_chapter_tables(chapter);
            chapter_only_sergeants[chapter] = 0;
            chapter_allow_females[chapter] = 0;
        }
        chapter_allow_females[2] = 1;
        game_srand(7);
        reset_stats();
    }
    void TearDown() override {
        chapter_count = 0;
        current_chapter = -1;
        reset_stats();
    }
    SOLDIER &soldier(int chapter, int slot) { return soldiers[soldier_index(chapter, slot)]; }
};
