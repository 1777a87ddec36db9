// Where every picture lies on the shared sprite sheets: the one table that the game's loaders cut
// from and the data-set generator draws into. The chapter sheet is the exception: its cells are
// listed in the chapter's layout.dat.
#pragma once

#include "core/records.h" // FLOOR_TILE_CELLS

// One picture on a sheet: its top left corner and its size.
struct SHEET_CELL {
    int x, y, w, h;
};

// Sheet colour keys (32-bit pixels, red in bits 16..23).
constexpr int SHEET_MASK_COLOUR = 0xFF00FF;  // transparent in every masked drawing
constexpr int SHEET_EMPTY_COLOUR = 0x00FF00; // a cell whose top-left pixel is this is empty

// Pixel sizes shared by the map view.
constexpr int MAP_CELL_SIZE = 20;       // one map cell on screen
constexpr int UNIT_SPRITE_SIZE = 22;    // soldiers, aliens, items, decals
constexpr int UNIT_SPRITE_PITCH = 23;   // 22 pixels and a one-pixel gutter
constexpr int DOOR_SPRITE_SIZE = 34;    // doors, drawn at the cell origin - (6, 6)
constexpr int MUZZLE_FLASH_WIDTH = 9;   // muzzle flashes of soldiers and hybrids
constexpr int MUZZLE_FLASH_HEIGHT = 17; //

// ---- gfx/menu.bmp ------------------------------------------------------------------------------
constexpr int MENU_SHEET_WIDTH = 640;
constexpr int MENU_SHEET_HEIGHT = 652;
// The two menu door halves fill the top 640 x 480 of the sheet; each half is game_width / 2 wide.
constexpr int MENU_DOORS_WIDTH = 640;
constexpr int MENU_DOORS_HEIGHT = 480;
constexpr SHEET_CELL MOUSE_CURSOR_CELL = {621, 633, 19, 19};
constexpr int MOUSE_CURSOR_HOT_SPOT = 10; // both axes
constexpr SHEET_CELL TITLE_IMAGE_CELL = {289, 620, 256, 32};
// [0] top left, [1] top edge, [2] top right, [3] right edge, [4] bottom right, [5] bottom edge,
// [6] bottom left, [7] left edge. The bottom corners are tall: they reach 27 pixels up the sides.
constexpr SHEET_CELL FRAME_PIECE_CELLS[8] = {
    {631, 481, 4, 4},  {635, 514, 1, 4}, {636, 481, 4, 4},  {636, 518, 4, 1},
    {636, 486, 4, 27}, {635, 519, 1, 4}, {631, 486, 4, 27}, {631, 518, 4, 1},
};
// [0] popup box, [1] progress bar frame, [2] progress bar fill.
constexpr SHEET_CELL POPUP_PIECE_CELLS[3] = {
    {0, 481, 480, 100}, {0, 624, 288, 28}, {0, 582, 278, 18}};
constexpr SHEET_CELL MENU_BG_TILE_CELL = {481, 481, 146, 138};

// ---- gfx/actions.bmp ---------------------------------------------------------------------------
// Icon k at (0, 21 k): 0..21 the actions as a soldier facing north sees them, 22..43 the same
// icons highlighted (icon + 22). Icon 21 is overwatch switched off.
constexpr int ACTION_ICON_COUNT = 44;
constexpr int ACTION_ICON_SIZE = 20;
constexpr int ACTION_ICON_PITCH = 21;
constexpr int ACTIONS_SHEET_WIDTH = ACTION_ICON_SIZE;
constexpr int ACTIONS_SHEET_HEIGHT = ACTION_ICON_PITCH * (ACTION_ICON_COUNT - 1) + ACTION_ICON_SIZE;

// ---- gfx/hudcolors.bmp -------------------------------------------------------------------------
// The six interface colours, in the order of ui_colors: hovered text and outline, normal text and
// outline, disabled text and outline.
constexpr int HUD_COLORS_SHEET_WIDTH = 2;
constexpr int HUD_COLORS_SHEET_HEIGHT = 3;
constexpr int HUD_COLOR_PIXELS[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};

// ---- gfx/logos.bmp (after it is restored, see render/logo_scheme.h) ----------------------------
constexpr int LOGO_PICTURE_WIDTH = 373;
constexpr int LOGO_PICTURE_HEIGHT = 168;
constexpr SHEET_CELL LOGO_BANNER_CELL = {0, 0, 373, 47};
constexpr SHEET_CELL LOGO_EMBLEM_CELL = {213, 48, 160, 120};

// ---- gfx/ingame.bmp (never tinted) -------------------------------------------------------------
constexpr int INGAME_SHEET_WIDTH = 192;
constexpr int INGAME_SHEET_HEIGHT = 200;
// [0..3] normal, highlighted, pressed, enemy phase; [4..7] their blank templates.
constexpr SHEET_CELL END_ROUND_BUTTON_CELLS[8] = {
    {0, 118, 116, 23}, {0, 118, 116, 23}, {0, 141, 116, 23}, {0, 164, 116, 23},
    {0, 118, 116, 23}, {0, 118, 116, 23}, {0, 141, 116, 23}, {0, 164, 116, 23}};
constexpr SHEET_CELL ROUND_TIMER_BAR_CELL = {0, 187, 100, 5};
constexpr SHEET_CELL hud_rank_insignia_cell(int k) {
    return {36 + 8 * k, 102, 7, 7};
} // k 0..4
constexpr SHEET_CELL rank_medal_cell(int k) {
    return {102, 22 * k, 21, 21};
} // k = rank - 1
// Pips: [0] normal, [1] jammed.
constexpr SHEET_CELL HUD_AP_PIP_CELLS[2] = {{36, 110, 6, 5}, {57, 110, 6, 5}};
constexpr SHEET_CELL HUD_CP_PIP_CELLS[2] = {{43, 110, 6, 5}, {64, 110, 6, 5}};
constexpr SHEET_CELL HUD_EMPTY_PIP_CELLS[2] = {{50, 110, 6, 5}, {71, 110, 6, 5}};
// Ammunition pips: [0] normal, [1] on overwatch.
constexpr SHEET_CELL HUD_AMMO_PIP_CELLS[2] = {{78, 110, 3, 7}, {84, 110, 3, 7}};
constexpr SHEET_CELL HUD_AMMO_EMPTY_CELLS[2] = {{81, 110, 3, 7}, {87, 110, 3, 7}};
constexpr SHEET_CELL HUD_RELOAD_CELLS[2] = {{12, 108, 6, 6}, {19, 108, 6, 6}};
// Overlay switches: [0] off, [1] on.
constexpr SHEET_CELL HUD_LOF_ICON_CELLS[2] = {{76, 102, 7, 7}, {92, 102, 7, 7}};
constexpr SHEET_CELL HUD_LOS_ICON_CELLS[2] = {{84, 102, 7, 7}, {92, 110, 7, 7}};
constexpr SHEET_CELL HUD_OWRANGE_ICON_CELLS[2] = {{116, 110, 7, 7}, {137, 108, 7, 7}};
constexpr SHEET_CELL SERVICE_STRIPE_CELLS[2] = {{100, 110, 7, 6}, {108, 110, 7, 6}};
constexpr SHEET_CELL SCANNER_FRAME_CELL = {0, 0, 101, 101};
// [0] soldier, [1] selected soldier, [2] objective, [3] revealed enemy, [4] blip, [5] solid wall.
constexpr SHEET_CELL scanner_piece_cell(int k) {
    return {6 * k, 102, 5, 5};
}
// [0] entry point, [1] entry point with waiting blips, [2] light wall.
constexpr SHEET_CELL SCANNER_MARK_CELLS[3] = {{0, 108, 5, 5}, {6, 108, 5, 5}, {30, 108, 5, 5}};
constexpr SHEET_CELL GROUP_MARKER_CELL = {124, 108, 13, 13};
// [0] seen, [1] in the line of fire.
constexpr SHEET_CELL TARGET_ICON_CELLS[2] = {{145, 66, 13, 13}, {145, 80, 13, 13}};
// [0] moves and turns, [1] actions.
constexpr SHEET_CELL ACTION_MARKER_CELLS[2] = {{124, 66, 20, 20}, {124, 87, 20, 20}};
// Drawn by the debriefing in place of a fallen soldier's badge.
constexpr SHEET_CELL FALLEN_BADGE_CELL = {124, 0, 58, 65};

// ---- gfx/enemies.bmp (22 x 22 cells unless said) -----------------------------------------------
constexpr int ENEMIES_SHEET_WIDTH = 138;
constexpr int ENEMIES_SHEET_HEIGHT = 184;
constexpr int ENEMY_KIND_COUNT = 4; // 0 and 1 aliens, 2 the leader, 3 the hybrid
constexpr int ENEMY_POSE_COUNT = 3; // r 0..2: walking frames and standing looks
constexpr SHEET_CELL blip_cell(int k) {
    return {23 + 23 * k, 161, 22, 22};
} // k 0..2
constexpr SHEET_CELL ENEMY_MUZZLE_FLASH_CELLS[2] = {{4, 161, 9, 17}, {13, 161, 9, 17}};
constexpr SHEET_CELL enemy_cell(int kind, int pose) {
    return {23 * kind, 23 * pose, 22, 22};
}
// Decal rows: the column of each decal type and its first row; types 0 and 1 have 8 variants,
// types 2, 4, 5 and 6 have 4 (type 3 is the chapter's death row). Type 5: [0] and [1] soot,
// [2] the alien shadow, [3] the hybrid shadow. Type 6: the alien death sequence.
constexpr int DECAL_TYPE_COUNT = 7;
constexpr int DECAL_VARIANTS[DECAL_TYPE_COUNT] = {8, 8, 4, 0, 4, 4, 4};
constexpr int DECAL_COLUMN_X[DECAL_TYPE_COUNT] = {92, 115, 23, -1, 0, 69, 46};
constexpr int DECAL_FIRST_Y[DECAL_TYPE_COUNT] = {0, 0, 69, -1, 69, 69, 69};
constexpr SHEET_CELL decal_cell(int type, int variant) {
    return {DECAL_COLUMN_X[type], DECAL_FIRST_Y[type] + 23 * variant, 22, 22};
}
constexpr int ALIEN_SHADOW_DECAL = DECAL_ROW_SOOT * DECAL_ROW_LENGTH + 2; // decal_sprites index
constexpr int HYBRID_SHADOW_DECAL = DECAL_ROW_SOOT * DECAL_ROW_LENGTH + 3;

// ---- gfx/items.bmp (22 x 22) -------------------------------------------------------------------
// Row t holds item type t (0 the flame, untinted; 1..8 the objects), column f its frame 0..3.
constexpr int ITEM_TYPE_COUNT = 9;
constexpr int ITEM_FRAME_COUNT = 4;
constexpr int ITEMS_SHEET_WIDTH = 23 * ITEM_FRAME_COUNT - 1;
constexpr int ITEMS_SHEET_HEIGHT = 23 * ITEM_TYPE_COUNT - 1;
constexpr SHEET_CELL item_cell(int type, int frame) {
    return {23 * frame, 23 * type, 22, 22};
}

// ---- tileset/ ----------------------------------------------------------------------------------
// doors.bmp: [0] base at (0, 0), [1] frame at (35, 0); the leaf of kind k (0 normal, 1 bulkhead,
// 2 security) in state s (0 closed, 1 open, 2..4 wrecked) at (35 s, 35 (k + 1)). Unrotated, a door
// stands in an east-west corridor: its leaf runs north to south and splits at row 17.
constexpr int DOOR_SPRITE_COUNT = 17;
constexpr int DOOR_KIND_COUNT = 3;
constexpr int DOOR_STATE_COUNT = 5;
constexpr int DOORS_SHEET_WIDTH = 35 * DOOR_STATE_COUNT - 1;
constexpr int DOORS_SHEET_HEIGHT = 35 * (DOOR_KIND_COUNT + 1) - 1;
constexpr SHEET_CELL DOOR_BASE_CELL = {0, 0, 34, 34};
constexpr SHEET_CELL DOOR_FRAME_CELL = {35, 0, 34, 34};
constexpr SHEET_CELL door_leaf_cell(int kind, int state) {
    return {35 * state, 35 * (kind + 1), 34, 34};
}
// roofprops.bmp: 26 props of 20 x 36, prop p at (21 (p mod 13), 37 (p div 13)). Unrotated, a prop
// spans an east-west corridor from wall to wall (it is 36 tall); ids 4..8 are the ones the editor
// scatters over corridors.
constexpr int ROOF_PROP_COUNT = 26;
constexpr int ROOF_PROP_WIDTH = 20;
constexpr int ROOF_PROP_HEIGHT = 36;
constexpr int ROOFPROPS_SHEET_WIDTH = 21 * 13 - 1;
constexpr int ROOFPROPS_SHEET_HEIGHT = 37 * 2 - 1;
constexpr SHEET_CELL roof_prop_cell(int p) {
    return {21 * (p % 13), 37 * (p / 13), 20, 36};
}
// gameplay.bmp: 8 markers of 20 x 20 at (21 k, 0): [0] [1] escape marker frames, [2..5] opened
// tunnel debris, [6] objective zone, [7] flame-mission objective zone.
constexpr int GAMEPLAY_MARKER_COUNT = 8;
constexpr int GAMEPLAY_SHEET_WIDTH = 21 * GAMEPLAY_MARKER_COUNT - 1;
constexpr int GAMEPLAY_SHEET_HEIGHT = 20;
constexpr SHEET_CELL gameplay_marker_cell(int k) {
    return {21 * k, 0, 20, 20};
}
// tile_NNN.bmp: 140 x 140 floor tiles covering 7 x 7 cells; magenta where the tile has no floor.
constexpr int FLOOR_TILE_SIZE = FLOOR_TILE_CELLS * 20;

// ---- squads/<n>/sprites.bmp --------------------------------------------------------------------
constexpr int CHAPTER_PORTRAIT_SIZE = 120;
constexpr int SCANNER_LOGO_SIZE = 101;
constexpr int COMMANDER_PORTRAIT_SIZE = 63;
constexpr int SHOULDER_PAD_WIDTH = 47;
constexpr int SHOULDER_PAD_HEIGHT = 38;
constexpr int BADGE_BASE_WIDTH = 53;
constexpr int BADGE_BASE_HEIGHT = 61;
constexpr int AWARD_ICON_SIZE = 11;
constexpr int LAYOUT_VERSION_101_VALUES = 510;
