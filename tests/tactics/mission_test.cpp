// The mission loop run without a window: rounds, phases and the mission's end.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/input.h"
#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"

namespace {

// A room with three deployment points and an entry point that stays open, so that the board
// never clears by itself.
void make_mission(int objective_type, int round_limit, unsigned seed = 7) {
    // Seeding comes first, so each call starts a fresh board and a test may call this several
    // times, once for every mission it runs.
    start_fixture(seed);
    fixture_room(10, 10, 20, 20);
    for (int i = 0; i < 3; i++)
        fixture_deployment(12 + i, 12);
    // The point lies on the room's east edge (x 20) and faces west, into the room.
    fixture_entry_point(20, 15, FACING_WEST);
    fixture_mission().objective_type = objective_type;
    fixture_mission().round_limit = round_limit;
}

// Scripted players: each frame of the player phase runs one of them.
std::vector<int> phases_seen; // ai_turn and round at every player-phase frame

// Ends the phase in its first frame, after noting round and phase in one number: round 2 in the
// player's phase gives 20, while a frame run with ai_turn at 1 would give 21 and show up in the
// list.
int end_round_at_once() {
    phases_seen.push_back(round_number * 10 + ai_turn);
    end_turn_state = 2;
    return 0;
}

// Only soldiers still on the map die, so one marked as escaped beforehand keeps that status.
void kill_squad() {
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (current_soldier(s).status == SOLDIER_ON_MAP)
            current_soldier(s).status = SOLDIER_DEAD;
    // The statuses are written directly, so the count of the living has to be brought in line by
    // hand.
    alive_soldiers = 0;
}

int squad_dies() {
    kill_squad();
    return 0;
}

// The escape must come before kill_squad, which would otherwise kill soldier 0 too. An objective
// value of 1 falls to 0 and 2 falls to 1, while 0 stays as it is and does not go negative.
int one_escapes_then_the_rest_die() {
    current_soldier(0).status = SOLDIER_ESCAPED;
    if (fixture_mission().objective_value > 0)
        fixture_mission().objective_value--; // as leaving through an exit does
    kill_squad();
    return 0;
}

// Holds the global scripted_player for one scope. The destructor clears it, so a later mission
// does not run with this player.
struct ScriptedPlayer {
    explicit ScriptedPlayer(int (*player)()) { scripted_player = player; }
    ~ScriptedPlayer() { scripted_player = nullptr; }
};

TEST(MissionLoop, SurviveMissionEndsAfterItsLastRound) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_SURVIVE, 3);
    // The list is shared by the whole file, so frames noted by an earlier mission must go first.
    phases_seen.clear();
    // The statistic is a running count, so the test compares it with its value before the mission
    // and not with a fixed number.
    const int accomplished_before = stat_missions_accomplished;
    ScriptedPlayer player(end_round_at_once);
    run_mission();
    EXPECT_EQ(mission_outcome, 1);
    EXPECT_EQ(round_number, 3);
    EXPECT_EQ(phases_seen, (std::vector<int>{10, 20, 30})) << "one player frame a round";
    EXPECT_EQ(ai_turn, 0);
    EXPECT_EQ(in_front_end, 1);
    EXPECT_EQ(ghost_caption_rounds, 0);
    EXPECT_EQ(current_soldier(0).status, SOLDIER_ON_MAP);
    EXPECT_EQ(stat_missions_accomplished, accomplished_before + 1);
}

TEST(MissionLoop, WithoutAPlayerEveryPhaseEndsAtOnce) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_SURVIVE, 4);
    run_mission();
    EXPECT_EQ(mission_outcome, 1);
    EXPECT_EQ(round_number, 4);
}

TEST(MissionLoop, AMissionWithoutEnemiesOrEntryPointsIsDecidedByItsChecks) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_KILL_ALIENS, 0);
    // Takes back the entry point that make_mission adds. Both counts are cleared, the mission's
    // own and the global one, so no enemy can come from it.
    fixture_mission().n_enemy_spawns = 0;
    enemy_spawn_count = 0;
    run_mission();
    EXPECT_EQ(mission_outcome, 1) << "nothing is left to kill";
    EXPECT_EQ(round_number, 1);
}

TEST(MissionLoop, AFailedMissionLeavesTheSoldiersOnTheMapMissing) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_OPERATE_ITEMS, 2);
    fixture_marker(18, 18); // never operated
    // A fourth deployment point beside the three of make_mission, so slots 0 to 3 take part and
    // slot 4 stays out.
    fixture_deployment(15, 15);
    current_soldier(4).missing_in_action = 1; // not deployed: cleared
    int failed_before = stat_missions_failed;
    run_mission();
    EXPECT_EQ(mission_outcome, 0);
    EXPECT_EQ(failure_reason, 1) << "the round limit ran out";
    EXPECT_EQ(round_number, 2);
    EXPECT_EQ(stat_missions_failed, failed_before + 1);
    for (int s = 0; s < 4; s++) {
        EXPECT_EQ(current_soldier(s).status, SOLDIER_DEAD) << s;
        EXPECT_EQ(current_soldier(s).missing_in_action, 1) << s;
    }
    EXPECT_EQ(current_soldier(4).missing_in_action, 0);
}

// Four missions, each on a fresh board, differ in the value asked for and in who gets out: 1 with
// nobody out is lost, 1 with one out is won, 0 with nobody out is lost, and 2 with one out is lost
// as 1 is still owed.
TEST(MissionLoop, AnEscapeIsWonOnlyWhenSomebodyGotOut) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_ESCAPE, 0);
    fixture_mission().objective_value = 1;
    {
        ScriptedPlayer player(squad_dies);
        run_mission();
    }
    EXPECT_EQ(mission_outcome, 0) << "a squad that died has not escaped";
    EXPECT_EQ(round_number, 1);

    make_mission(OBJECTIVE_ESCAPE, 0);
    fixture_mission().objective_value = 1;
    {
        ScriptedPlayer player(one_escapes_then_the_rest_die);
        run_mission();
    }
    EXPECT_EQ(mission_outcome, 1);
    EXPECT_EQ(current_soldier(0).status, SOLDIER_ESCAPED);

    // "Everyone to the exit" (value 0) is not met by a squad that died with nobody out.
    make_mission(OBJECTIVE_ESCAPE, 0);
    fixture_mission().objective_value = 0;
    {
        ScriptedPlayer player(squad_dies);
        run_mission();
    }
    EXPECT_EQ(mission_outcome, 0);

    // Two asked for, one got out: the rest dying does not make it a win.
    make_mission(OBJECTIVE_ESCAPE, 0);
    fixture_mission().objective_value = 2;
    {
        ScriptedPlayer player(one_escapes_then_the_rest_die);
        run_mission();
    }
    EXPECT_EQ(mission_outcome, 0);
}

// Calls the status check directly, without the loop. V stays held when F is added, so the second
// check sees both keys.
TEST(MissionLoop, DebugKeysDecideTheMissionFailingLast) {
    TempGameFolder folder;
    make_mission(OBJECTIVE_SURVIVE, 3);
    debug_mode = 1;
    input.keys[KEY_V] = 1;
    check_mission_status();
    EXPECT_EQ(mission_outcome, 1);
    input.keys[KEY_F] = 1;
    check_mission_status();
    EXPECT_EQ(mission_outcome, 0) << "with both held the mission fails";
    // Keys and debug mode are globals and would decide the missions of later tests if left set.
    input.keys[KEY_V] = input.keys[KEY_F] = 0;
    debug_mode = 0;
}

// Copies the log's lines out, passing over empty entries, so the result outlasts the next mission,
// which writes to the same log.
std::vector<std::string> play_logged_mission(unsigned seed) {
    make_mission(OBJECTIVE_SURVIVE, 5, seed);
    run_mission();
    std::vector<std::string> lines;
    for (const auto &line : log_text)
        if (line)
            lines.push_back(*line);
    return lines;
}

TEST(MissionLoop, TheSameSeedGivesTheSameMessageLog) {
    TempGameFolder folder;
    std::vector<std::string> first = play_logged_mission(11);
    // Without a least size, two empty logs would also count as equal.
    EXPECT_GE(first.size(), 8u) << "a header for every round after the first";
    EXPECT_EQ(play_logged_mission(11), first);
}

} // namespace
