// The mission's graphics: cell tables of the three in-game sheets and the tileset, cut by one
// loop each, and the tint.
#include "render/mission_graphics.h"

#include <algorithm>
#include <string>

#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "render/sheet_layouts.h"
#include "render/sprites.h"
#include "render/window.h"

// Cuts the mission's sheets into global sprite slots that other drawing code reads directly or
// through the guarded lookups. A loader picks a file from the mission, chapter or common folder,
// and tint_bitmap colours the whole loaded sheet before the tinted cells are cut, so the order of
// cutting and tinting decides which sprites keep their own colours. For the tileset the variant is
// chosen first, because the chapter paths depend on tileset_variant. The slots own their bitmaps:
// a reload works on what they already hold, and the two unload functions free them.
BITMAP *end_round_buttons[8];
BITMAP *round_timer_bar = nullptr;
BITMAP *hud_rank_insignia[5];
BITMAP *rank_medal_sprites[5];
BITMAP *hud_ap_pip_sprites[2], *hud_cp_pip_sprites[2], *hud_empty_pip_sprites[2];
BITMAP *hud_ammo_pip_sprites[2], *hud_ammo_empty_sprites[2];
BITMAP *hud_reload_sprites[2];
BITMAP *hud_lof_icons[2], *hud_los_icons[2], *hud_owrange_icons[2];
BITMAP *service_stripe_sprites[2];
BITMAP *scanner_frame = nullptr;
BITMAP *scanner_pieces[6];
BITMAP *scanner_marks[3];
BITMAP *group_marker_sprite = nullptr;
BITMAP *target_icon_sprites[2];
BITMAP *action_marker_sprites[2];
BITMAP *scanner_bitmap = nullptr;

BITMAP *blip_sprites[3];
BITMAP *enemy_muzzle_flash_sprites[2];
BITMAP *enemy_sprites[ENEMY_SPRITE_COUNT];
BITMAP *decal_sprites[DECAL_SPRITE_COUNT];
BITMAP *object_sprites[OBJECT_SPRITE_COUNT];

BITMAP *door_sprites[17];
BITMAP *roof_prop_sprites[26];
BITMAP *gameplay_markers[8];
BITMAP *tile_bitmaps[MAX_FLOOR_TILES];
int tile_use_counts[MAX_FLOOR_TILES];

// Cuts off the fraction before limiting the result to 0..255, so 120.9 gives 120 and -3.5 gives 0.
static int clamp_channel(double value) {
    int v = static_cast<int>(value); // towards zero
    return std::min(255, std::max(0, v));
}

// Tinting is not repeatable: a second call shifts the colours again, so a loaded sheet must go
// through here once.
void tint_bitmap(BITMAP *bmp, int tint) {
    if (!bmp || tint == 0)
        return;
    int depth = bitmap_color_depth(bmp);
    // The shift is signed: a tint channel of 148 adds 20 and one of 108 takes 20 away. A channel
    // of exactly 128 leaves that channel unchanged.
    int tr = getr_depth(depth, tint) - 128, tg = getg_depth(depth, tint) - 128;
    int tb = getb_depth(depth, tint) - 128;
    // The special colours are made at the bitmap's own depth, because getpixel returns values in
    // that depth and they are compared as plain numbers.
    int magenta = makecol_depth(depth, 255, 0, 255), black = makecol_depth(depth, 0, 0, 0);
    // The green of empty sheet cells stays, or a tinted sheet would have no empty cells left.
    int empty = makecol_depth(depth, 0, 255, 0);
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            int c = getpixel(bmp, x, y);
            if (c == magenta || c == black || c == empty)
                continue;
            int r = getr_depth(depth, c), g = getg_depth(depth, c), b = getb_depth(depth, c);
            // Integer division makes f either 1 or 2. A pixel of 255, 0, 40 has a spread of 255,
            // so f is 2 and a shift of 20 becomes 40; a spread of 254 still gives 1.
            int f = 1 + (std::max({r, g, b}) - std::min({r, g, b})) / 255;
            putpixel(bmp, x, y,
                     makecol_depth(depth, clamp_channel(r + double(tr) * f),
                                   clamp_channel(g + double(tg) * f),
                                   clamp_channel(b + double(tb) * f)));
        }
}

// ---- lookups ----------------------------------------------------------------------------------

BITMAP *get_enemy_sprite(int kind, int pose) {
    if (kind < 0 || kind >= ENEMY_KIND_COUNT || pose < 0 || pose >= ENEMY_POSE_COUNT)
        return nullptr;
    // Three slots per kind: kind 3 with pose 2 gives 11, the last of the 12 entries.
    return enemy_sprites[3 * kind + pose];
}

BITMAP *get_decal_sprite(int type, int variant) {
    // Type 3 is answered before the range tests, as its pictures lie in another table with its own
    // length and its slots in decal_sprites stay empty.
    if (type == 3)
        return sprite_or_none(soldier_death_sprites, variant);
    if (type < 0 || type >= DECAL_TYPE_COUNT || variant < 0 || variant >= DECAL_VARIANTS[type])
        return nullptr;
    // Each type has eight slots even if it has fewer variants, so type 2 with variant 5 is slot
    // 21. The variant is tested against the type's own count, which keeps it out of unfilled
    // slots.
    return decal_sprites[8 * type + variant];
}

BITMAP *get_object_sprite(int type, int frame) {
    if (type < 0 || type >= ITEM_TYPE_COUNT || frame < 0 || frame >= ITEM_FRAME_COUNT)
        return nullptr;
    return object_sprites[ITEM_FRAME_COUNT * type + frame];
}

BITMAP *get_door_sprite(int kind, int state) {
    if (kind < 0 || kind >= DOOR_KIND_COUNT || state < 0 || state >= DOOR_STATE_COUNT)
        return nullptr;
    // The first two slots hold the base and the frame, so leaves start at 2: kind 1 with state 2
    // is 2 + 5 + 2 = 9.
    return door_sprites[2 + DOOR_STATE_COUNT * kind + state];
}

BITMAP *get_roof_prop_sprite(int prop) {
    return sprite_or_none(roof_prop_sprites, prop);
}

BITMAP *get_tile_bitmap(int tile) {
    return sprite_or_none(tile_bitmaps, tile);
}

// ---- the in-game sheets -----------------------------------------------------------------------

// One picture of a sheet and the slot it is cut into.
struct CELL_SLOT {
    // The address of the global pointer, not its value, so one table serves both for storing a new
    // bitmap and for freeing it.
    BITMAP **slot;
    SHEET_CELL cell;
};

// Loading and unloading both walk this table, so a new picture of the sheet needs only a row here.
// A slot may stand in one row only, or the later cell would replace the earlier one.
static const CELL_SLOT INGAME_CELLS[] = {
    {&end_round_buttons[0], END_ROUND_BUTTON_CELLS[0]},
    {&end_round_buttons[1], END_ROUND_BUTTON_CELLS[1]},
    {&end_round_buttons[2], END_ROUND_BUTTON_CELLS[2]},
    {&end_round_buttons[3], END_ROUND_BUTTON_CELLS[3]},
    {&end_round_buttons[4], END_ROUND_BUTTON_CELLS[4]},
    {&end_round_buttons[5], END_ROUND_BUTTON_CELLS[5]},
    {&end_round_buttons[6], END_ROUND_BUTTON_CELLS[6]},
    {&end_round_buttons[7], END_ROUND_BUTTON_CELLS[7]},
    {&round_timer_bar, ROUND_TIMER_BAR_CELL},
    {&hud_rank_insignia[0], hud_rank_insignia_cell(0)},
    {&hud_rank_insignia[1], hud_rank_insignia_cell(1)},
    {&hud_rank_insignia[2], hud_rank_insignia_cell(2)},
    {&hud_rank_insignia[3], hud_rank_insignia_cell(3)},
    {&hud_rank_insignia[4], hud_rank_insignia_cell(4)},
    {&rank_medal_sprites[0], rank_medal_cell(0)},
    {&rank_medal_sprites[1], rank_medal_cell(1)},
    {&rank_medal_sprites[2], rank_medal_cell(2)},
    {&rank_medal_sprites[3], rank_medal_cell(3)},
    {&rank_medal_sprites[4], rank_medal_cell(4)},
    {&hud_ap_pip_sprites[0], HUD_AP_PIP_CELLS[0]},
    {&hud_cp_pip_sprites[0], HUD_CP_PIP_CELLS[0]},
    {&hud_empty_pip_sprites[0], HUD_EMPTY_PIP_CELLS[0]},
    {&hud_ap_pip_sprites[1], HUD_AP_PIP_CELLS[1]},
    {&hud_cp_pip_sprites[1], HUD_CP_PIP_CELLS[1]},
    {&hud_empty_pip_sprites[1], HUD_EMPTY_PIP_CELLS[1]},
    {&hud_ammo_pip_sprites[0], HUD_AMMO_PIP_CELLS[0]},
    {&hud_ammo_empty_sprites[0], HUD_AMMO_EMPTY_CELLS[0]},
    {&hud_ammo_pip_sprites[1], HUD_AMMO_PIP_CELLS[1]},
    {&hud_ammo_empty_sprites[1], HUD_AMMO_EMPTY_CELLS[1]},
    {&hud_reload_sprites[0], HUD_RELOAD_CELLS[0]},
    {&hud_reload_sprites[1], HUD_RELOAD_CELLS[1]},
    {&hud_lof_icons[0], HUD_LOF_ICON_CELLS[0]},
    {&hud_los_icons[0], HUD_LOS_ICON_CELLS[0]},
    {&hud_lof_icons[1], HUD_LOF_ICON_CELLS[1]},
    {&hud_los_icons[1], HUD_LOS_ICON_CELLS[1]},
    {&hud_owrange_icons[0], HUD_OWRANGE_ICON_CELLS[0]},
    {&hud_owrange_icons[1], HUD_OWRANGE_ICON_CELLS[1]},
    {&service_stripe_sprites[0], SERVICE_STRIPE_CELLS[0]},
    {&service_stripe_sprites[1], SERVICE_STRIPE_CELLS[1]},
    {&scanner_frame, SCANNER_FRAME_CELL},
    {&scanner_pieces[0], scanner_piece_cell(0)},
    {&scanner_pieces[1], scanner_piece_cell(1)},
    {&scanner_pieces[2], scanner_piece_cell(2)},
    {&scanner_pieces[3], scanner_piece_cell(3)},
    {&scanner_pieces[4], scanner_piece_cell(4)},
    {&scanner_pieces[5], scanner_piece_cell(5)},
    {&scanner_marks[0], SCANNER_MARK_CELLS[0]},
    {&scanner_marks[1], SCANNER_MARK_CELLS[1]},
    {&scanner_marks[2], SCANNER_MARK_CELLS[2]},
    {&group_marker_sprite, GROUP_MARKER_CELL},
    {&target_icon_sprites[0], TARGET_ICON_CELLS[0]},
    {&target_icon_sprites[1], TARGET_ICON_CELLS[1]},
    {&action_marker_sprites[0], ACTION_MARKER_CELLS[0]},
    {&action_marker_sprites[1], ACTION_MARKER_CELLS[1]},
};

// Hands the slot's present bitmap to the grab and stores what comes back, so the slot must hold
// null or a live bitmap.
static void cut_cell(BITMAP *sheet, BITMAP **slot, const SHEET_CELL &c) {
    *slot = grab_sprite_cell(sheet, *slot, c.x, c.y, c.w, c.h);
}

// Without a valid campaign the result is 0, which tint_bitmap takes as no tint.
static int tint_2() {
    return current_campaign >= 0 && current_campaign < MAX_CAMPAIGNS
               ? campaigns[current_campaign].tint_2
               : 0;
}

static int tint_1() {
    return current_campaign >= 0 && current_campaign < MAX_CAMPAIGNS
               ? campaigns[current_campaign].tint_1
               : 0;
}

// A missing chapter falls back to folder 0, so the path is always well formed.
static std::string chapter_part() {
    return make_int_string(current_chapter >= 0 ? current_chapter : 0);
}

static std::string campaign_part() {
    return make_int_string(current_campaign >= 0 ? current_campaign : 0);
}

// The first of the given paths that loads.
static BITMAP *load_first(std::initializer_list<std::string> paths) {
    // An empty path is skipped, which lets callers leave out a candidate by passing "". The caller
    // owns the returned bitmap and must destroy it.
    for (const std::string &path : paths)
        if (!path.empty())
            if (BITMAP *bmp = load_bitmap(path.c_str(), game_palette))
                return bmp;
    return nullptr;
}

static void load_enemy_sheet() {
    // The mission folder wins over the chapter's, and the common sheet comes last.
    BITMAP *sheet =
        load_first({make_path("bmp", "missions", campaign_part().c_str(), "gfx", "enemies"),
                    make_path("bmp", "squads", chapter_part().c_str(), "gfx", "enemies"),
                    make_path("bmp", "gfx", "enemies")});
    if (!sheet)
        return;
    // Blips and muzzle flashes are cut before the sheet is tinted and so keep their own colours.
    for (int k = 0; k < 3; k++)
        cut_cell(sheet, &blip_sprites[k], blip_cell(k));
    for (int k = 0; k < 2; k++)
        cut_cell(sheet, &enemy_muzzle_flash_sprites[k], ENEMY_MUZZLE_FLASH_CELLS[k]);
    // From here on the sheet in memory is changed, so any cell cut below carries tint 2.
    tint_bitmap(sheet, tint_2());
    for (int kind = 0; kind < ENEMY_KIND_COUNT; kind++)
        for (int pose = 0; pose < ENEMY_POSE_COUNT; pose++)
            cut_cell(sheet, &enemy_sprites[3 * kind + pose], enemy_cell(kind, pose));
    for (int type = 0; type < DECAL_TYPE_COUNT; type++)
        for (int v = 0; v < DECAL_VARIANTS[type]; v++)
            cut_cell(sheet, &decal_sprites[8 * type + v], decal_cell(type, v));
    destroy_bitmap(sheet);
}

static void load_item_sheet() {
    BITMAP *sheet =
        load_first({make_path("bmp", "missions", campaign_part().c_str(), "gfx", "items"),
                    make_path("bmp", "gfx", "items")});
    if (!sheet)
        return;
    for (int type = 0; type < ITEM_TYPE_COUNT; type++) {
        // Type 0 has been cut by now. The tint is applied only on reaching type 1, once for the
        // remaining types; doing it at each type would add the shift again and again.
        if (type == 1)
            tint_bitmap(sheet, tint_2()); // the flames stay as they are
        for (int frame = 0; frame < ITEM_FRAME_COUNT; frame++)
            cut_cell(sheet, &object_sprites[ITEM_FRAME_COUNT * type + frame],
                     item_cell(type, frame));
    }
    destroy_bitmap(sheet);
}

void load_ingame_graphics_on_screen(int chapter_specific) {
    BITMAP *hud = load_first(
        {chapter_specific ? make_path("bmp", "squads", chapter_part().c_str(), "gfx", "ingame")
                          : "",
         make_path("bmp", "gfx", "ingame")});
    // Without a sheet the slots keep what they had, and the enemy and item sheets are still tried.
    if (hud) {
        for (const CELL_SLOT &c : INGAME_CELLS)
            cut_cell(hud, c.slot, c.cell);
        destroy_bitmap(hud);
    }
    // Made once and kept over later loads until unload_ingame_graphics. It is 32 bits deep to
    // match the makecol32 colours the scanner puts into it.
    if (!scanner_bitmap)
        scanner_bitmap = create_bitmap_ex(32, SCANNER_FRAME_CELL.w, SCANNER_FRAME_CELL.h);
    load_enemy_sheet();
    load_item_sheet();
}

// Taking the array by reference lets the compiler find its length, so a table that grows is still
// freed completely.
template <int N> static void destroy_all(BITMAP *(&table)[N]) {
    for (BITMAP *&bmp : table)
        destroy_bitmap_ptr(&bmp);
}

void unload_ingame_graphics() {
    for (const CELL_SLOT &c : INGAME_CELLS)
        destroy_bitmap_ptr(c.slot);
    destroy_bitmap_ptr(&scanner_bitmap);
    destroy_all(blip_sprites);
    destroy_all(enemy_muzzle_flash_sprites);
    destroy_all(enemy_sprites);
    destroy_all(decal_sprites);
    destroy_all(object_sprites);
}

// ---- the tileset ------------------------------------------------------------------------------

static void choose_tileset_variant() {
    // A negative campaign uses record 0, the same record that load_tileset_on_screen later writes
    // tile_count to.
    CAMPAIGN &campaign = campaigns[current_campaign >= 0 ? current_campaign : 0];
    // A resumed game keeps the saved tileset_variant. Copying it to the seed makes later missions
    // find it again: with variant 2 of 3, 2 % 3 is 2.
    if (resumed_game) {
        if (campaign.mission_count >= 1)
            campaign.tileset_seed = tileset_variant;
        return;
    }
    // Single missions get a new seed from 0 to 9 at each load that is not resumed; other campaigns
    // keep theirs, so their missions share a look.
    if (current_campaign == SINGLE_MISSIONS_CAMPAIGN)
        campaign.tileset_seed = game_rand() % 10;
    int variants = current_chapter >= 0 && current_chapter < MAX_CHAPTERS
                       ? chapter_tileset_variants[current_chapter]
                       : 0;
    // Seed 7 with 3 variants gives folder 1. With no variants the test avoids a division by zero
    // and -1 selects the plain tileset folder.
    tileset_variant = variants > 0 ? campaign.tileset_seed % variants : -1;
}

// The chapter's tileset folder for a file: its variant folder when one is in use.
static std::string chapter_tileset_path(const char *ext, const char *name) {
    // Variant 0 is a real folder; only a negative value means none.
    if (tileset_variant >= 0)
        return make_path(ext, "squads", chapter_part().c_str(), "tileset",
                         make_int_string(tileset_variant).c_str(), name);
    return make_path(ext, "squads", chapter_part().c_str(), "tileset", name);
}

// tileset/<name>.bmp with one overlay copied over it: the chapter's, else the campaign's.
static BITMAP *load_tileset_sheet(const char *name) {
    // The base sheet is required: an overlay alone is not used.
    BITMAP *sheet = load_bitmap(make_path("bmp", "tileset", name), game_palette);
    if (!sheet)
        return nullptr;
    BITMAP *overlay =
        load_first({chapter_tileset_path("bmp", name),
                    make_path("bmp", "missions", campaign_part().c_str(), "tileset", name)});
    if (overlay) {
        // The overlay is laid from the top left at its own size, so a smaller one replaces only
        // that part. This is a plain copy, so its magenta pixels overwrite the base too.
        blit(overlay, sheet, 0, 0, 0, 0, overlay->w, overlay->h);
        destroy_bitmap(overlay);
    }
    return sheet;
}

// A plain copy of a sheet's cell into its slot, made at the cell's size when empty.
static void copy_cell(BITMAP *sheet, BITMAP **slot, const SHEET_CELL &c) {
    // An existing bitmap is drawn over in place, so pointers to it stay valid over a reload. A new
    // one starts magenta, which leaves any part the sheet does not reach clear.
    if (!*slot) {
        *slot = create_bitmap_ex(32, c.w, c.h);
        if (!*slot)
            return;
        clear_to_color(*slot, SHEET_MASK_COLOUR);
    }
    blit(sheet, *slot, c.x, c.y, 0, 0, c.w, c.h);
}

static void load_door_sprites() {
    // The same sheet is loaded twice because tinting changes it in place: this copy takes tint 1
    // for the frame, the second takes tint 2 for the base and leaves.
    if (BITMAP *frames = load_tileset_sheet("doors")) {
        tint_bitmap(frames, tint_1());
        copy_cell(frames, &door_sprites[1], DOOR_FRAME_CELL);
        destroy_bitmap(frames);
    }
    if (BITMAP *doors = load_tileset_sheet("doors")) {
        tint_bitmap(doors, tint_2());
        copy_cell(doors, &door_sprites[0], DOOR_BASE_CELL);
        for (int kind = 0; kind < DOOR_KIND_COUNT; kind++)
            for (int state = 0; state < DOOR_STATE_COUNT; state++)
                copy_cell(doors, &door_sprites[2 + DOOR_STATE_COUNT * kind + state],
                          door_leaf_cell(kind, state));
        destroy_bitmap(doors);
    }
}

// The cell function gives the place of picture k, and slots must have room for count entries. If
// the sheet is missing the slots stay as they are.
static void load_tileset_cells(const char *name, BITMAP **slots, int count,
                               SHEET_CELL (*cell)(int)) {
    BITMAP *sheet = load_tileset_sheet(name);
    if (!sheet)
        return;
    tint_bitmap(sheet, tint_2());
    for (int k = 0; k < count; k++)
        copy_cell(sheet, &slots[k], cell(k));
    destroy_bitmap(sheet);
}

static std::string tile_name(int n) {
    char name[16];
    // Pads to three digits, so tile 7 is looked for as tile_007.
    snprintf(name, sizeof name, "tile_%03d", n);
    return name;
}

// Tile n from the chapter or campaign (as it is) or from the base tileset (tinted), centred in
// its 140 x 140 slot. False when no folder has it.
static bool load_floor_tile(int n) {
    std::string name = tile_name(n);
    // A reference to the table's entry, so a bitmap created below is stored there at once.
    BITMAP *&tile = tile_bitmaps[n];
    if (!tile)
        tile = create_bitmap_ex(32, FLOOR_TILE_SIZE, FLOOR_TILE_SIZE);
    if (!tile)
        return false;
    // The slot is cleared before any file is looked for. It wipes the picture of an earlier
    // tileset, and a tile that is not found leaves a clear slot behind.
    clear_to_color(tile, SHEET_MASK_COLOUR);
    BITMAP *picture = load_first(
        {chapter_tileset_path("bmp", name.c_str()),
         current_campaign == SINGLE_MISSIONS_CAMPAIGN
             ? ""
             : make_path("bmp", "missions", campaign_part().c_str(), "tileset", name.c_str())});
    if (!picture) {
        picture = load_bitmap(make_path("bmp", "tileset", name.c_str()), game_palette);
        if (!picture)
            return false;
        tint_bitmap(picture, tint_1());
    }
    // A 100 x 100 picture starts at 70 - 50 = 20 on both axes. A 160 x 160 one starts at -10 and
    // loses 10 pixels on each side.
    blit(picture, tile, 0, 0, FLOOR_TILE_SIZE / 2 - picture->w / 2,
         FLOOR_TILE_SIZE / 2 - picture->h / 2, picture->w, picture->h);
    destroy_bitmap(picture);
    return true;
}

// Only the pictures the mission lays stay; a laid one that no folder had becomes invisible.
static void keep_used_tiles() {
    std::fill(std::begin(tile_use_counts), std::end(tile_use_counts), 0);
    const MISSION &mission = current_mission_record();
    for (int k = 0; k < floor_tile_count && k < MAX_FLOOR_TILES; k++) {
        int id = mission.floor_tiles[k].tile_id;
        // Ids outside the table are passed over, so bad mission data cannot write beyond the
        // counts.
        if (id >= 0 && id < MAX_FLOOR_TILES)
            tile_use_counts[id]++;
    }
    for (int n = 0; n < MAX_FLOOR_TILES; n++) {
        if (tile_use_counts[n] == 0)
            destroy_bitmap_ptr(&tile_bitmaps[n]);
        else if (!tile_bitmaps[n]) {
            // One magenta pixel stands for the picture, so a laid tile has a bitmap to draw even
            // though nothing of it shows.
            tile_bitmaps[n] = create_bitmap_ex(32, 1, 1);
            clear_to_color(tile_bitmaps[n], SHEET_MASK_COLOUR);
        }
    }
}

void load_tileset_on_screen(int keep_all) {
    choose_tileset_variant();
    load_door_sprites();
    load_tileset_cells("roofprops", roof_prop_sprites, ROOF_PROP_COUNT, roof_prop_cell);
    load_tileset_cells("gameplay", gameplay_markers, GAMEPLAY_MARKER_COUNT, gameplay_marker_cell);
    int n = 0;
    // The search ends at the first number that no folder has, so tiles must be numbered without
    // gaps: if tile_005 is missing, tile_006 is not loaded.
    while (n < MAX_FLOOR_TILES && load_floor_tile(n))
        n++;
    // Pictures past the last one found are left from an earlier tileset.
    for (int k = n + 1; k < MAX_FLOOR_TILES; k++)
        destroy_bitmap_ptr(&tile_bitmaps[k]);
    // Stored before unused tiles are freed, so it counts the tiles found in the tileset and not
    // those the mission keeps.
    campaigns[current_campaign >= 0 ? current_campaign : 0].tile_count = n;
    if (!keep_all)
        keep_used_tiles();
}

// Leaves tile_use_counts alone, since keep_used_tiles zeroes it before counting.
void unload_tileset_on_screen() {
    destroy_all(door_sprites);
    destroy_all(roof_prop_sprites);
    destroy_all(gameplay_markers);
    destroy_all(tile_bitmaps);
}
