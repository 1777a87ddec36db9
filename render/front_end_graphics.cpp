// The chapter scan of the front-end graphics.
#include "render/front_end_graphics.h"

#include <allegro.h>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/platform.h"
#include "core/records.h"

BITMAP *mouse_cursor = nullptr;
BITMAP *title_image = nullptr;

// The layout file of a chapter, or the shared one; positioned after its optional "V101" line.
static FILE *open_chapter_layout(int chapter) {
    std::string number = make_int_string(chapter);
    FILE *file = fopen(make_path("dat", "squads", number.c_str(), "layout"), "r");
    if (!file)
        file = fopen(make_path("dat", "squads", "layout"), "r");
    if (!file)
        return nullptr;
    std::string first;
    read_whole_line(file, first);
    if (first != "V101")
        rewind(file);
    return file;
}

static void cut_chapter_portrait(int chapter, BITMAP *sheet) {
    FILE *layout = open_chapter_layout(chapter);
    int y = layout ? read_value(layout, 0) : 0;
    int x = layout ? read_value(layout, 0) : 0;
    if (layout)
        fclose(layout);
    if (!chapter_portraits[chapter])
        chapter_portraits[chapter] =
            create_bitmap_ex(32, CHAPTER_PORTRAIT_SIZE, CHAPTER_PORTRAIT_SIZE);
    clear_to_color(chapter_portraits[chapter], makecol32(255, 0, 255));
    blit(sheet, chapter_portraits[chapter], x, y, 0, 0, CHAPTER_PORTRAIT_SIZE,
         CHAPTER_PORTRAIT_SIZE);
}

int scan_chapters() {
    chapter_count = 0;
    for (int chapter = 0; chapter < MAX_CHAPTERS; chapter++) {
        std::string number = make_int_string(chapter);
        BITMAP *sheet = load_bitmap(make_path("bmp", "squads", number.c_str(), "sprites"), nullptr);
        if (!sheet)
            break;
        chapter_count++;
        cut_chapter_portrait(chapter, sheet);
        for (std::string &name : recent_names[chapter])
            if (name.empty())
                name = NO_NAME;
        destroy_bitmap(sheet);
    }
    if (chapter_count == 0)
        fatal_message(NO_CHAPTERS_MESSAGE);
    return chapter_count;
}
