// Whole frames of the default data set's first mission, written by the game's own screenshot
// and compared with the stored frames in tests/ui/frames/ within a small tolerance: the real
// program resuming the mission in progress in a window of its own X server, and the frame
// composed in this process after the game's own start-up and mission setup. When a change is
// meant to alter the picture, write them afresh with scripts/mission_frames.sh and look at them.
#include <allegro.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/records.h"
#include "core/shutdown.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/mission.h"
#include "tactics/presentation.h"
#include "tactics/resume.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/support/xvfb.h"
#include "ui/presentation.h"
#include "ui/startup.h"

namespace fs = std::filesystem;

namespace {

const fs::path stored_frames = fs::path(SOURCE_DIR) / "tests/ui/frames";

// Pixels whose channels differ by more than this count as different; a frame may have a few.
constexpr int CHANNEL_TOLERANCE = 4;
constexpr double DIFFERING_SHARE = 0.0005;

bool writing_frames() {
    const char *write = getenv("DERELICT_WRITE_FRAMES");
    return write && write[0] == '1';
}

int differing_pixels(BITMAP *a, BITMAP *b) {
    int count = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) {
            int p = getpixel(a, x, y), q = getpixel(b, x, y);
            if (abs(getr32(p) - getr32(q)) > CHANNEL_TOLERANCE ||
                abs(getg32(p) - getg32(q)) > CHANNEL_TOLERANCE ||
                abs(getb32(p) - getb32(q)) > CHANNEL_TOLERANCE)
                count++;
        }
    return count;
}

// The first mission of the first campaign chosen as a new mission and opened as its briefing
// opens it before the setup reads it again, the squad armed as its deployment points say.
void brief_first_mission() {
    current_campaign = 0;
    current_mission = 0;
    resumed_game = 0;
    ASSERT_EQ(reload_mission(0, 0), 1);
    const MISSION &mission = mission_at(0, 0);
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        armoury_loadout[slot] = {mission.marine_spawns[slot].weapon,
                                 mission.marine_spawns[slot].defence};
}

// The screenshot compared with the stored frame of this name, or stored as it when the frames
// are being written afresh.
void check_screenshot(const fs::path &shot, const std::string &name) {
    ASSERT_TRUE(fs::exists(shot));
    fs::path stored = stored_frames / (name + ".bmp");
    if (writing_frames()) {
        fs::create_directories(stored_frames);
        fs::copy_file(shot, stored, fs::copy_options::overwrite_existing);
        return;
    }
    BITMAP *taken = load_bitmap(shot.c_str(), nullptr);
    BITMAP *wanted = load_bitmap(stored.c_str(), nullptr);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(wanted, nullptr) << stored << ": write it with scripts/mission_frames.sh";
    ASSERT_EQ(taken->w, wanted->w);
    ASSERT_EQ(taken->h, wanted->h);
    int differing = differing_pixels(taken, wanted);
    EXPECT_LE(differing, int(taken->w * taken->h * DIFFERING_SHARE)) << name;
    destroy_bitmap(taken);
    destroy_bitmap(wanted);
}

class MissionFrames : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        presentation_enabled = 1;
        register_presentation();
        run_startup();
        if (current_chapter < 0)
            current_chapter = 0;
    }
    void TearDown() override {
        end_mission();
        shutdown_game();
        presentation_enabled = 0;
    }

    // The first mission of the first campaign set up as a new mission, the dice and the
    // pictures' own random numbers seeded.
    void start_first_mission() {
        game_srand(7);
        view_srand(7);
        brief_first_mission();
        setup_mission();
    }

    // The whole frame through the game's own screenshot, then compared or stored.
    void check_frame(const std::string &name) {
        render_layers(0, 20, 0);
        fs::remove_all(at("screenshots"));
        fs::create_directories(at("screenshots"));
        grab_screen();
        save_screenshot();
        check_screenshot(at("screenshots/0.bmp"), name);
    }
};

TEST_F(MissionFrames, TheFirstMissionAsItStarts) {
    start_first_mission();
    check_frame("mission_0_start");
}

TEST_F(MissionFrames, TheFirstMissionLitCellByCellWithoutTheSquadsSight) {
    OPTIONS.lightmap_quality = 1;
    OPTIONS.lightmap_by_los = 0;
    OPTIONS.marineids = 1;
    start_first_mission();
    check_frame("mission_0_cells");
}

// ---- The real program ---------------------------------------------------------------------------

constexpr int START_SECONDS = 90; // the sanitizer build loads every mission map first

// What a player who began the first campaign and was interrupted in its first mission leaves
// behind, written by the game's own start-up, mission setup, round start and save: the progress
// of chapter 0 in campaign 0 and the mission in progress, with the options `adjust` sets.
void leave_first_mission_in_progress(void (*adjust)()) {
    register_presentation();
    run_startup();
    if (adjust)
        adjust();
    current_chapter = 0;
    chapter_campaign[0] = 0;
    campaign_progress[0] = 0;
    single_campaign_sel = single_mission_sel = -1;
    brief_first_mission();
    game_srand(7);
    save_progress();
    setup_mission();
    start_round();
    save_game_in_progress(0);
    unload_mission_assets();
    shutdown_game();
}

struct ResumedMissionFrames : ::testing::Test {
    TempGameFolder folder;
    XVFB_SERVER server;
    GAME_PROCESS game;

    void SetUp() override { ASSERT_TRUE(copy_built_data_set(folder.path)); }
    void TearDown() override {
        wait_for_game(game, 0); // the mission has no way out yet: ended by its process id
        stop_xvfb(server);
    }

    // The resumed round's first line in the message log: the mission's frames follow.
    bool wait_for_resumed_round() {
        for (int waited = 0; waited < START_SECONDS * 10; waited++) {
            if (folder.read("data/log.dat").find("Resuming round") != std::string::npos)
                return true;
            usleep(100 * 1000);
        }
        return false;
    }

    // Waits for screenshot n to be written whole: a 640 x 480 picture at 24 bits.
    bool wait_for_screenshot(int n) {
        fs::path path = folder.path + "/screenshots/" + std::to_string(n) + ".bmp";
        constexpr uintmax_t WHOLE = 54 + 640 * 480 * 3;
        for (int waited = 0; waited < 200; waited++) {
            std::error_code error;
            if (fs::file_size(path, error) == WHOLE && !error)
                return true;
            usleep(100 * 1000);
        }
        return false;
    }

    // Screenshots with the print-screen key until two in a row show the same frame: the
    // mission's own, past whatever its first frames still move. The last one's path.
    std::string take_settled_screenshot() {
        constexpr int SHOTS = 6;
        BITMAP *previous = nullptr;
        std::string path;
        for (int n = 0; n < SHOTS; n++) {
            hold_key(server, "Print");
            if (!wait_for_screenshot(n))
                break;
            path = folder.path + "/screenshots/" + std::to_string(n) + ".bmp";
            BITMAP *shot = load_bitmap(path.c_str(), nullptr);
            bool settled = previous && shot && differing_pixels(previous, shot) == 0;
            if (previous)
                destroy_bitmap(previous);
            previous = shot;
            if (settled)
                break;
        }
        if (previous)
            destroy_bitmap(previous);
        return path;
    }

    // Starts the real program on the mission left in progress and compares its screenshot,
    // taken with the print-screen key once the mission is on screen, with the stored frame.
    void check_resumed_frame(const std::string &name) {
        fs::create_directories(folder.path + "/screenshots");
        server = start_xvfb(1280, 1024);
        ASSERT_NE(server.display, -1) << "Xvfb did not start";
        game = start_game_on(server, folder.path, "-resolution 640");
        ASSERT_TRUE(wait_for_resumed_round()) << folder.read("output.txt");
        std::string shot = take_settled_screenshot();
        ASSERT_NE(shot, "") << "no screenshot: " << folder.read("output.txt");
        check_screenshot(shot, name);
    }
};

TEST_F(ResumedMissionFrames, TheFirstMissionResumedStraightIntoTheMission) {
    leave_first_mission_in_progress(nullptr);
    check_resumed_frame("resumed_0_start");
}

TEST_F(ResumedMissionFrames, TheFirstMissionResumedLitCellByCellWithoutTheSquadsSight) {
    leave_first_mission_in_progress([] {
        OPTIONS.lightmap_quality = 1;
        OPTIONS.lightmap_by_los = 0;
        OPTIONS.marineids = 1;
    });
    check_resumed_frame("resumed_0_cells");
}

} // namespace
