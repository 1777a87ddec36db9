/*
 * Checks the shared input snapshot by writing its fields directly and reading them back through
 * the query helpers. Since every test uses the same global, each clears it before filling it and
 * again at the end, so no held key or button leaks into the next.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "core/input.h"
#include "tactics/frame_timing.h"

TEST(InputSnapshot, LatchKeysAreTheMissionScreensActionKeys) {
    struct Case {
        int key_code;
        bool latches;
    } cases[] = {{KEY_S, true},  {KEY_F, true},         {KEY_O, true},      {KEY_C, true},
                 {KEY_L, true},  {KEY_BACKSPACE, true}, {KEY_ESC, true},    {KEY_TILDE, true},
                 {KEY_A, false}, {KEY_UP, false},       {KEY_ENTER, false}, {KEY_LSHIFT, false}};
    for (const Case &c : cases) {
        // Only one key is down per round, so a latch can come from no other key.
        clear_input_snapshot();
        input.keys[c.key_code] = 1;
        EXPECT_EQ(latch_key_held(), c.latches) << "key " << c.key_code;
        // Holds for the non-latching keys too, which shows their false above is not a lost key
        // press.
        EXPECT_TRUE(key_held(c.key_code));
    }
    clear_input_snapshot();
    EXPECT_FALSE(latch_key_held());
    // Codes just outside the range, -1 and the count itself, must read as not held.
    EXPECT_FALSE(key_held(-1));
    EXPECT_FALSE(key_held(INPUT_KEY_COUNT));
}

TEST(InputSnapshot, ButtonsAreBitsOfOneField) {
    clear_input_snapshot();
    input.mouse_buttons = MOUSE_RIGHT;
    EXPECT_TRUE(right_button_held());
    EXPECT_FALSE(left_button_held());
    EXPECT_TRUE(any_button_held());
    // Assignment replaces the whole field, so the right button's bit is gone.
    input.mouse_buttons = MOUSE_MIDDLE;
    EXPECT_FALSE(right_button_held() || left_button_held());
    EXPECT_TRUE(any_button_held());
    clear_input_snapshot();
}

// Without a window the snapshot is whatever the test wrote: a frame start keeps it, and
// emptying the key buffer forgets only the waiting press.
TEST(InputSnapshot, HeadlessFramesKeepAFilledSnapshot) {
    clear_input_snapshot();
    input.keys[KEY_O] = 1;
    input.mouse_x = 321;
    input.mouse_buttons = MOUSE_LEFT;
    input.key_waiting = 1;
    wait_frame(-1337, 0);
    wait_frame(50, 0);
    EXPECT_TRUE(key_held(KEY_O));
    EXPECT_EQ(input.mouse_x, 321);
    EXPECT_TRUE(left_button_held());
    clear_key_buffer();
    EXPECT_EQ(input.key_waiting, 0);
    EXPECT_TRUE(key_held(KEY_O));
    clear_input_snapshot();
}
