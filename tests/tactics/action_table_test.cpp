// The offer of the selected soldier's actions: what each fire mode offers for what he can pay,
// and the conditions of the single actions.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/input.h"
#include "core/options.h"
#include "core/records.h"
#include "core/stats.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/mission_input.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tests/tactics/scripted_player.h"

namespace {

int record_visit(int code, void *context) {
    static_cast<std::vector<int> *>(context)->push_back(code);
    return 0;
}

// The codes offered in this frame, in the offer's order.
std::vector<int> offered() {
    std::vector<int> codes;
    offer_soldier_actions(record_visit, &codes);
    return codes;
}

struct POSSIBLE {
    int aim_x, aim_y;
    std::vector<int> codes;
};

int record_possible(int code, void *context) {
    POSSIBLE &possible = *static_cast<POSSIBLE *>(context);
    ACTION_PLACE place;
    if (check_soldier_action(code, possible.aim_x, possible.aim_y, &place))
        possible.codes.push_back(code);
    return 0;
}

// The offered codes whose own checks pass as well.
std::vector<int> possible(int aim_x = -1, int aim_y = -1) {
    POSSIBLE result{aim_x, aim_y, {}};
    offer_soldier_actions(record_possible, &result);
    return result.codes;
}

// A hall of 12 by 12 floor cells with soldier 0 selected in its middle, facing north.
SOLDIER &hall_soldier(int weapon) {
    start_fixture();
    fixture_map(std::vector<std::string>(12, std::string(12, '.')));
    fixture_soldier(0, 6, 6, FACING_NORTH, weapon);
    select_soldier(0, 0, 0);
    update_squad_los();
    return current_soldier(0);
}

TEST(ActionTable, CostsOfTheTwentyFiveActions) {
    const int expected[ACTION_COUNT] = {1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2,
                                        1, 1, 1, 2, 1, 1, 4, 2, 2, 3, 4, 2};
    for (int code = 0; code < ACTION_COUNT; ++code)
        EXPECT_EQ(action_ap_cost[code], expected[code]) << code;
}

TEST(ActionTable, OfferByFireModeAndPoints) {
    struct Case {
        const char *what;
        int weapon, ammo, reload, jammed, ap, cp, mode;
        std::vector<int> codes;
    } cases[] = {
        {"move, 4 points",
         WEAPON_BOLTER,
         -1,
         0,
         0,
         4,
         0,
         0,
         {0, 1, 2, 21, 22, 23, 4, 3, 5, 6, 7, 12}},
        {"move, 2 + 1 points",
         WEAPON_BOLTER,
         -1,
         0,
         0,
         2,
         1,
         0,
         {0, 1, 2, 21, 22, 4, 3, 5, 6, 7, 12}},
        {"move, 1 point", WEAPON_BOLTER, -1, 0, 0, 1, 0, 0, {0, 1, 2, 4, 3}},
        {"move, no points", WEAPON_BOLTER, -1, 0, 0, 0, 0, 0, {}},
        {"bolter", WEAPON_BOLTER, -1, 0, 0, 4, 0, 1, {14, 16}},
        {"bolter, 1 point", WEAPON_BOLTER, -1, 0, 0, 1, 0, 1, {14}},
        {"jammed bolter", WEAPON_BOLTER, -1, 0, 1, 4, 0, 1, {17}},
        {"flamer", WEAPON_FLAMER, 6, 0, 0, 4, 0, 1, {14, 18}},
        {"flamer with a reload", WEAPON_FLAMER, 3, 1, 0, 4, 0, 1, {14, 18, 19}},
        {"flamer, 1 point", WEAPON_FLAMER, 6, 0, 0, 1, 0, 1, {18}},
        {"cannon", WEAPON_CANNON, 10, 1, 0, 4, 0, 1, {14, 20, 16}},
        {"cannon with 4 rounds", WEAPON_CANNON, 4, 1, 0, 4, 0, 1, {14, 16, 19}},
        {"empty cannon", WEAPON_CANNON, 0, 0, 0, 4, 0, 1, {}},
        {"claws", WEAPON_CLAWS, 0, 0, 0, 4, 0, 1, {14}},
        {"hammer", WEAPON_HAMMER, 0, 0, 0, 4, 0, 1, {14, 18}},
        {"close assault", WEAPON_BOLTER, -1, 0, 0, 1, 0, 2, {14}},
        {"close assault, no points", WEAPON_BOLTER, -1, 0, 0, 0, 0, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SOLDIER &soldier = hall_soldier(c.weapon);
        soldier.ammo = c.ammo;
        soldier.reload_available = c.reload;
        soldier.jammed = c.jammed;
        soldier.ap = c.ap;
        squad_command_points = c.cp;
        fire_mode = c.mode;
        EXPECT_EQ(offered(), c.codes);
    }
}

TEST(ActionTable, OverwatchOffersOnlySwitchingItOff) {
    SOLDIER &soldier = hall_soldier(WEAPON_BOLTER);
    soldier.overwatch = 3;
    for (int mode : {0, 1, 2}) {
        fire_mode = mode;
        EXPECT_EQ(offered(), std::vector<int>{ACTION_OVERWATCH});
    }
}

TEST(ActionTable, AFreeShotIsOfferedWithoutPoints) {
    SOLDIER &soldier = hall_soldier(WEAPON_BOLTER);
    soldier.ap = 0;
    soldier.free_shot_after_move = 1;
    fire_mode = 1;
    EXPECT_EQ(offered(), std::vector<int>{ACTION_ATTACK});
}

TEST(ActionTable, ABlockedCellStopsTheLongerMoves) {
    hall_soldier(WEAPON_BOLTER);
    fixture_item(ITEM_CRATE, 6, 4, 1); // a crate two cells ahead
    EXPECT_EQ(possible(), (std::vector<int>{0, 1, 2, 4, 3, 5, 6, 7}));
    fixture_item(ITEM_CRATE, 6, 5, 1);
    EXPECT_EQ(possible(), (std::vector<int>{1, 2, 4, 3, 5, 6, 7}));
}

TEST(ActionTable, DiagonalMovesDoNotSqueezeBetweenCorners) {
    hall_soldier(WEAPON_BOLTER);
    set_logic_cell(current_mission_record(), 6, 5, LOGIC_VOID); // ahead
    set_logic_cell(current_mission_record(), 7, 6, LOGIC_VOID); // to his right
    std::vector<int> codes = possible();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_MOVE_FORWARD_RIGHT), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_MOVE_FORWARD_LEFT), 1);
}

TEST(ActionTable, DoorsInFront) {
    struct Case {
        const char *what;
        int state;
        int blocker; // 0 none, 1 soldier, 2 enemy, 3 crate, 4 flame
        int code;    // the door action possible, -1 none
    } cases[] = {
        {"closed", DOOR_CLOSED, 0, ACTION_OPEN_DOOR},
        {"open", DOOR_OPEN, 0, ACTION_CLOSE_DOOR},
        {"open with a soldier in it", DOOR_OPEN, 1, -1},
        {"open with an enemy in it", DOOR_OPEN, 2, -1},
        {"open with a crate in it", DOOR_OPEN, 3, -1},
        {"open with a flame in it", DOOR_OPEN, 4, ACTION_CLOSE_DOOR},
        {"destroyed", DOOR_DESTROYED, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        hall_soldier(WEAPON_BOLTER);
        int door = fixture_door(DOOR_KIND_NORMAL, 6, 5, c.state, DOOR_NORTH_SOUTH);
        if (c.blocker == 1)
            fixture_soldier(1, 6, 5, FACING_NORTH, WEAPON_BOLTER);
        if (c.blocker == 2)
            fixture_enemy(6, 5, BLIP_REVEALED, 0);
        if (c.blocker == 3)
            fixture_item(ITEM_CRATE, 6, 5, 0);
        if (c.blocker == 4)
            fixture_item(ITEM_FLAME, 6, 5, 0);
        EXPECT_EQ(find_door_in_front(0), door);
        std::vector<int> codes = possible();
        bool opens = std::count(codes.begin(), codes.end(), ACTION_OPEN_DOOR) > 0;
        bool closes = std::count(codes.begin(), codes.end(), ACTION_CLOSE_DOOR) > 0;
        EXPECT_EQ(opens, c.code == ACTION_OPEN_DOOR);
        EXPECT_EQ(closes, c.code == ACTION_CLOSE_DOOR);
    }
}

TEST(ActionTable, DoorsInFrontMustLieAcrossHisWay) {
    hall_soldier(WEAPON_BOLTER);
    fixture_door(DOOR_KIND_NORMAL, 6, 5, DOOR_CLOSED, DOOR_EAST_WEST);
    EXPECT_EQ(find_door_in_front(0), -1);
    int beside = fixture_door(DOOR_KIND_NORMAL, 7, 5, DOOR_CLOSED, DOOR_NORTH_SOUTH);
    EXPECT_EQ(find_door_in_front(0), beside);
    fixture_door(DOOR_KIND_NORMAL, 8, 5, DOOR_CLOSED, DOOR_NORTH_SOUTH); // two cells aside
    EXPECT_EQ(find_door_in_front(beside + 1), -1);
}

TEST(ActionTable, ItemsUnderfootAndTheExit) {
    SOLDIER &soldier = hall_soldier(WEAPON_BOLTER);
    int item = fixture_item(ITEM_DATA_CASE, 6, 6, 0);
    perform_offered_action(-1, 0, -1, -1); // a frame that acts on nothing refreshes the item
    EXPECT_EQ(item_underfoot, item);
    std::vector<int> codes = offered();
    EXPECT_EQ(codes.back(), ACTION_PICK_UP);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_ESCAPE), 0);

    // Claws never pick anything up.
    soldier.weapon = WEAPON_CLAWS;
    codes = offered();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_PICK_UP), 0);

    // The exit is offered in an escape mission, and possible only on a marker.
    soldier.weapon = WEAPON_BOLTER;
    current_mission_record().objective_type = OBJECTIVE_ESCAPE;
    codes = possible();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_ESCAPE), 0);
    fixture_marker(6, 6);
    codes = possible();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_ESCAPE), 1);
}

// Whatever part of the offer a frame goes through, the item under him is found: when nothing is
// done, as it lies; after a turn, still there; after a step off it, none.
TEST(ActionTable, PerformingFindsTheItemUnderfootWhateverTheOfferReaches) {
    struct CASE {
        const char *what;
        int weapon, fire_mode, overwatch, code, expected; // expected: 1 the item, 0 none
    };
    const CASE cases[] = {
        {"nothing done, the offer reaches the pick-up", WEAPON_BOLTER, 0, 0, -1, 1},
        {"nothing done, claws end the offer before it", WEAPON_CLAWS, 0, 0, -1, 1},
        {"nothing done in the fire mode", WEAPON_BOLTER, 1, 0, -1, 1},
        {"nothing done on overwatch", WEAPON_BOLTER, 0, 1, -1, 1},
        {"a turn", WEAPON_BOLTER, 0, 0, ACTION_TURN_RIGHT, 1},
        {"a step off it", WEAPON_BOLTER, 0, 0, ACTION_MOVE_FORWARD, 0},
    };
    for (const CASE &c : cases) {
        SOLDIER &soldier = hall_soldier(c.weapon);
        soldier.ap = 4;
        soldier.overwatch = c.overwatch;
        int item = fixture_item(ITEM_DATA_CASE, 6, 6, 0);
        fire_mode = c.fire_mode;
        item_underfoot = -1;
        perform_offered_action(c.code, 0, -1, -1);
        EXPECT_EQ(item_underfoot, c.expected ? item : -1) << c.what;
        fire_mode = 0;
    }
}

TEST(ActionTable, AttackTargetsMustBeSeenInTheCone) {
    SOLDIER &soldier = hall_soldier(WEAPON_BOLTER);
    fire_mode = 1;
    fixture_enemy(6, 1, BLIP_REVEALED, 0);
    update_squad_los();
    EXPECT_EQ(possible(6, 1), (std::vector<int>{14, 16}));
    EXPECT_EQ(possible(6, 2), (std::vector<int>{16}));  // nothing there
    EXPECT_EQ(possible(-3, 2), (std::vector<int>{16})); // off the map
    EXPECT_EQ(possible(0, 5), (std::vector<int>{16}));  // outside the cone

    // Claws strike the cell in front; with nothing there the mode goes back to moving.
    soldier.weapon = WEAPON_CLAWS;
    soldier.ammo = 0;
    update_squad_los();
    EXPECT_EQ(possible(6, 1), std::vector<int>{});
    EXPECT_EQ(fire_mode, 0);
}

// An item on a marker is no target to aim at in operate and protect-items missions, whatever
// its kind; in other missions only what can be destroyed is a target.
TEST(ActionTable, AimedAttacksSpareItemsOnMarkersOfOperateAndProtectMissions) {
    struct CASE {
        int objective, item, on_marker;
        bool target;
    };
    const CASE cases[] = {
        {OBJECTIVE_PROTECT_ITEMS, ITEM_CRATE, 1, false},
        {OBJECTIVE_PROTECT_ITEMS, ITEM_CRYO, 1, false},
        {OBJECTIVE_OPERATE_ITEMS, ITEM_TERMINAL, 1, false},
        {OBJECTIVE_OPERATE_ITEMS, ITEM_CRATE, 1, false},
        {OBJECTIVE_PROTECT_ITEMS, ITEM_CRATE, 0, true},
        {OBJECTIVE_RECOVER, ITEM_CRATE, 1, true},
        {OBJECTIVE_RECOVER, ITEM_TERMINAL, 1, true},
        {OBJECTIVE_RECOVER, ITEM_NEST_POD, 0, false},
    };
    for (const CASE &c : cases) {
        hall_soldier(WEAPON_BOLTER);
        fire_mode = 1;
        current_mission_record().objective_type = c.objective;
        fixture_item(c.item, 6, 3);
        if (c.on_marker)
            fixture_marker(6, 3);
        std::vector<int> codes = possible(6, 3);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ACTION_ATTACK), c.target ? 1 : 0)
            << c.objective << " " << c.item << " " << c.on_marker;
    }
}

TEST(ActionTable, CloseAssaultOnABulkhead) {
    SOLDIER &soldier = hall_soldier(WEAPON_BOLTER);
    soldier.defence = DEFENCE_CF;
    int door = fixture_door(DOOR_KIND_BULKHEAD, 6, 5, DOOR_CLOSED, DOOR_NORTH_SOUTH);
    update_squad_los();
    fire_mode = 2;
    EXPECT_EQ(possible(), std::vector<int>{ACTION_ATTACK});
    EXPECT_EQ(door_assault_target, door);
    soldier.ap = 1; // a blow on a door costs 2
    offered();
    EXPECT_EQ(door_assault_target, -1);
}

TEST(ActionTable, ADoorTargetDoesNotOutliveTheDoorInFront) {
    SOLDIER &first = hall_soldier(WEAPON_BOLTER);
    first.defence = DEFENCE_CF;
    int door = fixture_door(DOOR_KIND_BULKHEAD, 6, 5, DOOR_CLOSED, DOOR_NORTH_SOUTH);
    fixture_soldier(1, 2, 9, FACING_NORTH, WEAPON_BOLTER);
    int alien = fixture_enemy(2, 4, BLIP_REVEALED, FACING_SOUTH);
    update_squad_los();
    fire_mode = 2;
    offered();
    ASSERT_EQ(door_assault_target, door);
    // The next soldier has no door in front: his shot goes where he aims.
    select_soldier(1, 0, 0);
    fire_mode = 1;
    EXPECT_EQ(possible(2, 4).front(), ACTION_ATTACK);
    EXPECT_EQ(door_assault_target, -1);
    ACTION_PLACE place;
    ASSERT_TRUE(check_soldier_action(ACTION_ATTACK, 2, 4, &place));
    EXPECT_EQ(place.target_x, enemies[alien].x);
    EXPECT_EQ(place.target_y, enemies[alien].y);
}

TEST(ActionTable, ReachMaskMarksThePlacedIcons) {
    hall_soldier(WEAPON_BOLTER);
    process_soldier_actions(0);
    EXPECT_EQ(is_outside_reach_mask(6, 5), 0);  // move forward
    EXPECT_EQ(is_outside_reach_mask(6, 2), 0);  // four cells ahead
    EXPECT_EQ(is_outside_reach_mask(8, 8), 1);  // no icon
    EXPECT_EQ(is_outside_reach_mask(20, 6), 1); // out of reach
    EXPECT_EQ(is_outside_reach_mask(6, 7), 0);  // move back
}

// Where the icon of `code` sits on the screen for the hall soldier (view at 0, 0).
void point_mouse_at(int cell_x, int cell_y) {
    input.mouse_x = cell_x * 20 + 31 + 8;
    input.mouse_y = cell_y * 20 + 9 + 8;
}

// Frames with the mouse resting where it is; true when the last one showed a tooltip.
bool tooltip_after(int frames) {
    for (int k = 0; k < frames; ++k) {
        hover_text_active = 0;
        process_soldier_actions(1);
    }
    return hover_text_active == 1;
}

TEST(ActionTable, TooltipAfterTheMouseHasRested) {
    hall_soldier(WEAPON_BOLTER);
    OPTIONS.framerate = 1;
    point_mouse_at(6, 5); // move forward
    EXPECT_FALSE(tooltip_after(26));
    EXPECT_TRUE(tooltip_after(1));
    EXPECT_EQ(hovered_action, ACTION_MOVE_FORWARD);
    EXPECT_NE(hover_text.find("@ 1"), std::string::npos) << hover_text;
    // Another icon starts the count again.
    point_mouse_at(5, 6); // turn left
    EXPECT_FALSE(tooltip_after(1));
    EXPECT_EQ(hovered_action, ACTION_TURN_LEFT);
    // Off every icon the count is lost.
    point_mouse_at(0, 0);
    EXPECT_FALSE(tooltip_after(1));
    EXPECT_EQ(action_hover_frames, 0);
    input.mouse_x = input.mouse_y = 0;
}

TEST(ActionTable, HoldToConfirmRunsAfterFiftyFrames) {
    SOLDIER &soldier = hall_soldier(WEAPON_HAMMER);
    soldier.defence = DEFENCE_SS;
    fire_mode = 1;
    OPTIONS.actionbar = 2;
    point_mouse_at(6, 7);       // self destruction sits behind him
    process_soldier_actions(1); // the mouse comes to rest on the icon
    input.mouse_buttons = 1;
    const int before = stat_self_destructions_hammer;
    int frames = 0;
    while (frames < 60 && stat_self_destructions_hammer == before) {
        process_soldier_actions(1);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(hold_progress, 0);

    // Letting go early cancels.
    hall_soldier(WEAPON_HAMMER);
    fire_mode = 1;
    point_mouse_at(6, 7);
    process_soldier_actions(1);
    input.mouse_buttons = 1;
    for (int k = 0; k < 20; ++k)
        process_soldier_actions(1);
    EXPECT_EQ(hold_progress, 40);
    input.mouse_buttons = 0;
    process_soldier_actions(1);
    EXPECT_EQ(hold_progress, 0);
    EXPECT_EQ(stat_self_destructions_hammer, before + 1);

    // With the arrow keys on, a held arrow does not make the button count as held on the icon.
    hall_soldier(WEAPON_HAMMER);
    fire_mode = 1;
    OPTIONS.arrowmove = 1;
    input_latch = 1;
    point_mouse_at(0, 0);
    input.keys[KEY_UP] = 1;
    input.mouse_buttons = 1;
    for (int k = 0; k < 60; ++k)
        process_soldier_actions(1);
    input.keys[KEY_UP] = 0;
    input.mouse_buttons = 0;
    OPTIONS.arrowmove = 0;
    EXPECT_EQ(stat_self_destructions_hammer, before + 1);
    EXPECT_EQ(hold_progress, 0);
    input.mouse_x = input.mouse_y = 0;
}

TEST(ActionTable, TheOfferEndsWithTheLastSoldierBlowingHimselfUp) {
    // A flamer who could still reload is the last soldier: once he is gone nobody is selected
    // and nothing more may be offered.
    SOLDIER &soldier = hall_soldier(WEAPON_FLAMER);
    soldier.ammo = 3;
    soldier.reload_available = 1;
    fire_mode = 1;
    OPTIONS.actionbar = 50;
    point_mouse_at(6, 7);
    process_soldier_actions(1);
    input.mouse_buttons = 1;
    for (int frame = 0; frame < 3 && soldier.status == SOLDIER_ON_MAP; ++frame)
        EXPECT_EQ(process_soldier_actions(1), 0);
    input.mouse_buttons = 0;
    input.mouse_x = input.mouse_y = 0;
    EXPECT_EQ(soldier.status, SOLDIER_DEAD);
    EXPECT_EQ(selected_soldier, -1);
}

TEST(ActionTable, ArrowKeysChooseMoves) {
    struct Case {
        bool up, down, left, right;
        int x, y, facing; // where he ends up, -1 x: nothing happened
    } cases[] = {
        {true, false, false, true, 7, 5, FACING_NORTH},
        {true, false, false, false, 6, 5, FACING_NORTH},
        {false, false, false, true, 6, 6, FACING_EAST},
        {false, true, false, false, 6, 7, FACING_NORTH},
        {true, false, true, true, 6, 6, FACING_NORTH}, // UP with both sides chooses nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
        hall_soldier(WEAPON_BOLTER);
        OPTIONS.arrowmove = 1;
        input.keys[KEY_UP] = c.up;
        input.keys[KEY_DOWN] = c.down;
        input.keys[KEY_LEFT] = c.left;
        input.keys[KEY_RIGHT] = c.right;
        input_latch = 0; // the frame loop frees it once nothing is held
        process_soldier_actions(1);
        input.keys[KEY_UP] = input.keys[KEY_DOWN] = input.keys[KEY_LEFT] = input.keys[KEY_RIGHT] =
            0;
        const SOLDIER &soldier = current_soldier(0);
        EXPECT_EQ(soldier.x, c.x);
        EXPECT_EQ(soldier.y, c.y);
        EXPECT_EQ(soldier.facing, c.facing);
    }
}

} // namespace
