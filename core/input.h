// The keyboard and the mouse as the input pump last saw them: one snapshot a frame, which the
// screens read in place of the game library's live state. Tests and the scripted player fill
// the snapshot themselves; without presentation nothing overwrites it.
#pragma once

#include <array>
#include <cstdint>

// The game library's key codes (KEY_A, KEY_ESC, ...) run from 1 to 126.
constexpr int INPUT_KEY_COUNT = 128;

// Bits of INPUT_SNAPSHOT.mouse_buttons, as the game library numbers its buttons.
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;
constexpr int MOUSE_MIDDLE = 4;

struct INPUT_SNAPSHOT {
    std::array<uint8_t, INPUT_KEY_COUNT> keys{}; // 1 while the key of that code is held
    int mouse_x = 0, mouse_y = 0;                // on the logical screen
    int mouse_buttons = 0;                       // MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE
    int key_waiting = 0;                         // 1 while the key buffer holds a press
};

extern INPUT_SNAPSHOT input;

// The keys whose hold keeps the mission screen's input latch set (with any mouse button).
constexpr int LATCH_KEY_COUNT = 8;
extern const std::array<int, LATCH_KEY_COUNT> LATCH_KEYS;

// The mouse position on the logical screen, from its position in the window.
int get_game_mouse_x();
int get_game_mouse_y();
// Reads the game library's keys, mouse and key buffer into `input`; without presentation it
// leaves `input` as it is.
void take_input_snapshot();
// Nothing held, nothing waiting, the mouse at the top-left corner.
void clear_input_snapshot();
// Empties the game library's key buffer and forgets the waiting press.
void clear_key_buffer();

bool key_held(int key_code); // false for codes outside the table
bool shift_held();
bool arrow_key_held();
bool latch_key_held();
bool left_button_held();
bool right_button_held();
bool any_button_held();
