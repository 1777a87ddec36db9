// The game window. Every frame is drawn at the logical size into back_buffer and scaled into a
// window whose height is always three quarters of its width.
#include "render/window.h"

#include "core/files.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/shutdown.h"
#include "render/front_end_graphics.h"

// Opens the game's display and owns the bitmaps that frames are composed in. open_game_window
// settles the logical size, finds a window width that the desktop can show, sets the mode and then
// makes the buffers that the program mode needs. OPTIONS keeps the widest width found and the
// desktop width it was found for, so the slow search is not repeated on an unchanged desktop. The
// bitmap globals are null when unused, which lets free_window_bitmaps run after any program mode.
BITMAP *back_buffer = nullptr;
BITMAP *window_buffer = nullptr;
BITMAP *tunnel_mask_layer = nullptr, *floor_layer = nullptr, *roof_layer = nullptr,
       *fog_layer = nullptr, *los_light_mask = nullptr, *lightmap = nullptr;
BITMAP *status_squares[3] = {};
BITMAP *grabbed_screen = nullptr;
PALETTE game_palette;
int scanner_static_busy = 0;

static const char *const FORCED_TOO_WIDE = "Game window cannot be larger than Windows resolution.";
static const char *const FORCED_REFUSED = "Failed to force size of game window.";
static const char *const PROBE_FAILED = "Failed to open game window width resolution 640x480.";
static const char *const OPEN_FAILED = "Failed to open game window.";

// Volatile because Allegro's close button callback sets it outside the normal flow of the program;
// the callback does nothing else.
volatile int window_close_requested = 0;

static void note_close_button() {
    window_close_requested = 1;
}

int window_height() {
    // The fraction is cut off: a width of 810 gives 607.
    return int(window_width * 0.75);
}

// Returns 0 on success, as set_gfx_mode does. A height of -1 means three quarters of the width. In
// fullscreen both arguments are ignored: the mode is 640 x 480, and window_buffer is remade to
// match.
int set_game_gfx_mode(int width, int height) {
    if (height == -1)
        height = int(width * 0.75);
    int result;
    if (!OPTIONS.fullscreen) {
        result = set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0);
    } else {
        result = set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 640, 480, 0, 0);
        if (result == 0) {
            destroy_bitmap_ptr(&window_buffer);
            window_buffer = create_bitmap_ex(32, 640, 480);
        }
    }
    if (result == 0) {
        // Keeps the game running while another window has the focus.
        set_display_switch_mode(SWITCH_BACKGROUND);
        enable_hardware_cursor();
        set_window_title(WINDOW_TITLE);
        set_close_button_callback(note_close_button);
    }
    return result;
}

int window_width_opens(int width) {
    // An X11 window opens at any size, even one the desktop cannot show.
    int desktop_w = 0, desktop_h = 0;
    // The desktop check counts only when its size could be read; otherwise the attempt to open
    // decides alone.
    if (get_desktop_resolution(&desktop_w, &desktop_h) == 0 &&
        (width > desktop_w || int(width * 0.75) > desktop_h))
        return 0;
    // The test really changes the mode, so after a search the window has the size of the last
    // trial and the caller must set the mode it wants.
    return set_game_gfx_mode(width, -1) == 0;
}

// Climbs from 640 in steps of 320 until one fails, then closes in with steps of 160 down to 10. If
// widths up to 1366 open, it reaches 1280, then tries 1440 (no), 1360 (yes), 1400, 1380 and 1370
// (no) and returns 1360. Returns -1 when even 640 fails.
int find_max_window_width(int (*opens)(int width)) {
    if (!opens(640))
        return -1;
    int max = 640;
    while (opens(max + 320))
        max += 320;
    int trial = max;
    bool opened = true;
    for (int step = 160; step > 5; step /= 2) {
        // The steps left after a failure add up to less than the failed step, so every trial stays
        // above max and a success can only raise it.
        trial += opened ? step : -step;
        opened = opens(trial);
        if (opened)
            max = trial;
    }
    if (max == 640 && opens(800))
        max = 800;
    return max;
}

void probe_max_window_width() {
    int max = find_max_window_width(window_width_opens);
    if (max == -1)
        fatal_message(PROBE_FAILED);
    OPTIONS.max_resolution = max;
    // A width of -1 takes the maximum; a width within the maximum is kept.
    if (window_width == -1 || window_width > max)
        window_width = max;
    // The editor runs at 640 whatever was found, though max_resolution keeps the result of the
    // search.
    if (program_mode == PROGRAM_MODE_EDITOR) {
        window_width = 640;
        set_game_gfx_mode(640, -1);
    }
}

// The width rule: a forced width must fit the desktop; otherwise the probe runs again only when
// the desktop's width changed since it last ran.
static void choose_window_width(int desktop_w) {
    if (resolution_forced == 1) {
        OPTIONS.win_resolution = desktop_w;
        if (desktop_w < window_width)
            fatal_message(FORCED_TOO_WIDE);
    } else if (desktop_w != OPTIONS.win_resolution) {
        // A forced width never starts the search; it is only compared with the desktop.
        OPTIONS.win_resolution = desktop_w;
        probe_max_window_width();
    }
}

static void open_output() {
    if (program_mode == PROGRAM_MODE_CHAPTERS) {
        set_game_gfx_mode(game_width, game_height);
        return;
    }
    if (set_game_gfx_mode(window_width, -1) == 0)
        return;
    // A forced width is not replaced by another one. Any other width may fail because the
    // remembered maximum no longer holds, so the search runs again before one last try.
    if (resolution_forced == 1)
        fatal_message(FORCED_REFUSED);
    probe_max_window_width();
    if (set_game_gfx_mode(window_width, -1) != 0)
        fatal_message(OPEN_FAILED);
}

static BITMAP *make_black_bitmap(int w, int h) {
    BITMAP *bitmap = create_bitmap_ex(32, w, h);
    // create_bitmap_ex leaves the pixels undefined, so they are cleared before use.
    clear_to_color(bitmap, makecol32(0, 0, 0));
    return bitmap;
}

static BITMAP *make_game_sized_bitmap() {
    return make_black_bitmap(game_width, game_height);
}

static void make_game_mode_bitmaps(bool windowed) {
    tunnel_mask_layer = make_game_sized_bitmap();
    // In fullscreen set_game_gfx_mode has already made window_buffer; making it again here would
    // leak that one.
    if (windowed) {
        window_buffer = make_black_bitmap(window_width, window_height());
    }
    for (BITMAP **cache : {&floor_layer, &roof_layer, &fog_layer, &los_light_mask, &lightmap})
        *cache = make_game_sized_bitmap();
    const int colours[3] = {makecol32(0, 255, 0), makecol32(255, 0, 0), makecol32(255, 255, 0)};
    for (int i = 0; i < 3; i++) {
        status_squares[i] = create_bitmap_ex(32, 18, 18);
        clear_to_color(status_squares[i], colours[i]);
    }
}

static void load_game_palette() {
    // The menu picture is loaded only for its palette, which load_bitmap writes into game_palette.
    BITMAP *menu = load_bitmap(make_path("bmp", "gfx", "menu"), game_palette);
    if (menu)
        destroy_bitmap(menu);
    set_palette(game_palette);
}

void open_game_window() {
    // A forced width that no window can have is refused as a mode that failed to open.
    if (resolution_forced == 1 && window_width <= 0 && program_mode != PROGRAM_MODE_CHAPTERS)
        fatal_message(FORCED_REFUSED);
    // Has to come before the mode is set and pictures are loaded, since Allegro uses this depth
    // for both.
    set_color_depth(32);
    scanner_static_busy = 0;
    if (program_mode == PROGRAM_MODE_CHAPTERS) {
        // The portrait viewer's own small screen, drawn and shown unscaled.
        game_width = 460;
        game_height = 122;
    }
    bool display = has_display_system();
    if (display) {
        int desktop_w = 0, desktop_h = 0;
        get_desktop_resolution(&desktop_w, &desktop_h);
        choose_window_width(desktop_w);
        open_output();
        clear_to_color(screen, makecol(0, 0, 0));
    }
    unload_graphics_at_shutdown = unload_graphics_and_fonts;
    // Uses game_width and game_height, so the portrait viewer's size must be set before this.
    back_buffer = make_game_sized_bitmap();
    if (program_mode == PROGRAM_MODE_GAME)
        make_game_mode_bitmaps(display && !OPTIONS.fullscreen);
    if (display)
        show_mouse(screen);
    load_game_palette();
}

void resize_window_buffer() {
    if (has_display_system())
        show_mouse(screen);
    // window_height works from window_width, so the new width has to be stored before the buffer
    // is made.
    window_width = OPTIONS.resolution;
    destroy_bitmap_ptr(&window_buffer);
    window_buffer = make_black_bitmap(window_width, window_height());
}

// Clearing the slot lets the same bitmap be freed twice or made anew without a dangling pointer.
void destroy_bitmap_ptr(BITMAP **slot) {
    if (*slot)
        destroy_bitmap(*slot);
    *slot = nullptr;
}

void free_window_bitmaps() {
    for (BITMAP **bitmap : {&back_buffer, &window_buffer, &tunnel_mask_layer, &floor_layer,
                            &roof_layer, &fog_layer, &los_light_mask, &lightmap, &grabbed_screen})
        destroy_bitmap_ptr(bitmap);
    for (BITMAP *&square : status_squares)
        destroy_bitmap_ptr(&square);
}

// Keeps a copy of the current frame, so later drawing does not change what save_screenshot writes.
// An earlier grab is dropped; back_buffer must exist.
void grab_screen() {
    destroy_bitmap_ptr(&grabbed_screen);
    grabbed_screen = create_bitmap_ex(32, back_buffer->w, back_buffer->h);
    blit(back_buffer, grabbed_screen, 0, 0, 0, 0, back_buffer->w, back_buffer->h);
}

void save_screenshot() {
    // Takes the first free number: with 0 and 1 present it writes 2. Without a grabbed frame the
    // loop does not run.
    for (int n = 0; n < SCREENSHOT_LIMIT && grabbed_screen; n++) {
        const char *path = make_path("bmp", "screenshots", make_int_string(n).c_str());
        if (file_exists(path))
            continue;
        PALETTE palette;
        get_palette(palette);
        // A missing screenshots folder makes the write fail; the game goes on without it.
        save_bitmap(path, grabbed_screen, palette);
        break;
    }
    // The grab is dropped even if every number was taken or the write failed.
    destroy_bitmap_ptr(&grabbed_screen);
}
