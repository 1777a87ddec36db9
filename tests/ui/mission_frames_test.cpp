// Whole frames of the default data set's first mission, composed by the game from all its
// layers after the game's own start-up and mission setup, written by its own screenshot and
// compared with the stored frames in tests/ui/frames/ within a small tolerance. When a change is
// meant to alter the picture, write them afresh with scripts/mission_frames.sh and look at them.
#include <allegro.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/shutdown.h"
#include "render/map_view.h"
#include "render/window.h"
#include "tactics/mission.h"
#include "tactics/presentation.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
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
        current_campaign = 0;
        current_mission = 0;
        resumed_game = 0;
        // The briefing reads the mission before its setup reads it again.
        ASSERT_EQ(reload_mission(0, 0), 1);
        const MISSION &mission = mission_at(0, 0);
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            armoury_loadout[slot] = {mission.marine_spawns[slot].weapon,
                                     mission.marine_spawns[slot].defence};
        setup_mission();
    }

    // The whole frame through the game's own screenshot, then compared or stored.
    void check_frame(const std::string &name) {
        render_layers(0, 20, 0);
        fs::remove_all(at("screenshots"));
        fs::create_directories(at("screenshots"));
        grab_screen();
        save_screenshot();
        fs::path shot = at("screenshots/0.bmp");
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

} // namespace
