// The input snapshot: the only place that copies the game library's key array and mouse.
#include "core/input.h"

#include <allegro.h>

#include "core/platform.h"
#include "core/program.h"

// The copy loop in take_input_snapshot stops at INPUT_KEY_COUNT, so library codes beyond it would
// be dropped silently.
static_assert(KEY_MAX <= INPUT_KEY_COUNT, "every key code has its place in the snapshot");

INPUT_SNAPSHOT input;

const std::array<int, LATCH_KEY_COUNT> LATCH_KEYS = {KEY_S, KEY_F,         KEY_O,   KEY_C,
                                                     KEY_L, KEY_BACKSPACE, KEY_ESC, KEY_TILDE};

void take_input_snapshot() {
    if (!presentation_enabled)
        return;
    // The bound is tested before key[k] is read, so slots from KEY_MAX up become 0 without
    // indexing past the library's array.
    for (int k = 0; k < INPUT_KEY_COUNT; k++)
        input.keys[k] = k < KEY_MAX && key[k] ? 1 : 0;
    input.mouse_x = get_game_mouse_x();
    input.mouse_y = get_game_mouse_y();
    input.mouse_buttons = mouse_b;
    // keypressed only peeks: the press stays in the library's buffer until it is read or cleared.
    input.key_waiting = keypressed() ? 1 : 0;
}

void clear_input_snapshot() {
    input = INPUT_SNAPSHOT{};
}

void clear_key_buffer() {
    if (presentation_enabled)
        clear_keybuf();
    // Done without presentation too, so a press that a test put in the snapshot is also forgotten.
    input.key_waiting = 0;
}

bool key_held(int key_code) {
    return key_code >= 0 && key_code < INPUT_KEY_COUNT && input.keys[key_code];
}

bool shift_held() {
    return key_held(KEY_LSHIFT) || key_held(KEY_RSHIFT);
}

bool arrow_key_held() {
    return key_held(KEY_LEFT) || key_held(KEY_RIGHT) || key_held(KEY_UP) || key_held(KEY_DOWN);
}

bool latch_key_held() {
    for (int k : LATCH_KEYS)
        if (key_held(k))
            return true;
    return false;
}

bool left_button_held() {
    return input.mouse_buttons & MOUSE_LEFT;
}

bool right_button_held() {
    return input.mouse_buttons & MOUSE_RIGHT;
}

bool any_button_held() {
    return input.mouse_buttons != 0;
}

int get_game_mouse_x() {
    // A 1280-wide window over a 640-wide game gives scale 2, so mouse_x 300 becomes 150; a zero
    // width returns the raw position.
    float scale = float(window_width) / float(game_width);
    return scale > 0 ? int(mouse_x / scale) : mouse_x;
}

int get_game_mouse_y() {
    // The height is taken as three quarters of the window's width: 1280 counts as 960.
    float scale = float(window_width) * 0.75f / float(game_height);
    return scale > 0 ? int(mouse_y / scale) : mouse_y;
}
