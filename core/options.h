// The game options: one record, its starting values, and data/options.dat, the commented text
// file a player may edit by hand.
#pragma once

// The 53 values of data/options.dat in file order, plus the full-screen flag, which only the
// command line sets and which is never written.
struct OPTIONS_RECORD {
    // Resolutions (read as they are, no range).
    int resolution;     // window width; its height is three quarters of it
    int max_resolution; // largest window width that opened; -1 not yet probed
    int win_resolution; // desktop width at the last probe; -1 not yet probed
    int smooth320;      // smooth scaling for a 320-wide window
    // Volumes in per cent.
    int vol_amb;
    int vol_fx;
    int vol_music; // 0 no music
    int vol_vo;    // 0 no voice-over
    // Mission recording and replay.
    int ghostactivate;
    int ghost_transparency; // opacity of replayed soldiers, 10..90
    // Lightmap.
    int lightmap_quality;
    int lightmap_by_los;
    int lightmap_antialias_steps;
    int lightmap_flames; // 0 none, 1 steady, 2 flickering
    int coloredlights;
    // In-game.
    int charshadows;
    int marineids;
    int door_los;
    int overwatch2; // camera during overwatch fire
    int overwatch;  // 1 keeps overwatch across rounds
    int currenttarget;
    int target_icons_in_darkness; // light level below which target icons are hidden
    int objective_icons;          // 0 invisible, 1 solid, 2 translucent
    // Difficulty.
    int bonus_shooting;
    int bonus_melee;
    int expert_ap;
    int expert_campaign; // a lost campaign mission ends the campaign
    int bonus_cp;
    int roundtimer;
    // Display: animations, game speed and panels.
    int movement_animations; // skip move animations: 1 soldiers, 2 enemies, 3 both
    int animcommander;
    int anim_menudoors;
    int anim_m_speed;  // soldier animation speed 1..9
    int anim_ai_speed; // enemy animation speed 1..9
    int brief_blink;
    int actionbar; // hold-to-act bar steps a frame
    int framerate; // frame step multiplier
    int blipvisibility;
    int scanner; // 0 none, 1 around the view, 2 whole map
    int enemybar;
    int transparent_windows;
    int marine_stats;
    int shoulder_transparency;
    int scannerlogo;
    int rotation; // 0: campaign missions are randomly turned and mirrored
    int hideactionicons;
    // Overruling of mission settings.
    int forcecc;
    int forcerw;
    // Custom settings.
    int intro;
    int lazy;
    int arrowmove;
    int quickexit;
    int hidehudonscreenshots;

    int fullscreen; // set by "-fullscreen" only; never in the file
};

constexpr int OPTION_COUNT = 53;

extern OPTIONS_RECORD OPTIONS;

// 1 when the file asked for automatic frame pacing (its frame-rate value was 0); the file then
// keeps the 0 however far the pacing has raised OPTIONS.framerate.
extern int framerate_auto;

// The three window-size values (resolution, max_resolution, win_resolution) to their starting
// values. The command line does this before it reads its switches, which may fix the size.
void set_window_size_defaults();

// Every other value to its starting value, and framerate_auto to 0. The window-size values are
// left as the command line has set them, so that a size given there survives.
void set_option_defaults();

// Reads data/options.dat over the current values. Returns 0 when the file is missing (nothing
// changes), else 1. Values the file lacks at its end keep their current values.
int load_options();

// Writes data/options.dat with the labels in the current language. Never fails: when the file
// cannot be written the old one stays.
void save_options();
