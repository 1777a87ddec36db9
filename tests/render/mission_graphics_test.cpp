// The tint, the in-game sheets and the tileset cut from the generated data set.
#include <allegro.h>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/records.h"
#include "render/mission_graphics.h"
#include "render/sheet_layouts.h"
#include "render/sprites.h"
#include "tests/render/sheet_probe.h"
#include "tests/support/test_support.h"

namespace {

// Checks the colour shift applied to sprites, the bounds of the sprite lookups, and the loaders
// that cut sheets and tiles from the data set. The loader tests set the current campaign's tints,
// load into the global sprite tables, then compare the entries with the same sheet read afresh and
// tinted by tint_bitmap. That makes the expected pictures depend on the tint, which is why it is
// tested on its own with worked colours. Loading depends on the current chapter, campaign and
// mission, so the fixture selects them first and unloads afterwards.
int rgb(int r, int g, int b) {
    return makecol32(r, g, b);
}

// Each channel moves by the tint's channel less 128, so 128 is neutral. A pixel whose channels
// span the full 0 to 255 moves twice as far: blue 255 with tint 100 gives 255 - 56 = 199. With a
// span of 230, (250, 20, 30) moves once, 20 + 127 = 147.
TEST(TintBitmap, ShiftsEveryColourButTheKeys) {
    struct CASE {
        int pixel, tint, want;
    };
    const CASE cases[] = {
        {rgb(255, 0, 0), rgb(200, 128, 128), rgb(255, 0, 0)},         // full span: twice, clamped
        {rgb(0, 0, 255), rgb(128, 128, 100), rgb(0, 0, 199)},         // 255 - 2 * 28
        {rgb(100, 120, 140), rgb(138, 118, 128), rgb(110, 110, 140)}, // once
        {rgb(10, 10, 10), rgb(1, 1, 1), rgb(0, 0, 0)},                // clamped at 0
        {rgb(250, 20, 30), rgb(255, 255, 255), rgb(255, 147, 157)},   // clamped at 255
        {rgb(255, 0, 255), rgb(30, 200, 90), rgb(255, 0, 255)},       // magenta stays clear
        {rgb(0, 0, 0), rgb(30, 200, 90), rgb(0, 0, 0)},               // black stays black
        {rgb(0, 255, 0), rgb(30, 200, 90), rgb(0, 255, 0)},           // empty cells stay empty
        {rgb(0, 255, 1), rgb(128, 128, 0), rgb(0, 255, 0)},           // green's neighbour is tinted
        {rgb(77, 88, 99), 0, rgb(77, 88, 99)},                        // tint 0: nothing
    };
    for (const CASE &c : cases) {
        BITMAP *bmp = create_bitmap_ex(32, 3, 2);
        clear_to_color(bmp, c.pixel);
        tint_bitmap(bmp, c.tint);
        EXPECT_EQ(getpixel(bmp, 2, 1), c.want) << std::hex << c.pixel << " tinted " << c.tint;
        destroy_bitmap(bmp);
    }
}

TEST(MissionSpriteLookups, GiveNothingForIndicesOutsideTheirTables) {
    BITMAP *marker = create_bitmap_ex(32, 1, 1);
    // These are the last valid slots of flat tables: 3 variants per enemy, 8 per decal row, 4
    // frames per object. Object (8, 3) is 4 * 8 + 3 = 35.
    enemy_sprites[3 * 3 + 2] = decal_sprites[8 * 6 + 3] = object_sprites[35] = marker;
    // Two shared door pictures come before the leaves, so kind 2 in state 4 sits at 2 + 5 * 2 + 4
    // = 16.
    door_sprites[16] = roof_prop_sprites[25] = tile_bitmaps[999] = soldier_death_sprites[7] =
        marker;
    EXPECT_EQ(get_enemy_sprite(3, 2), marker);
    EXPECT_EQ(get_decal_sprite(6, 3), marker);
    EXPECT_EQ(get_decal_sprite(3, 7), marker); // the chapter's death row
    EXPECT_EQ(get_object_sprite(8, 3), marker);
    EXPECT_EQ(get_door_sprite(2, 4), marker);
    EXPECT_EQ(get_roof_prop_sprite(25), marker);
    EXPECT_EQ(get_tile_bitmap(999), marker);
    // Both indices need their own bound: (0, 3) would compute slot 3, which lies inside the table
    // but belongs to the pair (1, 0).
    const std::pair<int, int> bad_pairs[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {1337, 1337}};
    for (auto [a, b] : bad_pairs)
        EXPECT_EQ(get_enemy_sprite(a, b), nullptr) << a << "," << b;
    EXPECT_EQ(get_decal_sprite(2, 4), nullptr); // type 2 has four variants
    EXPECT_EQ(get_decal_sprite(7, 0), nullptr);
    EXPECT_EQ(get_decal_sprite(3, 8), nullptr);
    EXPECT_EQ(get_object_sprite(9, 0), nullptr);
    EXPECT_EQ(get_object_sprite(0, 4), nullptr);
    EXPECT_EQ(get_door_sprite(-1, 0), nullptr); // a free door slot
    EXPECT_EQ(get_door_sprite(3, 0), nullptr);
    // State 5 of kind 0 would likewise land on slot 7, the first state of kind 1.
    EXPECT_EQ(get_door_sprite(0, 5), nullptr);
    EXPECT_EQ(get_roof_prop_sprite(26), nullptr);
    EXPECT_EQ(get_roof_prop_sprite(-1), nullptr);
    EXPECT_EQ(get_tile_bitmap(1000), nullptr);
    // One bitmap sits in seven global slots. They are cleared before it is destroyed, once, so
    // that none keeps a dangling pointer.
    enemy_sprites[11] = decal_sprites[51] = object_sprites[35] = nullptr;
    door_sprites[16] = roof_prop_sprites[25] = tile_bitmaps[999] = soldier_death_sprites[7] =
        nullptr;
    destroy_bitmap(marker);
}

class MissionGraphics : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        current_chapter = 0;
        current_campaign = 0;
        current_mission = 0;
        // A tint of 0 leaves pictures unchanged, so a test sets just the tints it is about.
        campaigns[0].tint_1 = campaigns[0].tint_2 = 0;
    }
    void TearDown() override {
        // Both unloaders run after each of these tests, whichever loader it used and even if it
        // has unloaded already, so they have to cope with empty tables.
        unload_ingame_graphics();
        unload_tileset_on_screen();
        campaigns[0].tint_1 = campaigns[0].tint_2 = 0;
        current_chapter = current_campaign = current_mission = -1;
        floor_tile_count = 0;
    }
    // Returns a new bitmap that the caller must destroy; the same goes for tinted().
    static BITMAP *sheet(const char *name) { return load_test_sheet(at(name).string()); }
    static BITMAP *tinted(const char *name, int tint) {
        BITMAP *bmp = sheet(name);
        tint_bitmap(bmp, tint);
        return bmp;
    }
};

TEST_F(MissionGraphics, InGameSheetsAreCutWhereTheirTablesSay) {
    int tint = rgb(90, 170, 128);
    campaigns[0].tint_2 = tint;
    load_ingame_graphics_on_screen(0);
    BITMAP *hud = sheet("gfx/ingame.bmp");
    EXPECT_TRUE(cell_matches(end_round_buttons[7], hud, 0, 164));
    EXPECT_TRUE(cell_matches(hud_rank_insignia[4], hud, 68, 102));
    EXPECT_TRUE(cell_matches(rank_medal_sprites[4], hud, 102, 88));
    EXPECT_TRUE(cell_matches(hud_los_icons[1], hud, 92, 110));
    EXPECT_TRUE(cell_matches(scanner_pieces[5], hud, 30, 102));
    EXPECT_TRUE(cell_matches(action_marker_sprites[1], hud, 124, 87));
    // The width fits 25 cells at 4 pixels each plus a closing line: 25 * 4 + 1 = 101.
    EXPECT_EQ(scanner_bitmap->w, 101);
    BITMAP *enemies = sheet("gfx/enemies.bmp"), *enemies_tinted = tinted("gfx/enemies.bmp", tint);
    EXPECT_TRUE(cell_matches(blip_sprites[2], enemies, 69, 161));
    EXPECT_TRUE(cell_matches(enemy_muzzle_flash_sprites[1], enemies, 13, 161));
    EXPECT_TRUE(cell_matches(get_enemy_sprite(3, 2), enemies_tinted, 69, 46));
    // Shows that the tint really changes this cell; otherwise the match above would also hold for
    // an untinted load.
    EXPECT_FALSE(cell_matches(get_enemy_sprite(3, 2), enemies, 69, 46));
    EXPECT_TRUE(cell_matches(get_decal_sprite(1, 7), enemies_tinted, 115, 161));
    EXPECT_TRUE(cell_matches(get_decal_sprite(6, 3), enemies_tinted, 46, 138));
    BITMAP *items = sheet("gfx/items.bmp"), *items_tinted = tinted("gfx/items.bmp", tint);
    EXPECT_TRUE(cell_matches(get_object_sprite(0, 3), items, 69, 0)); // flames untinted
    // Cells lie 23 pixels apart, frames across and types down: frame 3 is at x 69, type 8 at y
    // 184.
    EXPECT_TRUE(cell_matches(get_object_sprite(8, 3), items_tinted, 69, 184));
    for (BITMAP *bmp : {hud, enemies, enemies_tinted, items, items_tinted})
        destroy_bitmap(bmp);
    unload_ingame_graphics();
    // Unloading must reset the pointers as well as free the bitmaps, since the lookups return
    // whatever the tables hold.
    EXPECT_EQ(scanner_bitmap, nullptr);
    EXPECT_EQ(end_round_buttons[0], nullptr);
    EXPECT_EQ(decal_sprites[51], nullptr);
}

// Tint 1 colours the floor tiles and the door frame; tint 2 colours the door bases and leaves, the
// roof props and the gameplay markers. The door sheet is therefore needed in both versions.
TEST_F(MissionGraphics, TilesetTakesEachTintWhereItBelongs) {
    int tint_1 = rgb(150, 110, 128), tint_2 = rgb(100, 140, 160);
    campaigns[0].tint_1 = tint_1;
    campaigns[0].tint_2 = tint_2;
    load_tileset_on_screen(1);
    EXPECT_EQ(campaigns[0].tile_count, 10);
    BITMAP *doors_1 = tinted("tileset/doors.bmp", tint_1),
           *doors_2 = tinted("tileset/doors.bmp", tint_2);
    EXPECT_TRUE(cell_matches(door_sprites[1], doors_1, 35, 0));
    EXPECT_TRUE(cell_matches(door_sprites[0], doors_2, 0, 0));
    // Door cells are 35 pixels apart, states across and kinds down below the shared first row:
    // state 4 is at x 140, kind 2 at y 3 * 35 = 105.
    EXPECT_TRUE(cell_matches(get_door_sprite(2, 4), doors_2, 140, 105));
    BITMAP *props = tinted("tileset/roofprops.bmp", tint_2);
    EXPECT_TRUE(cell_matches(roof_prop_sprites[25], props, 252, 37));
    BITMAP *markers = tinted("tileset/gameplay.bmp", tint_2);
    EXPECT_TRUE(cell_matches(gameplay_markers[7], markers, 147, 0));
    BITMAP *tile = tinted("tileset/tile_009.bmp", tint_1);
    EXPECT_EQ(tile_bitmaps[9]->w, FLOOR_TILE_SIZE);
    // The arguments swap roles here: the file's picture is the cell and the loaded tile the sheet,
    // because a tile is centred on a square bitmap whose middle is (70, 70).
    EXPECT_TRUE(cell_matches(tile, tile_bitmaps[9], 70 - tile->w / 2, 70 - tile->h / 2));
    EXPECT_EQ(tile_bitmaps[10]->w, FLOOR_TILE_SIZE); // the empty slot where the search stopped
    EXPECT_EQ(tile_bitmaps[11], nullptr);
    for (BITMAP *bmp : {doors_1, doors_2, props, markers, tile})
        destroy_bitmap(bmp);
}

TEST_F(MissionGraphics, OverlaysAndMissingTiles) {
    namespace fs = std::filesystem;
    // Tile 5 missing everywhere ends the tileset at 5, though tile 6 is there.
    fs::rename(at("tileset/tile_005.bmp"), at("tile_005.bmp"));
    // A chapter overlay of the door sheet, smaller than it: only its own area changes.
    BITMAP *patch = create_bitmap_ex(32, 40, 30);
    clear_to_color(patch, rgb(1, 2, 3));
    fs::create_directories(at("squads/0/tileset"));
    save_bitmap(at("squads/0/tileset/doors.bmp").string().c_str(), patch, nullptr);
    // A chapter tile is taken as it is, never tinted.
    save_bitmap(at("squads/0/tileset/tile_002.bmp").string().c_str(), patch, nullptr);
    destroy_bitmap(patch);
    campaigns[0].tint_1 = rgb(200, 200, 200);
    load_tileset_on_screen(1);
    // The data files are put back before the checks, so the checks look at loaded bitmaps alone.
    fs::rename(at("tile_005.bmp"), at("tileset/tile_005.bmp"));
    fs::remove_all(at("squads/0/tileset"));
    EXPECT_EQ(campaigns[0].tile_count, 5);
    // Tint 2 is 0 here, so the base shows the overlay's colour unchanged.
    EXPECT_EQ(getpixel(door_sprites[0], 0, 0), rgb(1, 2, 3));
    // The frame is cut from the sheet tinted with tint 1, the overlay's part included.
    EXPECT_EQ(getpixel(door_sprites[1], 4, 29), rgb(73, 74, 75)); // x 39 of the sheet
    BITMAP *doors = tinted("tileset/doors.bmp", campaigns[0].tint_1);
    // One pixel further right, and below it one row further down, the original sheet must show
    // through.
    EXPECT_EQ(getpixel(door_sprites[1], 5, 0), getpixel(doors, 40, 0));
    EXPECT_EQ(getpixel(door_sprites[1], 4, 30), getpixel(doors, 39, 30));
    destroy_bitmap(doors);
    // Tint 1 would have made this 73, 74, 75 too. The 40 by 30 picture is centred on the tile, so
    // (70, 70) falls inside it.
    EXPECT_EQ(getpixel(tile_bitmaps[2], 70, 70), rgb(1, 2, 3));
}

// Called with 0, the loader goes by the mission's laid tiles rather than the whole tileset. Tile
// 4, laid twice, is counted twice; tile 12 has no file and gets a one-pixel bitmap, so its slot is
// not null; the remaining slots stay empty.
TEST_F(MissionGraphics, AMissionKeepsOnlyTheTilesItLays) {
    reset_mission(0, 0);
    MISSION &mission = current_mission_record();
    floor_tile_count = 3;
    mission.floor_tiles[0].tile_id = 4;
    mission.floor_tiles[1].tile_id = 4;
    mission.floor_tiles[2].tile_id = 12; // no such picture: an invisible tile
    load_tileset_on_screen(0);
    EXPECT_EQ(tile_use_counts[4], 2);
    for (int n = 0; n < MAX_FLOOR_TILES; n++) {
        if (n == 4)
            EXPECT_EQ(tile_bitmaps[n]->w, FLOOR_TILE_SIZE);
        else if (n == 12)
            EXPECT_EQ(tile_bitmaps[n]->w, 1);
        else
            EXPECT_EQ(tile_bitmaps[n], nullptr) << n;
    }
}

} // namespace
