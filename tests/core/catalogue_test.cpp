/*
 * Tests the loaders that turn the game folder's text files into the campaign, soldier name,
 * chapter and story globals. Each test makes a TempGameFolder first, writes small files into it,
 * calls a loader and then looks at the globals it filled. The campaign tests load the language
 * before the list, because the single missions and the untitled missions take their names from it.
 * The globals outlive a load, so several checks ask that a value from an earlier one is gone or,
 * where promised, left alone.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>

#include "core/catalogue.h"
#include "core/records.h"
#include "core/text.h"
#include "tests/support/test_support.h"

namespace {

const char *LANGUAGE = "SINGLE_MISSIONS\nSingle Missions\nUNTITLED_MISSION\nUntitled Mission\n.\n";

// The names run from 0 to count - 1 and the "." line closes the list, so a count of 10 ends with
// number 9.
std::string numbered_names(const std::string &prefix, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += prefix + std::to_string(i) + "\n";
    return text + ".\n";
}

// A picture whose width tells which file it came from.
void write_picture(const std::string &path, int width) {
    BITMAP *picture = create_bitmap_ex(32, width, 2);
    clear_to_color(picture, 0);
    save_bitmap(path.c_str(), picture, nullptr);
    destroy_bitmap(picture);
}

} // namespace

TEST(Catalogue, CampaignsMissionsAndSingleMissions) {
    TempGameFolder folder;
    folder.write("data/language.txt", LANGUAGE);
    load_language(0);
    folder.write("missions/0/campaign.dat", "first\nThe Long Dark\n");
    folder.write("missions/0/0.txt", "Cold Start\nline\n.\n");
    folder.write("missions/0/1.map", "15\n");
    folder.write("missions/0/3.txt", "Never Reached\n.\n"); // mission 2 is missing
    // After the name come the rotation, the mirror and two colours of three parts each. Here the 0
    // turns rotation off, while the mirror keeps its default of 1.
    folder.write("missions/1/campaign.dat", "second\nSingle Missions\n0\n.\n1\n");
    folder.write("missions/2/campaign.dat", "third\nHulk\n.\n0\n");
    folder.write("missions/3/campaign.dat", "fourth\nTinted\n1\n0\n255\n0\n0\n0\n0\n255\n");
    folder.write("missions/5/campaign.dat", "sixth\nBeyond The Gap\n");
    // This folder lies beyond the gap and has no campaign.dat, yet its missions are loaded;
    // campaign_count leaves the entry out.
    folder.write("missions/29/0.map", "15\n");
    folder.write("missions/29/1.txt", "Lone Patrol\n.\n");
    load_campaign_list();

    EXPECT_EQ(campaign_count, 4);
    EXPECT_EQ(campaigns[0].id, "first");
    EXPECT_EQ(campaigns[0].name, "The Long Dark");
    EXPECT_EQ(campaigns[0].mission_count, 2);
    EXPECT_EQ(campaigns[0].missions[0].name, "Cold Start");
    EXPECT_EQ(campaigns[0].missions[1].name, "Untitled Mission 2");
    EXPECT_EQ(campaigns[0].random_rotation, 1);
    EXPECT_EQ(campaigns[0].random_mirror, 1);
    EXPECT_EQ(campaigns[0].tint_1, 0);
    EXPECT_LT(campaigns[0].tileset_seed, 10);

    // A campaign named exactly like the single missions gets its next-to-last character blanked,
    // which keeps the two names different.
    EXPECT_EQ(campaigns[1].name, "Single Missio s");
    EXPECT_EQ(campaigns[1].random_rotation, 0);
    EXPECT_EQ(campaigns[1].random_mirror, 1); // "." ended the groups
    EXPECT_EQ(campaigns[2].random_rotation, 1);
    EXPECT_EQ(campaigns[3].random_rotation, 1);
    EXPECT_EQ(campaigns[3].random_mirror, 0);
    // makecol packs the parts for the current pixel format, so the expected colour is built the
    // same way and not written as a number.
    EXPECT_EQ(campaigns[3].tint_1, makecol(255, 0, 0));
    EXPECT_EQ(campaigns[3].tint_2, makecol(0, 0, 255));
    EXPECT_EQ(campaigns[4].mission_count, 0);

    const CAMPAIGN &singles = campaigns[SINGLE_MISSIONS_CAMPAIGN];
    EXPECT_EQ(singles.name, "Single Missions");
    EXPECT_EQ(singles.mission_count, 2);
    EXPECT_EQ(singles.missions[0].name, "Untitled Mission 1");
    EXPECT_EQ(singles.missions[1].name, "Lone Patrol");
}

// A one-letter name has no next-to-last character to blank, so it stays equal to the single
// missions' name.
TEST(Catalogue, ShortNamesEqualToTheSingleMissionsAreLeftAlone) {
    TempGameFolder folder;
    folder.write("data/language.txt", "SINGLE_MISSIONS\nS\n.\n");
    load_language(0);
    folder.write("missions/0/campaign.dat", "x\nS\n");
    load_campaign_list();
    EXPECT_EQ(campaigns[0].name, "S");
    EXPECT_EQ(campaigns[0].mission_count, 0);
}

TEST(Catalogue, NoCampaignFolderLeavesOnlyTheSingleMissions) {
    TempGameFolder folder;
    folder.write("data/language.txt", LANGUAGE);
    load_language(0);
    folder.write("missions/29/0.map", "15\n");
    load_campaign_list();
    EXPECT_EQ(campaign_count, 0);
    EXPECT_EQ(campaigns[SINGLE_MISSIONS_CAMPAIGN].mission_count, 1);
}

TEST(SoldierNames, CountsAndReadsEveryChaptersList) {
    TempGameFolder folder;
    std::string long_name(60, 'q');
    folder.write("data/names.txt", numbered_names("Shared ", 10));
    folder.write("squads/0/data/names.txt", long_name + "\n" + numbered_names("Own ", 11));
    folder.write("squads/2/data/names.txt", numbered_names("Few ", 9));
    chapter_count = 2;
    // The result is 1 when every counted chapter has at least 10 names. Chapter 0 has the long
    // name and eleven others, 12 in all; chapter 1 has no list of its own.
    EXPECT_EQ(count_chapter_names(), 1);
    EXPECT_EQ(check_chapter_names(), nullptr);
    EXPECT_EQ(soldier_name_counts[0], 12);
    EXPECT_EQ(soldier_name_counts[1], 10); // the shared list
    EXPECT_EQ(read_soldier_name(0, 0), long_name);
    // The long name holds index 0, which moves "Own 3" to index 4.
    EXPECT_EQ(read_soldier_name(0, 4), "Own 3");
    EXPECT_EQ(read_soldier_name(1, 9), "Shared 9");
    EXPECT_EQ(read_soldier_name(1, 10), "ERROR");
    EXPECT_EQ(read_soldier_name(1, -1), "");

    chapter_count = 4;
    // A planted count shows where the counting stops: chapter 2 has only 9 names, so chapter 3
    // must keep the 77.
    soldier_name_counts[3] = 77;
    EXPECT_EQ(count_chapter_names(), 0);
    EXPECT_EQ(soldier_name_counts[2], 9);
    EXPECT_EQ(soldier_name_counts[3], 77); // later chapters are not counted
    EXPECT_STREQ(check_chapter_names(), "Less than 10 soldier names a names.txt file.");

    // A list without its closing line ends with the file.
    folder.write("squads/2/data/names.txt", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    chapter_count = 3;
    EXPECT_EQ(count_chapter_names(), 1);
    EXPECT_EQ(read_soldier_name(2, 9), "j");
    // chapter_count is a global, so it is put back for the tests that run after this one in the
    // same process.
    chapter_count = 0;
}

TEST(ChapterSettings, NameAndFlagsUntilAnUnknownLine) {
    TempGameFolder folder;
    folder.write("squads/0/settings.txt",
                 "ALLOW FEMALES\nNAME\nIron Wardens\nSTATIC MOVEMENT\n.\n");
    folder.write("squads/1/settings.txt", "ONLY SERGEANTS\nCOLOUR\nALLOW FEMALES\n");
    // The planted 1 must be cleared by the load: "COLOUR" is unknown and ends the reading, so the
    // "ALLOW FEMALES" below it does not count.
    chapter_allow_females[1] = 1;
    load_chapter_settings(0);
    load_chapter_settings(1);
    load_chapter_settings(2);
    EXPECT_EQ(chapter_names[0], "Iron Wardens");
    EXPECT_EQ(chapter_allow_females[0], 1);
    EXPECT_EQ(chapter_static_movement[0], 1);
    EXPECT_EQ(chapter_only_sergeants[0], 0);
    EXPECT_EQ(chapter_names[1], "No name");
    EXPECT_EQ(chapter_only_sergeants[1], 1);
    EXPECT_EQ(chapter_allow_females[1], 0);
    EXPECT_EQ(chapter_names[2], "No name");
}

TEST(StoryText, LinesAndPicturesOfEachKind) {
    TempGameFolder folder;
    folder.write("missions/4/3.txt", "Mission Name\none\ntwo\nthree\n.\nafter the end\n");
    folder.write("missions/4/3b.txt", "won\n.\n");
    folder.write("missions/4/story.txt", "it began\nlong ago");
    write_picture("missions/4/3_0.bmp", 3);
    write_picture("missions/4/3b_1.bmp", 4); // not the after-mission text's name
    write_picture("missions/4/3bb_1.bmp", 5);
    write_picture("missions/4/story_4.bmp", 6);
    write_picture("missions/4/epilogue_0.bmp", 7);

    // The first line of a mission's text is its name and is left out; the after-mission and
    // opening texts have no such line. The result counts the lines before the ".", which itself
    // stays in story_lines.
    EXPECT_EQ(load_story_text(4, 3, 0), 3);
    EXPECT_EQ(story_lines[0], "one");
    EXPECT_EQ(story_lines[3], ".");
    EXPECT_EQ(story_lines[4], "");
    EXPECT_EQ(story_b_variant, 0);
    ASSERT_NE(story_pictures[0], nullptr);
    EXPECT_EQ(story_pictures[0]->w, 3);
    EXPECT_EQ(story_pictures[1], nullptr);

    EXPECT_EQ(load_story_text(4, 3, 1), 1);
    EXPECT_EQ(story_lines[0], "won");
    EXPECT_EQ(story_lines[3], ""); // the earlier text is gone
    EXPECT_EQ(story_b_variant, 1);
    EXPECT_EQ(story_pictures[0], nullptr);
    ASSERT_NE(story_pictures[1], nullptr);
    EXPECT_EQ(story_pictures[1]->w, 5);

    EXPECT_EQ(load_story_text(4, STORY_OPENING, 0), 2); // no closing line: the file's end
    EXPECT_EQ(story_lines[1], "long ago");
    ASSERT_NE(story_pictures[4], nullptr);
    EXPECT_EQ(story_pictures[4]->w, 6);

    EXPECT_EQ(load_story_text(4, STORY_EPILOGUE, 0), 0); // missing text, picture or not
    EXPECT_EQ(story_b_variant, 0);
    // Loading a text that exists sets story_b_variant to 1, so the next load, which finds none,
    // has something to reset.
    load_story_text(4, 3, 1);
    EXPECT_EQ(load_story_text(4, 8, 1), 0);
    EXPECT_EQ(story_b_variant, 0);

    std::string many = "Name\n";
    for (int i = 0; i < 200; i++)
        many += "line " + std::to_string(i) + "\n";
    folder.write("missions/4/5.txt", many);
    EXPECT_EQ(load_story_text(4, 5, 0), STORY_LINE_COUNT);
    EXPECT_EQ(story_lines[STORY_LINE_COUNT - 1], "line 169");
    unload_story_text();
    EXPECT_EQ(story_pictures[0], nullptr);
    EXPECT_EQ(story_lines[0], "");
}
