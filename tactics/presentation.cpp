// The presentation port. Each call goes to the screen's entry while there is presentation and
// an entry; otherwise it makes only the change to the game state that the entry's frames end
// with.
#include "tactics/presentation.h"

#include "core/platform.h"
#include "tactics/combat.h"
#include "tactics/objectives.h"
#include "tactics/view.h"

PRESENTATION presentation = {};
int squad_panel_bottom = 0;

template <typename ENTRY> static bool shown(ENTRY *entry) {
    return presentation_enabled && entry;
}

void render_layers(int first, int last, int animating) {
    if (shown(presentation.render_layers))
        presentation.render_layers(first, last, animating);
    else
        apply_layer_effects(first, last);
}

void present_frame() {
    if (shown(presentation.present_frame))
        presentation.present_frame();
}

void draw_floor_layer(int rebuild) {
    if (shown(presentation.draw_floor_layer))
        presentation.draw_floor_layer(rebuild);
}

void build_lightmap(int x, int y, int radius) {
    if (shown(presentation.build_lightmap))
        presentation.build_lightmap(x, y, radius);
}

void update_scanner() {
    if (shown(presentation.update_scanner))
        presentation.update_scanner();
}

void draw_target_icons() {
    if (shown(presentation.draw_target_icons))
        presentation.draw_target_icons();
}

void draw_action_icon(int icon, int soldier, int x, int y, int scale, int fade) {
    if (shown(presentation.draw_action_icon))
        presentation.draw_action_icon(icon, soldier, x, y, scale, fade);
}

void draw_action_marker(int code, int x, int y, int fade) {
    if (shown(presentation.draw_action_marker))
        presentation.draw_action_marker(code, x, y, fade);
}

void draw_menu_doors(int offset) {
    if (shown(presentation.draw_menu_doors))
        presentation.draw_menu_doors(offset);
}

void load_tileset(int mode) {
    if (shown(presentation.load_tileset))
        presentation.load_tileset(mode);
}

void unload_tileset() {
    if (shown(presentation.unload_tileset))
        presentation.unload_tileset();
}

void load_ingame_graphics(int mode) {
    if (shown(presentation.load_ingame_graphics))
        presentation.load_ingame_graphics(mode);
}

void load_chapter_sprites(int mode) {
    if (shown(presentation.load_chapter_sprites))
        presentation.load_chapter_sprites(mode);
}

void animate_mission_intro() {
    if (shown(presentation.animate_mission_intro))
        presentation.animate_mission_intro();
}

void animate_mission_outro() {
    if (shown(presentation.animate_mission_outro))
        presentation.animate_mission_outro();
}

void animate_command_points() {
    if (shown(presentation.animate_command_points))
        presentation.animate_command_points();
}

void animate_commander_panel(int open, int with_actions) {
    if (shown(presentation.animate_commander_panel))
        presentation.animate_commander_panel(open, with_actions);
    else
        move_commander_panel(open);
}

void animate_map_overview_zoom(int open) {
    if (shown(presentation.animate_map_overview_zoom))
        presentation.animate_map_overview_zoom(open);
    else
        set_map_overview(open);
}

void animate_door(int door) {
    if (shown(presentation.animate_door))
        presentation.animate_door(door);
}

void animate_doors(int door, int opening) {
    if (shown(presentation.animate_doors))
        presentation.animate_doors(door, opening);
}

void animate_soldier_step(int soldier, int direction) {
    if (shown(presentation.animate_soldier_step))
        presentation.animate_soldier_step(soldier, direction);
}

void animate_soldier_turn(int soldier, int clockwise) {
    if (shown(presentation.animate_soldier_turn))
        presentation.animate_soldier_turn(soldier, clockwise);
}

void animate_soldier_fire(int soldier, int x, int y) {
    if (shown(presentation.animate_soldier_fire))
        presentation.animate_soldier_fire(soldier, x, y);
    else
        explode_cannon(soldier);
}

void animate_teleport(int soldier) {
    if (shown(presentation.animate_teleport))
        presentation.animate_teleport(soldier);
}

int run_popup(const char *text, const char *button1, const char *button2, int mode,
              int dim_backdrop, int text_is_literal) {
    if (shown(presentation.run_popup))
        return presentation.run_popup(text, button1, button2, mode, dim_backdrop, text_is_literal);
    return mode == 0 ? -1 : 0;
}

void draw_squad_panel(int clickable, int x) {
    if (shown(presentation.draw_squad_panel))
        presentation.draw_squad_panel(clickable, x);
}

void run_ingame_options() {
    if (shown(presentation.run_ingame_options))
        presentation.run_ingame_options();
}

void run_story_viewer(int lines) {
    if (shown(presentation.run_story_viewer))
        presentation.run_story_viewer(lines);
}

void draw_map_overview(int x) {
    if (shown(presentation.draw_map_overview))
        presentation.draw_map_overview(x);
}

void draw_loading_popup(int percent) {
    if (shown(presentation.draw_loading_popup))
        presentation.draw_loading_popup(percent);
}

void draw_progress_bar(int x, int y, int percent) {
    if (shown(presentation.draw_progress_bar))
        presentation.draw_progress_bar(x, y, percent);
}

int progress_bar_frame_width() {
    if (shown(presentation.progress_bar_frame_width))
        return presentation.progress_bar_frame_width();
    return 0;
}

void draw_end_round_captions() {
    if (shown(presentation.draw_end_round_captions))
        presentation.draw_end_round_captions();
}

void hold_frame_for_player() {
    if (shown(presentation.hold_frame_for_player))
        presentation.hold_frame_for_player();
}
