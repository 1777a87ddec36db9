// Front-end graphics: the fonts, the menu sheet's pieces, the chapter scan, the interface colours
// and the logo image with its check.
#include "render/front_end_graphics.h"

#include <string>

#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "render/action_icons.h"
#include "render/logo_scheme.h"
#include "render/mission_graphics.h"
#include "render/sprites.h"
#include "render/window.h"

// Fills the global fonts, bitmaps and colours that the drawing code reads, and frees them at
// shutdown. Fonts and colours are looked for in the current chapter's folder and then in the
// shared one, so current_chapter has to be set before loading. Sheets are only held while pieces
// are cut from them into their global slots. A missing font, menu sheet or colour sheet leaves the
// earlier values in place, while a missing first chapter or a bad logo ends the program. Loading
// the menu graphics also rescans the chapters in the modes that need them.
FONT *font_small = nullptr, *font_medium = nullptr, *font_large = nullptr;
BITMAP *mouse_cursor = nullptr;
BITMAP *title_image = nullptr;
BITMAP *menu_door_left = nullptr, *menu_door_right = nullptr;
BITMAP *frame_pieces[8];
BITMAP *popup_pieces[3];
BITMAP *menu_bg_tile = nullptr;
BITMAP *logo_banner = nullptr;
BITMAP *logo_emblem = nullptr;
// draw_menu_entry reads [0] to [3] whenever its caller passes -1 for a colour.
int ui_colors[6] = {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0};

void init_ui_colors() {
    set_ui_colors(makecol32(255, 255, 255), 0, makecol32(255, 255, 255), 0,
                  makecol32(255, 255, 255), 0);
}

void set_ui_colors(int hover_text, int hover_outline, int normal_text, int normal_outline,
                   int disabled_text, int disabled_outline) {
    const int colours[6] = {hover_text,     hover_outline, normal_text,
                            normal_outline, disabled_text, disabled_outline};
    for (int k = 0; k < 6; k++)
        ui_colors[k] = colours[k];
}

// A negative current_chapter, meaning none is chosen, falls back to folder 0.
static std::string chapter_folder() {
    return make_int_string(current_chapter >= 0 ? current_chapter : 0);
}

// squads/<n>/gfx/<name>.<ext> of the chapter in play, else gfx/<name>.<ext>.
static BITMAP *load_chapter_or_shared(const char *name) {
    // The temporary string from chapter_folder lives until the whole call ends, so its c_str()
    // stays valid for make_path and load_bitmap.
    BITMAP *bmp = load_bitmap(make_path("bmp", "squads", chapter_folder().c_str(), "gfx", name),
                              game_palette);
    return bmp ? bmp : load_bitmap(make_path("bmp", "gfx", name), game_palette);
}

// ---- fonts ------------------------------------------------------------------------------------

static void load_one_font(FONT **slot, const char *name) {
    // The new font is loaded before the old one is touched, so when both files fail the slot keeps
    // a usable font.
    FONT *font = load_font(make_path("pcx", "squads", chapter_folder().c_str(), "gfx", name),
                           game_palette, nullptr);
    if (!font)
        font = load_font(make_path("pcx", "gfx", name), game_palette, nullptr);
    if (!font)
        return;
    // After a successful reload, a FONT pointer copied from the slot earlier is dangling; read the
    // globals afresh for each use.
    if (*slot)
        destroy_font(*slot);
    *slot = font;
}

void load_fonts() {
    load_one_font(&font_small, "font_small");
    load_one_font(&font_medium, "font_medium");
    load_one_font(&font_large, "font_large");
}

// The slots are set to null so that loaded_font falls back to the library's font and a second
// unload does nothing.
void unload_fonts() {
    for (FONT **slot : {&font_small, &font_medium, &font_large}) {
        if (*slot)
            destroy_font(*slot);
        *slot = nullptr;
    }
}

// ---- menu pieces ------------------------------------------------------------------------------

struct MENU_PIECE {
    // The address of the global rather than its bitmap, so the table can be built before anything
    // is loaded.
    BITMAP **slot;
    SHEET_CELL cell;
};

// The cursor is left out because it is not cut from every sheet, and the doors because their cells
// come from the game's size.
static const MENU_PIECE MENU_PIECES[] = {
    {&title_image, TITLE_IMAGE_CELL},         {&frame_pieces[0], FRAME_PIECE_CELLS[0]},
    {&frame_pieces[1], FRAME_PIECE_CELLS[1]}, {&frame_pieces[2], FRAME_PIECE_CELLS[2]},
    {&frame_pieces[3], FRAME_PIECE_CELLS[3]}, {&frame_pieces[4], FRAME_PIECE_CELLS[4]},
    {&frame_pieces[5], FRAME_PIECE_CELLS[5]}, {&frame_pieces[6], FRAME_PIECE_CELLS[6]},
    {&frame_pieces[7], FRAME_PIECE_CELLS[7]}, {&popup_pieces[0], POPUP_PIECE_CELLS[0]},
    {&popup_pieces[1], POPUP_PIECE_CELLS[1]}, {&popup_pieces[2], POPUP_PIECE_CELLS[2]},
    {&menu_bg_tile, MENU_BG_TILE_CELL},
};

// The slot's old bitmap is handed over and the slot takes whatever comes back, so no other copy of
// the old pointer may be used afterwards. The result has to outlive the sheet, which the callers
// destroy soon after.
static void cut(BITMAP *sheet, BITMAP **slot, const SHEET_CELL &c) {
    *slot = grab_sprite_cell(sheet, *slot, c.x, c.y, c.w, c.h);
}

static void cut_menu_pieces(BITMAP *sheet, bool with_cursor) {
    if (with_cursor)
        cut(sheet, &mouse_cursor, MOUSE_CURSOR_CELL);
    for (const MENU_PIECE &piece : MENU_PIECES)
        cut(sheet, piece.slot, piece.cell);
    // The two door halves lie side by side from the sheet's top left corner, together one full
    // game screen.
    int half = game_width / 2;
    cut(sheet, &menu_door_left, {0, 0, half, game_height});
    cut(sheet, &menu_door_right, {half, 0, half, game_height});
}

static void load_ui_colors() {
    BITMAP *sheet = load_chapter_or_shared("hudcolors");
    if (!sheet)
        return;
    int c[6];
    // HUD_COLOR_PIXELS must list its positions in the order of ui_colors: text then outline, for
    // hovered, normal and disabled.
    for (int k = 0; k < 6; k++)
        c[k] = getpixel(sheet, HUD_COLOR_PIXELS[k][0], HUD_COLOR_PIXELS[k][1]);
    set_ui_colors(c[0], c[1], c[2], c[3], c[4], c[5]);
    destroy_bitmap(sheet);
}

void load_menu_graphics(int chapter_specific) {
    BITMAP *sheet = nullptr;
    if (chapter_specific)
        sheet = load_bitmap(make_path("bmp", "squads", chapter_folder().c_str(), "gfx", "menu"),
                            game_palette);
    // Taken before the shared sheet is tried, so it is true exactly when the chapter supplied no
    // sheet. A chapter with its own menu.bmp leaves mouse_cursor as it was; one without still gets
    // the cursor cut.
    bool with_cursor = !sheet;
    if (!sheet)
        sheet = load_bitmap(make_path("bmp", "gfx", "menu"), game_palette);
    if (sheet) {
        cut_menu_pieces(sheet, with_cursor);
        destroy_bitmap(sheet);
    }
    if (program_mode == PROGRAM_MODE_GAME || program_mode == PROGRAM_MODE_CHAPTERS) {
        scan_chapters();
        load_action_icons(chapter_specific);
    }
    // This goes by current_chapter even when chapter_specific is 0, and runs in every program
    // mode.
    load_ui_colors();
}

// Frees only part of what load_menu_graphics cuts: the doors, frame, popup and background pieces
// stay until unload_all_graphics.
void unload_menu_graphics() {
    destroy_bitmap_ptr(&logo_banner);
    destroy_bitmap_ptr(&title_image);
    destroy_bitmap_ptr(&logo_emblem);
    destroy_bitmap_ptr(&mouse_cursor);
}

// ---- the chapter scan -------------------------------------------------------------------------

int scan_chapters() {
    // Counting starts over on every scan, since load_menu_graphics may run this many times.
    chapter_count = 0;
    for (int chapter = 0; chapter < MAX_CHAPTERS; chapter++) {
        std::string number = make_int_string(chapter);
        BITMAP *sheet =
            load_bitmap(make_path("bmp", "squads", number.c_str(), "sprites"), game_palette);
        // The first gap ends the scan: with folders 0, 1 and 3 the count is 2 and chapter 3 is not
        // found. Chapter numbers below chapter_count are therefore contiguous.
        if (!sheet)
            break;
        chapter_count++;
        int version = 0;
        // A chapter without a layout file still counts; its portrait slot is just left unchanged.
        if (FILE *layout = open_chapter_layout(chapter, &version)) {
            // The layout stores y before x, so these two reads must keep their order.
            int y = read_value(layout, 0);
            int x = read_value(layout, 0);
            chapter_portraits[chapter] =
                grab_sprite_cell(sheet, chapter_portraits[chapter], x, y, CHAPTER_PORTRAIT_SIZE,
                                 CHAPTER_PORTRAIT_SIZE);
            fclose(layout);
        }
        // Empty entries get the placeholder name; names already present survive a rescan.
        for (std::string &name : recent_names[chapter])
            if (name.empty())
                name = NO_NAME;
        destroy_bitmap(sheet);
    }
    if (chapter_count == 0)
        fatal_message(NO_CHAPTERS_MESSAGE);
    return chapter_count;
}

// ---- the logo ---------------------------------------------------------------------------------

void verify_and_restore_image(BITMAP **image) {
    // The null test comes first so that the check never receives a missing image. The lines below
    // rely on fatal_message not returning.
    if (!*image || !logo_image_is_intact(*image))
        fatal_message(LOGO_CORRUPT_MESSAGE);
    BITMAP *picture = restore_logo_picture(*image);
    if (!picture)
        fatal_message(LOGO_CORRUPT_MESSAGE);
    // The restored picture is a separate bitmap, so the protected one is freed before the caller's
    // pointer is switched. The caller owns the new one.
    destroy_bitmap(*image);
    *image = picture;
}

void load_logos() {
    BITMAP *image = load_bitmap(make_path("bmp", "gfx", "logos"), game_palette);
    verify_and_restore_image(&image);
    // The cells are positions in the restored picture, so cutting has to wait until image has been
    // replaced.
    cut(image, &logo_banner, LOGO_BANNER_CELL);
    cut(image, &logo_emblem, LOGO_EMBLEM_CELL);
    destroy_bitmap(image);
}

// ---- shutdown ---------------------------------------------------------------------------------

template <int N> static void destroy_all(BITMAP *(&table)[N]) {
    // The loop variable is a reference to the slot, so destroy_bitmap_ptr gets the address of the
    // global entry and not of a copy. N is deduced, so a table can change size without edits here.
    for (BITMAP *&bmp : table)
        destroy_bitmap_ptr(&bmp);
}

void unload_all_graphics() {
    destroy_bitmap_ptr(&menu_door_left);
    destroy_bitmap_ptr(&menu_door_right);
    destroy_all(frame_pieces);
    destroy_all(popup_pieces);
    destroy_bitmap_ptr(&menu_bg_tile);
    destroy_all(chapter_portraits);
    destroy_all(action_icons);
    unload_ingame_graphics();
    // Covers the title, cursor and logo cells, which is why they are not listed above.
    unload_menu_graphics();
    free_window_bitmaps();
}

void unload_graphics_and_fonts() {
    unload_chapter_sprites();
    unload_tileset_on_screen();
    unload_fonts();
    unload_all_graphics();
}
