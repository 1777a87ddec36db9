// Awards: given once, at most four held, the squad-mate award taking every other, and the
// announcement on the commander panel without a window to click it away.
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/awards.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tests/support/test_support.h"

namespace {

struct AwardFixture : testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        folder.write("data/keep", "");
        std::string names;
        for (int i = 0; i < 30; i++)
            names += "Trooper " + std::to_string(i) + "\n";
        folder.write("squads/0/data/names.txt", names + ".\n");
        folder.write("data/language.txt", "SGT\nSgt. \nCOMMANDER_AWARD1\nearns the\n"
                                          "COMMANDER_AWARD2\nis stripped of every honour\n"
                                          "AWARD_4\nEagle Eye\n.\n");
        load_language(0);
        chapter_count = 1;
        ASSERT_EQ(count_chapter_names(), 1);
        reset_chapter_tables(0);
        chapter_only_sergeants[0] = 0;
        chapter_allow_females[0] = 0;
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

} // namespace

TEST_F(AwardFixture, AwardsAnnouncedAndLimited) {
    current_chapter = 0;
    create_soldier(0, 5, 1);
    SOLDIER &s = soldier(0, 5);
    s.name = "Kessler";
    commander_panel_state = 1; // an open panel must not wait for a click without a window
    autofire_playing = 1;
    give_award(5, 4);
    EXPECT_EQ(s.awards[4], 1);
    EXPECT_EQ(s.award_count, 1);
    EXPECT_EQ(commander_message_text, "Sgt. Kessler earns the Eagle Eye!");
    EXPECT_EQ(stat_most_awards, 1);
    EXPECT_EQ(autofire_playing, 1);

    commander_message_text.clear();
    give_award(5, 4); // held already
    EXPECT_EQ(s.award_count, 1);
    EXPECT_EQ(commander_message_text, "");
    give_award(-1, 2);
    for (int award : {0, 1, 2})
        give_award(5, award);
    EXPECT_EQ(s.award_count, 4);
    EXPECT_EQ(stat_most_awards, 4);
    give_award(5, 6); // a fifth
    EXPECT_EQ(s.awards[6], 0);
    EXPECT_EQ(s.award_count, 4);

    give_award(5, AWARD_SQUAD_MATE);
    EXPECT_EQ(s.award_count, 4);
    for (int award = 0; award < AWARD_COUNT; award++)
        EXPECT_EQ(s.awards[award], award == AWARD_SQUAD_MATE ? 1 : 0);
    EXPECT_EQ(commander_message_text, "Sgt. Kessler is stripped of every honour");
    give_award(5, 2);
    EXPECT_EQ(s.awards[2], 0);

    // With presentation on but no window there is nobody to click the award away.
    create_soldier(0, 6, 1);
    presentation_enabled = 1;
    ai_turn = 1;
    give_award(6, 9);
    ai_turn = 0;
    presentation_enabled = 0;
    EXPECT_EQ(soldier(0, 6).awards[9], 1);
    autofire_playing = 0;
    commander_panel_state = -1;
}
