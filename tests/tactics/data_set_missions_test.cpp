// The scripted player against the enemy on every map of the default data set, three seeds a map:
// the enemy comes, walks, fights and dies, the board stays sound after every action and every
// enemy step, and every mission still ends by its own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/stats.h"
#include "tactics/enemies.h"
#include "tactics/enemy_actions.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/scripted_player.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> data_set_maps() {
    std::vector<std::string> maps;
    for (int c = 0; c < MAX_CAMPAIGNS; c++)
        for (int m = 0; m < MAX_MISSIONS; m++) {
            std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
            if (fs::exists(path))
                maps.push_back(path);
        }
    return maps;
}

std::string first_fault;
int enemy_steps_seen = 0;

// With DERELICT_MISSION_DUMP naming a folder, every mission played here writes there, after each
// action and each enemy step, the squad, the enemy and a hash of what the squad sees: two builds
// that must play alike can be compared file by file.
std::ofstream mission_dump;

void dump_board(char what) {
    if (!mission_dump.is_open())
        return;
    uint32_t hash = 2166136261u;
    auto mix = [&hash](int value) { hash = (hash ^ uint32_t(value)) * 16777619u; };
    mission_dump << what;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        const SOLDIER &soldier = current_soldier(slot);
        mission_dump << ' ' << soldier.status << ',' << soldier.x << ',' << soldier.y << ','
                     << soldier.facing << ',' << soldier.ap;
        for (int value : soldier.vision)
            mix(value);
    }
    for (int value : explored_cells)
        mix(value);
    mission_dump << " |";
    for (const ENEMY &enemy : enemies)
        if (enemy.x != -1)
            mission_dump << ' ' << enemy.id << ',' << enemy.x << ',' << enemy.y << ','
                         << enemy.facing << ',' << enemy.amount << ',' << enemy.ap;
    mission_dump << " #" << hash << '\n';
}

void check_board() {
    if (first_fault.empty())
        first_fault = board_fault();
    dump_board('A');
}

void count_enemy_step() {
    enemy_steps_seen++;
    if (first_fault.empty())
        first_fault = board_fault();
    dump_board('E');
}

void open_mission_dump(const std::string &path, unsigned seed) {
    const char *folder = std::getenv("DERELICT_MISSION_DUMP");
    if (folder == nullptr)
        return;
    std::string name = fs::path(path).parent_path().filename().string() + "_" +
                       fs::path(path).stem().string() + "_" + std::to_string(seed) + ".txt";
    mission_dump.open(fs::path(folder) / name);
}

void close_mission_dump(const SCRIPTED_MISSION_RESULT &result) {
    if (!mission_dump.is_open())
        return;
    mission_dump << "outcome " << result.outcome << " rounds " << result.rounds << " next die "
                 << game_rand() << '\n';
    for (const std::string &line : result.trace)
        mission_dump << "T " << line << '\n';
    for (const std::string &line : result.log)
        mission_dump << "L " << line << '\n';
    mission_dump.close();
}

// Rounds a mission without a round limit is given before the test calls it a day.
constexpr int OPEN_MISSION_ROUNDS = 12;

class DataSetMissions : public testing::TestWithParam<std::string> {};

TEST_P(DataSetMissions, TheSquadFacesAMovingFightingEnemy) {
    const std::string &path = GetParam();
    int fights = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(path + " seed " + std::to_string(seed));
        TempGameFolder folder;
        start_fixture(seed);
        ASSERT_EQ(load_mission_file(path.c_str(), 0, 0), 1);
        const MISSION &mission = fixture_mission();
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            armoury_loadout[slot] = {mission.marine_spawns[slot].weapon,
                                     mission.marine_spawns[slot].defence};
        const int limit = mission.round_limit > 0 ? mission.round_limit : OPEN_MISSION_ROUNDS;
        first_fault.clear();
        enemy_steps_seen = 0;
        const int killed_before = stat_soldiers_killed;
        scripted_action_check = check_board;
        enemy_step_check = count_enemy_step;
        open_mission_dump(path, seed);
        SCRIPTED_MISSION_RESULT result = play_scripted_mission(limit, nullptr);
        close_mission_dump(result);
        scripted_action_check = nullptr;
        enemy_step_check = nullptr;
        EXPECT_EQ(first_fault, "");
        EXPECT_GT(enemy_steps_seen, 0) << "the enemy never moved";
        EXPECT_LE(result.rounds, limit);
        if (mission.round_limit > 0) {
            EXPECT_NE(result.outcome, -1) << "the round limit decides the mission";
        }
        if (result.outcome == -1) {
            EXPECT_EQ(result.rounds, limit);
        }
        // A kill on either side, or the enemy took what the squad was to hold.
        fights += stat_soldiers_killed - killed_before + result.kills + (result.outcome == 0);
    }
    EXPECT_GT(fights, 0) << "the enemy never fought";
}

std::string map_name(const testing::TestParamInfo<std::string> &info) {
    std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                       fs::path(info.param).stem().string();
    return "map_" + name;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, DataSetMissions, testing::ValuesIn(data_set_maps()), map_name);

} // namespace
