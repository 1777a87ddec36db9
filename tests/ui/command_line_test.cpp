// The command line: every switch, exact matching and the order rules of the window size.
#include "ui/command_line.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

#include "core/options.h"
#include "core/program.h"

namespace {

struct COMMAND_LINE_CASE {
    std::vector<const char *> args;
    int mode, debug, gfxauto, forced, width, resolution, max_resolution, fullscreen;
};

void parse(std::vector<const char *> args) {
    program_mode = PROGRAM_MODE_GAME;
    debug_mode = 0;
    gfx_autodetect = 0;
    resolution_forced = 0;
    window_width = 640;
    OPTIONS.fullscreen = 0;
    // Left-overs that the parser must reset before it reads the arguments.
    OPTIONS.resolution = 1024;
    OPTIONS.max_resolution = 1024;
    OPTIONS.win_resolution = 1280;
    args.insert(args.begin(), "derelict");
    parse_command_line(int(args.size()), const_cast<char **>(args.data()));
}

} // namespace

TEST(CommandLine, EveryCase) {
    const int G = PROGRAM_MODE_GAME, E = PROGRAM_MODE_EDITOR, C = PROGRAM_MODE_CHAPTERS;
    const COMMAND_LINE_CASE cases[] = {
        // args                                   mode dbg gfx frc width  res  max  fs
        {{}, G, 0, 0, 0, 640, 640, -1, 0},
        {{"-chapters"}, C, 0, 0, 0, 640, 640, -1, 0},
        {{"-editor"}, E, 0, 0, 0, 640, 640, -1, 0},
        {{"-Editor"}, G, 0, 0, 0, 640, 640, -1, 0},
        {{"editor", "-editor2", "-editor "}, G, 0, 0, 0, 640, 640, -1, 0},
        {{"-chapters", "-editor"}, E, 0, 0, 0, 640, 640, -1, 0},
        {{"-editor", "-chapters"}, C, 0, 0, 0, 640, 640, -1, 0},
        {{"-debug", "-gfxauto"}, G, 1, 1, 0, 640, 640, -1, 0},
        {{"-fullscreen"}, G, 0, 0, 1, 640, 640, 640, 1},
        {{"-resolution", "800"}, G, 0, 0, 1, 800, 800, 800, 0},
        {{"-fullscreen", "-resolution", "800"}, G, 0, 0, 1, 800, 800, 800, 1},
        {{"-resolution", "800", "-fullscreen"}, G, 0, 0, 1, 640, 640, 640, 1},
        {{"-resolution"}, G, 0, 0, 0, 640, 640, -1, 0},
        {{"-debug", "-resolution"}, G, 1, 0, 0, 640, 640, -1, 0},
        {{"-resolution", "wide"}, G, 0, 0, 2, 640, 640, -1, 0},
        // The word after "-resolution" is its value, even when it looks like a switch.
        {{"-resolution", "-debug"}, G, 0, 0, 2, 640, 640, -1, 0},
        {{"-resolution", "1024", "-resolution", "x"}, G, 0, 0, 2, 1024, 1024, 1024, 0},
        {{"-resolution", "960px", "-editor"}, E, 0, 0, 1, 960, 960, 960, 0},
        // Any number forces its width, held within the int range: the window refuses what it
        // cannot open.
        {{"-resolution", "99999999999"}, G, 0, 0, 1, INT_MAX, INT_MAX, INT_MAX, 0},
        {{"-resolution", "-800"}, G, 0, 0, 1, -800, -800, -800, 0},
        {{"-resolution", "319"}, G, 0, 0, 1, 319, 319, 319, 0},
        {{"-resolution", "320"}, G, 0, 0, 1, 320, 320, 320, 0},
        {{"-resolution", "16384"}, G, 0, 0, 1, 16384, 16384, 16384, 0},
        {{"-resolution", "16385"}, G, 0, 0, 1, 16385, 16385, 16385, 0},
        {{"-resolution", "800", "-resolution", "4294968096"},
         G,
         0,
         0,
         1,
         INT_MAX,
         INT_MAX,
         INT_MAX,
         0},
    };
    for (const COMMAND_LINE_CASE &c : cases) {
        parse(c.args);
        std::string line;
        for (const char *arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE("arguments: " + line);
        EXPECT_EQ(program_mode, c.mode);
        EXPECT_EQ(debug_mode, c.debug);
        EXPECT_EQ(gfx_autodetect, c.gfxauto);
        EXPECT_EQ(resolution_forced, c.forced);
        EXPECT_EQ(window_width, c.width);
        EXPECT_EQ(OPTIONS.resolution, c.resolution);
        EXPECT_EQ(OPTIONS.max_resolution, c.max_resolution);
        EXPECT_EQ(OPTIONS.win_resolution, -1);
        EXPECT_EQ(OPTIONS.fullscreen, c.fullscreen);
    }
}
