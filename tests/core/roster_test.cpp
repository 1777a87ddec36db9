/*
 * Checks how soldiers are recruited, copied, equipped and promoted, with random draws pinned by a
 * seed or tested over many repeats. create_soldier fills a chapter's slot in place, drawing name,
 * portrait and voice from that chapter's files and switches, and puts drawn names in the recent
 * list that later draws avoid. Slot decides who is a sergeant, and with it the starting rank and,
 * usually, whether there is a portrait. Calls that take only a slot, such as grant_random_addon
 * and compute_soldier_rank, work on current_chapter, which has to be set first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/catalogue.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tests/support/roster_fixture.h"
#include "tests/support/test_support.h"

TEST(PickRandom, FirstDrawAboveFiveGivesFiveElseASecondDraw) {
    for (uint32_t seed = 1; seed < 300; seed++) {
        game_srand(seed);
        // The expected result is worked out from the same two draws, then the seed is set again
        // for the real call. A first draw of 20000 scales to 6 and gives 5; one of 16000 scales to
        // 4, so the second draw decides.
        int first = static_cast<int>(game_rand() / 32767.0 * 10);
        int second = static_cast<int>(game_rand() / 32767.0 * 10);
        game_srand(seed);
        EXPECT_EQ(pick_random(10), first > 5 ? 5 : second);
    }
    // n itself comes out when the deciding draw is the generator's maximum.
    uint32_t seed = 0;
    // Looks for a seed whose first draw scales below 6, so that the second counts, and whose
    // second is the maximum: 32767 / 32767.0 * 10 is exactly 10.
    for (;; seed++) {
        game_srand(seed);
        int first = game_rand();
        if (first / 32767.0 * 10 < 6 && game_rand() == GAME_RAND_MAX)
            break;
    }
    game_srand(seed);
    EXPECT_EQ(pick_random(10), 10);
    // So a portrait drawn from that seed still names one of the ten pictures.
    game_srand(seed);
    chapter_allow_females[5] = 0;
    // With the recent list empty, the last picture cannot be turned down as lately used, which
    // would bring in another draw. The drawn 10 must then come out as index 9.
    reset_chapter_tables(5);
    EXPECT_EQ(pick_random_portrait(5, 0), PORTRAIT_COUNT - 1);
}

TEST_F(RosterFixture, RecruitsSergeantsAndPortraits) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        create_soldier(0, slot, 1);
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SCOPED_TRACE(slot);
        const SOLDIER &s = soldier(0, slot);
        // The first slot of each team: these two start at rank 1 with a portrait, the others at
        // rank 0 with -1.
        bool sergeant = slot == 0 || slot == 5;
        EXPECT_EQ(s.sergeant, sergeant ? 1 : 0);
        EXPECT_EQ(s.rank, sergeant ? 1 : 0);
        EXPECT_EQ(s.status, SOLDIER_OFF_MAP);
        if (sergeant) {
            EXPECT_GE(s.portrait, 0);
            EXPECT_LT(s.portrait, PORTRAIT_COUNT);
        } else {
            EXPECT_EQ(s.portrait, -1);
        }
        EXPECT_GE(s.voice_set, 0);
        EXPECT_LT(s.voice_set, 5);
        EXPECT_TRUE(s.voice_pitch == 900 || s.voice_pitch == 1000 || s.voice_pitch == 1100);
    }
    // The first sergeant's picture is in the recent list by the time the second one draws.
    EXPECT_NE(soldier(0, 0).portrait, soldier(0, 5).portrait);

    chapter_only_sergeants[0] = 1;
    create_soldier(0, 7, 1);
    // The chapter switch gives an ordinary slot a portrait but not the sergeant's starting rank.
    EXPECT_GE(soldier(0, 7).portrait, 0);
    EXPECT_EQ(soldier(0, 7).rank, 0);
}

TEST_F(RosterFixture, NamesAreUniqueAcrossEveryChaptersRecentNames) {
    // Chapter 1 has used twenty of chapter 0's thirty names lately.
    for (int i = 0; i < RECENT_NAME_COUNT; i++)
        recent_names[1][i] = "Trooper " + std::to_string(i);
    // Only numbers 20 to 29 are left, exactly enough for the ten slots, so a single repeat makes
    // the set too small.
    std::set<std::string> drawn;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        create_soldier(0, slot, 1);
        drawn.insert(soldier(0, slot).name);
        EXPECT_EQ(recent_names[0][0], soldier(0, slot).name);
        // "Trooper " is eight characters long, so the number starts at index 8.
        EXPECT_GE(std::stoi(soldier(0, slot).name.substr(8)), RECENT_NAME_COUNT);
    }
    EXPECT_EQ(drawn.size(), 10u);
    // New names enter at the front: after ten recruits the first one has moved to index 9 and
    // index 10 is still unused.
    EXPECT_EQ(recent_names[0][9], soldier(0, 0).name);
    EXPECT_EQ(recent_names[0][10], NO_NAME);
}

TEST_F(RosterFixture, FixedRosterTakesTheListInSlotOrder) {
    for (int round = 0; round < 3; round++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            create_soldier(1, slot, 1);
    // Three passes over the squad give the same names, so a fixed list is neither used up nor
    // blocked by repeats.
    EXPECT_EQ(soldier(1, 3).name, "Fixed 3");
    EXPECT_EQ(soldier(1, 9).name, "Fixed 9");
    EXPECT_EQ(soldier(1, 0).portrait, 0);
    EXPECT_EQ(soldier(1, 5).portrait, 5);
    EXPECT_EQ(recent_names[1][0], NO_NAME); // a fixed roster draws nothing

    chapter_allow_females[1] = 1;
    create_soldier(1, 7, 1);
    EXPECT_EQ(soldier(1, 7).sex, 2);
}

TEST_F(RosterFixture, FemalesDrawFromTheSecondHalfOfNamesAndPortraits) {
    for (int round = 0; round < 5; round++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++) {
            create_soldier(2, slot, 1);
            const SOLDIER &s = soldier(2, slot);
            SCOPED_TRACE(s.name);
            bool female = s.sex != 0;
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            EXPECT_EQ(s.name.rfind(female ? "Woman " : "Man ", 0), 0u);
            if (s.portrait != -1) {
                // Pictures 0 to 4 are for men and 5 to 9 for women; slots without a portrait hold
                // -1 and are passed over.
                EXPECT_EQ(s.portrait >= 5, female);
            }
        }
}

TEST_F(RosterFixture, VoicesFromTheChaptersVoiceFile) {
    // The second line is the number of voice sets and the third may switch on varying pitch. A
    // count of 9 is held to five sets, a count of 0 still gives set 0, and the switch has no
    // effect on the fourth line.
    folder.write("squads/0/vo/voices.txt", "VOICES\n2\n.\n");
    folder.write("squads/1/vo/voices.txt", "VOICES\n9\nVARIABLE FREQUENCY\n");
    folder.write("squads/2/vo/voices.txt", "VOICES\n0\nSOMETHING ELSE\nVARIABLE FREQUENCY\n");
    std::set<int> pitches_1, sets_1;
    // Sixty recruits give every set and pitch ample chance to turn up, as the two exact
    // comparisons at the end require.
    for (int i = 0; i < 60; i++) {
        create_soldier(0, 1, 1);
        EXPECT_LT(soldier(0, 1).voice_set, 2);
        EXPECT_EQ(soldier(0, 1).voice_pitch, 1000);
        create_soldier(1, 1, 1);
        sets_1.insert(soldier(1, 1).voice_set);
        pitches_1.insert(soldier(1, 1).voice_pitch);
        create_soldier(2, 1, 1);
        EXPECT_EQ(soldier(2, 1).voice_set, 0);
        EXPECT_EQ(soldier(2, 1).voice_pitch, 1000);
    }
    EXPECT_EQ(sets_1, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pitches_1, (std::set<int>{900, 1000, 1100}));
}

TEST_F(RosterFixture, PortraitsAvoidTheLastFour) {
    int *recent = recent_portraits[0];
    for (int i = 0; i < 40; i++) {
        // The list must be copied before the draw, because the draw itself pushes the new portrait
        // in and the oldest one out.
        int before[RECENT_PORTRAIT_COUNT];
        std::copy(recent, recent + RECENT_PORTRAIT_COUNT, before);
        int portrait = pick_random_portrait(0, 1);
        for (int old : before)
            EXPECT_NE(portrait, old);
        EXPECT_EQ(recent[0], portrait);
        EXPECT_EQ(recent[1], before[0]);
    }
}

TEST_F(RosterFixture, BuiltInNamesEarnTheirAwardAndLoseItElsewhere) {
    // The built-in name is the first line of the fixed list, so slot 0 receives it and slot 1 gets
    // a plain name.
    folder.write("squads/1/data/names.txt",
                 std::string(built_in_names[2]) + "\n" + names_list("Fixed ", 9));
    create_soldier(1, 0, 1);
    create_soldier(1, 1, 1);
    EXPECT_EQ(soldier(1, 0).awards[AWARD_NAMED], 1);
    EXPECT_EQ(soldier(1, 0).award_count, 1);
    EXPECT_EQ(soldier(1, 1).awards[AWARD_NAMED], 0);
    EXPECT_EQ(soldier(1, 1).award_count, 0);
}

TEST_F(RosterFixture, CopyMovesTheCareerAndKeepsTheSlotsOwnTraits) {
    // Slot 0 is a sergeant's and slot 3 is not, so traits that belong to the slot differ between
    // source and target.
    create_soldier(0, 0, 1);
    create_soldier(0, 3, 1);
    SOLDIER &from = soldier(0, 3);
    from.kills = 17;
    from.missions = 4;
    from.rank = 3;
    from.scars[14] = 1;
    from.bullet_holes[21] = 2;
    from.addons[7] = 3;
    from.addon_count = 1;
    from.awards[4] = 1;
    from.award_count = 1;
    from.status = SOLDIER_ON_MAP;
    SOLDIER &to = soldier(0, 0);
    to.status = SOLDIER_DEAD;
    to.voice_set = 4;
    // Arguments are chapter, source, target. Status and voice set were made to differ beforehand,
    // so a copy of the whole record would show.
    copy_soldier(0, 3, 0);
    EXPECT_EQ(to.name, from.name);
    EXPECT_EQ(to.kills, 17);
    EXPECT_EQ(to.rank, 3);
    EXPECT_EQ(to.scars[14], 1);
    EXPECT_EQ(to.bullet_holes[21], 2);
    EXPECT_EQ(to.addons[7], 3);
    EXPECT_EQ(to.awards[4], 1);
    EXPECT_EQ(to.status, SOLDIER_DEAD);
    EXPECT_EQ(to.sergeant, 1);
    EXPECT_EQ(to.voice_set, 4);
    EXPECT_GE(to.portrait, 0); // the source had none: the sergeant's slot gets a new one
}

TEST_F(RosterFixture, AddonsUpToFourAndAFreshRecruitHasNone) {
    current_chapter = 0;
    create_soldier(0, 2, 1);
    for (int i = 0; i < 4; i++)
        grant_random_addon(2);
    // The reference stays on the slot's record, so it also shows the fresh recruit created further
    // down.
    const SOLDIER &s = soldier(0, 2);
    EXPECT_EQ(s.addon_count, 4);
    int held = 0;
    // Add-on 7 holds a number that may exceed 1, so holdings are counted as present or absent:
    // four grants must be four different add-ons.
    for (int a = 0; a < ADDON_COUNT; a++)
        held += s.addons[a] ? 1 : 0;
    EXPECT_EQ(held, 4);
    EXPECT_LE(s.addons[7], 3);
    create_soldier(0, 2, 1);
    EXPECT_EQ(s.addon_count, 0);
    grant_random_addon(2);
    EXPECT_EQ(s.addon_count, 1);
}

TEST_F(RosterFixture, RankFromMissionsAndKills) {
    current_chapter = 0;
    struct Case {
        int missions, kills, rank_before, status, expected;
    };
    // Both thresholds must be met: 10 missions with 49 kills, or 9 with 60, give rank 4, and only
    // 10 with 50 gives 5. A rank is not lowered, as 0 missions at rank 3 shows, and a dead soldier
    // is not promoted.
    const Case cases[] = {
        {9, 60, 0, SOLDIER_OFF_MAP, 4},  {10, 49, 0, SOLDIER_OFF_MAP, 4},
        {10, 50, 0, SOLDIER_OFF_MAP, 5}, {4, 15, 1, SOLDIER_ON_MAP, 3},
        {2, 4, 1, SOLDIER_OFF_MAP, 1},   {1, 2, 0, SOLDIER_ESCAPED, 1},
        {0, 0, 3, SOLDIER_OFF_MAP, 3},   {10, 50, 2, SOLDIER_DEAD, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missions * 100 + c.kills);
        // One soldier serves all the cases, so each case sets every field it depends on.
        SOLDIER &s = soldier(0, 1);
        s.missions = c.missions;
        s.kills = c.kills;
        s.rank = c.rank_before;
        s.status = c.status;
        EXPECT_EQ(compute_soldier_rank(1), c.expected);
    }
    // The 5 was reached in the third case and must outlast the lower results after it.
    EXPECT_EQ(stat_best_rank, 5);
}
