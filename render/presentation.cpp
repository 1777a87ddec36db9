// The drawing's entries of the presentation port.
#include "render/presentation.h"

#include "render/action_icons.h"
#include "render/animations.h"
#include "render/draw.h"
#include "render/frame.h"
#include "render/lightmap.h"
#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/mission_graphics.h"
#include "render/scanner.h"
#include "render/soldier_animations.h"
#include "render/sprites.h"
#include "tactics/presentation.h"

// Connects the drawing code to the game through the shared presentation object: each assignment
// puts one drawing function into its entry, and code that knows only the port in
// tactics/presentation.h can then call it. Nothing is drawn or loaded here. It has to run before a
// caller expects pictures, as an entry keeps its earlier value until then, and running it again
// only stores the same functions.
void register_render_presentation() {
    // A reference, so the assignments reach the global object; a copy would lose them when the
    // function returns.
    PRESENTATION &p = presentation;
    p.render_layers = render_layers_on_screen;
    p.present_frame = present_frame_on_screen;
    p.draw_floor_layer = draw_floor_layer_on_screen;
    p.build_lightmap = build_lightmap_on_screen;
    p.update_scanner = update_scanner_on_screen;
    p.draw_target_icons = draw_target_icons_on_screen;
    p.draw_action_icon = draw_action_icon_on_screen;
    p.draw_action_marker = draw_action_marker_on_screen;
    p.draw_menu_doors = draw_menu_doors_on_screen;
    p.load_tileset = load_tileset_on_screen;
    p.unload_tileset = unload_tileset_on_screen;
    p.load_ingame_graphics = load_ingame_graphics_on_screen;
    p.load_chapter_sprites = load_chapter_sprites_on_screen;
    p.animate_mission_intro = animate_mission_intro_on_screen;
    p.animate_mission_outro = animate_mission_outro_on_screen;
    p.animate_command_points = animate_command_points_on_screen;
    p.animate_commander_panel = animate_commander_panel_on_screen;
    p.animate_map_overview_zoom = animate_map_overview_zoom_on_screen;
    p.animate_door = animate_door_on_screen;
    p.animate_doors = animate_doors_on_screen;
    p.animate_soldier_step = animate_soldier_step_on_screen;
    p.animate_soldier_turn = animate_soldier_turn_on_screen;
    p.animate_soldier_fire = animate_soldier_fire_on_screen;
    p.animate_teleport = animate_teleport_on_screen;
}
