// Front-end graphics: the fonts, the pieces of the menu sheet, the chapter scan with the
// chooser's portraits, the action icons, the interface colours and the protected logo image.
// A chapter may replace the shared files of gfx/ with its own in squads/<n>/gfx/.
#pragma once

#include <allegro.h>

#include "render/sheet_layouts.h"

constexpr const char *NO_CHAPTERS_MESSAGE = "No chapters found in the Chapters directory.";
constexpr const char *LOGO_CORRUPT_MESSAGE =
    "Crypted imaged is corrupt - protected data has been modified.";

extern FONT *font_small, *font_medium, *font_large;
// The font, or the library's own while the game's fonts are not loaded.
inline FONT *loaded_font(FONT *wanted) {
    return wanted ? wanted : font;
}

extern BITMAP *mouse_cursor; // the software cursor of blocking animations, hot spot 10, 10
extern BITMAP *title_image;  // the game's title, shown by the pause
extern BITMAP *menu_door_left, *menu_door_right; // game_width / 2 x game_height each
// [0] top left, [1] top edge, [2] top right, [3] right edge, [4] bottom right, [5] bottom edge,
// [6] bottom left, [7] left edge.
extern BITMAP *frame_pieces[8];
extern BITMAP *popup_pieces[3]; // popup box, progress bar frame, progress bar fill
extern BITMAP *menu_bg_tile;    // 146 x 138
extern BITMAP *logo_banner;     // 373 x 47 of the restored logo
extern BITMAP *logo_emblem;     // 160 x 120 of the restored logo

// The interface colours: (text, outline) of a hovered button [0], [1], a normal one [2], [3] and
// a disabled one [4], [5]. White on black until the menu graphics are loaded.
extern int ui_colors[6];
void init_ui_colors();
void set_ui_colors(int hover_text, int hover_outline, int normal_text, int normal_outline,
                   int disabled_text, int disabled_outline);

// The three fonts, each from the chapter's folder or else the shared one, replacing the last.
void load_fonts();
void unload_fonts();

// The menu pieces (with chapter_specific 1 from the chapter's menu.bmp where it has one, the
// shared cursor kept), the chapter scan and the action icons (in the game and the portrait
// viewer only), and the interface colours.
void load_menu_graphics(int chapter_specific);
void unload_menu_graphics(); // the logo cells, the title and the cursor

// Counts the squad folders squads/0 upwards to the first without a sprite sheet, cutting each
// chapter's portrait from its sheet at the place its layout file gives. Ends the program when
// there is none. Returns chapter_count.
int scan_chapters();

// gfx/logos.bmp checked, restored and cut into the two logo cells.
void load_logos();
// Replaces a protected image by its restored picture; ends the program when its check fails.
void verify_and_restore_image(BITMAP **image);

// At shutdown: every picture of the menu, the chapters, the action icons and the in-game sheets,
// and the window's bitmaps.
void unload_all_graphics();
// The shutdown's part of the graphics: the chapter's sprites, the tileset, the fonts and then
// unload_all_graphics.
void unload_graphics_and_fonts();
