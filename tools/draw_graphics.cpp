// Writes the graphics half of the default data set, sheet family by sheet family.
#include "tools/graphics.h"

#include "tools/draw_kit.h"

bool write_graphics_data_set(const char *game_folder) {
    set_art_folder(game_folder);
    bool (*const writers[])() = {write_fonts,        write_menu_graphics, write_action_icons,
                                 write_ingame_sheet, write_enemy_sheet,   write_item_sheet,
                                 write_tileset,      write_chapter_sheets};
    bool all_written = true;
    for (bool (*writer)() : writers)
        all_written = writer() && all_written;
    return all_written;
}
