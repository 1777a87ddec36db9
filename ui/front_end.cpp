// The front-end loop, as far as its screens exist.
#include "ui/front_end.h"

#include <allegro.h>

#include "core/catalogue.h"
#include "core/input.h"
#include "core/options.h"
#include "core/program.h"
#include "core/progress.h"
#include "core/records.h"
#include "core/saved_game.h"
#include "core/sound.h"
#include "core/stats.h"
#include "render/draw.h"
#include "render/window.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/presentation.h"

constexpr int LOADING_BAR_Y = 420;
constexpr int LOADING_PERCENT = 20;

// Until the main menu is built, the window shows the closed menu doors until ESC or its close
// button.
static void run_menu_stand_in() {
    while (!key_held(KEY_ESC) && !window_close_requested) {
        wait_frame(FRAME_START, 0);
        draw_menu_doors(0);
        present_frame();
        wait_frame(50, 2);
    }
}

// The loading screen: the mission's briefing text on its first page with the progress bar, or
// the loading popup when the text has no lines. It stays up while the mission is set up.
static void show_loading_screen() {
    if (has_menu_music("loading")) {
        stop_music();
        play_music("loading", 255, 1);
    }
    save_progress();
    // Later: the story tweak mode of -debug with SPACE held, and the doors closing first.
    in_front_end = 0;
    wait_frame(500, 1);
    story_line_count = load_story_text(current_campaign, current_mission, 0);
    if (story_line_count > 0) {
        clear_back_buffer(1337, 1337, 1337, 1337);
        draw_menu_background();
        draw_menu_doors(menu_door_offset);
        // Later: the first page of the briefing text under the bar.
        present_frame();
        draw_progress_bar(game_width / 2 - progress_bar_frame_width() / 2, LOADING_BAR_Y,
                          LOADING_PERCENT);
    } else {
        draw_loading_popup(LOADING_PERCENT);
    }
    present_frame();
}

// A won campaign mission moves the campaign on; after its last one the epilogue follows and the
// chapter is free, otherwise the mission's closing story.
static void close_won_mission() {
    if (current_campaign < 0 || current_campaign >= MAX_CAMPAIGNS)
        return;
    bool campaign_play = single_mission_sel == -1;
    if (campaign_play)
        campaign_progress[current_campaign]++;
    const CAMPAIGN &campaign = campaigns[current_campaign];
    if (campaign_play && campaign_progress[current_campaign] == campaign.mission_count) {
        play_music("debriefing", 255, 1);
        story_line_count = load_story_text(chapter_campaign[current_chapter], STORY_EPILOGUE, 0);
        stat_campaigns_completed++;
        save_stats();
        if (story_line_count > 0)
            run_story_viewer(story_line_count);
        chapter_campaign[current_chapter] = -1;
    }
    if (campaign.mission_count > campaign_progress[current_campaign]) {
        play_music("debriefing", 255, 1);
        story_line_count = load_story_text(current_campaign, current_mission, 1);
        if (story_line_count > 0) {
            run_story_viewer(story_line_count);
            unload_story_text();
        }
    }
}

// On the way back to the menu an expert campaign whose mission was lost is given up.
static void give_up_lost_expert_campaign() {
    int campaign = chapter_campaign[current_chapter];
    if (OPTIONS.expert_campaign != 1 || mission_outcome == 1 || single_campaign_sel != -1 ||
        campaign < 0 || campaign >= MAX_CAMPAIGNS)
        return;
    campaign_progress[campaign] = 0;
    chapter_campaign[current_chapter] = -1;
    stat_campaigns_abandoned++;
    save_stats();
}

void finish_mission_phase() {
    if (mission_outcome == 1)
        close_won_mission();
    in_front_end = 1;
    // Later: the debriefing, which may also lead to the mission again or to the next one; until
    // it is built every mission leads back to the menu.
    give_up_lost_expert_campaign();
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        current_soldier(slot).in_mission = 0;
    save_progress();
    delete_game_in_progress();
    mission_outcome = -1;
    play_music("menu", 255, 1);
}

void run_mission_phase() {
    save_progress();
    // Later: the briefing and armoury of a mission that is not resumed.
    show_loading_screen();
    run_mission();
    resumed_game = 0;
    stop_music();
    finish_mission_phase();
}

void run_front_end() {
    if (resumed_game)
        run_mission_phase();
    run_menu_stand_in();
}
