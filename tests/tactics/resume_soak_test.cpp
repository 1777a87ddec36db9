// The soak of the mission in progress: the scripted player plays every mission of the default
// data set with several seeds, and after every action the game restarts from the saved file,
// which must give back the state that was saved, value for value, and plays on from there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/catalogue.h"
#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/resume.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/resume_support.h"
#include "tests/tactics/scripted_player.h"

namespace {

// The test command's soak plays the first rounds of each mission: the whole game restarts from
// the file after every action of the first round and of every tenth action later, and
// after every other action the file is read back into a fresh record. With
// DERELICT_SOAK_FULL=1 (some minutes) every mission is played to its end, restarting after
// every action.
bool full_soak() {
    const char *full = std::getenv("DERELICT_SOAK_FULL");
    return full && std::string(full) == "1";
}

// Rounds a mission may take before the soak stops it. The full soak's cap lies beyond the
// default missions' round limits and beyond where a squad that has not won has fallen.
int soak_round_cap() {
    return full_soak() ? 40 : 4;
}

struct SOAK_TALLY {
    int actions = 0, restarts = 0, rereads = 0, differences = 0, explored_anew = 0;
    std::string first_difference;
};
SOAK_TALLY tally;
bool restart_pending = false;

void note_difference(const std::string &difference, const std::string &action = "") {
    if (!difference.empty() && tally.differences++ == 0)
        tally.first_difference = "after \"" + action + "\": " + difference;
}

// The game ends after the action the loop has just saved and starts again from the file. The
// resumed round's sight pass starts from fresh sight grids, which the file does not hold, and
// may explore a cell the squad's longer history had not: the explored grid may grow, nothing
// else may change.
void restart_and_compare() {
    static SAVED_MISSION from_file, resumed;
    std::string saved;
    ASSERT_TRUE(read_game_in_progress_file(saved));
    ASSERT_EQ(read_saved_mission(saved, from_file), SAVED_MISSION_READ);
    resume_from_fresh_start(false, true);
    tally.restarts++;
    resumed = SAVED_MISSION{};
    capture_saved_mission(resumed);
    for (int cell = 0; cell < MAP_CELLS; cell++)
        if (from_file.explored[cell] == 0 && resumed.explored[cell] == 1) {
            resumed.explored[cell] = 0;
            tally.explored_anew++;
        }
    std::string action = scripted_player_trace.empty() ? "" : scripted_player_trace.back();
    if (without_check_value(write_saved_mission(resumed, 0)) ==
        without_check_value(write_saved_mission(from_file, 0)))
        return;
    // Told with the file's section names, which only the commented form has.
    auto values = [](const std::string &text) { return text.substr(0, text.find("// Checksum")); };
    note_difference(first_difference(values(write_saved_mission(resumed, 1)),
                                     values(write_saved_mission(from_file, 1))),
                    action);
}

// The file read into a fresh record gives the running mission's values.
void reread_and_compare() {
    static SAVED_MISSION fresh;
    std::string saved;
    ASSERT_TRUE(read_game_in_progress_file(saved));
    ASSERT_EQ(read_saved_mission(saved, fresh), SAVED_MISSION_READ);
    tally.rereads++;
    note_difference(first_difference(without_check_value(write_saved_mission(fresh, 0)),
                                     without_check_value(saved_text_of_running_mission())));
}

int soak_player() {
    if (restart_pending) {
        restart_pending = false;
        if (full_soak() || round_number <= 1 || tally.actions % 10 == 0)
            restart_and_compare();
        else
            reread_and_compare();
    }
    int acted = scripted_player_frame();
    if (acted) {
        tally.actions++;
        restart_pending = true;
    }
    return acted;
}

struct SOAK_RESULT {
    int outcome, rounds;
};

SOAK_RESULT soak_mission(int c, int m, unsigned seed) {
    start_fixture(seed);
    current_campaign = c;
    current_mission = m;
    single_campaign_sel = c == SINGLE_MISSIONS_CAMPAIGN ? c : -1;
    single_mission_sel = c == SINGLE_MISSIONS_CAMPAIGN ? m : -1;
    chapter_count = 1;
    chapter_campaign[0] = c == SINGLE_MISSIONS_CAMPAIGN ? -1 : c;
    campaign_progress[c] = c == SINGLE_MISSIONS_CAMPAIGN ? 0 : m;
    armoury_loadout[1] = {WEAPON_FLAMER, DEFENCE_PG};
    armoury_loadout[2] = {WEAPON_CANNON, DEFENCE_CF};
    armoury_loadout[6] = {WEAPON_HAMMER, DEFENCE_SS};
    OPTIONS.roundtimer = 1;
    set_fake_clock(50000);
    start_mission();
    reset_scripted_player();
    restart_pending = false;
    scripted_player = soak_player;
    while (mission_outcome == -1 && round_number < soak_round_cap())
        play_round();
    scripted_player = nullptr;
    SOAK_RESULT result{mission_outcome, round_number};
    end_mission();
    use_real_clock();
    return result;
}

// One mission of the default data set: campaign and mission.
struct SOAK_MISSION {
    int campaign, mission;
};

class ResumeSoak : public DataSetTest, public testing::WithParamInterface<SOAK_MISSION> {};

} // namespace

// Each mission with two seeds, restarted from its file after every action; the missions run as
// tests of their own, side by side.
TEST_P(ResumeSoak, TheMissionComesBackAfterEveryAction) {
    load_campaign_list();
    load_all_missions(nullptr);
    const SOAK_MISSION played = GetParam();
    ASSERT_LT(played.mission, campaigns[played.campaign].mission_count);
    tally = SOAK_TALLY{};
    int decided = 0;
    for (unsigned seed : {1u, 2u}) {
        SOAK_RESULT result = soak_mission(played.campaign, played.mission, seed);
        decided += result.outcome != -1;
        std::printf("seed %u: outcome %d after %d rounds\n", seed, result.outcome, result.rounds);
    }
    std::printf("%d of 2 plays decided by the mission's own rules, %d actions, %d restarts, %d "
                "rereads, %d differences, %d cells explored anew after a restart\n",
                decided, tally.actions, tally.restarts, tally.rereads, tally.differences,
                tally.explored_anew);
    EXPECT_EQ(tally.differences, 0) << tally.first_difference;
    EXPECT_GE(tally.restarts + tally.rereads, tally.actions - 2) << "a load after every action";
    EXPECT_GT(tally.restarts, 10);
    if (full_soak()) {
        EXPECT_EQ(decided, 2) << "both plays end by the mission's own rules";
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultMissions, ResumeSoak,
                         testing::Values(SOAK_MISSION{0, 0}, SOAK_MISSION{0, 1}, SOAK_MISSION{0, 2},
                                         SOAK_MISSION{0, 3}, SOAK_MISSION{0, 4}, SOAK_MISSION{0, 5},
                                         SOAK_MISSION{29, 0}, SOAK_MISSION{29, 1},
                                         SOAK_MISSION{29, 2}, SOAK_MISSION{29, 3},
                                         SOAK_MISSION{29, 4}, SOAK_MISSION{29, 5}),
                         [](const testing::TestParamInfo<SOAK_MISSION> &info) {
                             return "Campaign" + std::to_string(info.param.campaign) + "Mission" +
                                    std::to_string(info.param.mission);
                         });
