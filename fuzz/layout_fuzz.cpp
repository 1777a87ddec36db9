// Feeds arbitrary bytes to the reader of the chapter's sprite layout (squads/<n>/layout.dat)
// while it cuts a small sprite sheet: every cell it cuts is a picture, however the file places
// and sizes it.
#include <allegro.h>
#include <cstdint>

#include "core/records.h"
#include "fuzz/support/fuzz_support.h"
#include "render/sprites.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"squads/0", "gfx"});
    BITMAP *sheet = create_bitmap_ex(32, 64, 48);
    clear_to_color(sheet, makecol32(0, 255, 0));
    rectfill(sheet, 8, 8, 40, 30, makecol32(200, 40, 40));
    fuzz_check(save_bitmap("squads/0/sprites.bmp", sheet, nullptr) == 0, "the sprite sheet");
    destroy_bitmap(sheet);
    current_chapter = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("squads/0/layout.dat", fuzz_bytes(data, size));
    load_chapter_sprites_on_screen(0);
    for (BITMAP *cell : portrait_sprites)
        fuzz_check(cell && cell->w > 0 && cell->h > 0, "every portrait cut");
    for (BITMAP *cell : scar_sprites)
        fuzz_check(cell && cell->w > 0 && cell->h > 0, "every scar cut");
    unload_chapter_sprites();
    return 0;
}
