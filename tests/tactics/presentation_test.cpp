// The presentation port: an entry is called only while there is presentation, and every call
// without one makes the same change to the game state as the entry's frames end with.
#include <gtest/gtest.h>

#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "tactics/frame_timing.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/presentation.h"
#include "tactics/view.h"
#include "tests/tactics/fixtures.h"

namespace {

int panel_calls = 0, popup_calls = 0;
void count_panel(int open, int) {
    panel_calls++;
    move_commander_panel(open);
}
int answer_yes(const char *, const char *, const char *, int, int, int) {
    popup_calls++;
    return 1;
}

// Puts the port back as the rules' test program has it: nothing filled, no presentation.
struct PortFixture : testing::Test {
    void SetUp() override { start_fixture(); }
    void TearDown() override {
        presentation = PRESENTATION{};
        presentation_enabled = 0;
        commander_panel_state = -1;
        ai_turn = 0;
        animation_in_progress = 0;
        drag_anchor_view_x = drag_anchor_view_y = -1;
        clear_input_snapshot();
    }
};

} // namespace

TEST_F(PortFixture, AnEntryIsCalledOnlyWithPresentationAndBothPathsEndAlike) {
    presentation.animate_commander_panel = count_panel;
    presentation.run_popup = answer_yes;
    struct Case {
        int presentation, panel_calls, popup_answer;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.presentation);
        presentation_enabled = c.presentation;
        panel_calls = popup_calls = 0;
        show_commander_message("Hold the corridor");
        animate_commander_panel(1, 1);
        EXPECT_EQ(commander_panel_state, 1);
        EXPECT_EQ(commander_slide_offset, 0);
        EXPECT_EQ(panel_calls, c.panel_calls);
        EXPECT_EQ(run_popup("IG_POPUP_MISSIONACC", "BUTTON_YES", "BUTTON_NO", 2, 0, 0),
                  c.popup_answer);
        EXPECT_EQ(popup_calls, c.panel_calls);
        animate_commander_panel(0, 1);
        EXPECT_EQ(commander_panel_state, -1);
        EXPECT_EQ(commander_message_text, "");
    }
    // Presentation on and nothing filled: the state effect alone, and the popup's own answer.
    presentation = PRESENTATION{};
    presentation_enabled = 1;
    animate_map_overview_zoom(1);
    EXPECT_EQ(map_overview_open, 1);
    animate_map_overview_zoom(0);
    EXPECT_EQ(map_overview_open, 0);
    EXPECT_EQ(run_popup("", "", "", 0, 0, 0), -1);
    EXPECT_EQ(progress_bar_frame_width(), 0);
}

TEST_F(PortFixture, CentringTheViewFollowsTheOverwatchOption) {
    fixture_map(std::vector<std::string>(40, std::string(40, '.')));
    fixture_soldier(0, 30, 30, FACING_EAST);
    struct Case {
        int overwatch2, x, y, soldier, animating, moved, view_x, view_y;
    } cases[] = {
        {1, 10, 10, -1, 0, 0, 0, 0},   // inside the view: nothing to do
        {1, 30, 30, -1, 0, 1, 19, 19}, // the cell in the middle of the view
        {2, 30, 30, 0, 0, 1, 24, 19},  // five cells ahead of the soldier facing east
        {0, 30, 30, -1, 0, 1, 0, 0},   // outside, but the option leaves the view where it is
        {1, 30, 30, -1, 1, 0, 0, 0},   // not while an animation runs
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.overwatch2 << " " << c.soldier << " " << c.animating);
        view_x = view_y = 0;
        OPTIONS.overwatch2 = c.overwatch2;
        animation_in_progress = c.animating;
        EXPECT_EQ(center_view_on(c.x, c.y, c.soldier), c.moved);
        EXPECT_EQ(view_x, c.view_x);
        EXPECT_EQ(view_y, c.view_y);
    }
}

TEST_F(PortFixture, AFrameFollowsTheEnemyPhasesDragWithoutAWindow) {
    struct Case {
        int ai_turn, first, view_x;
    } cases[] = {
        {1, 0, 12}, // dragged 45 pixels to the left: the view moves two cells right
        {0, 0, 10}, // the player phase drags the view in its own loop
        {1, 9, 10}, // only a frame drawn from its first layer
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ai_turn << " " << c.first);
        view_x = view_y = 10;
        ai_turn = c.ai_turn;
        animation_in_progress = 1;
        drag_anchor_view_x = drag_anchor_view_y = 10;
        drag_anchor_mouse_x = 300;
        drag_anchor_mouse_y = input.mouse_y = 200;
        input.mouse_x = 255;
        render_layers(c.first, 20, 0);
        EXPECT_EQ(view_x, c.view_x);
        EXPECT_EQ(view_y, 10);
    }
}
