// The cutting rule of every sheet and the chapter's sheet cut as its layout file says.
#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>

#include "core/records.h"
#include "render/mission_graphics.h"
#include "render/sheet_layouts.h"
#include "render/sprites.h"
#include "tests/render/sheet_probe.h"
#include "tests/support/test_support.h"

namespace {

constexpr int GREEN = 0x00FF00, MAGENTA = 0xFF00FF;

// A 10 x 8 sheet: green, with a 3 x 3 block of colour at (2, 2) and one pixel at (9, 7).
BITMAP *small_sheet() {
    BITMAP *sheet = create_bitmap_ex(32, 10, 8);
    clear_to_color(sheet, GREEN);
    rectfill(sheet, 2, 2, 4, 4, 0x123456);
    putpixel(sheet, 9, 7, 0x654321);
    return sheet;
}

TEST(GrabSpriteCell, CutsOnlyCellsWithContentWhollyInsideTheSheet) {
    struct CASE {
        const char *what;
        int x, y, w, h;
        int want_w, want_h;
        bool copied; // else all magenta
    };
    const CASE cases[] = {
        {"a cell with colour", 1, 1, 4, 4, 4, 4, true},
        {"the last column and row", 8, 6, 2, 2, 2, 2, true},
        {"all green", 5, 0, 5, 2, 5, 2, false},
        {"one pixel past the right edge", 8, 6, 3, 2, 3, 2, false},
        {"one pixel past the bottom", 2, 2, 3, 7, 3, 7, false},
        {"left of the sheet", -1, 2, 3, 3, 3, 3, false},
        {"the sheet's size: the empty 1 x 1 cell", 10, 8, 22, 22, 1, 1, false},
        {"no size", 2, 2, 0, 0, 1, 1, false},
        {"negative size", 2, 2, -4, 3, 1, 3, false},
        // Hand-made layouts: no overflow, no bitmap larger than the sheet.
        {"larger than the sheet", 0, 0, INT_MAX, INT_MAX, 10, 8, false},
        {"at the far end of the numbers", INT_MAX, INT_MAX, 28, 3, 10, 3, false},
        {"before the start of the numbers", INT_MIN, 1, INT_MAX, 2, 10, 2, false},
    };
    BITMAP *sheet = small_sheet();
    for (const CASE &c : cases) {
        BITMAP *cell = grab_sprite_cell(sheet, nullptr, c.x, c.y, c.w, c.h);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(cell->w, c.want_w) << c.what;
        EXPECT_EQ(cell->h, c.want_h) << c.what;
        if (c.copied)
            EXPECT_TRUE(cell_matches(cell, sheet, c.x, c.y)) << c.what;
        else
            EXPECT_TRUE(all_pixels(cell, MAGENTA)) << c.what;
        destroy_bitmap(cell);
    }
    destroy_bitmap(sheet);
}

TEST(GrabSpriteCell, ReusesTheSlotsBitmap) {
    BITMAP *sheet = small_sheet();
    BITMAP *slot = create_bitmap_ex(32, 2, 2);
    clear_to_color(slot, 0x111111);
    // Empty cells leave what the slot shows; a cell with content is copied in, cut to the slot.
    EXPECT_EQ(grab_sprite_cell(sheet, slot, 5, 0, 2, 2), slot);
    EXPECT_TRUE(all_pixels(slot, 0x111111));
    EXPECT_EQ(grab_sprite_cell(sheet, slot, 10, 8, 1, 1), slot);
    EXPECT_TRUE(all_pixels(slot, 0x111111));
    EXPECT_EQ(grab_sprite_cell(sheet, slot, 1, 1, 4, 4), slot);
    EXPECT_EQ(getpixel(slot, 0, 0), GREEN);
    EXPECT_EQ(getpixel(slot, 1, 1), 0x123456);
    destroy_bitmap(slot);
    destroy_bitmap(sheet);
}

TEST(SpriteLookup, GivesNothingOutsideTheTable) {
    BITMAP *a = create_bitmap_ex(32, 1, 1), *b = create_bitmap_ex(32, 1, 1);
    BITMAP *table[2] = {a, b};
    EXPECT_EQ(sprite_or_none(table, 0), a);
    EXPECT_EQ(sprite_or_none(table, 1), b);
    EXPECT_EQ(sprite_or_none(table, 2), nullptr);
    EXPECT_EQ(sprite_or_none(table, -1), nullptr);
    destroy_bitmap(a);
    destroy_bitmap(b);
}

TEST(SpriteLookup, SoldierPicturesByTheRecordsValues) {
    BITMAP *marker = create_bitmap_ex(32, 1, 1);
    soldier_sprites[6] = soldier_sprites[10] = soldier_sprites[11] = soldier_sprites[14] = marker;
    portrait_sprites[9] = marker;
    EXPECT_EQ(get_weapon_sprite(0), marker);
    EXPECT_EQ(get_weapon_sprite(4), marker);
    EXPECT_EQ(get_kit_sprite(0), marker);
    EXPECT_EQ(get_kit_sprite(3), marker);
    EXPECT_EQ(get_portrait_sprite(9), marker);
    for (int bad : {-1, 5, 1337})
        EXPECT_EQ(get_weapon_sprite(bad), nullptr) << bad;
    for (int bad : {-1, 4})
        EXPECT_EQ(get_kit_sprite(bad), nullptr) << bad; // kit -1 has no map picture
    EXPECT_EQ(get_portrait_sprite(10), nullptr);
    soldier_sprites[6] = soldier_sprites[10] = soldier_sprites[11] = soldier_sprites[14] = nullptr;
    portrait_sprites[9] = nullptr;
    destroy_bitmap(marker);
}

class ChapterSprites : public DataSetTest {
  protected:
    void TearDown() override {
        unload_chapter_sprites();
        current_chapter = -1;
        current_campaign = -1;
    }
};

// Value n of the layout file (numbered from 1, as the file's table counts them).
struct LAYOUT {
    std::vector<int> values;
    int at(int n) const { return values[size_t(n - 1)]; }
};

TEST_F(ChapterSprites, CellsLandWhereTheLayoutSays) {
    for (int chapter : {0, 1}) {
        current_chapter = chapter;
        std::string folder = "squads/" + std::to_string(chapter) + "/";
        LAYOUT layout{read_layout_values(at(folder + "layout.dat").string())};
        ASSERT_EQ(layout.values.size(), size_t(LAYOUT_VERSION_101_VALUES));
        BITMAP *sheet = load_test_sheet(at(folder + "sprites.bmp").string());
        ASSERT_NE(sheet, nullptr);
        load_chapter_sprites_on_screen(0);
        EXPECT_EQ(chapter_layout_version, LAYOUT_VERSION_101);
        // A cell given as (y, x) at value n, or (h, w, y, x) from value n.
        auto fixed = [&](BITMAP *cell, int n, int w, int h) {
            EXPECT_EQ(cell->w, w) << "value " << n;
            EXPECT_EQ(cell->h, h) << "value " << n;
            EXPECT_TRUE(cell_matches(cell, sheet, layout.at(n + 1), layout.at(n)))
                << "chapter " << chapter << " value " << n;
        };
        auto sized = [&](BITMAP *cell, int n) {
            fixed(cell, n + 2, layout.at(n + 1), layout.at(n));
        };
        auto offset = [&](SPRITE_OFFSET o, int n) {
            EXPECT_EQ(o.dy, layout.at(n)) << "value " << n;
            EXPECT_EQ(o.dx, layout.at(n + 1)) << "value " << n;
        };
        fixed(scanner_logo, 3, 101, 101);
        fixed(commander_portrait, 5, 63, 63);
        fixed(shoulder_pad_sprites[3], 13, 47, 38);
        fixed(badge_base_sprite, 15, 53, 61);
        sized(badge_role_sprites[2], 29);
        offset(badge_role_offsets[2], 33);
        sized(portrait_sprites[9], 89);
        sized(badge_part_sprites[15], 95); // the first of the parts' own order
        offset(badge_part_offsets[15], 99);
        sized(badge_part_sprites[4], 185); // the last
        offset(badge_part_offsets[4], 189);
        sized(scar_sprites[14], 275);
        sized(bullet_hole_sprites[2], 289);
        offset(bullet_hole_positions[0], 293);
        offset(bullet_hole_positions[21], 335);
        // Addons: six values each, entries 5 and 7 followed by their mirrored offset.
        sized(addon_sprites[5], 367);
        offset(addon_offsets[5], 371);
        offset(addon_mirror_offsets[5], 373);
        sized(addon_sprites[7], 381);
        offset(addon_mirror_offsets[7], 387);
        sized(addon_sprites[9], 395);
        sized(rank_badge_sprite, 401);
        offset(rank_badge_offset, 405);
        fixed(muzzle_flash_sprites[5], 417, 9, 17);
        sized(badge_part_sprites[17], 419);
        fixed(award_icons[11], 447, 11, 11);
        fixed(overwatch_marker_sprites[0], 449, 22, 22);
        fixed(soldier_sprites[14], 493, 22, 22);
        fixed(soldier_death_sprites[7], 509, 22, 22);
        EXPECT_EQ(badge_part_sprites[10]->w, FALLEN_BADGE_CELL.w);
        ASSERT_NE(commander_portrait_work, nullptr);
        destroy_bitmap(sheet);
        unload_chapter_sprites();
    }
}

// A tinted campaign's mission shows tinted soldiers on the map and untinted badges.
TEST_F(ChapterSprites, TintReachesOnlyTheMapCells) {
    current_chapter = 0;
    current_campaign = 0;
    campaigns[0].tint_2 = makecol32(200, 90, 128);
    LAYOUT layout{read_layout_values(at("squads/0/layout.dat").string())};
    BITMAP *sheet = load_test_sheet(at("squads/0/sprites.bmp").string());
    BITMAP *tinted = create_bitmap_ex(32, sheet->w, sheet->h);
    blit(sheet, tinted, 0, 0, 0, 0, sheet->w, sheet->h);
    tint_bitmap(tinted, campaigns[0].tint_2);
    load_chapter_sprites_on_screen(1);
    EXPECT_TRUE(cell_matches(soldier_sprites[3], tinted, layout.at(472), layout.at(471)));
    EXPECT_FALSE(cell_matches(soldier_sprites[3], sheet, layout.at(472), layout.at(471)));
    EXPECT_TRUE(cell_matches(award_icons[0], sheet, layout.at(426), layout.at(425)));
    EXPECT_TRUE(cell_matches(portrait_sprites[0], sheet, layout.at(38), layout.at(37)));
    // Untinted again when loaded for the front end: the same bitmaps, cut anew.
    BITMAP *body = soldier_sprites[3];
    load_chapter_sprites_on_screen(0);
    EXPECT_EQ(soldier_sprites[3], body);
    EXPECT_TRUE(cell_matches(soldier_sprites[3], sheet, layout.at(472), layout.at(471)));
    campaigns[0].tint_2 = 0;
    destroy_bitmap(tinted);
    destroy_bitmap(sheet);
}

TEST_F(ChapterSprites, UnloadClearsEverySlot) {
    current_chapter = 0;
    load_chapter_sprites_on_screen(0);
    ASSERT_NE(soldier_sprites[0], nullptr);
    unload_chapter_sprites();
    EXPECT_EQ(scanner_logo, nullptr);
    EXPECT_EQ(commander_portrait_work, nullptr);
    EXPECT_EQ(badge_part_sprites[10], nullptr);
    EXPECT_EQ(badge_part_sprites[17], nullptr);
    EXPECT_EQ(addon_sprites[9], nullptr);
    EXPECT_EQ(soldier_death_sprites[7], nullptr);
}

// A first line "V101" with a trailing blank is no marker: the file is read as version 100 from
// its first line, and the version-100 groups are empty.
TEST(ChapterLayout, OnlyAnExactMarkerMakesVersion101) {
    TempGameFolder folder;
    // A small sheet with one red 101 x 101 square at (0, 0) and green elsewhere.
    BITMAP *sheet = create_bitmap_ex(32, 300, 300);
    clear_to_color(sheet, GREEN);
    rectfill(sheet, 0, 0, 100, 100, 0xFF0000);
    std::filesystem::create_directories("squads/3");
    save_bitmap("squads/3/sprites.bmp", sheet, nullptr);
    destroy_bitmap(sheet);
    struct CASE {
        const char *first_line;
        int version;
    };
    const CASE cases[] = {{"V101", LAYOUT_VERSION_101},
                          {"V101 ", LAYOUT_VERSION_100},
                          {"V101\r", LAYOUT_VERSION_101}};
    current_chapter = 3;
    for (const CASE &c : cases) {
        // After the marker: portrait (0, 200), scanner logo (0, 0) on the red square. Read from
        // the first line, the logo's place is (200, 0) on green instead.
        std::string text = std::string(c.first_line) + "\n0\n200\n0\n0\n";
        for (int k = 0; k < 520; k++)
            text += "0\n";
        folder.write("squads/3/layout.dat", text);
        load_chapter_sprites_on_screen(0);
        EXPECT_EQ(chapter_layout_version, c.version) << "'" << c.first_line << "'";
        EXPECT_EQ(getpixel(scanner_logo, 0, 0),
                  c.version == LAYOUT_VERSION_101 ? 0xFF0000 : MAGENTA);
        bool empty_awards = award_icons[0]->w == 1 && badge_part_sprites[17]->w == 1;
        EXPECT_EQ(empty_awards, c.version == LAYOUT_VERSION_100) << "'" << c.first_line << "'";
        unload_chapter_sprites();
    }
    current_chapter = -1;
}

} // namespace
