// The way back from a played mission to the menu: the campaign moved on, finished or given up,
// the squad taken off the mission, the progress saved and the mission in progress deleted.
#include "ui/front_end.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "core/options.h"
#include "core/program.h"
#include "core/records.h"
#include "core/stats.h"
#include "tactics/mission.h"
#include "tests/support/test_support.h"

namespace {

// Runs finish_mission_phase() once per row on global state that the loop sets afresh, so no row
// depends on the result of the one before.
TEST(FrontEnd, AfterAMissionTheCampaignMovesOnEndsOrIsGivenUp) {
    struct CASE {
        const char *what;
        int outcome, expert, single, progress_before;
        int progress_after, chapter_campaign_after, completed, abandoned;
    };
    // After the name: outcome, expert, single, progress before; then the expected progress,
    // chapter campaign, completed and abandoned counts.
    const CASE cases[] = {
        {"won, the campaign goes on", 1, 0, 0, 0, 1, 0, 0, 0},
        {"won its last mission", 1, 0, 0, 1, 2, -1, 1, 0},
        {"lost", 0, 0, 0, 1, 1, 0, 0, 0},
        {"lost in an expert campaign", 0, 1, 0, 1, 0, -1, 0, 1},
        {"a single mission won", 1, 1, 1, 1, 1, 0, 0, 0},
        {"a single mission lost in expert mode", 0, 1, 1, 1, 1, 0, 0, 0},
    };
    for (const CASE &c : cases) {
        TempGameFolder folder;
        // Both files exist before the call, so their absence afterwards shows that they were
        // deleted.
        folder.write("data/ingame.dat", "1\n");
        folder.write("data/ingame.new", "1\n");
        std::filesystem::create_directories("squads/0");
        std::filesystem::create_directories("missions/0");
        campaign_count = 1;
        // With two missions, a win at progress 0 gives 1 and the campaign goes on; a win at 1
        // gives 2, which completes it and sets the chapter's campaign to -1.
        campaigns[0].mission_count = 2;
        campaigns[SINGLE_MISSIONS_CAMPAIGN].mission_count = 2;
        chapter_count = 1;
        current_chapter = 0;
        chapter_campaign[0] = 0;
        campaign_progress[0] = c.progress_before;
        single_campaign_sel = single_mission_sel = c.single ? SINGLE_MISSIONS_CAMPAIGN : -1;
        // Single-mission rows play outside campaign 0, whose progress of 1 must then stay as it
        // is, won or lost, expert or not.
        current_campaign = c.single ? SINGLE_MISSIONS_CAMPAIGN : 0;
        current_mission = c.single ? 0 : c.progress_before;
        OPTIONS.expert_campaign = c.expert;
        stat_campaigns_completed = stat_campaigns_abandoned = 0;
        // The previous row's call cleared in_mission, so it is set again; otherwise the check
        // below would pass without any work done.
        for (int slot = 0; slot < SQUAD_SIZE; slot++) {
            current_soldier(slot).status = 2;
            current_soldier(slot).in_mission = 1;
        }
        mission_outcome = c.outcome;

        finish_mission_phase();

        EXPECT_EQ(campaign_progress[0], c.progress_after) << c.what;
        EXPECT_EQ(chapter_campaign[0], c.chapter_campaign_after) << c.what;
        EXPECT_EQ(stat_campaigns_completed, c.completed) << c.what;
        EXPECT_EQ(stat_campaigns_abandoned, c.abandoned) << c.what;
        EXPECT_EQ(mission_outcome, -1) << c.what;
        EXPECT_EQ(in_front_end, 1) << c.what;
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            EXPECT_EQ(current_soldier(slot).in_mission, 0) << c.what << ", slot " << slot;
        EXPECT_FALSE(folder.exists("data/ingame.dat")) << c.what;
        EXPECT_FALSE(folder.exists("data/ingame.new")) << c.what;
        // Progress is expected on disk in every row, even where it did not change.
        EXPECT_TRUE(folder.exists("squads/0/progress.dat")) << c.what;
    }
    // The last row leaves expert mode on, and OPTIONS outlives this test.
    OPTIONS.expert_campaign = 0;
}

} // namespace
