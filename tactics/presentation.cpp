// The presentation port. Each call goes to the screen's entry while there is presentation and
// an entry; otherwise it makes only the change to the game state that the entry's frames end
// with.
#include "tactics/presentation.h"

#include "core/platform.h"
#include "tactics/combat.h"
#include "tactics/enemy_actions.h"
#include "tactics/objectives.h"
#include "tactics/view.h"

// Passes drawing, animation and popup requests through one table of function pointers, which
// starts with every entry null, so until an entry is filled its call takes the path without a
// screen. Void calls go through show, and its result tells a wrapper with a state effect whether
// that effect is still owed. It is thus made by the entry or by the wrapper, not by both. The
// calls that return a value test shown themselves and supply a default.
PRESENTATION presentation = {};
int squad_panel_bottom = 0;

// The switch and the pointer are read afresh at each call, so a change to either counts from the
// next call on.
template <typename ENTRY> static bool shown(ENTRY *entry) {
    return presentation_enabled && entry;
}

// Calls the entry when it is shown; false when the caller must make the state effect itself.
template <typename... PARAMS, typename... ARGS>
static bool show(void (*entry)(PARAMS...), ARGS... args) {
    // The entry's parameter types and the arguments are deduced as separate packs, so an argument
    // only has to convert to its parameter, not match it exactly.
    if (!shown(entry))
        return false;
    entry(args...);
    // True means only that the entry ran; its state change is left to the entry itself.
    return true;
}

// The layer range matters without a screen too, as it limits which effects are applied; animating
// reaches only the screen.
void render_layers(int first, int last, int animating) {
    if (!show(presentation.render_layers, first, last, animating))
        apply_layer_effects(first, last);
}

// With no state effect to make up for, the result of show is dropped and the call does nothing
// without a screen.
void present_frame() {
    show(presentation.present_frame);
}

void draw_floor_layer(int rebuild) {
    show(presentation.draw_floor_layer, rebuild);
}

void build_lightmap(int moving_soldier, int dx, int dy) {
    show(presentation.build_lightmap, moving_soldier, dx, dy);
}

void update_scanner() {
    show(presentation.update_scanner);
}

void draw_target_icons() {
    show(presentation.draw_target_icons);
}

void draw_action_icon(int icon, int soldier, int x, int y, int scale, int fade) {
    show(presentation.draw_action_icon, icon, soldier, x, y, scale, fade);
}

void draw_action_marker(int code, int x, int y, int fade) {
    show(presentation.draw_action_marker, code, x, y, fade);
}

void draw_menu_doors(int offset) {
    show(presentation.draw_menu_doors, offset);
}

void load_tileset(int mode) {
    show(presentation.load_tileset, mode);
}

void unload_tileset() {
    show(presentation.unload_tileset);
}

void load_ingame_graphics(int mode) {
    show(presentation.load_ingame_graphics, mode);
}

void load_chapter_sprites(int mode) {
    show(presentation.load_chapter_sprites, mode);
}

void animate_mission_intro() {
    show(presentation.animate_mission_intro);
}

void animate_mission_outro() {
    show(presentation.animate_mission_outro);
}

void animate_command_points() {
    show(presentation.animate_command_points);
}

void animate_commander_panel(int open, int with_actions) {
    if (!show(presentation.animate_commander_panel, open, with_actions))
        move_commander_panel(open);
}

void animate_map_overview_zoom(int open) {
    if (!show(presentation.animate_map_overview_zoom, open))
        set_map_overview(open);
}

void animate_door(int door) {
    show(presentation.animate_door, door);
}

void animate_doors(int door, int opening) {
    show(presentation.animate_doors, door, opening);
}

void animate_soldier_step(int soldier, int direction) {
    show(presentation.animate_soldier_step, soldier, direction);
}

void animate_soldier_turn(int soldier, int clockwise) {
    show(presentation.animate_soldier_turn, soldier, clockwise);
}

// The fallback runs for whichever soldier fires, with no test here of his weapon or its state.
void animate_soldier_fire(int soldier, int x, int y) {
    if (!show(presentation.animate_soldier_fire, soldier, x, y))
        explode_cannon(soldier);
}

void animate_teleport(int soldier) {
    show(presentation.animate_teleport, soldier);
}

void animate_enemy_turn(int e, int clockwise) {
    // The order of the tests matters: show must run first, or a group turn (e -1) would never be
    // drawn. Without a screen, e 3 leaves enemy 3 flagged, while e -1 leaves the flags as they
    // were.
    if (!show(presentation.animate_enemy_turn, e, clockwise) && e != -1)
        flag_single_enemy(e);
}

void animate_enemy_steps() {
    show(presentation.animate_enemy_steps);
}

void animate_enemy_fire(int e) {
    if (!show(presentation.animate_enemy_fire, e))
        aim_enemy(e);
}

void animate_enemy_death(int e, int angle, int variant) {
    show(presentation.animate_enemy_death, e, angle, variant);
}

// The fallback takes neither e nor soldier, so it also runs when one of them is -1.
void animate_close_combat(int e, int soldier) {
    if (!show(presentation.animate_close_combat, e, soldier))
        reroll_flagged_enemy_looks();
}

void animate_scanner_static(int e, int mode) {
    show(presentation.animate_scanner_static, e, mode);
}

int run_popup(const char *text, const char *button1, const char *button2, int mode,
              int dim_backdrop, int text_is_literal) {
    // Show can't serve here, because its bool would lose the player's answer.
    if (shown(presentation.run_popup))
        return presentation.run_popup(text, button1, button2, mode, dim_backdrop, text_is_literal);
    return mode == 0 ? -1 : 0; // as ESC answers
}

void draw_squad_panel(int clickable, int x) {
    show(presentation.draw_squad_panel, clickable, x);
}

void run_ingame_options() {
    show(presentation.run_ingame_options);
}

void run_story_viewer(int lines) {
    show(presentation.run_story_viewer, lines);
}

void draw_map_overview(int x) {
    show(presentation.draw_map_overview, x);
}

void draw_loading_popup(int percent) {
    show(presentation.draw_loading_popup, percent);
}

void draw_progress_bar(int x, int y, int percent) {
    show(presentation.draw_progress_bar, x, y, percent);
}

int progress_bar_frame_width() {
    return shown(presentation.progress_bar_frame_width) ? presentation.progress_bar_frame_width()
                                                        : 0;
}

void draw_end_round_captions() {
    show(presentation.draw_end_round_captions);
}

// Without a screen this returns at once, so a run with nobody watching never waits here.
void hold_frame_for_player() {
    show(presentation.hold_frame_for_player);
}
