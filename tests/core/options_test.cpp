// data/options.dat: its exact layout, ranges and fallbacks, files cut short, automatic pacing.
#include "core/options.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "tests/support/test_support.h"

namespace {

// Labels of a small language file; OPTIONS_FORCERW is left out on purpose.
const char *const language_file = "// option labels\n"
                                  "OPTIONS_RESOLUTION\nWindow width\n"
                                  "OPTIONS_MAX_RESOLUTION\nLargest width\n"
                                  "OPTIONS_WIN_RESOLUTION\nDesktop width\n"
                                  "OPTIONS_SMOOTH320\nSmooth\n"
                                  "OPTIONS_VOL_AMB\nAmbience\n"
                                  "OPTIONS_VOL_FX\nEffects\n"
                                  "OPTIONS_VOL_MUSIC\nMusic\n"
                                  "OPTIONS_VOL_VO\nVoices\n"
                                  "OPTIONS_GHOSTACTIVATE\nGhosts\n"
                                  "OPTIONS_GHOST_TRANSPARENCY\nGhost opacity\n"
                                  "OPTIONS_LIGHTMAP_QUALITY\nLight quality\n"
                                  "OPTIONS_LIGHTMAP_BY_LOS\nLight by sight\n"
                                  "OPTIONS_LIGHTMAP_ANTIALIAS_STEPS\nLight smoothing\n"
                                  "OPTIONS_LIGHTMAP_FLAMES\nFlame light\n"
                                  "OPTIONS_COLOREDLIGHTS\nColoured lights\n"
                                  "OPTIONS_CHARSHADOWS\nShadows\n"
                                  "OPTIONS_MARINEIDS\nSoldier numbers\n"
                                  "OPTIONS_DOOR_LOS\nDoors by sight\n"
                                  "OPTIONS_OVERWATCH2\nOverwatch camera\n"
                                  "OPTIONS_OVERWATCH\nKeep overwatch\n"
                                  "OPTIONS_CURRENTTARGET\nTarget marker\n"
                                  "OPTIONS_TARGET_ICONS_IN_DARKNESS\nTarget icon light\n"
                                  "OPTIONS_OBJECTIVE_ICONS\nObjective zones\n"
                                  "OPTIONS_BONUS_SHOOTING\nShooting bonus\n"
                                  "OPTIONS_BONUS_MELEE\nMelee bonus\n"
                                  "OPTIONS_EXPERT_AP\nExpert points\n"
                                  "OPTIONS_EXPERT_CAMPAIGN\nExpert campaign\n"
                                  "OPTIONS_BONUS_CP\nCommand bonus\n"
                                  "OPTIONS_ROUNDTIMER\nRound timer\n"
                                  "OPTIONS_MOVEMENT_ANIMATIONS\nSkip moves\n"
                                  "OPTIONS_ANIMCOMMANDER\nCommander\n"
                                  "OPTIONS_ANIM_MENUDOORS\nMenu doors\n"
                                  "OPTIONS_ANIM_M_SPEED\nSoldier speed\n"
                                  "OPTIONS_ANIM_AI_SPEED\nEnemy speed\n"
                                  "OPTIONS_BRIEF_BLINK\nBlink\n"
                                  "OPTIONS_ACTIONBAR\nAction bar\n"
                                  "OPTIONS_FRAMERATE\nFrame rate\n"
                                  "OPTIONS_BLIPVISIBILITY\nBlips\n"
                                  "OPTIONS_SCANNER\nScanner\n"
                                  "OPTIONS_ENEMYBAR\nEnemy banner\n"
                                  "OPTIONS_TRANSPARENT_WINDOWS\nSee-through panels\n"
                                  "OPTIONS_MARINE_STATS\nBadge statistics\n"
                                  "OPTIONS_SHOULDER_TRANSPARENCY\nShoulder opacity\n"
                                  "OPTIONS_SCANNERLOGO\nScanner logo\n"
                                  "OPTIONS_ROTATION\nFixed maps\n"
                                  "OPTIONS_HIDEACTIONICONS\nHide icons\n"
                                  "OPTIONS_FORCECC\nForce close combat\n"
                                  "OPTIONS_INTRO\nIntro\n"
                                  "OPTIONS_LAZY\nLazy\n"
                                  "OPTIONS_ARROWMOVE\nArrow keys\n"
                                  "OPTIONS_QUICKEXIT\nQuick exit\n"
                                  "OPTIONS_HIDEHUDONSCREENSHOTS\nClean screenshots\n"
                                  ".\n";

// The exact text save_options() must write for the default values. Each value has a line of its
// own below a comment line with its label and range. The section titles are not in the language
// file, but the labels are, and OPTIONS_FORCERW has none there, which is why one comment line
// reads "ERROR". Other tests cut and patch this text, so they depend on the order and number of
// its lines.
const char *const default_options_file =
    "// *** RESOLUTIONS ***\n"
    "// Window width\n640\n"
    "// Largest width\n-1\n"
    "// Desktop width\n-1\n"
    "// Smooth [0, 1]\n1\n"
    "//\n// *** VOLUMES ***\n"
    "// Ambience [0...100]\n100\n"
    "// Effects [0...100]\n100\n"
    "// Music [0...100]\n66\n"
    "// Voices [0...100]\n100\n"
    "//\n// *** GAME SESSION RECORDING (GHOSTING) ***\n"
    "// Ghosts [0, 1]\n0\n"
    "// Ghost opacity [10%...90%]\n50\n"
    "//\n// *** LIGHTMAP SETTINGS ***\n"
    "// Light quality [0...3]\n0\n"
    "// Light by sight [0, 1]\n1\n"
    "// Light smoothing [0...10]\n4\n"
    "// Flame light [0...2]\n1\n"
    "// Coloured lights [0, 1]\n0\n"
    "//\n// *** INGAME SETTINGS ***\n"
    "// Shadows [0, 1]\n1\n"
    "// Soldier numbers [0, 1]\n1\n"
    "// Doors by sight [0, 1]\n0\n"
    "// Overwatch camera [0...2]\n1\n"
    "// Keep overwatch [0, 1]\n0\n"
    "// Target marker [0, 1]\n1\n"
    "// Target icon light [0...255]\n125\n"
    "// Objective zones [0...2]\n2\n"
    "//\n// *** DIFFICULTY ***\n"
    "// Shooting bonus [0, 1]\n0\n"
    "// Melee bonus [0, 1]\n0\n"
    "// Expert points [0, 1]\n0\n"
    "// Expert campaign [0, 1]\n0\n"
    "// Command bonus [0, 1]\n0\n"
    "// Round timer [0, 1]\n1\n"
    "//\n// *** DISPLAY SETTINGS (ANIMATIONS, GAME SPEED, ...) ***\n"
    "// Skip moves [0...3]\n0\n"
    "// Commander [0...3]\n0\n"
    "// Menu doors [0, 1]\n1\n"
    "// Soldier speed [1...10]\n5\n"
    "// Enemy speed [1...10]\n5\n"
    "// Blink [1...9]\n5\n"
    "// Action bar [1...100 steps/frame]\n2\n"
    "// Frame rate [0, 1]\n1\n"
    "// Blips [0, 1]\n0\n"
    "// Scanner [0, 2]\n1\n"
    "// Enemy banner [0, 1]\n0\n"
    "// See-through panels [0, 1]\n1\n"
    "// Badge statistics [0, 1]\n1\n"
    "// Shoulder opacity [0...100]\n50\n"
    "// Scanner logo [0, 1]\n1\n"
    "// Fixed maps [0, 1]\n1\n"
    "// Hide icons [0, 1]\n0\n"
    "//\n// *** OVERRULING OF MISSION SETTINGS ***\n"
    "// Force close combat [0, 1]\n0\n"
    "// ERROR [0, 1]\n0\n"
    "//\n// *** CUSTOM SETTINGS ***\n"
    "// Intro [0, 1]\n1\n"
    "// Lazy [0, 1]\n0\n"
    "// Arrow keys [0, 1]\n0\n"
    "// Quick exit [0, 1]\n0\n"
    "// Clean screenshots [0, 1]\n0\n";

// Gives each test a temporary game folder, a loaded language and the default options. OPTIONS and
// resolution_forced are globals that outlive a test, so SetUp() sets them again rather than rely
// on what the test before left behind.
struct OptionsTest : testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        folder.write("data/language.txt", language_file);
        // The language file has to be in the folder by now, because save_options() takes its
        // comment lines from the labels loaded here.
        load_language(0);
        resolution_forced = 0;
        // The window sizes have a defaults call of their own beside the one for the other options.
        // Tests that change the sizes repeat both calls before they load.
        set_window_size_defaults();
        set_option_defaults();
    }
    void TearDown() override { unload_language(); }
};

// The lines of the file after the first `lines` lines are dropped.
std::string first_lines(const std::string &text, int lines) {
    // `end` is the position just past the last line end found. For "a\nb\nc" and 2 lines it goes
    // 0, 2, 4, and the result is "a\nb\n". The text must hold at least `lines` line ends: a failed
    // search gives npos, and adding 1 wraps it to 0, so the count would start again from the top.
    size_t end = 0;
    for (int i = 0; i < lines; i++)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

} // namespace

TEST_F(OptionsTest, DefaultFileHasTheExactLayoutWithLabelsInTheCurrentLanguage) {
    save_options();
    EXPECT_EQ(folder.read("data/options.dat"), default_options_file);
    EXPECT_FALSE(folder.exists("data/options.dat.tmp"));
}

// A return value of 0 tells the caller that there was no file. The volume is set to 12, not the
// default 66, so a load that put the defaults back would show.
TEST_F(OptionsTest, MissingFileKeepsTheStartingValues) {
    OPTIONS.vol_music = 12;
    EXPECT_EQ(load_options(), 0);
    EXPECT_EQ(OPTIONS.vol_music, 12);
}

// Saves values that differ from the defaults, puts the defaults back and loads. The values chosen
// include both ends of some ranges, such as 0 for the music and 100 for the action bar, and a
// negative desktop width, which comes back as it is.
TEST_F(OptionsTest, EveryValueSurvivesASaveAndALoadUnderAnotherLanguage) {
    OPTIONS.resolution = 1024;
    OPTIONS.max_resolution = 1337;
    OPTIONS.win_resolution = -7;
    OPTIONS.vol_music = 0;
    OPTIONS.ghost_transparency = 90;
    OPTIONS.lightmap_flames = 0;
    OPTIONS.target_icons_in_darkness = 255;
    OPTIONS.anim_m_speed = 9;
    OPTIONS.actionbar = 100;
    OPTIONS.rotation = 0;
    OPTIONS.hidehudonscreenshots = 1;
    OPTIONS.fullscreen = 1;
    // A copy of the whole record, so that the bytewise comparison further down also covers the
    // options that are not checked one by one.
    const OPTIONS_RECORD saved = OPTIONS;
    save_options();
    // The new language file has a single label, so almost every comment line would now read
    // differently. The load must not depend on them: values are matched by their order alone.
    folder.write("data/language.txt", "OPTIONS_VOL_MUSIC\nMusik\n.\n");
    load_language(0);
    // With the defaults back in memory, the values checked below can only have come from the file.
    set_window_size_defaults();
    set_option_defaults();
    OPTIONS.fullscreen = 0;
    EXPECT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.resolution, 1024);
    EXPECT_EQ(OPTIONS.max_resolution, 1337);
    EXPECT_EQ(OPTIONS.win_resolution, -7);
    EXPECT_EQ(OPTIONS.vol_music, 0);
    EXPECT_EQ(OPTIONS.ghost_transparency, 90);
    EXPECT_EQ(OPTIONS.lightmap_flames, 0);
    EXPECT_EQ(OPTIONS.target_icons_in_darkness, 255);
    EXPECT_EQ(OPTIONS.anim_m_speed, 9);
    EXPECT_EQ(OPTIONS.actionbar, 100);
    EXPECT_EQ(OPTIONS.rotation, 0);
    EXPECT_EQ(OPTIONS.hidehudonscreenshots, 1);
    // The full-screen flag never goes through the file.
    EXPECT_EQ(OPTIONS.fullscreen, 0);
    // The flag was 1 when the copy was made and the load left it at 0. Setting it again removes
    // the one expected difference before the two records are compared byte by byte.
    OPTIONS.fullscreen = 1;
    EXPECT_EQ(memcmp(&OPTIONS, &saved, sizeof saved), 0);
    // Only the comment lines changed with the language.
    save_options();
    EXPECT_NE(folder.read("data/options.dat").find("// Musik [0...100]\n0\n"), std::string::npos);
}

// A fallback is neither simply the default nor the nearest allowed value. rotation 2 becomes 0
// although its default is 1, bonus_melee -1 becomes 1 although its default is 0, and actionbar 101
// becomes 1 rather than 100. Changing a fallback or a limit in the loader means changing the
// numbers here.
TEST_F(OptionsTest, ValuesOutOfRangeTakeTheirFallbacks) {
    OPTIONS.vol_music = 150;
    OPTIONS.anim_m_speed = 0;
    OPTIONS.rotation = 2;
    OPTIONS.bonus_melee = -1;
    OPTIONS.lightmap_flames = 3;
    OPTIONS.actionbar = 101;
    OPTIONS.ghost_transparency = 9;
    OPTIONS.anim_ai_speed = 10; // tagged [1...10] but accepted only up to 9
    save_options();
    // Puts valid values in memory first, so that results such as 0 for rotation or 2 for the
    // flames cannot be defaults that were merely kept.
    set_option_defaults();
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.vol_music, 66);
    EXPECT_EQ(OPTIONS.anim_m_speed, 5);
    EXPECT_EQ(OPTIONS.rotation, 0);
    EXPECT_EQ(OPTIONS.bonus_melee, 1);
    EXPECT_EQ(OPTIONS.lightmap_flames, 2);
    EXPECT_EQ(OPTIONS.actionbar, 1);
    EXPECT_EQ(OPTIONS.ghost_transparency, 50);
    EXPECT_EQ(OPTIONS.anim_ai_speed, 5);
}

TEST_F(OptionsTest, AFileCutShortKeepsTheCurrentValuesOfWhatItLacks) {
    // Up to the music volume's comment line: the music and every value after it are missing.
    std::string cut = first_lines(default_options_file, 16);
    // Checks that 16 lines really end at the music's comment line. If a line is added above it in
    // the expected file, this stops the test before the values below are compared against the
    // wrong cut.
    ASSERT_EQ(cut.substr(cut.size() - 19), "// Music [0...100]\n");
    // The first "100" on a line of its own is the ambience volume; the effects volume, also 100,
    // comes after it and stays. The line ends in the search text keep it from matching the "100"
    // inside the range tags.
    cut.replace(cut.find("\n100\n"), 5, "\n7\n"); // ambience
    folder.write("data/options.dat", cut);
    // 40 and the 0 for the intro differ from the defaults 66 and 1, so they show that a missing
    // value keeps what is in memory and is not reset.
    OPTIONS.vol_music = 40;
    OPTIONS.intro = 0;
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.vol_amb, 7);
    EXPECT_EQ(OPTIONS.vol_fx, 100);
    EXPECT_EQ(OPTIONS.vol_music, 40);
    EXPECT_EQ(OPTIONS.vol_vo, 100);
    EXPECT_EQ(OPTIONS.intro, 0);
    EXPECT_EQ(OPTIONS.hidehudonscreenshots, 0);

    // A last value without its line end still counts; an empty line is a value and reads as 0.
    folder.write("data/options.dat", "800\n\n-1");
    set_window_size_defaults();
    set_option_defaults();
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.resolution, 800);
    EXPECT_EQ(OPTIONS.max_resolution, 0);
    EXPECT_EQ(OPTIONS.win_resolution, -1);
    EXPECT_EQ(OPTIONS.smooth320, 1);

    // An empty file still counts as a file: the load returns 1, unlike the 0 for a missing one,
    // and changes nothing.
    folder.write("data/options.dat", "");
    set_option_defaults();
    OPTIONS.resolution = 320;
    EXPECT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.resolution, 320);
}

// The file holds 1024, 1280 and 1600 for the three widths, and none of them may reach OPTIONS
// while resolution_forced is set. The desktop width therefore stays at its default -1, although
// only the other two were set to 800.
TEST_F(OptionsTest, AWindowSizeFixedOnTheCommandLineIgnoresTheFile) {
    OPTIONS.resolution = 1024;
    OPTIONS.max_resolution = 1280;
    OPTIONS.win_resolution = 1600;
    OPTIONS.smooth320 = 0;
    save_options();
    set_window_size_defaults();
    set_option_defaults();
    OPTIONS.resolution = OPTIONS.max_resolution = 800;
    resolution_forced = 1;
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(OPTIONS.resolution, 800);
    EXPECT_EQ(OPTIONS.max_resolution, 800);
    EXPECT_EQ(OPTIONS.win_resolution, -1);
    EXPECT_EQ(OPTIONS.smooth320, 0); // the next value is still read in its place
    // The flag is global and would make later loads in the same program skip the window sizes.
    resolution_forced = 0;
}

// A 0 in the file does not become a frame rate of 0. It switches framerate_auto on and starts
// OPTIONS.framerate at 1, and saving turns the flag back into 0.
TEST_F(OptionsTest, AutomaticFramePacingIsKeptAsZeroInTheFile) {
    const std::string framerate_line = "// Frame rate [0, 1]\n";
    std::string file = default_options_file;
    // Position of the value itself, the one character after the comment line, so a single digit
    // can be swapped without moving anything else in the file.
    size_t at = file.find(framerate_line) + framerate_line.size();
    file.replace(at, 1, "0");
    folder.write("data/options.dat", file);
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(framerate_auto, 1);
    EXPECT_EQ(OPTIONS.framerate, 1);

    // While the pacing is on, OPTIONS.framerate only holds the current working value. Were the 20
    // written out, the next load would no longer find the 0 that stands for automatic.
    OPTIONS.framerate = 20; // raised by the pacing in play
    save_options();
    EXPECT_EQ(folder.read("data/options.dat"), file);

    // Any other value read switches the pacing off again.
    folder.write("data/options.dat", default_options_file);
    ASSERT_EQ(load_options(), 1);
    EXPECT_EQ(framerate_auto, 0);
    EXPECT_EQ(OPTIONS.framerate, 1);
}

TEST_F(OptionsTest, SavingWhereTheFileCannotBeWrittenDoesNothing) {
    TempGameFolder other;
    // A plain file named "data" makes it impossible to create anything below that path, so the
    // save fails at its start. It must neither crash nor touch the file that is in its way.
    other.write("data", "a file where the folder should be");
    save_options();
    EXPECT_EQ(other.read("data"), "a file where the folder should be");
}
