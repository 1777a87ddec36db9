// The screens' entries of the presentation port.
#include "ui/presentation.h"

#include "render/presentation.h"
#include "tactics/presentation.h"
#include "ui/hud.h"
#include "ui/ingame_options.h"
#include "ui/popup.h"
#include "ui/squad_panel.h"
#include "ui/story_viewer.h"

// Fills the screens' entries of the shared presentation table by plain assignment, so a repeated
// call changes nothing.
void register_ui_presentation() {
    PRESENTATION &p = presentation;
    p.run_popup = run_popup_on_screen;
    p.draw_squad_panel = draw_squad_panel_on_screen;
    p.run_ingame_options = run_ingame_options_on_screen;
    p.run_story_viewer = run_story_viewer_on_screen;
    p.draw_map_overview = draw_map_overview_on_screen;
    p.draw_loading_popup = draw_loading_popup_on_screen;
    p.draw_progress_bar = draw_progress_bar_on_screen;
    // Returns 0 for now, so the start-up bar's x, game_width / 2 - 0 / 2, is mid-screen.
    p.progress_bar_frame_width = progress_bar_frame_width_on_screen;
    p.draw_end_round_captions = draw_end_round_captions_on_screen;
    p.hold_frame_for_player = hold_frame_for_player_on_screen;
}

// main calls this before run_startup, whose mission loading already reports its progress through
// draw_progress_bar.
void register_presentation() {
    register_render_presentation();
    register_ui_presentation();
}
