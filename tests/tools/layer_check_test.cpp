// The layering check of the test command, run over small trees made in the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

// Runs scripts/check_layers.sh over the current folder; the exit status, its message in `output`.
int check_layers(std::string &output) {
    return run_command("bash '" SOURCE_DIR "/scripts/check_layers.sh' . 2>&1", output);
}

} // namespace

TEST(LayerCheck, AnIncludeUpTheLayersFailsAndOneDownPasses) {
    struct Case {
        const char *file, *include;
        int fails;
    } cases[] = {
        {"tactics/board.cpp", "core/records.h", 0},
        {"ui/hud.cpp", "render/frame.h", 0},
        {"render/frame.cpp", "render/window.h", 0},
        {"editor/editor.cpp", "ui/popup.h", 0},
        {"tests/core/records_test.cpp", "ui/popup.h", 0}, // tests may include anything
        {"tools/maps.cpp", "editor/editor.h", 0},
        {"core/records.cpp", "tactics/waypoints.h", 1},
        {"tactics/mission.h", "ui/startup.h", 1},
        {"render/map_view.cpp", "ui/hud.h", 1},
        {"ui/main.cpp", "editor/editor.h", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TempGameFolder tree;
        tree.write(c.file, std::string("// A file.\n  #  include \"") + c.include + "\"\n");
        std::string output;
        EXPECT_EQ(check_layers(output), c.fails) << output;
        if (c.fails) {
            EXPECT_NE(output.find(std::string(c.file) + ": includes " + c.include),
                      std::string::npos)
                << output;
        }
    }
}
