// The orderly end of the program: resources go in the reverse order of their use, and the options
// are written while the texts for their labels are still loaded.
#include "core/shutdown.h"

#include <allegro.h>

#include "core/catalogue.h"
#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/sound.h"
#include "core/text.h"

void (*unload_graphics_at_shutdown)() = nullptr;

void shutdown_game() {
    // The pointer exists only when the library runs with a display.
    if (has_display_system())
        show_mouse(nullptr);
    unload_all_sounds();
    clear_message_log();
    if (unload_graphics_at_shutdown)
        unload_graphics_at_shutdown();
    save_options();
    unload_language();
    free_name_strings();
    if (has_display_system())
        rest(500);
}
