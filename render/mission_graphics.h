// The mission's graphics: the head-up display sheet, the enemy and item sheets, the tileset (door,
// roof prop and marker sheets and the numbered floor tiles), and their tinting with the
// campaign's colours. Tint 1 colours the base floor tiles and the door frame, tint 2 the rest.
#pragma once

#include <allegro.h>

#include "core/records.h"

// Tints a bitmap in place: every pixel but magenta, black and the pure green of empty sheet cells
// is shifted by the tint's distance from mid grey (128) in each channel, twice as far where its
// channels span the whole 0..255.
// Tint 0 leaves the bitmap alone.
void tint_bitmap(BITMAP *bmp, int tint);

// ---- gfx/ingame.bmp (never tinted) -----------------------------------------------------------
extern BITMAP *end_round_buttons[8];
extern BITMAP *round_timer_bar;
extern BITMAP *hud_rank_insignia[5];
extern BITMAP *rank_medal_sprites[5]; // [r - 1] the medal of rank r
extern BITMAP *hud_ap_pip_sprites[2], *hud_cp_pip_sprites[2], *hud_empty_pip_sprites[2];
extern BITMAP *hud_ammo_pip_sprites[2], *hud_ammo_empty_sprites[2];
extern BITMAP *hud_reload_sprites[2];
extern BITMAP *hud_lof_icons[2], *hud_los_icons[2], *hud_owrange_icons[2];
extern BITMAP *service_stripe_sprites[2];
extern BITMAP *scanner_frame;
extern BITMAP *scanner_pieces[6];
extern BITMAP *scanner_marks[3];
extern BITMAP *group_marker_sprite;
extern BITMAP *target_icon_sprites[2];
extern BITMAP *action_marker_sprites[2];
extern BITMAP *scanner_bitmap; // 101 x 101, drawn by the scanner

// ---- gfx/enemies.bmp and gfx/items.bmp -------------------------------------------------------
constexpr int ENEMY_SPRITE_COUNT = 12; // 3 pictures per ENEMY.kind 0..3
constexpr int DECAL_SPRITE_COUNT = 8 * 7;
constexpr int OBJECT_SPRITE_COUNT = 36; // 4 frames of item types 0..8
extern BITMAP *blip_sprites[3];
extern BITMAP *enemy_muzzle_flash_sprites[2];
extern BITMAP *enemy_sprites[ENEMY_SPRITE_COUNT];   // [3 kind + pose], tinted
extern BITMAP *decal_sprites[DECAL_SPRITE_COUNT];   // [8 type + variant], tinted; type 3 is empty
extern BITMAP *object_sprites[OBJECT_SPRITE_COUNT]; // [4 type + frame]; types 1..8 tinted

// ---- tileset/ ---------------------------------------------------------------------------------
extern BITMAP *door_sprites[17]; // [0] base, [1] frame, [2 + 5 kind + state] the leaves
extern BITMAP *roof_prop_sprites[26];
extern BITMAP *gameplay_markers[8];
extern BITMAP *tile_bitmaps[MAX_FLOOR_TILES]; // 140 x 140; null where the mission uses none
extern int tile_use_counts[MAX_FLOOR_TILES];
// tileset_variant (core/records.h): the chapter's tileset variant folder in use, -1 none. A
// resumed mission keeps the variant it was saved with (and gives it to the campaign's seed).

// Guarded lookups for indices that come from data: the sprite, or nullptr.
BITMAP *get_enemy_sprite(int kind, int pose);
BITMAP *get_decal_sprite(int type, int variant); // type 3 is the chapter's death sequence
BITMAP *get_object_sprite(int type, int frame);
BITMAP *get_door_sprite(int kind, int state); // the leaf; kind -1 is a free slot (nullptr)
BITMAP *get_roof_prop_sprite(int prop);
BITMAP *get_tile_bitmap(int tile);

// Cuts the three sheets into their slots; with chapter_specific 1 the chapter's own ingame.bmp
// is used where it has one.
void load_ingame_graphics_on_screen(int chapter_specific);
void unload_ingame_graphics();
// Chooses the variant and loads the tileset; with keep_all 0 (a mission) the tiles the mission
// does not use are freed again.
void load_tileset_on_screen(int keep_all);
void unload_tileset_on_screen();
