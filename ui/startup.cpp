// The start-up sequence. Its order matters: the data check runs before anything is loaded, the
// options before the window, the texts before anything that shows or writes a label.
#include "ui/startup.h"

#include <allegro.h>
#include <ctime>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/message_log.h"
#include "core/mission_file.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/recording.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "render/frame.h"
#include "render/front_end_graphics.h"
#include "render/window.h"
#include "tactics/presentation.h"
#include "tactics/resume.h"

void start_game_services() {
    // Their results are of no use: without a timer, keyboard or mouse the game still runs.
    if (start_game_library()) {
        install_timer();
        install_keyboard();
        install_mouse();
    }
    game_srand(uint32_t(time(nullptr)));
}

void load_startup_options() {
    set_option_defaults();
    if (load_options())
        window_width = OPTIONS.resolution;
    if (resolution_forced == 2) {
        // The size on the command line was no number: the 640 window, and the sizes probed
        // before are forgotten so that the options screen may probe again.
        resolution_forced = 0;
        OPTIONS.max_resolution = -1;
        OPTIONS.win_resolution = -1;
        window_width = 640;
        OPTIONS.resolution = 640;
    }
}

constexpr int LOADING_BAR_Y = 450;

// The start-up load's progress bar at the foot of the screen.
static void show_loading_progress(int percent) {
    // Later: the "POPUP_LOADING" text centred above the bar at y 436, once the fonts are loaded.
    draw_progress_bar(game_width / 2 - progress_bar_frame_width() / 2, LOADING_BAR_Y, percent);
    present_frame();
}

// The texts, the menu graphics and the catalogue of campaigns and missions.
static void load_shared_data() {
    unload_language();
    load_language(0);
    // The menu graphics hold the chapter scan, which the editor skips.
    load_menu_graphics(0);
    load_fonts();
    load_campaign_list();
    load_all_missions(show_loading_progress);
}

// Set when the progress names no chapter: the chapter chooser then opens before the menu.
static int choose_chapter_first = 0;

// The game itself (neither the editor nor the portrait viewer).
static void load_game_data() {
    // The options are written at once, so that a missing file is created with the values in use.
    save_options();
    load_logos();
    if (const char *problem = check_chapter_names())
        fatal_message(problem);
    load_progress();
    if (current_chapter != -1) {
        // The chapter's own texts, menu graphics and fonts replace the shared ones.
        load_language(0);
        load_language(1);
        load_menu_graphics(1);
        load_fonts();
    } else {
        choose_chapter_first = 1;
    }
}

// A valid saved mission is resumed; without one, soldiers still marked as deployed are lost.
static void look_for_mission_in_progress() {
    resumed_game = load_game_in_progress();
    if (resumed_game == 0)
        discard_unfinished_mission();
    else if (resumed_game == 2)
        resumed_game = 0;
}

void run_startup() {
    start_game_services();
    check_data_files();
    clear_message_log();
    log_mode = 0; // the log panel starts hidden
    ghost_player_name.clear();
    load_startup_options();
    // Later: in editor mode load_editor_settings().
    open_game_window();
    load_shared_data();
    if (program_mode == PROGRAM_MODE_GAME)
        load_game_data();
    init_sound();
    load_menu_sounds();
    // Later: the editor or the portrait viewer runs here and the program then shuts down.
    if (program_mode != PROGRAM_MODE_GAME)
        return;
    load_ingame_graphics(0);
    unload_story_text();
    look_for_mission_in_progress();
    // Later: the intro or the menu music, the closed menu doors, the chapter chooser when no
    // chapter is in play.
    load_chapter_sprites(0);
    load_stats();
    stat_program_starts++;
    save_stats();
}
