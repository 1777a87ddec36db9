// Drawing helpers shared by the screens.
#include "render/draw.h"

#include <algorithm>

#include "core/program.h"
#include "core/text.h"
#include "render/blend/blend.h"
#include "render/front_end_graphics.h"
#include "render/window.h"

// Paints text, sprites, shading and box frames straight into a 32-bit bitmap, usually back_buffer.
// The public drawing functions check for their target first and return without effect when it is
// missing, so callers need no check of their own. The shared state is the text cursor, which only
// stores a y and draws nothing, and the library's blender mode, which the translucent sprite
// changes and leaves changed. The menu and frame pictures come from the front-end globals and are
// skipped while they are null.
int text_cursor_y = 0;

int set_text_cursor_y(int y) {
    text_cursor_y = y;
    return text_cursor_y;
}

// Moves first and returns the moved value: after a set to 100, advancing by 12 returns 112.
int advance_text_cursor_y(int dy) {
    text_cursor_y += dy;
    return text_cursor_y;
}

int get_text_cursor_y() {
    return text_cursor_y;
}

void draw_text_shadowed(const char *text, int x, int y, int colour) {
    if (!back_buffer || !text)
        return;
    int black = makecol32(0, 0, 0);
    // Both black copies go down before the coloured one, which would otherwise be partly covered.
    // The last argument, -1, keeps the text background transparent.
    textout_ex(back_buffer, font, text, x + 1, y + 1, black, -1);
    textout_ex(back_buffer, font, text, x - 1, y - 1, black, -1);
    textout_ex(back_buffer, font, text, x, y, colour, -1);
}

void draw_translucent_sprite(BITMAP *sprite, BITMAP *destination, int x, int y, int percent) {
    if (!sprite || !destination)
        return;
    percent = std::clamp(percent, 0, 100);
    // The blender is global to the library, so it is set right before each draw. A percent of 50
    // gives alpha 127.
    set_trans_blender(0, 0, 0, percent * 255 / 100);
    draw_trans_sprite(destination, sprite, x, y);
}

void clear_back_buffer(int, int, int, int) {
    if (back_buffer)
        clear_to_color(back_buffer, makecol32(0, 0, 0));
}

void draw_menu_background() {
    if (!back_buffer || !menu_bg_tile)
        return;
    // The limits are the last tile's corner: with 146 x 138 tiles, x takes 0, 146, 292, 438, 584
    // and y takes 0, 138, 276, 414. A tile of another size needs other limits.
    for (int x = 0; x <= 584; x += MENU_BG_TILE_CELL.w)
        for (int y = 0; y <= 414; y += MENU_BG_TILE_CELL.h)
            draw_sprite(back_buffer, menu_bg_tile, x, y);
}

void draw_menu_doors_on_screen(int offset) {
    if (!back_buffer)
        return;
    if (menu_door_left)
        blit(menu_door_left, back_buffer, 0, 0, -offset, 0, menu_door_left->w, menu_door_left->h);
    // The source width shrinks by the offset, so the half's right edge stays where it was with the
    // doors shut.
    if (menu_door_right)
        blit(menu_door_right, back_buffer, 0, 0, game_width / 2 + offset, 0,
             menu_door_right->w - offset, menu_door_right->h);
}

void draw_menu_entry(const char *key, int x, int y, int index, int selected, int c1, int c2, int c3,
                     int c4) {
    if (!back_buffer || !font_large)
        return;
    const char *text = get_text(key, 0);
    // Tested before the hover comparison, because a selected of -1 would otherwise match a
    // disabled entry.
    if (index == -1) {
        textout_centre_ex(back_buffer, font_large, text, x, y, makecol32(50, 50, 75), -1);
        return;
    }
    bool hovered = index == selected;
    int outline = hovered ? (c2 == -1 ? ui_colors[1] : c2) : (c4 == -1 ? ui_colors[3] : c4);
    int colour = hovered ? (c1 == -1 ? ui_colors[0] : c1) : (c3 == -1 ? ui_colors[2] : c3);
    // The outline is the text itself drawn one pixel to each side, with the real colour laid over
    // it last.
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &d : around)
        textout_centre_ex(back_buffer, font_large, text, x + d[0], y + d[1], outline, -1);
    textout_centre_ex(back_buffer, font_large, text, x, y, colour, -1);
}

void shade_pixel(int x, int y, int percent, BITMAP *target) {
    if (!target)
        target = back_buffer;
    if (!target || x < 0 || x >= game_width || y < 0 || y >= game_height)
        return;
    int c = getpixel(target, x, y);
    // getpixel gives -1 outside the bitmap, which matters when the target is smaller than the
    // game's size.
    if (c == 0 || c == -1)
        return;
    if (percent == 0) {
        putpixel(target, x, y, 0);
        return;
    }
    // Integer division rounds down: a channel of 201 at 50 percent becomes 100. Nothing is
    // clamped, so percent has to stay within 0 to 100.
    putpixel(
        target, x, y,
        makecol32(getr32(c) * percent / 100, getg32(c) * percent / 100, getb32(c) * percent / 100));
}

void draw_translucent_rect(int x, int y, int w, int h, int percent, int colour, BITMAP *target) {
    if (!target)
        target = back_buffer;
    if (!target || w <= 0 || h <= 0)
        return;
    BITMAP *rect = create_bitmap_ex(32, w, h);
    if (!rect)
        return;
    clear_to_color(rect, colour);
    // Here percent counts the other way from draw_translucent_sprite: 25 gives alpha 191, a mostly
    // solid rectangle.
    trans_blit(rect, target, x, y, (100 - percent) * 255 / 100);
    destroy_bitmap(rect);
}

// A frame piece stretched to w x h at (x, y); nothing when either is not positive.
static void draw_frame_edge(BITMAP *piece, int x, int y, int w, int h) {
    if (piece && w > 0 && h > 0)
        stretch_sprite(back_buffer, piece, x, y, w, h);
}

static void draw_frame_corner(BITMAP *piece, int x, int y) {
    if (piece)
        draw_sprite(back_buffer, piece, x, y);
}

void draw_frame_box(int x1, int y1, int x2, int y2, int fill_mode, int percent, int colour) {
    if (!back_buffer)
        return;
    // x2 and y2 are themselves part of the box, so it spans w + 1 by h + 1 pixels.
    int w = x2 - x1, h = y2 - y1;
    if (fill_mode == 1)
        rectfill(back_buffer, x1, y1, x2, y2, colour);
    else if (fill_mode == 2)
        draw_translucent_rect(x1, y1, w, h, percent, colour, back_buffer);
    // From x1 = 0 to x2 = 100 the top edge covers 4 to 96, leaving 0 to 3 and 97 to 100 to the
    // corners. A box with w of 7 or less gets no horizontal edge.
    draw_frame_edge(frame_pieces[1], x1 + 4, y1, w - 7, 4);
    draw_frame_edge(frame_pieces[3], x2 - 3, y1 + 4, 4, h - 7);
    draw_frame_edge(frame_pieces[5], x1 + 4, y2 - 3, w - 7, 4);
    draw_frame_edge(frame_pieces[7], x1, y1 + 4, 4, h - 7);
    // The bottom corners start 26 rows above y2, overlapping the side edges, so they must be drawn
    // after them.
    draw_frame_corner(frame_pieces[4], x2 - 3, y2 - 26);
    draw_frame_corner(frame_pieces[6], x1, y2 - 26);
    draw_frame_corner(frame_pieces[0], x1, y1);
    draw_frame_corner(frame_pieces[2], x2 - 3, y1);
}
