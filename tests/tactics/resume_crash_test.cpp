// The mission in progress under SIGKILL: a child saves one state after another and is killed
// at random moments; every restart must find a whole state, the one it left or a newer one.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/platform.h"
#include "core/records.h"
#include "tactics/mission.h"
#include "tactics/resume.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/resume_support.h"

namespace {

// Save number k of the run: values that move with k in several sections of the file.
void set_state(int k) {
    round_number = 1 + k;
    enemies_killed = k;
    squad_command_points = k % 7;
    SOLDIER &soldier = current_soldier(0);
    soldier.kills = 1000 + k;
    soldier.x = 5 + k % 10;
    fixture_mission().doors[0].state = k % 2;
    fixture_mission().objective_markers[0].state = k % 2;
}

// The k of the state the restart read, or -1 when what it read is no state of the run.
int restarted_state() {
    if (load_game_in_progress() != 1)
        return -1;
    int k = round_number; // saved as k + 1, read back one lower for the round start
    const SOLDIER &soldier = current_soldier(0);
    bool whole = enemies_killed == k && squad_command_points == k % 7 &&
                 soldier.kills == 1000 + k && soldier.x == 5 + k % 10 &&
                 fixture_mission().doors[0].state == k % 2 &&
                 fixture_mission().objective_markers[0].state == k % 2;
    return whole ? k : -1;
}

// Saves states k, k + 1, ... until killed, telling `ready` once the first is saved.
[[noreturn]] void save_forever(int k, int ready) {
    for (int first = k;; k++) {
        set_state(k);
        save_game_in_progress(0);
        if (k == first && write(ready, "s", 1) != 1)
            _exit(1);
    }
}

} // namespace

TEST(ResumeCrash, EveryRestartAfterAKillFindsAWholeState) {
    TempGameFolder folder;
    start_fixture(9);
    fixture_map({"##########################", "#X......................X#",
                 "#...........D............#", "##########################"});
    fixture_soldier(0, 5, 1);
    fixture_soldier(1, 6, 2, FACING_EAST, WEAPON_CANNON);
    fixture_enemy(20, 1);
    start_saved_campaign();
    set_state(0);
    save_game_in_progress(0);

    constexpr int KILLS = 240;
    int damaged = 0, newer = 0, same = 0, only_new_file = 0, previous = 0;
    uint32_t dice = 12345;
    for (int kill = 0; kill < KILLS; kill++) {
        dice = dice * 1103515245u + 12345u;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fflush(nullptr);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            save_forever(previous + 1, ready[1]);
        // Every other kill waits for the child's first save: the rest may come before it.
        char byte;
        if (kill % 2 == 1) {
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
        }
        usleep((dice >> 8) % 4000); // from at once to several saves in
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        close(ready[0]);
        close(ready[1]);
        only_new_file += !folder.exists("data/ingame.dat") && folder.exists("data/ingame.new");
        int k = restarted_state();
        if (k < previous) {
            damaged++;
            continue;
        }
        (k == previous ? same : newer)++;
        previous = k;
    }
    std::printf("%d kills: %d restarts found a newer state, %d the one they left, %d only the "
                "new file, %d damaged\n",
                KILLS, newer, same, only_new_file, damaged);
    EXPECT_EQ(damaged, 0);
    EXPECT_GE(newer, KILLS / 2) << "half the kills came after a save, at random moments of others";

    // The next good save clears the temporaries that the killed children left.
    save_game_in_progress(0);
    for (const auto &entry : std::filesystem::directory_iterator("data"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
