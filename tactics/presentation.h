// The presentation port: everything the rules ask of the screen, by the game's own names. The
// drawing and the screens above the rules fill PRESENTATION at start-up; while
// presentation_enabled is 0, or for an entry left empty, each call below does only its effect on
// the game state. This is the one place where the presentation switch is checked for them.
#pragma once

// The functions the screen provides. An entry may stay empty: the call then does only its state
// effect. Entries that end in a change of the game state call the rule below that makes it.
struct PRESENTATION {
    // Frames and their layers.
    void (*render_layers)(int first, int last, int animating);
    void (*present_frame)();
    void (*draw_floor_layer)(int rebuild);
    void (*build_lightmap)(int moving_soldier, int dx, int dy);
    void (*update_scanner)();
    void (*draw_target_icons)();
    void (*draw_action_icon)(int icon, int soldier, int x, int y, int scale, int fade);
    void (*draw_action_marker)(int code, int x, int y, int fade);
    void (*draw_menu_doors)(int offset);
    // The mission's graphics.
    void (*load_tileset)(int mode);
    void (*unload_tileset)();
    void (*load_ingame_graphics)(int mode);
    void (*load_chapter_sprites)(int mode);
    // Blocking animations.
    void (*animate_mission_intro)();
    void (*animate_mission_outro)();
    void (*animate_command_points)();
    void (*animate_commander_panel)(int open, int with_actions); // calls move_commander_panel
    void (*animate_map_overview_zoom)(int open);                 // calls set_map_overview
    void (*animate_door)(int door);
    void (*animate_doors)(int door, int opening);
    void (*animate_soldier_step)(int soldier, int direction);
    void (*animate_soldier_turn)(int soldier, int clockwise);
    void (*animate_soldier_fire)(int soldier, int x, int y); // calls explode_cannon
    void (*animate_teleport)(int soldier);
    // The enemy's: they read enemy_action_flags (only enemies flagged 2 are shown) and
    // enemy_step_turn, and call the rules named beside them.
    void (*animate_enemy_turn)(int e, int clockwise); // e given: calls flag_single_enemy
    void (*animate_enemy_steps)();
    void (*animate_enemy_fire)(int e); // calls aim_enemy once the gun is raised
    void (*animate_enemy_death)(int e, int angle, int variant);
    void (*animate_close_combat)(int e, int soldier); // ends with reroll_flagged_enemy_looks
    void (*animate_scanner_static)(int e, int mode);
    // The screens and panels of the mission.
    int (*run_popup)(const char *text, const char *button1, const char *button2, int mode,
                     int dim_backdrop, int text_is_literal);
    void (*draw_squad_panel)(int clickable, int x);
    void (*run_ingame_options)();
    void (*run_story_viewer)(int lines);
    void (*draw_map_overview)(int x);
    void (*draw_loading_popup)(int percent);
    void (*draw_progress_bar)(int x, int y, int percent);
    int (*progress_bar_frame_width)();
    void (*draw_end_round_captions)();
    void (*hold_frame_for_player)(); // until a click, ESC or ENTER
};

extern PRESENTATION presentation;

// What the screen tells the rules: the bottom edge of the squad panel drawn in this frame.
extern int squad_panel_bottom;

void render_layers(int first, int last, int animating); // with apply_layer_effects
void present_frame();
void draw_floor_layer(int rebuild);
// moving_soldier: the slot being animated, (dx, dy) his offset in pixels; -1, -1, -1 nobody.
void build_lightmap(int moving_soldier, int dx, int dy);
void update_scanner();
void draw_target_icons();
void draw_action_icon(int icon, int soldier, int x, int y, int scale, int fade);
void draw_action_marker(int code, int x, int y, int fade);
void draw_menu_doors(int offset);

void load_tileset(int mode);
void unload_tileset();
void load_ingame_graphics(int mode);
void load_chapter_sprites(int mode);

void animate_mission_intro();
void animate_mission_outro();
void animate_command_points();
void animate_commander_panel(int open, int with_actions);
void animate_map_overview_zoom(int open);
void animate_door(int door);               // a bulkhead slides shut
void animate_doors(int door, int opening); // door -1: every flagged door
// direction: the eight directions counted clockwise from his front (0 ahead, 4 back).
void animate_soldier_step(int soldier, int direction);
void animate_soldier_turn(int soldier, int clockwise);
void animate_soldier_fire(int soldier, int x, int y); // a cannon that blew up explodes
void animate_teleport(int soldier);                   // he leaves the map through an exit
// e -1 and clockwise -1: every enemy flagged 2 turns by its step direction; else enemy e alone
// turns a quarter (clockwise 1) and is left the only one flagged. The caller sets the facings.
void animate_enemy_turn(int e, int clockwise);
void animate_enemy_steps();     // the flagged enemies step together; the caller moves them after
void animate_enemy_fire(int e); // at ENEMY.target_x, target_y; leaves ENEMY.aim_angle on it
void animate_enemy_death(int e, int angle, int variant); // angle -1 close combat, else a facing
void animate_close_combat(int e, int soldier); // e or soldier -1: none; new looks for the flagged
void animate_scanner_static(int e, int mode);  // the scanner's static at a blip

// mode 0 draws once and returns -1; mode 1 one button, returns 0; mode 2 returns 1 for
// button1 (ENTER) and 0 for button2 (ESC). Without presentation it gives that answer at once:
// -1, 0, or 0 (the second button).
int run_popup(const char *text, const char *button1, const char *button2, int mode,
              int dim_backdrop, int text_is_literal);
void draw_squad_panel(int clickable, int x);
void run_ingame_options();
void run_story_viewer(int lines);
void draw_map_overview(int x);
void draw_loading_popup(int percent);
void draw_progress_bar(int x, int y, int percent);
int progress_bar_frame_width(); // 0 without presentation
void draw_end_round_captions();
void hold_frame_for_player();
