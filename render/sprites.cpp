// The chapter's sprite sheet, cut as its layout file says: one table of the file's groups walked
// by one loop.
#include "render/sprites.h"

#include <algorithm>
#include <string>

#include "core/files.h"
#include "core/platform.h"
#include "core/records.h"
#include "render/mission_graphics.h"
#include "render/sheet_layouts.h"
#include "render/window.h"

// Cuts a chapter's badge, portrait and map pictures out of one sheet into global tables, at
// positions read from a text file of numbers. The loader walks CHAPTER_LAYOUT from top to bottom
// and reads each entry's numbers as it goes, so the order of the groups must match the order of
// the file; one number too many or too few shifts everything after it. The bitmaps belong to these
// globals: a second load cuts into the ones that exist, and unloading destroys them and clears the
// pointers.
BITMAP *scanner_logo = nullptr;
BITMAP *commander_portrait = nullptr;
BITMAP *commander_portrait_work = nullptr;
BITMAP *shoulder_pad_sprites[4];
BITMAP *badge_base_sprite = nullptr;
BITMAP *badge_role_sprites[3];
SPRITE_OFFSET badge_role_offsets[3];
BITMAP *portrait_sprites[10];
SPRITE_OFFSET portrait_offsets[10];
BITMAP *badge_part_sprites[18];
SPRITE_OFFSET badge_part_offsets[18];
BITMAP *scar_sprites[15];
SPRITE_OFFSET scar_offsets[15];
BITMAP *bullet_hole_sprites[3];
SPRITE_OFFSET bullet_hole_positions[22];
BITMAP *addon_sprites[10];
SPRITE_OFFSET addon_offsets[10];
SPRITE_OFFSET addon_mirror_offsets[10];
BITMAP *rank_badge_sprite = nullptr;
SPRITE_OFFSET rank_badge_offset;
BITMAP *muzzle_flash_sprites[6];
BITMAP *award_icons[12];
BITMAP *overwatch_marker_sprites[8];
BITMAP *soldier_sprites[15];
BITMAP *soldier_death_sprites[8];
int chapter_layout_version = LAYOUT_VERSION_101;

static bool cell_has_content(BITMAP *sheet, int x, int y, int w, int h) {
    // Compared without adding, which a hand-made layout could overflow.
    if (x < 0 || y < 0 || w < 1 || h < 1 || x > sheet->w - w || y > sheet->h - h)
        return false;
    // Stops at the first pixel that is not pure green, so a cell filled with magenta still counts
    // as content.
    for (int cx = x; cx < x + w; cx++)
        for (int cy = y; cy < y + h; cy++)
            if (getpixel(sheet, cx, cy) != SHEET_EMPTY_COLOUR)
                return true;
    return false;
}

// A width or height below 1 becomes 1. The magenta fill makes a cell that never gets a picture
// invisible in masked drawing. The caller owns the bitmap and gets nullptr if it could not be
// made.
static BITMAP *new_mask_bitmap(int w, int h) {
    BITMAP *bmp = create_bitmap_ex(32, w > 0 ? w : 1, h > 0 ? h : 1);
    if (bmp)
        clear_to_color(bmp, SHEET_MASK_COLOUR);
    return bmp;
}

BITMAP *grab_sprite_cell(BITMAP *sheet, BITMAP *existing, int x, int y, int w, int h) {
    if (!sheet)
        return existing ? existing : new_mask_bitmap(1, 1);
    // This corner lies just past the last pixel, so no real cell can start there;
    // empty_layout_group uses it to ask for an empty cell.
    if (x == sheet->w && y == sheet->h)
        return existing ? existing : new_mask_bitmap(1, 1);
    bool content = cell_has_content(sheet, x, y, w, h);
    // An empty cell is never larger than its sheet, whatever size a hand-made layout gives it.
    BITMAP *cell =
        existing ? existing : new_mask_bitmap(std::min(w, sheet->w), std::min(h, sheet->h));
    // Content means that the whole cell lies inside the sheet, so the minimum above did not shrink
    // a new bitmap. An existing bitmap keeps its own size, and blit clips the picture to it.
    if (content && cell)
        blit(sheet, cell, x, y, 0, 0, w, h);
    return cell;
}

BITMAP *get_weapon_sprite(int weapon) {
    // The range check also keeps the tables apart: weapon 4 gives slot 10, but a weapon of 5 would
    // give slot 11, which is kit 0.
    return weapon >= 0 && weapon < 5 ? soldier_sprites[6 + weapon] : nullptr;
}

BITMAP *get_kit_sprite(int kit) {
    return kit >= 0 && kit < 4 ? soldier_sprites[11 + kit] : nullptr;
}

BITMAP *get_portrait_sprite(int portrait) {
    return sprite_or_none(portrait_sprites, portrait);
}

// Tries the chapter's own file before the shared one. The caller must close the file; when neither
// opens, version is left as it was.
FILE *open_chapter_layout(int chapter, int *version) {
    FILE *file = fopen(make_path("dat", "squads", make_int_string(chapter).c_str(), "layout"), "r");
    if (!file)
        file = fopen(make_path("dat", "squads", "layout"), "r");
    if (!file)
        return nullptr;
    std::string first;
    read_whole_line(file, first, 63);
    *version = first == "V101" ? LAYOUT_VERSION_101 : LAYOUT_VERSION_100;
    // A version 100 file has no version line, so the line just read already holds data and has to
    // be read again.
    if (*version == LAYOUT_VERSION_100)
        rewind(file);
    return file;
}

// How a group of the layout file gives each entry.
enum LAYOUT_RECORD {
    RECORD_AT,     // y, x of a cell of the group's fixed size
    RECORD_SIZED,  // h, w, y, x
    RECORD_PLACED, // h, w, y, x, dy, dx
    RECORD_OFFSET, // dy, dx alone
};

// One run of equal entries in the layout file: how each is written, how many there are and which
// tables receive them. Members left out of an initialiser keep the defaults given here.
struct LAYOUT_GROUP {
    LAYOUT_RECORD record;
    int count;
    BITMAP **cells = nullptr;         // nullptr: read and skipped
    SPRITE_OFFSET *offsets = nullptr; // of RECORD_PLACED and RECORD_OFFSET
    int w = 0, h = 0;                 // the size of RECORD_AT cells
    const int *order = nullptr;       // the slot of each entry; nullptr: in order
    int version_101_only = 0;         // missing from version 100 files
    int tinted = 0;                   // cut after the sheet is tinted
    unsigned mirrored_after = 0;      // entries followed by a second (dy, dx): the mirrored copy
};

// Entry k of the file goes to slot BADGE_PART_ORDER[k]: the first to 15, the third to 11. Slots 10
// and 17 are absent because they are filled elsewhere, 10 from the ingame sheet and 17 through
// CARRIED_ITEM_PART.
static const int BADGE_PART_ORDER[16] = {15, 16, 11, 12, 0, 1, 6, 8, 9, 13, 14, 3, 7, 2, 5, 4};
static const int CARRIED_ITEM_PART[1] = {17};

// The layout file, group by group in the order of its values.
static const LAYOUT_GROUP CHAPTER_LAYOUT[] = {
    {RECORD_AT, 1, nullptr, nullptr, CHAPTER_PORTRAIT_SIZE, CHAPTER_PORTRAIT_SIZE}, // the scan's
    {RECORD_AT, 1, &scanner_logo, nullptr, SCANNER_LOGO_SIZE, SCANNER_LOGO_SIZE},
    {RECORD_AT, 1, &commander_portrait, nullptr, COMMANDER_PORTRAIT_SIZE, COMMANDER_PORTRAIT_SIZE},
    {RECORD_AT, 4, shoulder_pad_sprites, nullptr, SHOULDER_PAD_WIDTH, SHOULDER_PAD_HEIGHT},
    {RECORD_AT, 1, &badge_base_sprite, nullptr, BADGE_BASE_WIDTH, BADGE_BASE_HEIGHT},
    {RECORD_PLACED, 3, badge_role_sprites, badge_role_offsets},
    {RECORD_PLACED, 10, portrait_sprites, portrait_offsets},
    {RECORD_PLACED, 16, badge_part_sprites, badge_part_offsets, 0, 0, BADGE_PART_ORDER},
    {RECORD_PLACED, 15, scar_sprites, scar_offsets},
    {RECORD_SIZED, 3, bullet_hole_sprites},
    {RECORD_OFFSET, 22, nullptr, bullet_hole_positions},
    {RECORD_PLACED, 10, addon_sprites, addon_offsets, 0, 0, nullptr, 0, 0, 1u << 5 | 1u << 7},
    {RECORD_PLACED, 1, &rank_badge_sprite, &rank_badge_offset},
    {RECORD_AT, 6, muzzle_flash_sprites, nullptr, MUZZLE_FLASH_WIDTH, MUZZLE_FLASH_HEIGHT},
    {RECORD_PLACED, 1, badge_part_sprites, badge_part_offsets, 0, 0, CARRIED_ITEM_PART, 1},
    {RECORD_AT, 12, award_icons, nullptr, AWARD_ICON_SIZE, AWARD_ICON_SIZE, nullptr, 1},
    {RECORD_AT, 8, overwatch_marker_sprites, nullptr, UNIT_SPRITE_SIZE, UNIT_SPRITE_SIZE, nullptr,
     0, 1},
    {RECORD_AT, 15, soldier_sprites, nullptr, UNIT_SPRITE_SIZE, UNIT_SPRITE_SIZE, nullptr, 0, 1},
    {RECORD_AT, 8, soldier_death_sprites, nullptr, UNIT_SPRITE_SIZE, UNIT_SPRITE_SIZE, nullptr, 0,
     1},
};

// The file gives the vertical offset first, while SPRITE_OFFSET holds dx first, hence the swap in
// the return.
static SPRITE_OFFSET read_offset(FILE *layout) {
    int dy = read_value(layout, 0);
    int dx = read_value(layout, 0);
    return {dx, dy};
}

// Reads two numbers for RECORD_AT and RECORD_OFFSET, four for RECORD_SIZED and six for
// RECORD_PLACED, plus two for a mirrored copy. A group without cells still has its position read,
// to keep the file in step for the next group.
static void read_layout_entry(FILE *layout, BITMAP *sheet, const LAYOUT_GROUP &group, int k) {
    int slot = group.order ? group.order[k] : k;
    if (group.record == RECORD_OFFSET) {
        group.offsets[slot] = read_offset(layout);
        return;
    }
    int w = group.w, h = group.h;
    if (group.record != RECORD_AT) {
        h = read_value(layout, 0);
        w = read_value(layout, 0);
    }
    int y = read_value(layout, 0);
    int x = read_value(layout, 0);
    if (group.cells)
        group.cells[slot] = grab_sprite_cell(sheet, group.cells[slot], x, y, w, h);
    if (group.record == RECORD_PLACED)
        group.offsets[slot] = read_offset(layout);
    // Bit k of the mask marks entry k: for the addons the mask is 32 + 128, so entries 5 and 7
    // carry a second offset. It goes to addon_mirror_offsets whatever the group, so only the addon
    // group may set this mask.
    if (group.mirrored_after & (1u << k))
        addon_mirror_offsets[slot] = read_offset(layout);
}

// A group that a version-100 file lacks: empty cells (the sheet-size rule) and no offsets.
static void empty_layout_group(BITMAP *sheet, const LAYOUT_GROUP &group) {
    for (int k = 0; k < group.count; k++) {
        int slot = group.order ? group.order[k] : k;
        // Reads nothing from the file, since these numbers are not in it. Groups handled here must
        // have cells, as both version 101 groups do.
        group.cells[slot] = grab_sprite_cell(sheet, group.cells[slot], sheet->w, sheet->h, 1, 1);
        if (group.offsets)
            group.offsets[slot] = {0, 0};
    }
}

// Takes the chapter's own picture if it has one, else the shared one in gfx. The caller destroys
// the result, which is nullptr when neither loads.
static BITMAP *load_chapter_bitmap(const char *name, int chapter) {
    BITMAP *sheet = load_bitmap(
        make_path("bmp", "squads", make_int_string(chapter).c_str(), "gfx", name), game_palette);
    return sheet ? sheet : load_bitmap(make_path("bmp", "gfx", name), game_palette);
}

void load_chapter_sprites_on_screen(int tint) {
    // A chapter number outside the range falls back to chapter 0, so the paths below name a valid
    // chapter.
    int chapter = current_chapter >= 0 && current_chapter < MAX_CHAPTERS ? current_chapter : 0;
    // The fallen soldier's picture comes from another sheet and does not depend on the layout, so
    // it is cut before the returns below can end the load.
    if (BITMAP *ingame = load_chapter_bitmap("ingame", chapter)) {
        const SHEET_CELL &c = FALLEN_BADGE_CELL;
        badge_part_sprites[10] =
            grab_sprite_cell(ingame, badge_part_sprites[10], c.x, c.y, c.w, c.h);
        destroy_bitmap(ingame);
    }
    int version = LAYOUT_VERSION_100;
    FILE *layout = open_chapter_layout(chapter, &version);
    if (!layout)
        return;
    BITMAP *sheet = load_bitmap(
        make_path("bmp", "squads", make_int_string(chapter).c_str(), "sprites"), game_palette);
    if (!sheet) {
        fclose(layout);
        return;
    }
    // Set only once both the layout and the sheet are open, so a load that fails leaves the
    // version beside the sprites it belongs to.
    chapter_layout_version = version;
    int tint_colour = tint && current_campaign >= 0 && current_campaign < MAX_CAMPAIGNS
                          ? campaigns[current_campaign].tint_2
                          : 0;
    bool tinted = false;
    for (const LAYOUT_GROUP &group : CHAPTER_LAYOUT) {
        // The sheet is tinted in place, once, when the first tinted group is reached. Untinted
        // groups must therefore stand before the tinted ones in CHAPTER_LAYOUT, or they would be
        // cut from tinted pixels.
        if (group.tinted && !tinted) {
            tint_bitmap(sheet, tint_colour);
            tinted = true;
        }
        if (group.version_101_only && version != LAYOUT_VERSION_101) {
            empty_layout_group(sheet, group);
            continue;
        }
        for (int k = 0; k < group.count; k++)
            read_layout_entry(layout, sheet, group, k);
    }
    // Made on the first load that gets this far and kept by later ones, until the unload.
    if (!commander_portrait_work)
        commander_portrait_work =
            create_bitmap_ex(32, COMMANDER_PORTRAIT_SIZE, COMMANDER_PORTRAIT_SIZE);
    destroy_bitmap(sheet);
    fclose(layout);
}

// Walks the same table as the load, slot order included, so a group added there is freed here too.
// The offsets keep their values.
void unload_chapter_sprites() {
    for (const LAYOUT_GROUP &group : CHAPTER_LAYOUT) {
        if (!group.cells)
            continue;
        for (int k = 0; k < group.count; k++)
            destroy_bitmap_ptr(&group.cells[group.order ? group.order[k] : k]);
    }
    // These two are in no group of the table, so the loop above does not reach them.
    destroy_bitmap_ptr(&badge_part_sprites[10]);
    destroy_bitmap_ptr(&commander_portrait_work);
}
