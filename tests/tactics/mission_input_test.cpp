// The mission screen's input: a filled snapshot drives the same handlers as a player's frame.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/input.h"
#include "core/options.h"
#include "tactics/action_table.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/mission_input.h"
#include "tactics/orders.h"
#include "tests/tactics/fixtures.h"

namespace {

// Soldiers 0 (selected), 1 and 2 in a row on a floor, facing north, each with a bolter.
void squad_in_a_row() {
    start_fixture();
    fixture_room(0, 0, 19, 19);
    for (int slot = 0; slot < 3; ++slot)
        fixture_soldier(slot, 5 + 3 * slot, 5);
    select_soldier(0, 0, 0);
    input_latch = 0; // as the frame loop leaves it once nothing is held
}

TEST(MissionInput, OverwatchKeyActsOnceForOneOrEverybody) {
    struct Case {
        bool shift, latched;
        int overwatch[3]; // afterwards, by slot
    } cases[] = {
        {false, false, {1, 0, 0}},
        {true, false, {1, 1, 1}},
        {false, true, {0, 0, 0}}, // a key already acted on this hold does nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " latched " << c.latched);
        squad_in_a_row();
        input.keys[KEY_O] = 1;
        input.keys[KEY_LSHIFT] = c.shift;
        input_latch = c.latched;
        handle_order_keys();
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(current_soldier(slot).overwatch > 0, c.overwatch[slot] == 1) << slot;
        EXPECT_EQ(input_latch, 1);
        // Held on into the next frame, the key does not switch it back.
        handle_order_keys();
        EXPECT_EQ(current_soldier(0).overwatch > 0, c.overwatch[0] == 1);
    }
    clear_input_snapshot();
}

TEST(MissionInput, ClickOnASoldierSelectsHimOrWithShiftGroupsHim) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        squad_in_a_row();
        input.mouse_x = 8 * 20 + 32 + 5; // soldier 1's cell
        input.mouse_y = 5 * 20 + 12 + 5;
        input.mouse_buttons = MOUSE_LEFT;
        input.keys[KEY_LSHIFT] = shift;
        handle_map_click();
        EXPECT_EQ(selected_soldier, shift ? 0 : 1);
        EXPECT_EQ(move_group_flags[1], 1);
        EXPECT_EQ(move_group_count, shift ? 2 : 1); // with SHIFT he joins soldier 0
        EXPECT_EQ(input_latch, 1);
        clear_input_snapshot();
    }
}

TEST(MissionInput, TheLatchIsFreedOnlyWhenNothingIsHeld) {
    struct Case {
        int key_code, buttons, arrowmove;
        bool freed;
    } cases[] = {
        {0, 0, 0, true},          {KEY_S, 0, 0, false},
        {KEY_TILDE, 0, 0, false}, {0, MOUSE_RIGHT, 0, false},
        {KEY_UP, 0, 0, true},     {KEY_UP, 0, 1, false},
        {KEY_A, 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key_code << " buttons " << c.buttons);
        squad_in_a_row();
        OPTIONS.arrowmove = c.arrowmove;
        input.keys[c.key_code] = c.key_code != 0;
        input.mouse_buttons = c.buttons;
        input.key_waiting = 1;
        input_latch = 1;
        begin_frame_input();
        EXPECT_EQ(input_latch == 0, c.freed);
        EXPECT_EQ(input.key_waiting, 0) << "the key buffer is emptied every frame";
        EXPECT_EQ(frame_budget_ms, c.buttons ? FRAME_MS : FRAME_MS * OPTIONS.framerate);
        clear_input_snapshot();
    }
}

// A click on an action's icon and the scripted player's call of the same action leave the
// board in the same state.
TEST(MissionInput, AClickedIconDoesWhatTheScriptedCallDoes) {
    struct Case {
        int code, icon_x, icon_y; // the icon's cell for a soldier at 6,6 facing north
    } cases[] = {
        {ACTION_MOVE_FORWARD, 6, 5},
        {ACTION_TURN_LEFT, 5, 6},
        {ACTION_TURN_RIGHT, 7, 6},
        {ACTION_MOVE_BACK, 6, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        int state[2][5];
        for (int path = 0; path < 2; ++path) {
            start_fixture();
            fixture_room(0, 0, 11, 11);
            fixture_soldier(0, 6, 6);
            select_soldier(0, 0, 0);
            input_latch = 0;
            if (path == 0) {
                input.mouse_x = c.icon_x * 20 + 31 + 8;
                input.mouse_y = c.icon_y * 20 + 9 + 8;
                input.mouse_buttons = MOUSE_LEFT;
                EXPECT_EQ(process_soldier_actions(1), 1);
                clear_input_snapshot();
            } else {
                EXPECT_EQ(perform_offered_action(c.code, 0, -1, -1), 1);
            }
            const SOLDIER &soldier = current_soldier(0);
            int now[5] = {soldier.x, soldier.y, soldier.facing, soldier.ap, squad_command_points};
            std::copy(now, now + 5, state[path]);
        }
        EXPECT_TRUE(std::equal(state[0], state[0] + 5, state[1]));
        const bool moved_or_turned =
            state[0][0] != 6 || state[0][1] != 6 || state[0][2] != FACING_NORTH;
        EXPECT_TRUE(moved_or_turned);
    }
}

} // namespace
