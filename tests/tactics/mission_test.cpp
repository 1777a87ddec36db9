// The mission loop run without a window: rounds, phases and the mission's end.
#include <gtest/gtest.h>

#include "core/message_log.h"
#include "core/options.h"
#include "tactics/mission.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"

namespace {

// A room with two deployment points and a survive objective of three rounds.
void make_survive_mission() {
    start_fixture(7);
    fixture_room(10, 10, 20, 20);
    fixture_deployment(12, 12);
    fixture_deployment(13, 12);
    fixture_entry_point(20, 15, FACING_WEST); // open-ended, so the board never clears
    fixture_mission().objective_type = OBJECTIVE_SURVIVE;
    fixture_mission().round_limit = 3;
}

TEST(MissionLoop, SurviveMissionEndsAfterItsLastRound) {
    TempGameFolder folder;
    make_survive_mission();
    run_mission();
    EXPECT_EQ(mission_outcome, 1);
    EXPECT_EQ(round_number, 3);
    EXPECT_EQ(ai_turn, 0);
    EXPECT_EQ(in_front_end, 1);
    EXPECT_EQ(ghost_caption_rounds, 0);
}

} // namespace
