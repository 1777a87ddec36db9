// The options record and data/options.dat: one table of the 53 values, walked by one loop each
// for the starting values, the reader and the writer.
#include "core/options.h"

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/text.h"

OPTIONS_RECORD OPTIONS;
int framerate_auto = 0;

namespace {

// One value of the file. The window-size values have no tag: they take any value, carry no range
// in their comment line and are dropped when the command line has fixed the window size.
struct OPTION_FIELD {
    int OPTIONS_RECORD::*field;
    const char *key;    // language key of the label
    int start;          // value before the file is read
    int min, max;       // range the reader accepts
    int fallback;       // taken for anything outside the range
    const char *tag;    // range shown in the comment line; nullptr for the window-size values
    const char *banner; // section banner written before this value, or nullptr
};

using R = OPTIONS_RECORD;

// In file order. Some fallbacks differ from the starting values on purpose, and the animation
// speeds are shown as [1...10] though the file accepts 1..9 (PgUp and PgDn reach 10 in play).
const OPTION_FIELD option_fields[OPTION_COUNT] = {
    {&R::resolution, "OPTIONS_RESOLUTION", 640, 0, 0, 0, nullptr, "// *** RESOLUTIONS ***"},
    {&R::max_resolution, "OPTIONS_MAX_RESOLUTION", -1, 0, 0, 0, nullptr, nullptr},
    {&R::win_resolution, "OPTIONS_WIN_RESOLUTION", -1, 0, 0, 0, nullptr, nullptr},
    {&R::smooth320, "OPTIONS_SMOOTH320", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::vol_amb, "OPTIONS_VOL_AMB", 100, 0, 100, 100, "[0...100]", "// *** VOLUMES ***"},
    {&R::vol_fx, "OPTIONS_VOL_FX", 100, 0, 100, 100, "[0...100]", nullptr},
    {&R::vol_music, "OPTIONS_VOL_MUSIC", 66, 0, 100, 66, "[0...100]", nullptr},
    {&R::vol_vo, "OPTIONS_VOL_VO", 100, 0, 100, 100, "[0...100]", nullptr},
    {&R::ghostactivate, "OPTIONS_GHOSTACTIVATE", 0, 0, 1, 0, "[0, 1]",
     "// *** GAME SESSION RECORDING (GHOSTING) ***"},
    {&R::ghost_transparency, "OPTIONS_GHOST_TRANSPARENCY", 50, 10, 90, 50, "[10%...90%]", nullptr},
    {&R::lightmap_quality, "OPTIONS_LIGHTMAP_QUALITY", 0, 0, 3, 0, "[0...3]",
     "// *** LIGHTMAP SETTINGS ***"},
    {&R::lightmap_by_los, "OPTIONS_LIGHTMAP_BY_LOS", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::lightmap_antialias_steps, "OPTIONS_LIGHTMAP_ANTIALIAS_STEPS", 4, 0, 10, 4, "[0...10]",
     nullptr},
    {&R::lightmap_flames, "OPTIONS_LIGHTMAP_FLAMES", 1, 0, 2, 2, "[0...2]", nullptr},
    {&R::coloredlights, "OPTIONS_COLOREDLIGHTS", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::charshadows, "OPTIONS_CHARSHADOWS", 1, 0, 1, 1, "[0, 1]", "// *** INGAME SETTINGS ***"},
    {&R::marineids, "OPTIONS_MARINEIDS", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::door_los, "OPTIONS_DOOR_LOS", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::overwatch2, "OPTIONS_OVERWATCH2", 1, 0, 2, 1, "[0...2]", nullptr},
    {&R::overwatch, "OPTIONS_OVERWATCH", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::currenttarget, "OPTIONS_CURRENTTARGET", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::target_icons_in_darkness, "OPTIONS_TARGET_ICONS_IN_DARKNESS", 125, 0, 255, 125,
     "[0...255]", nullptr},
    {&R::objective_icons, "OPTIONS_OBJECTIVE_ICONS", 2, 0, 2, 2, "[0...2]", nullptr},
    {&R::bonus_shooting, "OPTIONS_BONUS_SHOOTING", 0, 0, 1, 0, "[0, 1]", "// *** DIFFICULTY ***"},
    {&R::bonus_melee, "OPTIONS_BONUS_MELEE", 0, 0, 1, 1, "[0, 1]", nullptr},
    {&R::expert_ap, "OPTIONS_EXPERT_AP", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::expert_campaign, "OPTIONS_EXPERT_CAMPAIGN", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::bonus_cp, "OPTIONS_BONUS_CP", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::roundtimer, "OPTIONS_ROUNDTIMER", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::movement_animations, "OPTIONS_MOVEMENT_ANIMATIONS", 0, 0, 3, 0, "[0...3]",
     "// *** DISPLAY SETTINGS (ANIMATIONS, GAME SPEED, ...) ***"},
    {&R::animcommander, "OPTIONS_ANIMCOMMANDER", 0, 0, 3, 0, "[0...3]", nullptr},
    {&R::anim_menudoors, "OPTIONS_ANIM_MENUDOORS", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::anim_m_speed, "OPTIONS_ANIM_M_SPEED", 5, 1, 9, 5, "[1...10]", nullptr},
    {&R::anim_ai_speed, "OPTIONS_ANIM_AI_SPEED", 5, 1, 9, 5, "[1...10]", nullptr},
    {&R::brief_blink, "OPTIONS_BRIEF_BLINK", 5, 1, 9, 5, "[1...9]", nullptr},
    {&R::actionbar, "OPTIONS_ACTIONBAR", 2, 1, 100, 1, "[1...100 steps/frame]", nullptr},
    {&R::framerate, "OPTIONS_FRAMERATE", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::blipvisibility, "OPTIONS_BLIPVISIBILITY", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::scanner, "OPTIONS_SCANNER", 1, 0, 2, 1, "[0, 2]", nullptr},
    {&R::enemybar, "OPTIONS_ENEMYBAR", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::transparent_windows, "OPTIONS_TRANSPARENT_WINDOWS", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::marine_stats, "OPTIONS_MARINE_STATS", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::shoulder_transparency, "OPTIONS_SHOULDER_TRANSPARENCY", 50, 0, 100, 50, "[0...100]",
     nullptr},
    {&R::scannerlogo, "OPTIONS_SCANNERLOGO", 1, 0, 1, 1, "[0, 1]", nullptr},
    {&R::rotation, "OPTIONS_ROTATION", 1, 0, 1, 0, "[0, 1]", nullptr},
    {&R::hideactionicons, "OPTIONS_HIDEACTIONICONS", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::forcecc, "OPTIONS_FORCECC", 0, 0, 1, 0, "[0, 1]",
     "// *** OVERRULING OF MISSION SETTINGS ***"},
    {&R::forcerw, "OPTIONS_FORCERW", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::intro, "OPTIONS_INTRO", 1, 0, 1, 1, "[0, 1]", "// *** CUSTOM SETTINGS ***"},
    {&R::lazy, "OPTIONS_LAZY", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::arrowmove, "OPTIONS_ARROWMOVE", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::quickexit, "OPTIONS_QUICKEXIT", 0, 0, 1, 0, "[0, 1]", nullptr},
    {&R::hidehudonscreenshots, "OPTIONS_HIDEHUDONSCREENSHOTS", 0, 0, 1, 0, "[0, 1]", nullptr},
};

const char *options_path() {
    return make_path("dat", "data", "options");
}

bool is_window_size(const OPTION_FIELD &row) {
    return row.tag == nullptr;
}

bool is_framerate(const OPTION_FIELD &row) {
    return row.field == &R::framerate;
}

// True when a value line is still to come, so that a file cut short keeps the current values of
// what it lacks instead of reading them as 0. Comment lines are looked past, as the reader does.
bool value_ahead(FILE *file) {
    long mark = ftell(file);
    std::string line;
    bool found = false;
    while (read_whole_line(file, line)) {
        if (line.empty() || line[0] != '/') {
            found = true;
            break;
        }
    }
    fseek(file, mark, SEEK_SET);
    return found;
}

void read_option(FILE *file, const OPTION_FIELD &row) {
    if (is_window_size(row)) {
        int value = read_value(file, 0);
        if (resolution_forced == 0)
            OPTIONS.*row.field = value;
        return;
    }
    int value = read_value_clamped(file, row.min, row.max, row.fallback);
    if (is_framerate(row)) {
        framerate_auto = value == 0;
        if (value == 0)
            value = 1;
    }
    OPTIONS.*row.field = value;
}

void write_option(FILE *file, const OPTION_FIELD &row, bool first) {
    if (row.banner) {
        if (!first)
            write_value(file, VALUE_TEXT_LINE, 0, "//");
        write_value(file, VALUE_TEXT_LINE, 0, row.banner);
    }
    std::string comment = std::string("// ") + get_text(row.key, 0);
    if (row.tag)
        comment += std::string(" ") + row.tag;
    write_value(file, VALUE_TEXT_LINE, 0, comment.c_str());
    int value = OPTIONS.*row.field;
    if (is_framerate(row) && framerate_auto)
        value = 0;
    write_value(file, value, 0, "");
}

} // namespace

void set_window_size_defaults() {
    for (const OPTION_FIELD &row : option_fields)
        if (is_window_size(row))
            OPTIONS.*row.field = row.start;
}

void set_option_defaults() {
    for (const OPTION_FIELD &row : option_fields)
        if (!is_window_size(row))
            OPTIONS.*row.field = row.start;
    framerate_auto = 0;
}

int load_options() {
    FILE *file = fopen(options_path(), "r");
    if (!file)
        return 0;
    for (const OPTION_FIELD &row : option_fields) {
        if (!value_ahead(file))
            break;
        read_option(file, row);
    }
    fclose(file);
    return 1;
}

void save_options() {
    SAVE_FILE save;
    // The path is copied here before any label lookup: a missing label writes the message log,
    // which builds a path of its own.
    if (!begin_save(save, options_path()))
        return;
    bool first = true;
    for (const OPTION_FIELD &row : option_fields) {
        write_option(save.file, row, first);
        first = false;
    }
    finish_save(save);
}
