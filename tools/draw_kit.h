// The generator's drawing kit: a fixed-seed random source, colours, shaded shapes drawn large and
// shrunk for smooth edges, sheet cells and file output. Every sheet family's drawer uses it.
#pragma once

#include <allegro.h>
#include <cstdint>
#include <string>

#include "render/sheet_layouts.h"

// The generator's own random numbers (not the game's): the art is the same on every run.
struct ART_RANDOM {
    uint32_t state;
};
ART_RANDOM art_random(uint32_t seed);
uint32_t art_next(ART_RANDOM &random);
int art_range(ART_RANDOM &random, int low, int high); // low..high inclusive
float art_unit(ART_RANDOM &random);                   // 0..1

// Colours are 32-bit pixels (red in bits 16..23), as makecol32 gives them once the library has
// been started headless.
constexpr int MAGENTA = SHEET_MASK_COLOUR;
constexpr int GREEN = SHEET_EMPTY_COLOUR;
int rgb(int r, int g, int b);              // clamped to 0..255
int scale_colour(int colour, int percent); // each channel times percent / 100
int mix_colour(int a, int b, int t);       // t 0 gives a, 256 gives b
int red_of(int colour);
int green_of(int colour);
int blue_of(int colour);

// Drawing surfaces.
BITMAP *new_canvas(int w, int h, int fill);
void thick_line(BITMAP *bmp, float x1, float y1, float x2, float y2, float width, int colour);
// An ellipse lit from the top left: dark rim, bright centre.
void shaded_ellipse(BITMAP *bmp, float cx, float cy, float rx, float ry, int colour);
// A box with a lit top and left edge and a dark bottom and right edge, `depth` pixels wide.
void bevel_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour, int depth);
// Adds +-amount of noise to every non-magenta pixel inside the rectangle.
void add_noise(BITMAP *bmp, int x1, int y1, int x2, int y2, int amount, ART_RANDOM &random);
// A quad given by four corners.
void quad(BITMAP *bmp, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
          float y4, int colour);

// Shrinks `big` by `factor` in both directions; magenta counts as transparent: an output pixel is
// magenta when less than half of its source pixels are drawn, else their average.
BITMAP *shrink_canvas(BITMAP *big, int factor);
// Puts a one-pixel dark outline around the drawn pixels of a magenta-backed sprite.
void outline_sprite(BITMAP *bmp, int colour);
// Turns the sprite a quarter turn clockwise `quarters` times (square bitmaps only).
BITMAP *turned_copy(BITMAP *bmp, int quarters);

// Sheets: a new sheet filled with the empty-cell green.
BITMAP *new_sheet(int w, int h);
// Copies a cell onto a sheet. The copy keeps the colour keys honest: pure green becomes a green
// one step darker (green means "empty cell"), and a cell whose top-left pixel would be green gets
// magenta there.
void place_cell(BITMAP *sheet, BITMAP *cell, int x, int y);
void place_cell(BITMAP *sheet, BITMAP *cell, const SHEET_CELL &where);

// Files. Paths are relative to the game folder set with set_art_folder.
void set_art_folder(const char *folder);
std::string art_path(const std::string &relative);
bool save_art_bitmap(BITMAP *bmp, const std::string &relative); // 24-bit BMP, folders made
bool save_art_text(const std::string &relative, const std::string &text);
bool make_parent_folders(const std::string &path);

// The drawers of the sheet families (draw_*.cpp); each returns false when a file failed.
bool write_fonts();
bool write_menu_graphics();
bool write_action_icons();
bool write_ingame_sheet();
bool write_enemy_sheet();
bool write_item_sheet();
bool write_tileset();
bool write_chapter_sheets();

// The font design (5 x 8, see draw_fonts.cpp), for lettering drawn into pictures.
int design_glyph_width(int code);              // with one column of spacing
bool design_glyph_ink(int code, int x, int y); // x, y inside the glyph
// Lettering: each design pixel becomes a scale x scale block, shaded from `top` to `bottom` colour
// down the glyph and ringed by `outline` (none when -1). Returns the text's width.
int draw_lettering(BITMAP *bmp, const char *text, int x, int y, int scale, int top, int bottom,
                   int outline);
int lettering_width(const char *text, int scale);

// Shared pictures drawn by more than one sheet.
// The colour scheme of a chapter.
struct SQUAD_COLOURS {
    int armour; // the main armour colour (mid-tone)
    int trim;   // shoulder rims and helmet crest
    int visor;  // eye lenses
    int emblem; // the chapter's emblem colour
    int ui[6];  // interface colours of the chapter
    int mark;   // the emblem's mark: 0 a chevron, 1 a lightning bolt, 2 a flame
    int cut;    // the armour's cut: 0 rounded plates and a crested dome, 1 flared angular plates
                // and a horned helm
};
extern const SQUAD_COLOURS squad_colours[2];
// The chapter emblem (a winged shield with the chapter's mark) centred in a w x h area of `bmp`.
void draw_squad_emblem(BITMAP *bmp, int x, int y, int w, int h, const SQUAD_COLOURS &colours);
// A top-down alien of `kind` (0, 1 aliens, 2 the leader, 3 the hybrid) in walking pose 0..2:
// the 22 x 22 sprite, or the four times larger drawing it is shrunk from.
BITMAP *draw_alien_sprite(int kind, int pose);
BITMAP *draw_alien_drawing(int kind, int pose);
// Enlarges a magenta-backed picture `factor` times with smooth (bilinear) colours; magenta stays
// where the nearest source pixel is magenta.
BITMAP *smooth_enlarge(BITMAP *bmp, int factor);
