// Action icons: loading; they are drawn with the map view's markers (render/map_overlays.h).
#include "render/action_icons.h"

#include "core/files.h"
#include "core/records.h"
#include "render/sprites.h"
#include "render/window.h"

BITMAP *action_icons[ACTION_ICON_COUNT];

// Goes through a whole sheet at a time: the icons are replaced together or, when no sheet loads,
// not at all.
void load_action_icons(int chapter_specific) {
    BITMAP *sheet = nullptr;
    if (chapter_specific) {
        // A negative current_chapter falls back to the sheet of chapter 0.
        int chapter = current_chapter >= 0 ? current_chapter : 0;
        sheet = load_bitmap(
            make_path("bmp", "squads", make_int_string(chapter).c_str(), "gfx", "actions"),
            game_palette);
    } else {
        sheet = load_bitmap(make_path("bmp", "gfx", "actions"), game_palette);
    }
    if (!sheet)
        return;
    // The icons stand in one column at x 0, icon k starting at y = ACTION_ICON_PITCH * k, so icon
    // 2 starts two pitches down.
    for (int k = 0; k < ACTION_ICON_COUNT; k++)
        action_icons[k] = grab_sprite_cell(sheet, action_icons[k], 0, ACTION_ICON_PITCH * k,
                                           ACTION_ICON_SIZE, ACTION_ICON_SIZE);
    destroy_bitmap(sheet);
}
