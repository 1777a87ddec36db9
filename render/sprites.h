// The chapter's sprite sheet: the cutting rule that every loader uses, the chapter's layout file
// and the cells it places (portraits, badge parts, the soldier on the map), and the one guarded
// lookup through which every index that comes from data reaches a sprite.
#pragma once

#include <allegro.h>
#include <cstdio>

// Where a badge piece goes on the badge, from the badge's top left corner.
struct SPRITE_OFFSET {
    int dx, dy;
};

constexpr int LAYOUT_VERSION_100 = 100;
constexpr int LAYOUT_VERSION_101 = 101; // adds the carried item's badge part and the award icons

// The cell of size w x h at (x, y) of the sheet, into `existing` when there is one (which is then
// returned), else into a new bitmap filled with magenta. A cell that lies partly outside the
// sheet or is all pure green has no content: the destination stays as it was. A position of
// exactly the sheet's size gives the empty 1 x 1 cell; a cell of no size, a 1 x 1 one.
BITMAP *grab_sprite_cell(BITMAP *sheet, BITMAP *existing, int x, int y, int w, int h);

// The sprite of a table at an index that came from data, or nullptr when the index is outside it.
template <int N> inline BITMAP *sprite_or_none(BITMAP *const (&table)[N], int index) {
    return index >= 0 && index < N ? table[index] : nullptr;
}

// The soldier's map pictures by his record's values (weapon 0..4, kit 0..3, portrait 0..9), or
// nullptr for a value outside them.
BITMAP *get_weapon_sprite(int weapon);
BITMAP *get_kit_sprite(int kit);
BITMAP *get_portrait_sprite(int portrait);

// The chapter's layout file, else the shared squads/layout.dat, positioned at its first value;
// `version` gets 101 after a first line of exactly "V101", else 100 (the file is then read from
// its start). nullptr when neither opens.
FILE *open_chapter_layout(int chapter, int *version);

// The chapter's cells, as the layout file lists them.
extern BITMAP *scanner_logo;            // 101 x 101
extern BITMAP *commander_portrait;      // 63 x 63
extern BITMAP *commander_portrait_work; // scratch of the same size, made with it
extern BITMAP *shoulder_pad_sprites[4]; // standard, sergeant overlay, flamer, cannon
extern BITMAP *badge_base_sprite;
extern BITMAP *badge_role_sprites[3]; // sergeant emblem, flamer, cannon
extern SPRITE_OFFSET badge_role_offsets[3];
extern BITMAP *portrait_sprites[10]; // by SOLDIER.portrait
extern SPRITE_OFFSET portrait_offsets[10];
// Badge parts by role: weapons 15 (none), 11, 1, 6, 8, 13 (weapon 0..4); kits 16 (none or
// carrying an item), 12, 0, 9, 14 (kit 0..3); rank marks 3, 7, 2, 5, 4 (rank 1..5); 10 the fallen
// soldier's picture from ingame.bmp; 17 the carried item (version 101 layouts only).
extern BITMAP *badge_part_sprites[18];
extern SPRITE_OFFSET badge_part_offsets[18];
extern BITMAP *scar_sprites[15];
extern SPRITE_OFFSET scar_offsets[15];
extern BITMAP *bullet_hole_sprites[3]; // a hole's value 1..3
extern SPRITE_OFFSET bullet_hole_positions[22];
extern BITMAP *addon_sprites[10]; // addons 0..7; [8] and [9] the sergeant's addons 1 and 0
extern SPRITE_OFFSET addon_offsets[10];
extern SPRITE_OFFSET addon_mirror_offsets[10]; // the mirrored copy of addons 5 and 7
extern BITMAP *rank_badge_sprite;              // from rank 3 up
extern SPRITE_OFFSET rank_badge_offset;
extern BITMAP *muzzle_flash_sprites[6];     // 9 x 17, three pairs of frames
extern BITMAP *award_icons[12];             // 11 x 11
extern BITMAP *overwatch_marker_sprites[8]; // 22 x 22, tinted
// 22 x 22, tinted: [0] sergeant head, [1] trooper head, [2] and [4] the walking body frames, [3]
// the body, [5] the shadow, [6..10] weapons 0..4, [11..14] kits 0..3.
extern BITMAP *soldier_sprites[15];
extern BITMAP *soldier_death_sprites[8]; // 22 x 22, tinted
extern int chapter_layout_version;       // of the last load

// Cuts every cell of current_chapter; with tint the map cells take the campaign's second tint.
// A second load without an unload cuts into the same bitmaps.
void load_chapter_sprites_on_screen(int tint);
void unload_chapter_sprites();
