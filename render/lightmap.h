// The lightmap: the ship dark at the mission's ambient level, a cone of light ahead of each
// soldier, glowing flames, coloured lights and the fog of war, built when the light may have
// changed and laid over the view as render layer 13.
#pragma once

#include <allegro.h>

constexpr int LIGHT_BLOCK = 4;          // the grid of the high quality
constexpr int LIGHT_GRID_COLUMNS = 160; // game width / 4
constexpr int LIGHT_GRID_ROWS = 120;    // game height / 4
constexpr int CELL_LIGHT_COLUMNS = 31;  // view columns -1..29
constexpr int CELL_LIGHT_ROWS = 25;     // view rows -1..23
constexpr int CELL_LIGHT_REFINED = -1;  // quality 3: a bright cell darkened block by block

// OPTIONS.lightmap_quality
constexpr int LIGHT_QUALITY_HIGH = 0;     // 4-pixel blocks
constexpr int LIGHT_QUALITY_LOW = 1;      // one value per cell
constexpr int LIGHT_QUALITY_NONE = 2;     // no darkness at all
constexpr int LIGHT_QUALITY_COMBINED = 3; // cells, bright ones refined in blocks

struct LIGHT_ROW_SPAN {
    int first, last; // block columns of the run brighter than ambient; first -1 none
};

extern int light_grid[LIGHT_GRID_COLUMNS][LIGHT_GRID_ROWS];
extern LIGHT_ROW_SPAN light_row_spans[LIGHT_GRID_ROWS];
extern int cell_light[CELL_LIGHT_COLUMNS][CELL_LIGHT_ROWS];
extern int soldier_animating; // a soldier's turn, step or melee animation runs

// Rebuilds the fog layer, the lightmap and the cell values. moving_soldier is the squad slot being
// animated, (dx, dy) his offset from his cell in pixels, so that his light moves with him (and
// his move group's); -1, -1, -1 when nobody is in motion. The port's build_lightmap calls it.
void build_lightmap_on_screen(int moving_soldier, int dx, int dy);
// Render layer 13: the fog, the darkness by the quality, the coloured lights and the scanner's
// hover cell.
void draw_lighting_layer();
// The light level 0..255 at a screen point: 0 outside the game area and where there is no floor.
int get_light_at(int x, int y);
// Each 4 x 4 block of the back buffer in the rectangle darkened by the lightmap's level at its
// corner.
void darken_blocks(int x1, int y1, int x2, int y2);
// The sprite laid over the back buffer at percent opacity (magenta clear).
void draw_blended_sprite(BITMAP *sprite, int x, int y, int percent);
