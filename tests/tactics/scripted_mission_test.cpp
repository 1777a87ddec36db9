// Whole missions played headless by the scripted player: the regression run of the tactical
// game. The same seed must give the same game, action for action and line for line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/message_log.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/text.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/scripted_player.h"

namespace {

// Two halls joined by two doors; the squad deploys in the south hall, the exits lie in the
// north hall's corners, and three aliens stand between.
const std::vector<std::string> deck = {
    "################################", "#XXXX..........................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#######D##############D#########",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "################################",
};

void place_aliens() {
    fixture_enemy(7, 2, BLIP_REVEALED, FACING_SOUTH);
    fixture_enemy(20, 3, BLIP_REVEALED, FACING_SOUTH);
    fixture_enemy(12, 8, BLIP_REVEALED, FACING_NORTH);
}

// The deck with four soldiers (one with the cannon) who must get three of them out.
SCRIPTED_MISSION_RESULT play_deck_mission(unsigned seed) {
    TempGameFolder folder;
    // The game's own texts, so that the log reads as the player's would.
    std::FILE *language = std::fopen(GAME_FOLDER "/data/language.txt", "rb");
    std::string texts;
    for (int c; language && (c = std::fgetc(language)) != EOF;)
        texts += char(c);
    if (language)
        std::fclose(language);
    folder.write("data/language.txt", texts);
    start_fixture(seed);
    load_language(0);
    fixture_map(deck);
    for (int x : {4, 8, 23, 27})
        fixture_deployment(x, 10, FACING_NORTH);
    armoury_loadout[1] = {WEAPON_CANNON, DEFENCE_CF};
    MISSION &mission = fixture_mission();
    mission.objective_type = OBJECTIVE_ESCAPE;
    mission.objective_value = 3;
    mission.round_limit = 12;
    SCRIPTED_MISSION_RESULT result = play_scripted_mission(12, place_aliens);
    unload_language();
    return result;
}

TEST(ScriptedMission, TheSquadFightsItsWayOut) {
    SCRIPTED_MISSION_RESULT result = play_deck_mission(11);
    EXPECT_EQ(result.outcome, 1);
    EXPECT_GE(result.escaped, 3);
    EXPECT_EQ(result.enemies_left, 0) << "every alien stood in the way and was shot";
    EXPECT_EQ(result.kills, 3);
    EXPECT_LE(result.rounds, 12);
    // Both doors were opened on the way.
    EXPECT_EQ(fixture_mission().doors[0].state, DOOR_OPEN);
    EXPECT_EQ(fixture_mission().doors[1].state, DOOR_OPEN);
}

TEST(ScriptedMission, TheSameSeedPlaysTheSameGame) {
    SCRIPTED_MISSION_RESULT first = play_deck_mission(5);
    SCRIPTED_MISSION_RESULT second = play_deck_mission(5);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.outcome, second.outcome);
    EXPECT_EQ(first.rounds, second.rounds);
    EXPECT_FALSE(first.trace.empty());
    // The dice are what the seed decides.
    SCRIPTED_MISSION_RESULT other = play_deck_mission(6);
    EXPECT_NE(first.log, other.log);
}

TEST(ScriptedMission, EverySeedGetsTheSquadOut) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SCRIPTED_MISSION_RESULT result = play_deck_mission(seed);
        EXPECT_EQ(result.outcome, 1);
        EXPECT_EQ(result.dead, 0);
    }
}

// ---- The stored trace ---------------------------------------------------------------------------

// Written afresh by scripts/golden_trace.sh.
const char *const GOLDEN_TRACE = SOURCE_DIR "/tests/tactics/golden/deck_mission_11.txt";

// Everything worth fixing about a played mission, one fact a line: how it ended, the squad, the
// aliens and the doors as it left them, the next draw of the dice, the scripted player's
// actions and the message log from its oldest line.
std::string describe_mission(const SCRIPTED_MISSION_RESULT &result) {
    std::ostringstream out;
    out << "outcome " << result.outcome << " rounds " << result.rounds << " escaped "
        << result.escaped << " dead " << result.dead << " kills " << result.kills << "\n";
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &s = current_soldier(slot);
        out << "soldier " << slot << " status " << s.status << " at " << s.x << "," << s.y
            << " facing " << s.facing << " ap " << s.ap << " ammo " << s.ammo << " kills "
            << s.mission_kills << "\n";
    }
    for (int e = 0; e < MAX_ENEMIES; ++e)
        if (enemies[e].x != -1)
            out << "enemy " << e << " at " << enemies[e].x << "," << enemies[e].y << "\n";
    const MISSION &mission = fixture_mission();
    for (int d = 0; d < mission.n_doors; ++d)
        out << "door " << d << " state " << mission.doors[d].state << "\n";
    out << "next draw " << game_rand() << "\n";
    for (const std::string &line : result.trace)
        out << "trace " << line << "\n";
    for (auto line = result.log.rbegin(); line != result.log.rend(); ++line)
        out << "log " << *line << "\n";
    return out.str();
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The deck mission of seed 11 plays as the stored trace says, line for line. A change that is
// meant to alter it (a rule, a roll of the dice, a log text) writes it afresh with
// scripts/golden_trace.sh, and the stored file's diff shows what changed.
TEST(ScriptedMission, PlaysAsTheStoredTrace) {
    const std::string played = describe_mission(play_deck_mission(11));
    const char *write = std::getenv("DERELICT_WRITE_GOLDEN");
    if (write && std::string(write) == "1") {
        std::ofstream(GOLDEN_TRACE, std::ios::binary) << played;
        GTEST_SKIP() << "wrote " << GOLDEN_TRACE;
    }
    std::ifstream stored_file(GOLDEN_TRACE, std::ios::binary);
    ASSERT_TRUE(stored_file) << "no stored trace at " << GOLDEN_TRACE;
    std::ostringstream stored;
    stored << stored_file.rdbuf();
    const std::vector<std::string> want = lines_of(stored.str()), got = lines_of(played);
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i])
            << "first difference at line " << i + 1 << " of " << GOLDEN_TRACE;
    EXPECT_EQ(got.size(), want.size()) << "the played mission has another length";
}

} // namespace
// A test board is built on the mission slot that other tests read generated maps into: nothing
// of such a map (its counts, its file version and so its waypoint network) may change the game.
TEST(ScriptedMission, ABoardWhereAMapWasReadPlaysAsOnAFreshSlot) {
    SCRIPTED_MISSION_RESULT fresh = play_deck_mission(1);
    std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(0, 0);
    start_fixture();
    ASSERT_EQ(load_mission_file(path.c_str(), 0, 0), 1);
    SCRIPTED_MISSION_RESULT after = play_deck_mission(1);
    EXPECT_EQ(fresh.trace, after.trace);
    EXPECT_EQ(fresh.log, after.log);
}
