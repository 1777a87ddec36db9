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
#include "tests/support/roster_fixture.h"

TEST_F(RosterFixture, AwardsAnnouncedAndLimited) {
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
