/*
 * Tests how rosters, campaign progress, the current chapter and the statistics are saved and
 * loaded, including damaged, older and out-of-range files. Most tests change the global game
 * state, call save_progress() or save_stats(), then alter the memory or the file's text and load
 * again to see what survives. Saving is more than writing: save_progress() also replaces dead
 * soldiers and closes up the ranks, so several tests look at the roster in memory right after it.
 * The fixture builds a small game folder and resets the globals, which would otherwise carry over
 * from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/stats.h"
#include "tests/support/test_support.h"

namespace {

// Replaces line `index` (from 0) of a file's text.
std::string with_line(const std::string &text, int index, const std::string &line) {
    // `start` and `end` enclose the old line without its line end, so `line` is given without one
    // too. For "a\nb\nc\n", index 1 and "X" they are 2 and 3, and the result is "a\nX\nc\n". The
    // line must exist and end in a line end: without one, `end` is npos and substr() throws.
    size_t start = 0;
    for (int i = 0; i < index; i++)
        start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start);
    return text.substr(0, start) + line + text.substr(end);
}

// Line `index` (from 0) without its line end. A last line that has no line end is returned whole,
// because substr() stops at the end of the text.
std::string line_of(const std::string &text, int index) {
    size_t start = 0;
    for (int i = 0; i < index; i++)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Numbered names from 0, one to a line, closed by the "." line that ends such lists. A name's
// number is its place in the list, which the tests of the fixed roster rely on.
std::string names_list(const std::string &prefix, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += prefix + std::to_string(i) + "\n";
    return text + ".\n";
}

// Two chapters, one drawing from 30 names and one fixed roster of 10, and two campaigns.
struct ProgressFixture : testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        // Writing any file creates the folder, and data/ must exist before something can be saved
        // into it.
        folder.write("data/keep", "");
        folder.write("squads/0/data/names.txt", names_list("Trooper ", 30));
        folder.write("squads/0/settings.txt", "NAME\nIron Wardens\n.\n");
        folder.write("squads/1/data/names.txt", names_list("Fixed ", 10));
        folder.write("squads/1/settings.txt", "NAME\nAsh Lions\n.\n");
        // The empty files only bring the campaign folders into being, where the progress files are
        // saved. The campaigns themselves are filled in by hand below.
        folder.write("missions/0/campaign.dat", "");
        folder.write("missions/1/campaign.dat", "");
        chapter_count = 2;
        ASSERT_EQ(count_chapter_names(), 1);
        campaign_count = 2;
        // Clears the whole table, not just the two campaigns in use, so that no id or name from an
        // earlier test can match a saved one.
        for (int c = 0; c < MAX_CAMPAIGNS; c++) {
            campaigns[c].mission_count = 0;
            campaigns[c].id.clear();
            campaigns[c].name.clear();
            campaign_progress[c] = 0;
        }
        campaigns[0].id = "derelict";
        campaigns[0].name = "The Long Dark";
        campaigns[0].mission_count = 5;
        campaigns[1].id = "hulk";
        campaigns[1].name = "Hulk";
        campaigns[1].mission_count = 3;
        // A set seed makes the random draws for the rosters the same in each run. It has to come
        // before reset_chapter_roster().
        game_srand(3);
        for (int chapter = 0; chapter < chapter_count; chapter++) {
            chapter_allow_females[chapter] = 0;
            chapter_only_sergeants[chapter] = 0;
            load_chapter_settings(chapter);
            reset_chapter_roster(chapter);
        }
        current_chapter = -1;
    }
    // Sets the counts back to 0 so that later tests in the same program do not find chapters or
    // campaigns whose folder is gone.
    void TearDown() override {
        chapter_count = 0;
        campaign_count = 0;
        current_chapter = -1;
        reset_stats();
    }
    // The reference belongs to the slot, not to the man. When a save moves soldiers or brings in a
    // recruit, a reference taken earlier shows whoever stands in that slot now.
    SOLDIER &soldier(int chapter, int slot) { return soldiers[soldier_index(chapter, slot)]; }
};

} // namespace

// Each case sets a value, saves, and loads twice: first the file as written, then the same file
// with one number changed. The check value no longer fits the second time, and the load must throw
// away the whole content.
TEST_F(ProgressFixture, CheckValueGuardsEverySavedFile) {
    struct Case {
        const char *path;
        int edited_line;
        std::function<void()> set;
        std::function<bool()> kept;     // the values survived the round trip
        std::function<bool()> rejected; // the file counted as absent or damaged
        std::function<void()> load;
    };
    const Case cases[] = {
        {"squads/0/progress.dat", 2,
         [&] {
             soldier(0, 0).kills = 23;
             soldier(0, 0).name = "Vance";
         },
         [&] { return soldier(0, 0).kills == 23 && soldier(0, 0).name == "Vance"; },
         [&] { return soldier(0, 0).kills == 0 && soldier(0, 0).name != "Vance"; }, load_progress},
        {"missions/1/progress.dat", 1, [] { campaign_progress[1] = 2; },
         [] { return campaign_progress[1] == 2; }, [] { return campaign_progress[1] == 0; },
         load_progress},
        {"data/stats.dat", 8, [] { stat_aliens_killed = 321; },
         [] { return stat_aliens_killed == 321; }, [] { return stat_aliens_killed == 0; },
         load_stats},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        c.set();
        save_progress();
        save_stats();
        std::string text = folder.read(c.path);
        c.load();
        EXPECT_TRUE(c.kept());
        // Adding 1 leaves a well-formed number, so only the check value can give the change away,
        // not a reading error.
        int edited = std::stoi(line_of(text, c.edited_line)) + 1;
        folder.write(c.path, with_line(text, c.edited_line, std::to_string(edited)));
        // Memory still holds the good values from the first load. `rejected` therefore passes only
        // if the load resets them, not if it merely leaves them alone.
        c.load();
        EXPECT_TRUE(c.rejected());
    }
}

TEST_F(ProgressFixture, RefillClosesUpTheRanksBehindTheFallen) {
    int ranks[SQUAD_SIZE] = {3, 1, 2, 0, 4, 2, 1, 3, 3, 0};
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        soldier(0, slot).rank = ranks[slot];
        // The kills serve as a mark: 100 plus the starting slot tells where each man came from
        // once the save has moved him. A recruit has 0.
        soldier(0, slot).kills = 100 + slot;
    }
    // The names must be copied before the save, since it moves the soldiers between slots.
    std::string names[SQUAD_SIZE];
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        names[slot] = soldier(0, slot).name;
    soldier(0, 0).status = SOLDIER_DEAD;
    soldier(0, 3).status = SOLDIER_DEAD;
    save_progress();
    // Bravo's sergeant leads Alpha; slot 7 (rank 3, before slot 8) leads Bravo; 4 moves into 3,
    // 6 into 4, 8 into 6, 9 into 7; slots 8 and 9 take recruits.
    const int came_from[SQUAD_SIZE] = {5, 1, 2, 4, 6, 7, 8, 9, -1, -1};
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SCOPED_TRACE(slot);
        const SOLDIER &s = soldier(0, slot);
        EXPECT_EQ(s.status, SOLDIER_OFF_MAP);
        if (came_from[slot] == -1) {
            EXPECT_EQ(s.kills, 0);
            EXPECT_EQ(s.rank, 0);
        } else {
            EXPECT_EQ(s.kills, 100 + came_from[slot]);
            EXPECT_EQ(s.name, names[came_from[slot]]);
        }
    }
    // The sergeant's flag goes with the slots 0 and 5, the leaders of Alpha and Bravo. The man
    // from slot 7 gains it on his promotion, while slot 6 holds an ordinary soldier from slot 8.
    EXPECT_EQ(soldier(0, 0).sergeant, 1);
    EXPECT_EQ(soldier(0, 5).sergeant, 1);
    EXPECT_EQ(soldier(0, 6).sergeant, 0);
}

// With all of Bravo dead there is no second sergeant to take over Alpha, so the new leader comes
// from Alpha's own ranks. Slots 2 and 3 tie at rank 4 and slot 2 wins. The man from slot 3 is not
// sent to lead Bravo, whose slot 5 gets a recruit.
TEST_F(ProgressFixture, BothSergeantsLostAndOnlyAlphaLeft) {
    int ranks[SQUAD_SIZE] = {0, 1, 4, 4, 2, 0, 0, 0, 0, 0};
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        soldier(0, slot).rank = ranks[slot];
        soldier(0, slot).kills = 100 + slot;
        if (slot == 0 || slot >= 5)
            soldier(0, slot).status = SOLDIER_DEAD;
    }
    save_progress();
    EXPECT_EQ(soldier(0, 0).kills, 102); // the best rank, the lowest slot on a tie
    EXPECT_EQ(soldier(0, 5).kills, 0);   // Bravo's sergeant comes from Bravo only
    EXPECT_EQ(soldier(0, 1).kills, 101);
    EXPECT_EQ(soldier(0, 2).kills, 103); // slot 2 was emptied and slot 3 closed up
    EXPECT_EQ(soldier(0, 3).kills, 104);
    EXPECT_EQ(soldier(0, 4).kills, 0);
}

// The chapter has just 10 names, one to each slot. The recruit takes the fallen man's place under
// the same name; were the ranks closed up as in the other chapter, "Fixed 8" would stand here.
TEST_F(ProgressFixture, FixedRosterRecruitsTakeTheSameName) {
    SOLDIER &fallen = soldier(1, 7);
    fallen.kills = 12;
    fallen.missions = 3;
    fallen.status = SOLDIER_DEAD;
    save_progress();
    EXPECT_EQ(fallen.name, "Fixed 7");
    EXPECT_EQ(fallen.kills, 0);
    EXPECT_EQ(fallen.missions, 0);
    EXPECT_EQ(fallen.status, SOLDIER_OFF_MAP);
}

TEST_F(ProgressFixture, RosterRoundTripKeepsLongNamesAndTheCampaign) {
    std::string long_name(60, 'n');
    long_name[0] = 'N';
    SOLDIER &s = soldier(0, 4);
    s.name = long_name;
    s.missions = 6;
    s.scars[14] = 1;
    s.bullet_holes[0] = 3;
    s.addons[7] = 2;
    s.addon_count = 1;
    s.awards[9] = 1;
    s.award_count = 1;
    s.voice_pitch = 1100;
    s.in_mission = 1;
    recent_names[0][19] = std::string(60, 'r');
    recent_portraits[0][3] = 8;
    // The roster file stores the campaign by its id, not its index, so the id's full length has to
    // survive for the link to be found again.
    campaigns[1].id = std::string(127, 'h'); // as long as campaign.dat may give it
    chapter_campaign[0] = 1;
    campaign_progress[1] = 1;
    current_chapter = 0;
    save_progress();

    // These are changed only after the save, so the old values can come back only from the files.
    s.name = "changed";
    chapter_campaign[0] = -1;
    current_chapter = -1;
    load_progress();
    EXPECT_EQ(s.name, long_name);
    EXPECT_EQ(s.missions, 6);
    EXPECT_EQ(s.scars[14], 1);
    EXPECT_EQ(s.bullet_holes[0], 3);
    EXPECT_EQ(s.addons[7], 2);
    EXPECT_EQ(s.awards[9], 1);
    EXPECT_EQ(s.voice_pitch, 1100);
    EXPECT_EQ(s.in_mission, 1);
    EXPECT_EQ(recent_names[0][19], std::string(60, 'r'));
    EXPECT_EQ(recent_portraits[0][3], 8);
    EXPECT_EQ(chapter_campaign[0], 1);
    EXPECT_EQ(campaign_progress[1], 1);
    EXPECT_EQ(current_chapter, 0);
    EXPECT_EQ(chapter_names[1], "Ash Lions");
}

// The save computes a matching check value for these numbers, so the check value alone would let
// them through. The load has to test each range itself: portraits fall back to -1, the other
// values here to 0, not to the nearest limit.
TEST_F(ProgressFixture, ValuesOutOfRangeAreNotTrustedEvenWithAGoodCheckValue) {
    SOLDIER &s = soldier(0, 2);
    s.portrait = 57;
    s.voice_set = -3;
    s.rank = 9;
    s.award_count = 12;
    s.bullet_holes[5] = 40;
    recent_portraits[0][0] = 10;
    save_progress();
    load_progress();
    EXPECT_EQ(s.portrait, -1);
    EXPECT_EQ(s.voice_set, 0);
    EXPECT_EQ(s.rank, 0);
    EXPECT_EQ(s.award_count, 0);
    EXPECT_EQ(s.bullet_holes[5], 0);
    EXPECT_EQ(recent_portraits[0][0], -1);

    campaign_progress[0] = -4;
    save_progress();
    load_progress();
    EXPECT_EQ(campaign_progress[0], 0);
}

// Covers the two ways a chapter loses its campaign on loading: the saved id matches no campaign
// any more, or the campaign's progress has reached its mission count. Hulk has 3 missions and a
// progress of 3, so it is finished.
TEST_F(ProgressFixture, CampaignsGoneOrFinished) {
    chapter_campaign[0] = 0;
    chapter_campaign[1] = 1;
    campaign_progress[1] = 3; // hulk played to its end
    save_progress();
    // The saved mission in progress is chapter 0's: finishing chapter 1's campaign keeps it.
    folder.write("data/ingame.dat", "0\n0\n2\n");
    // Renamed after the save, so the roster file still holds "derelict", which no campaign answers
    // to now.
    campaigns[0].id = "renamed";
    load_progress();
    EXPECT_EQ(chapter_campaign[0], -1);
    EXPECT_EQ(chapter_campaign[1], -1);
    EXPECT_TRUE(folder.exists("data/ingame.dat"));

    // Above the mission count counts as finished too; now the saved mission is chapter 1's.
    campaigns[1].mission_count = 2;
    chapter_campaign[1] = 1;
    save_progress();
    folder.write("data/ingame.dat", "1\n1\n1\n");
    folder.write("data/log.dat", "log\n");
    load_progress();
    // A progress of 3 is cut to the 2 missions that are left. The saved mission and its log go as
    // well, since they belong to the chapter whose campaign has just ended.
    EXPECT_EQ(campaign_progress[1], 2);
    EXPECT_EQ(chapter_campaign[1], -1);
    EXPECT_FALSE(folder.exists("data/ingame.dat"));
    EXPECT_FALSE(folder.exists("data/log.dat"));
}

TEST_F(ProgressFixture, OlderChapterFileWithoutVersionOrAwards) {
    // The older format: each soldier's values without the awards, the recent tables and the
    // campaign. The reader counts the first value twice, so the check value must too.
    FILE *file = fopen("squads/0/progress.dat", "w");
    ASSERT_TRUE(file);
    // The running sum behind the check value is global, so it must start from 0 before a file is
    // written by hand.
    value_sum = 0;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        // Slot 0 starts with a 1, its in_mission flag, and ends with rank 2; the second number is
        // the kills, 10 plus the slot. The checks below read these back.
        for (int value : {slot == 0 ? 1 : 0, 10 + slot, 1, 2, slot == 0 ? 2 : 0})
            write_value(file, value, 1);
        // Names are written without write_value() and so stay out of the sum. Only the numbers are
        // covered by it.
        fprintf(file, "Old %i\n", slot);
        for (int i = 0; i < 4 + SCAR_COUNT + BULLET_HOLE_COUNT + ADDON_COUNT + 4; i++)
            write_value(file, i == 2 ? -1 : 0, 1);
    }
    for (int i = 0; i < RECENT_NAME_COUNT; i++)
        fprintf(file, "Old %i\n", i);
    for (int i = 0; i < RECENT_PORTRAIT_COUNT; i++)
        write_value(file, -1, 1);
    fprintf(file, "hulk\n");
    value_sum += 1; // the first value, which the reader reads twice
    write_check_value(file);
    fclose(file);
    // The older file has no awards, so this one must be cleared by the load and not left over from
    // memory.
    soldier(0, 3).awards[2] = 1;
    load_progress();
    EXPECT_EQ(soldier(0, 3).name, "Old 3");
    EXPECT_EQ(soldier(0, 3).kills, 13);
    EXPECT_EQ(soldier(0, 0).rank, 2);
    EXPECT_EQ(soldier(0, 0).in_mission, 1);
    EXPECT_EQ(soldier(0, 3).awards[2], 0);
    EXPECT_EQ(soldier(0, 3).award_count, 0);
    EXPECT_EQ(chapter_campaign[0], 1);
}

// The newer file holds a version line and the chapter's name. The older one lists campaign names
// with their progress up to a ".", followed by the chapter's number. A name that fits no chapter
// leaves current_chapter at 0 here, while a missing file sets it to -1.
TEST_F(ProgressFixture, CurrentChapterFileInBothFormats) {
    current_chapter = 1;
    save_progress();
    EXPECT_EQ(folder.read("data/progress.dat"), "101\nAsh Lions\n.\n");
    current_chapter = -1;
    load_progress();
    EXPECT_EQ(current_chapter, 1);

    folder.write("data/progress.dat", "101\nNobody Knows Us\n.\n");
    current_chapter = 0;
    load_progress();
    EXPECT_EQ(current_chapter, 0);

    // Hulk has 3 missions, so the 7 is cut to 2, the index of the last one. It is not cut to 3,
    // which would count as finished. The -2 is raised to 0.
    folder.write("data/progress.dat", "Hulk\n7\nThe Long Dark\n-2\n.\n1\n");
    load_progress();
    EXPECT_EQ(campaign_progress[1], 2); // the last mission
    EXPECT_EQ(campaign_progress[0], 0);
    EXPECT_EQ(current_chapter, 1);

    std::remove("data/progress.dat");
    load_progress();
    EXPECT_EQ(current_chapter, -1);
}

TEST_F(ProgressFixture, OlderCurrentChapterOnlyNamesAChapterThatExists) {
    struct Case {
        const char *chapter;
        int current;
    };
    // Two chapters exist, so only 0 and 1 are valid. Text that is no number reads as 0, and
    // numbers too large for an int end at -1 like the others out of range.
    const Case cases[] = {
        {"0", 0},   {"1", 1},           {"2", -1}, {"20", -1},          {"-1", -1},
        {"-5", -1}, {"2147483647", -1}, {"x", 0},  {"99999999999", -1}, {"-2147483648", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chapter);
        folder.write("data/progress.dat", std::string("Hulk\n1\n.\n") + c.chapter + "\n");
        // Starts from a valid chapter, so that a load which ignored the bad number and kept the
        // old value would show.
        current_chapter = 1;
        load_progress();
        EXPECT_EQ(current_chapter, c.current);
    }
}

TEST_F(ProgressFixture, NamedAwardWithoutItsCountNeverGoesNegative) {
    SOLDIER &s = soldier(0, 2);
    s.name = "Not Built In";
    s.awards[AWARD_NAMED] = 1;
    s.award_count = 0; // as a hand-edited file with a good check value may hold it
    save_progress();
    EXPECT_EQ(s.awards[AWARD_NAMED], 0);
    EXPECT_EQ(s.award_count, 0);
    load_progress();
    EXPECT_EQ(s.award_count, 0);

    // Now the count is right: of two awards the save takes back the named one and lowers the count
    // from 2 to 1. Above, the count was already 0 and had to stay there.
    s.awards[AWARD_NAMED] = 1;
    s.awards[5] = 1;
    s.award_count = 2;
    save_progress();
    EXPECT_EQ(s.award_count, 1);
}

// Folders 0, 1 and 3 hold a bitmap and folder 2 only a text file. The expected count is 2 and not
// 3, so a folder behind the gap does not add to it.
TEST_F(ProgressFixture, TilesetVariantsCountedForEveryChapter) {
    folder.write("squads/1/tileset/0/tile_007.bmp", "");
    folder.write("squads/1/tileset/1/roofprops.bmp", "");
    folder.write("squads/1/tileset/2/readme.txt", "");
    folder.write("squads/1/tileset/3/doors.bmp", "");
    EXPECT_EQ(has_chapter_tileset(1, 0), 1);
    EXPECT_EQ(has_chapter_tileset(1, 2), 0);
    load_progress(); // chapter 1 has no progress file of its own
    EXPECT_EQ(chapter_tileset_variants[1], 2);
    EXPECT_EQ(chapter_tileset_variants[0], 0);
}

// A soldier still marked in_mission is lost when the unfinished mission is thrown away, in every
// chapter and not just the one named in ingame.dat. The ranks then close up or are refilled as
// after a normal loss.
TEST_F(ProgressFixture, UnfinishedMissionLosesItsDeployedSoldiers) {
    folder.write("data/ingame.dat", "0\n");
    soldier(0, 3).in_mission = 1;
    soldier(0, 3).kills = 9;
    soldier(1, 2).in_mission = 1;
    std::string fixed_name = soldier(1, 2).name;
    discard_unfinished_mission();
    EXPECT_EQ(soldier(0, 3).kills, 0);      // slot 4 closed up into 3
    EXPECT_EQ(soldier(0, 3).in_mission, 0); // so the next start does not lose him again
    EXPECT_EQ(soldier(1, 2).status, SOLDIER_OFF_MAP);
    EXPECT_EQ(soldier(1, 2).name, fixed_name);
    EXPECT_EQ(soldier(1, 2).in_mission, 0);
    EXPECT_FALSE(folder.exists("data/ingame.dat"));
    // The test never saves by itself, so this file shows that the call wrote the new roster out.
    // Otherwise the next load would bring back the old in_mission flags.
    EXPECT_TRUE(folder.exists("squads/0/progress.dat"));
}

TEST(Stats, RoundTripAndAnEditedValueIsRejected) {
    TempGameFolder folder;
    folder.write("data/keep", "");
    reset_stats();
    stat_campaigns_completed = 1;
    stat_program_starts = 12;
    stat_kills_by_kit[7] = 40;
    stat_self_destructions_hammer = 2;
    save_stats();
    std::string text = folder.read("data/stats.dat");
    EXPECT_EQ(text.substr(0, 5), "1\n0\n0");

    reset_stats();
    load_stats();
    EXPECT_EQ(stat_campaigns_completed, 1);
    EXPECT_EQ(stat_program_starts, 12);
    EXPECT_EQ(stat_kills_by_kit[7], 40);
    EXPECT_EQ(stat_self_destructions_hammer, 2);

    folder.write("data/stats.dat", with_line(text, 3, "13"));
    load_stats();
    EXPECT_EQ(stat_program_starts, 0);
    EXPECT_EQ(stat_campaigns_completed, 0);
    EXPECT_EQ(stat_kills_by_kit[7], 0);

    // A missing file leaves the counters as they are.
    std::remove("data/stats.dat");
    // The opposite of a damaged file: with no file at all the 5 must stay.
    stat_aliens_killed = 5;
    load_stats();
    EXPECT_EQ(stat_aliens_killed, 5);

    // Nothing is written in a run with a special mode on.
    cheat_dice = 1;
    save_stats();
    cheat_dice = 0;
    EXPECT_FALSE(folder.exists("data/stats.dat"));
    reset_stats();
}
