// The front end's graphics from the generated data set: menu pieces, the chapter scan, the
// interface colours, the fonts and the protected logo with its check.
#include <allegro.h>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/records.h"
#include "render/action_icons.h"
#include "render/front_end_graphics.h"
#include "render/logo_scheme.h"
#include "render/sheet_layouts.h"
#include "tests/render/sheet_probe.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs each test against the generated data set with chapter 0 current, and checks after each one
// that unloading has cleared the global pointers.
class FrontEndGraphics : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        current_chapter = 0;
    }
    void TearDown() override {
        // The pointers must be null afterwards and not merely freed, because the next test loads
        // into the same globals.
        unload_graphics_and_fonts(); // what the shutdown frees
        EXPECT_EQ(font_small, nullptr);
        EXPECT_EQ(action_icons[0], nullptr);
        EXPECT_EQ(chapter_portraits[0], nullptr);
        current_chapter = -1;
        init_ui_colors();
    }
};

TEST_F(FrontEndGraphics, MenuPiecesIconsAndColoursComeFromTheirSheets) {
    load_menu_graphics(0);
    // The sheet is loaded a second time, independently of the game's loader, and each piece is
    // compared with the cell at the given position.
    BITMAP *menu = load_test_sheet(at("gfx/menu.bmp").string());
    EXPECT_TRUE(cell_matches(mouse_cursor, menu, 621, 633));
    EXPECT_TRUE(cell_matches(title_image, menu, 289, 620));
    EXPECT_EQ(menu_door_left->w, 320);
    EXPECT_EQ(menu_door_left->h, 480);
    EXPECT_TRUE(cell_matches(menu_door_right, menu, 320, 0));
    EXPECT_TRUE(cell_matches(frame_pieces[4], menu, 636, 486));
    EXPECT_EQ(frame_pieces[4]->h, 27);
    EXPECT_TRUE(cell_matches(popup_pieces[2], menu, 0, 582));
    EXPECT_TRUE(cell_matches(menu_bg_tile, menu, 481, 481));
    BITMAP *actions = load_test_sheet(at("gfx/actions.bmp").string());
    // The icons are stacked in one column, 21 rows apart, so icon 43 starts at row 903.
    EXPECT_TRUE(cell_matches(action_icons[43], actions, 0, 21 * 43));
    BITMAP *colours = load_test_sheet(at("gfx/hudcolors.bmp").string());
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(ui_colors[k], getpixel(colours, HUD_COLOR_PIXELS[k][0], HUD_COLOR_PIXELS[k][1]));
    // Loading the menu graphics also scans the chapters, which is where the count and the
    // portraits below come from.
    EXPECT_EQ(chapter_count, 2);
    BITMAP *squad = load_test_sheet(at("squads/1/sprites.bmp").string());
    std::vector<int> layout = read_layout_values(at("squads/1/layout.dat").string());
    // The layout file stores the row before the column, hence index 1 for x and index 0 for y.
    EXPECT_TRUE(cell_matches(chapter_portraits[1], squad, layout[1], layout[0]));
    EXPECT_EQ(chapter_portraits[1]->w, 120);
    // These sheets are the test's own copies; the pieces cut by the loader are freed in TearDown.
    for (BITMAP *bmp : {menu, actions, colours, squad})
        destroy_bitmap(bmp);
}

// A chapter's own menu sheet replaces every piece but the cursor; its own icons replace the
// shared ones, and the shared load puts them back.
TEST_F(FrontEndGraphics, AChaptersOwnSheetsKeepTheSharedCursor) {
    load_menu_graphics(0);
    BITMAP *shared_menu = load_test_sheet(at("gfx/menu.bmp").string());
    BITMAP *own = create_bitmap_ex(32, MENU_SHEET_WIDTH, MENU_SHEET_HEIGHT);
    // The sheet is one flat colour, so a single pixel is enough to tell whether a piece was cut
    // from it.
    clear_to_color(own, makecol32(20, 40, 60));
    fs::create_directories(at("squads/0/gfx"));
    save_bitmap(at("squads/0/gfx/menu.bmp").string().c_str(), own, nullptr);
    BITMAP *own_icons = create_bitmap_ex(32, ACTIONS_SHEET_WIDTH, ACTIONS_SHEET_HEIGHT);
    clear_to_color(own_icons, makecol32(60, 40, 20));
    save_bitmap(at("squads/0/gfx/actions.bmp").string().c_str(), own_icons, nullptr);
    // The argument 1 asks for the current chapter's own sheets, here those in squads/0/gfx.
    load_menu_graphics(1);
    EXPECT_TRUE(cell_matches(mouse_cursor, shared_menu, 621, 633));
    EXPECT_EQ(getpixel(title_image, 0, 0), makecol32(20, 40, 60));
    EXPECT_EQ(getpixel(frame_pieces[0], 0, 0), makecol32(20, 40, 60));
    EXPECT_EQ(getpixel(action_icons[5], 3, 3), makecol32(60, 40, 20));
    fs::remove(at("squads/0/gfx/actions.bmp"));
    // The chapter's menu sheet is still on disk at this point, so getting the shared title back
    // shows that the argument 0 passes it over.
    load_menu_graphics(0);
    BITMAP *actions = load_test_sheet(at("gfx/actions.bmp").string());
    EXPECT_TRUE(cell_matches(action_icons[5], actions, 0, 105));
    EXPECT_TRUE(cell_matches(title_image, shared_menu, 289, 620));
    // The folder was added to the data set and would change what later tests load from it.
    fs::remove_all(at("squads/0/gfx"));
    for (BITMAP *bmp : {shared_menu, own, own_icons, actions})
        destroy_bitmap(bmp);
}

TEST_F(FrontEndGraphics, FontsLoadAndReplaceEachOther) {
    load_fonts();
    ASSERT_NE(font_small, nullptr);
    ASSERT_NE(font_medium, nullptr);
    ASSERT_NE(font_large, nullptr);
    EXPECT_LT(text_height(font_small), text_height(font_large));
    load_fonts(); // the second load frees the first fonts (the leak check would say otherwise)
    unload_fonts();
    EXPECT_EQ(font_small, nullptr);
}

TEST_F(FrontEndGraphics, TheLogoIsRestoredAndCut) {
    load_logos();
    ASSERT_NE(logo_banner, nullptr);
    EXPECT_EQ(logo_banner->w, LOGO_BANNER_CELL.w);
    EXPECT_EQ(logo_emblem->h, LOGO_EMBLEM_CELL.h);
    // The cells come from the restored picture: the stored image scrambled back.
    BITMAP *stored = load_test_sheet(at("gfx/logos.bmp").string());
    BITMAP *picture = restore_logo_picture(stored);
    EXPECT_TRUE(cell_matches(logo_emblem, picture, 213, 48));
    // Without this the match above would prove little: it also has to fail against the stored
    // image, which shows that the restoring really moved pixels.
    EXPECT_FALSE(cell_matches(logo_emblem, stored, 213, 48));
    destroy_bitmap(stored);
    destroy_bitmap(picture);
}

TEST_F(FrontEndGraphics, ADamagedLogoFileIsRefused) {
    BITMAP *stored = load_test_sheet(at("gfx/logos.bmp").string());
    rectfill(stored, 100, 20, 103, 23, makecol32(255, 255, 255));
    // The intact file is moved aside rather than overwritten, so it can be put back unchanged.
    fs::rename(at("gfx/logos.bmp"), at("logos.bmp"));
    save_bitmap(at("gfx/logos.bmp").string().c_str(), stored, nullptr);
    destroy_bitmap(stored);
    // The call runs in a child process, which ends with code 0 after printing the message. The
    // test process itself goes on and can clean up.
    EXPECT_EXIT(load_logos(), testing::ExitedWithCode(0),
                "Crypted imaged is corrupt - protected data has been modified.");
    // The rename replaces the damaged file that was saved under this name.
    fs::rename(at("logos.bmp"), at("gfx/logos.bmp"));
}

// The check and the restoring agree with the generator's scrambling, and any changed picture
// pixel or footer value is refused.
TEST(ProtectedImage, RoundTripAndRefusal) {
    BITMAP *picture = create_bitmap_ex(32, 37, 23);
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++)
            putpixel(picture, x, y, makecol32(x * 7, y * 11, (x * y) & 255));
    BITMAP *stored = scramble_logo_picture(picture);
    // The function takes the address of the pointer and may change it, so from here on only image
    // is read and freed, and stored isn't used again.
    BITMAP *image = stored;
    verify_and_restore_image(&image);
    // The stored form has footer rows below the picture, from row 23 on. Restoring must remove
    // them, and the size has to be right before pixels are compared.
    ASSERT_EQ(image->w, 37);
    ASSERT_EQ(image->h, 23);
    EXPECT_TRUE(cell_matches(image, picture, 0, 0));
    destroy_bitmap(image);
    struct DAMAGE {
        int x, y;
    };
    // Picture pixels of every column but the last, the checked footer values of an even and an
    // odd column, and the overall check in the last column.
    const DAMAGE damages[] = {{5, 5}, {35, 0}, {0, 22}, {0, 23}, {7, 24}, {36, 24}};
    for (const DAMAGE &d : damages) {
        BITMAP *damaged = scramble_logo_picture(picture);
        // Flipping the top bit of one channel is certain to change the value, whatever the
        // scrambling left there.
        putpixel(damaged, d.x, d.y, getpixel(damaged, d.x, d.y) ^ 0x800000);
        EXPECT_EXIT(verify_and_restore_image(&damaged), testing::ExitedWithCode(0),
                    "Crypted imaged is corrupt - protected data has been modified.")
            << "pixel " << d.x << "," << d.y;
        // The child process worked on its own copy of the memory, so the bitmap is still intact
        // here and has to be freed.
        destroy_bitmap(damaged);
    }
    destroy_bitmap(picture);
}

TEST(ChapterScan, StopsAtTheFirstFolderWithoutASheetAndNeedsOne) {
    TempGameFolder folder;
    BITMAP *sheet = create_bitmap_ex(32, 130, 130);
    clear_to_color(sheet, makecol32(9, 9, 9));
    // The layout gives the position 0,0, so a sheet of 130 by 130 is large enough for the
    // portrait, which is 120 wide.
    folder.write("squads/layout.dat", "V101\n0\n0\n");
    // Number 2 is left out on purpose: the scan must stop there with a count of 2 and not reach
    // folder 3.
    for (int n : {0, 1, 3}) {
        fs::create_directories("squads/" + std::to_string(n));
        save_bitmap(("squads/" + std::to_string(n) + "/sprites.bmp").c_str(), sheet, nullptr);
    }
    destroy_bitmap(sheet);
    EXPECT_EQ(scan_chapters(), 2);
    EXPECT_EQ(recent_names[1][0], NO_NAME);
    // No fixture unloads the graphics here, so the portraits are freed by hand and the pointers
    // cleared for later tests.
    for (BITMAP *&portrait : chapter_portraits)
        if (portrait) {
            destroy_bitmap(portrait);
            portrait = nullptr;
        }
    // Folders 1 and 3 still exist, but the scan starts at 0 and stops there at once, so the count
    // is 0 and the program exits with the message.
    fs::remove_all("squads/0");
    EXPECT_EXIT(scan_chapters(), testing::ExitedWithCode(0),
                "No chapters found in the Chapters directory.");
}

} // namespace
