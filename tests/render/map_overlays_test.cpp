// Units, overlays and markers probed on a small board: a soldier's facing and kit, shadows,
// aliens and blips by what the squad sees, the vision squares, numbers, target icons in the
// dark and the action icons and markers.
#include "render/map_overlays.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "core/options.h"
#include "core/platform.h"
#include "core/recording.h"
#include "render/action_icons.h"
#include "render/map_view.h"
#include "render/mission_graphics.h"
#include "render/presentation.h"
#include "render/sprites.h"
#include "render/window.h"
#include "tactics/blips.h"
#include "tactics/enemies.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tests/render/map_fixture.h"

namespace {

constexpr int GREY = rgb(100, 100, 100), RED = rgb(200, 0, 0), BLUE = rgb(0, 0, 200);
constexpr int GREEN = rgb(0, 200, 0), WHITE = rgb(255, 255, 255), BLACK = 0;

int red(int c) {
    return getr32(c);
}

// A test puts probe sprites into the tables the drawing code reads, sets up soldiers and enemies,
// calls one draw function and reads back_buffer. The buffer starts black, so black means that
// nothing was drawn there. Draws add up until the test clears the buffer.
class MapOverlays : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        fixture_map({"..........", "..........", "..........", "..........", ".........."});
    }
};

TEST_F(MapOverlays, SoldierTurnsWithHisFacingAndWearsHisKit) {
    struct CASE {
        int facing, nose_dx, nose_dy; // a point of the body's marked top edge, from the origin
    };
    const CASE cases[] = {
        {FACING_NORTH, 11, 1}, {FACING_EAST, 20, 11}, {FACING_SOUTH, 11, 20}, {FACING_WEST, 1, 11}};
    place(soldier_sprites[3], probe_sprite(22, 22, GREY, RED));
    place(soldier_sprites[11 + DEFENCE_PS], probe_sprite(22, 22, BLUE, -1, 9)); // a 4 x 4 dot
    OPTIONS.charshadows = 0;
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, 0);
        SOLDIER &s = fixture_soldier(1, 3, 2, c.facing);
        s.defence = DEFENCE_PS;
        draw_soldiers(-1);
        EXPECT_EQ(pixel(ox(3) + c.nose_dx, oy(2) + c.nose_dy), RED) << c.facing;
        // The mirrored point must show the body's grey: facing north the nose is at (11, 1) and
        // this probe at (11, 21).
        EXPECT_EQ(pixel(ox(3) + 22 - c.nose_dx, oy(2) + 22 - c.nose_dy), GREY) << c.facing;
        EXPECT_EQ(pixel(ox(3) + 11, oy(2) + 11), BLUE);
    }
    // The value is an item's index, so 0 means that he carries item 0.
    current_soldier(1).carried_item = 0; // a soldier carrying an item puts his shield away
    // No clearing is needed, since the body itself paints over the old blue dot.
    draw_soldiers(-1);
    EXPECT_EQ(pixel(ox(3) + 11, oy(2) + 11), GREY);
    clear_to_color(back_buffer, 0);
    draw_soldiers(1); // left out
    EXPECT_EQ(pixel(ox(3) + 11, oy(2) + 11), BLACK);
}

TEST_F(MapOverlays, ShadowsAreFaintAndFollowTheOption) {
    // Just the shadow's slot gets a picture, so the faint white, 255 * 30 / 100 = 76, is the
    // shadow alone.
    place(soldier_sprites[5], probe_sprite(22, 22, WHITE));
    fixture_soldier(0, 1, 1);
    OPTIONS.charshadows = 1;
    draw_soldiers(-1);
    EXPECT_NEAR(red(pixel(ox(1) + 11, oy(1) + 11)), 255 * 30 / 100, 2);
    clear_to_color(back_buffer, 0);
    OPTIONS.charshadows = 0;
    draw_soldiers(-1);
    EXPECT_EQ(pixel(ox(1) + 11, oy(1) + 11), BLACK);
}

TEST_F(MapOverlays, OverwatchMarkerAndMoveGroupMarker) {
    // The red value tells the frames apart: frame 5 is 10 * 5 + 10 = 60.
    for (int k = 0; k < 8; k++)
        place(overwatch_marker_sprites[k], probe_sprite(22, 22, rgb(10 * k + 10, 0, 0), -1, 2));
    place(group_marker_sprite, probe_sprite(13, 13, GREEN));
    SOLDIER &s = fixture_soldier(2, 4, 3);
    s.overwatch = 3;
    tick_counter = 4; // frame (4 / 1) / 2 + 3 = 5
    move_group_flags[2] = 1;
    selected_soldier = 0;
    draw_soldiers(-1);
    // Offset (3, 3) lies inside the overwatch marker but before the group marker, which starts at
    // (4, 5).
    EXPECT_EQ(pixel(ox(4) + 3, oy(3) + 3), rgb(60, 0, 0));
    EXPECT_EQ(pixel(ox(4) + 4 + 6, oy(3) + 5 + 6), GREEN); // over the overwatch marker
    selected_soldier = 2; // the selected soldier shows no group marker
    // The overwatch marker is painted again over the earlier green, so the green would return only
    // if the group marker were drawn.
    draw_soldiers(-1);
    EXPECT_EQ(pixel(ox(4) + 4 + 6, oy(3) + 5 + 6), rgb(60, 0, 0));
    // The flags are global, so this one is cleared for the tests that follow.
    move_group_flags[2] = 0;
}

TEST_F(MapOverlays, HeadSweepStepsOnlyInThePlayerPhaseAndDecaysOffOverwatch) {
    SOLDIER &s = fixture_soldier(0, 1, 1);
    s.overwatch = 1;
    s.head_angle = 0;
    s.head_target_angle = 6;
    s.fired_on_overwatch = 1; // no new target is drawn
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 1);
    // The enemy's turn, and below it a running animation, must each hold the head still at 1.
    ai_turn = 1;
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 1);
    ai_turn = 0;
    animation_in_progress = 1;
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 1);
    animation_in_progress = 0;
    s.overwatch = 0;
    // The head loses half its angle per draw in whole numbers: 12 - 6 = 6, then 6 - 3 = 3, while
    // the target drops to 0 at once.
    s.head_angle = 12;
    s.head_target_angle = -20; // off overwatch: halves towards the target, then towards 0
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 6);
    EXPECT_EQ(s.head_target_angle, 0);
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 3);
    s.head_angle = 1; // half of 1 is 0: it stays
    draw_soldiers(-1);
    EXPECT_EQ(s.head_angle, 1);
}

TEST_F(MapOverlays, AliensShowOnlyInSightWithTheirShadowOnPlainFloor) {
    // The slot is three per kind plus the variant, here kind 1 and variant 2, matching the fields
    // set below.
    place(enemy_sprites[3 * 1 + 2], probe_sprite(22, 22, GREY, RED, 4));
    place(decal_sprites[8 * DECAL_ROW_SOOT + 2], probe_sprite(22, 22, WHITE));
    OPTIONS.charshadows = 1;
    int e = fixture_enemy(5, 2, BLIP_REVEALED, FACING_SOUTH);
    enemies[e].kind = 1;
    enemies[e].sprite_variant = 2;
    draw_enemies(-1);
    EXPECT_EQ(pixel(ox(5) + 11, oy(2) + 11), BLACK);
    see(5, 2);
    draw_enemies(-1);
    // The nose covers rows 4 to 6 of the sprite. Turned south it lands on rows 15 to 17, so 16 is
    // its middle and 5 is plain body.
    EXPECT_EQ(pixel(ox(5) + 11, oy(2) + 16), RED); // facing south: the nose at the bottom
    EXPECT_EQ(pixel(ox(5) + 11, oy(2) + 5), GREY);
    EXPECT_NEAR(red(pixel(ox(5) + 1, oy(2) + 1)), 255 * 30 / 100, 2); // the shadow around it
    clear_to_color(back_buffer, 0);
    // The argument names an enemy to leave out, so the cleared buffer stays black.
    draw_enemies(e);
    EXPECT_EQ(pixel(ox(5) + 11, oy(2) + 5), BLACK);
    set_logic_cell(fixture_mission(), 5, 2, LOGIC_AIR_VENT); // no shadow in a vent
    draw_enemies(-1);
    EXPECT_EQ(pixel(ox(5) + 1, oy(2) + 1), BLACK);
    EXPECT_EQ(pixel(ox(5) + 11, oy(2) + 5), GREY);
}

TEST_F(MapOverlays, BlipsSpreadOverFreeCellsOutOfSightAndRevealedAliensDoNot) {
    // . floor, # void, t tunnel: the blip at (2, 2) spreads north, east and south-west only.
    fixture_map({"#####", "##.##", "#..t#", "#.###", "#####"});
    place(blip_sprites[0], probe_sprite(22, 22, GREY));
    place(blip_sprites[1], probe_sprite(22, 22, RED));
    place(blip_sprites[2], probe_sprite(22, 22, BLUE));
    round_number = 2;
    OPTIONS.blipvisibility = 1;
    int blip = fixture_enemy(2, 2, 2);
    enemies[blip].gather_amount = 1; // 1 + (1 x 2) mod 2: sprite 1
    see(1, 2);                       // the west neighbour is seen: no spread there
    draw_blips();
    // The count is of blips, not of the cells they spread over.
    EXPECT_EQ(blips_drawn_this_frame, 1);
    // Red is expected on the blip's own cell, to the north and to the south-west. The west cell is
    // seen, the east one is a tunnel, and (2, 3) and (1, 1) are void.
    const struct {
        int x, y, want;
    } cells[] = {{2, 2, RED},   {2, 1, RED},   {1, 3, RED},  {1, 2, BLACK},
                 {3, 2, BLACK}, {2, 3, BLACK}, {1, 1, BLACK}};
    for (auto c : cells)
        EXPECT_EQ(pixel(ox(c.x) + 11, oy(c.y) + 11), c.want) << c.x << "," << c.y;
    EXPECT_EQ(ai_turn, 0);
    clear_to_color(back_buffer, 0);
    // Sprite 0 is the grey one, and the cell to the north must now stay empty.
    enemies[blip].amount = BLIP_REVEALED; // out of sight: the out-of-sight picture, not spread
    draw_blips();
    EXPECT_EQ(pixel(ox(2) + 11, oy(2) + 11), GREY);
    EXPECT_EQ(pixel(ox(2) + 11, oy(1) + 11), BLACK);
}

TEST_F(MapOverlays, BlipsHiddenByTheOptionTheScannerModeOrTheirWakeUpRound) {
    // Both pictures are red, so the check holds whichever of the two the blip uses.
    place(blip_sprites[1], probe_sprite(22, 22, RED));
    place(blip_sprites[2], probe_sprite(22, 22, RED));
    struct CASE {
        int visibility, scanner_mode, wakeup_round, shown;
    };
    // The first row is the plain visible case. The others change the option, the scanner mode (2
    // and 3 hide, 1 does not) or the wake-up round, where 2 has not come yet.
    const CASE cases[] = {{1, 0, 1, 1}, {0, 0, 1, 0}, {1, 2, 1, 0},
                          {1, 3, 1, 0}, {1, 1, 1, 1}, {1, 0, 2, 0}};
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, 0);
        OPTIONS.blipvisibility = c.visibility;
        fixture_mission().scanner_mode = c.scanner_mode;
        // An x of -1 takes an enemy off the board, so the blip of the previous case cannot be the
        // one found.
        for (ENEMY &enemy : enemies)
            enemy.x = -1;
        int e = fixture_enemy(4, 4, 3);
        enemies[e].wakeup_round = c.wakeup_round;
        draw_blips();
        EXPECT_EQ(pixel(ox(4) + 11, oy(4) + 11) == RED, c.shown == 1)
            << c.visibility << " mode " << c.scanner_mode << " wakes " << c.wakeup_round;
    }
}

TEST_F(MapOverlays, SelectedSoldiersVisionOverridesTheSquadsAndFollowsHisSwitches) {
    // The picture tells the level: green for seen, red for in the cone, white for overwatch.
    for (int k = 0; k < 3; k++)
        place(status_squares[k], probe_sprite(18, 18, k == 0 ? GREEN : k == 1 ? RED : WHITE));
    SOLDIER &own = fixture_soldier(0, 0, 0);
    SOLDIER &other = fixture_soldier(1, 9, 4);
    selected_soldier = 0;
    own.show_los = own.show_lof = other.show_los = other.show_lof = 1;
    own.vision[1 * MAP_SIZE + 1] = VISION_SEEN;
    other.vision[1 * MAP_SIZE + 1] = VISION_IN_CONE; // his higher level loses to the selected one
    other.vision[2 * MAP_SIZE + 1] = VISION_IN_CONE;
    own.vision[3 * MAP_SIZE + 1] = VISION_OVERWATCH; // without the range switch: in the cone
    other.show_los = 0;
    other.vision[4 * MAP_SIZE + 1] = VISION_SEEN; // his seen-only cells are switched off
    draw_squad_vision(-1, 0, 0);
    // The selected soldier's squares are laid at 60 %, 200 * 60 / 100 = 120, and the others' at 20
    // %, giving 40. Green here means that his own lower level won over the other's cone.
    EXPECT_NEAR(getg32(pixel(ox(1) + 10, oy(1) + 10)), 200 * 60 / 100, 2);
    EXPECT_NEAR(getr32(pixel(ox(2) + 10, oy(1) + 10)), 200 * 20 / 100, 2);
    EXPECT_NEAR(getr32(pixel(ox(3) + 10, oy(1) + 10)), 200 * 60 / 100, 2);
    // A white square would leave green as well, so 0 proves that the red one was used.
    EXPECT_EQ(getg32(pixel(ox(3) + 10, oy(1) + 10)), 0);
    EXPECT_EQ(pixel(ox(4) + 10, oy(1) + 10), BLACK);
    EXPECT_EQ(pixel(ox(1) + 1, oy(1) + 1), BLACK); // squares lie 2 pixels inside the cell
    selected_soldier = -1;
    clear_to_color(back_buffer, 0);
    draw_squad_vision(-1, 0, 0);
    EXPECT_EQ(pixel(ox(1) + 10, oy(1) + 10), BLACK);
}

TEST_F(MapOverlays, NumbersByStateAndNeverTheSelectedSoldiers) {
    struct CASE {
        int overwatch, jammed, ap, command_points, want;
    };
    // The rows go down in precedence: overwatch wins over a jam, and a jam wins over action
    // points. With no points left the number is dark grey, or lighter while the squad has command
    // points; otherwise it is white.
    const CASE cases[] = {{1, 1, 0, 0, rgb(255, 255, 0)},
                          {0, 1, 4, 0, rgb(255, 0, 0)},
                          {0, 0, 0, 0, rgb(85, 85, 85)},
                          {0, 0, 0, 2, rgb(170, 170, 170)},
                          {0, 0, 3, 0, WHITE}};
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, GREY);
        SOLDIER &s = fixture_soldier(3, 2, 2);
        s.overwatch = c.overwatch;
        s.jammed = c.jammed;
        s.ap = c.ap;
        squad_command_points = c.command_points;
        selected_soldier = -1;
        draw_marine_numbers(-1, -1, -1);
        bool coloured = false, outlined = false;
        // The digits' exact pixels depend on the font, so the whole box is searched. The grey
        // background differs from the wanted colours and from the black outline.
        for (int y = oy(2); y < oy(2) + 16; y++)
            for (int x = ox(2); x < ox(2) + 22; x++) {
                coloured |= pixel(x, y) == c.want;
                outlined |= pixel(x, y) == BLACK;
            }
        EXPECT_TRUE(coloured && outlined) << c.overwatch << c.jammed << c.ap;
        clear_to_color(back_buffer, GREY);
        selected_soldier = 3;
        draw_marine_numbers(-1, -1, -1);
        EXPECT_EQ(pixel(ox(2) + 11, oy(2) + 8), GREY);
    }
}

TEST_F(MapOverlays, TargetIconsOnlyInTheDarkAndForWeaponsThatShoot) {
    place(target_icon_sprites[0], probe_sprite(13, 13, GREEN));
    place(target_icon_sprites[1], probe_sprite(13, 13, RED));
    struct CASE {
        int weapon, ammo, light, level, want;
    };
    // The limit is 100, so light 20 is dark and 200 gives no icon. A cell in the cone gets icon 1,
    // a merely seen one icon 0. The bolter shows its icon with ammunition -1, while the flamer
    // needs some left.
    const CASE cases[] = {
        {WEAPON_BOLTER, -1, 20, VISION_IN_CONE, RED}, {WEAPON_BOLTER, -1, 20, VISION_SEEN, GREEN},
        {WEAPON_BOLTER, -1, 200, VISION_IN_CONE, 0},  {WEAPON_FLAMER, 3, 20, VISION_SEEN, GREEN},
        {WEAPON_FLAMER, 0, 20, VISION_SEEN, 0},       {WEAPON_CANNON, 10, 20, VISION_SEEN, 0},
        {WEAPON_HAMMER, 0, 20, VISION_SEEN, 0},
    };
    OPTIONS.target_icons_in_darkness = 100;
    for (const CASE &c : cases) {
        clear_to_color(back_buffer, 0);
        SOLDIER &s = fixture_soldier(0, 1, 1, FACING_EAST, c.weapon);
        s.ammo = c.ammo;
        selected_soldier = 0;
        for (ENEMY &enemy : enemies)
            enemy.x = -1;
        fixture_enemy(5, 1);
        s.vision[5 * MAP_SIZE + 1] = c.level;
        // The test paints the lightmap directly, so the light at the target is exactly the case's
        // value without a build.
        clear_to_color(lightmap, rgb(c.light, c.light, c.light));
        draw_target_icons_on_screen();
        EXPECT_EQ(pixel(ox(5) + 11, oy(1) + 10), c.want) << c.weapon << " light " << c.light;
    }
}

TEST_F(MapOverlays, TargetIconsOverClosedDoorsAndBreakableItems) {
    place(target_icon_sprites[1], probe_sprite(13, 13, RED));
    OPTIONS.target_icons_in_darkness = 100;
    SOLDIER &s = fixture_soldier(0, 0, 0);
    selected_soldier = 0;
    fixture_door(DOOR_KIND_NORMAL, 2, 0);
    fixture_door(DOOR_KIND_NORMAL, 3, 0, DOOR_OPEN);
    int wrecked = fixture_item(ITEM_TERMINAL, 4, 0);
    fixture_mission().items[wrecked].frame = ITEM_WRECKED_FRAME;
    fixture_item(ITEM_CRATE, 5, 0);
    for (int x = 2; x <= 5; x++)
        s.vision[x * MAP_SIZE] = VISION_IN_CONE;
    // SetUp left the lightmap black, so all four cells are dark and the objects alone decide: the
    // closed door and the crate get an icon, the open door and the wrecked terminal none.
    draw_target_icons_on_screen();
    const int want[] = {RED, BLACK, BLACK, RED};
    for (int x = 2; x <= 5; x++)
        EXPECT_EQ(pixel(ox(x) + 11, oy(0) + 10), want[x - 2]) << x;
}

TEST_F(MapOverlays, ActionIconsTurnWithTheSoldierSaveTheUnturnedOnes) {
    place(action_icons[3], probe_sprite(20, 20, GREY, RED));
    place(action_icons[8], probe_sprite(20, 20, GREY, BLUE));
    place(action_icons[43], probe_sprite(20, 20, GREEN));
    SOLDIER &s = fixture_soldier(0, 5, 5, FACING_EAST);
    selected_soldier = 0;
    draw_action_icon_on_screen(3, 0, 100, 100, 1, 0);
    EXPECT_EQ(pixel(119, 110), RED); // turned east: the top edge on the right
    draw_action_icon_on_screen(8, 0, 200, 100, 1, 0);
    EXPECT_EQ(pixel(210, 100), BLUE); // unturned
    draw_action_icon_on_screen(3, 0, 300, 100, 1, 50);
    // The last argument of 50 halves the colour over black, 200 * 50 / 100 = 100; with 0 the icon
    // was drawn in full.
    EXPECT_NEAR(red(pixel(319, 110)), 100, 1);
    // 625 + 20 = 645 passes the width of 640, and the icon is dropped whole: even x = 630, which
    // is on the screen, stays black.
    draw_action_icon_on_screen(3, 0, 625, 100, 1, 0); // would cross the screen's edge
    EXPECT_EQ(pixel(630, 110), BLACK);
    s.overwatch = 1; // on overwatch every icon but the overwatch one shows as 43
    draw_action_icon_on_screen(3, 0, 400, 100, 1, 0);
    EXPECT_EQ(pixel(410, 110), GREEN);
}

TEST_F(MapOverlays, FlamerShotPreviewsItsAreaInFlameFrames) {
    // All four frames look alike, so the result does not depend on which one the animation shows.
    for (int f = 0; f < 4; f++)
        place(object_sprites[f], probe_sprite(22, 22, WHITE));
    place(action_icons[14], probe_sprite(20, 20, GREY));
    fixture_soldier(0, 5, 5, FACING_NORTH, WEAPON_FLAMER);
    selected_soldier = 0;
    draw_action_icon_on_screen(14, 0, 200, 200, 1, 0);
    // Three by three cells centred 20 pixels north of the icon, a third opaque.
    EXPECT_NEAR(red(pixel(200 - 20 + 5, 180 - 20 + 5)), 255 * 33 / 100, 2);
    // The sprites are 22 pixels wide on cells of 20, so neighbours overlap by 2; an offset of 5
    // stays clear of the doubled strips.
    EXPECT_NEAR(red(pixel(200 + 20 + 5, 180 + 20 + 5)), 255 * 33 / 100, 2);
    // This cell belongs to the area too, yet the grey is pure, so the icon lies over the flames.
    EXPECT_EQ(pixel(200 + 10, 200 + 10), GREY);
    EXPECT_EQ(pixel(200 - 40 + 5, 180 + 5), BLACK);
}

TEST_F(MapOverlays, ActionMarkersByActionAndNoneOnOverwatch) {
    place(action_marker_sprites[0], probe_sprite(20, 20, GREY, RED));
    place(action_marker_sprites[1], probe_sprite(20, 20, BLUE));
    SOLDIER &s = fixture_soldier(0, 5, 5, FACING_SOUTH);
    selected_soldier = 0;
    // Action 0 uses marker 0, which turns with the soldier, and action 24 uses marker 1.
    draw_action_marker_on_screen(0, 100, 100, 0);
    EXPECT_EQ(pixel(110, 119), RED); // turned south
    draw_action_marker_on_screen(24, 200, 100, 0);
    EXPECT_EQ(pixel(210, 110), BLUE);
    s.overwatch = 1;
    draw_action_marker_on_screen(24, 300, 100, 0);
    EXPECT_EQ(pixel(310, 110), BLACK);
}

} // namespace

namespace {

TEST_F(MapOverlays, GhostsOfARecordingShimmerAboutTheirOpacity) {
    place(soldier_sprites[3], probe_sprite(22, 22, WHITE));
    place(soldier_sprites[11 + DEFENCE_PS], probe_sprite(22, 22, RED, -1, 9));
    fixture_deployment(1, 1);
    fixture_deployment(2, 1);
    clear_ghost_table();
    // The first index is the round less one, so round_number 3 reads row 2. The second matches a
    // deployment; two were made above, so the third entry must not appear.
    ghost_positions[2][0] = {4, 2, FACING_EAST, WEAPON_BOLTER, DEFENCE_PS};
    ghost_positions[2][1] = {6, 2, FACING_EAST, WEAPON_BOLTER, DEFENCE_PS};
    ghost_positions[2][2] = {8, 2, FACING_EAST, WEAPON_BOLTER, DEFENCE_PS}; // no third spawn
    round_number = 3;
    OPTIONS.ghost_transparency = 40;
    ghost_replay = 0;
    draw_soldiers(-1);
    EXPECT_EQ(pixel(ox(4) + 3, oy(2) + 3), BLACK);
    ghost_replay = 1;
    for (int frame = 0; frame < 20; frame++) {
        clear_to_color(back_buffer, 0);
        draw_soldiers(-1);
        // 40 % give or take 10, and never the shield (kit 1).
        EXPECT_NEAR(red(pixel(ox(4) + 3, oy(2) + 3)), 255 * 40 / 100, 26);
        // The kit's red is 200 and the body's 255, so equal readings mean that the kit was not
        // drawn over the body.
        EXPECT_EQ(red(pixel(ox(4) + 11, oy(2) + 11)), red(pixel(ox(4) + 3, oy(2) + 3)));
        EXPECT_GT(red(pixel(ox(6) + 3, oy(2) + 3)), 0);
        EXPECT_EQ(pixel(ox(8) + 3, oy(2) + 3), BLACK);
    }
    OPTIONS.ghost_transparency = 3; // nothing to shimmer by: steady
    draw_soldiers(-1);
    // Replay flag and table are global and would draw ghosts in later tests.
    ghost_replay = 0;
    clear_ghost_table();
}

} // namespace

namespace {

struct ENEMY_STATE {
    int x, y, amount, kind;
    bool operator==(const ENEMY_STATE &o) const {
        return x == o.x && y == o.y && amount == o.amount && kind == o.kind;
    }
};

// A blip in sight and a whole frame, drawn or not: the enemy table and the next roll after it.
std::vector<ENEMY_STATE> frame_with_a_blip_in_sight(int drawn) {
    // Both runs start from the same fixture call, so a difference in the result can only come from
    // drawing.
    start_fixture(5);
    fixture_room(0, 0, 12, 6);
    SOLDIER &s = fixture_soldier(0, 2, 2, FACING_EAST);
    for (int x = 2; x <= 9; x++)
        s.vision[x * MAP_SIZE + 2] = VISION_IN_CONE;
    fixture_enemy(6, 2, 3);
    fixture_enemy(11, 5, 2); // out of sight: stays a blip
    // Kept and put back below, so that what the registration changes does not outlive this frame.
    PRESENTATION saved = presentation;
    presentation_enabled = drawn;
    if (drawn)
        register_render_presentation();
    render_layers(0, 20, 0);
    presentation = saved;
    presentation_enabled = 0;
    std::vector<ENEMY_STATE> table;
    for (const ENEMY &e : enemies)
        table.push_back({e.x, e.y, e.amount, e.kind});
    // The next roll goes in as a last row. If drawing used up a game roll, the tables would differ
    // here even with equal enemies.
    table.push_back({game_rand(), 0, 0, 0});
    return table;
}

TEST_F(MapOverlays, BlipsInSightAreRevealedAlikeWhetherTheFrameIsDrawnOrNot) {
    std::vector<ENEMY_STATE> headless = frame_with_a_blip_in_sight(0);
    // Checked before the second run, which sets the global enemy table up again.
    EXPECT_EQ(enemies[0].amount, BLIP_REVEALED);
    EXPECT_EQ(enemies[1].amount, 2);
    std::vector<ENEMY_STATE> drawn = frame_with_a_blip_in_sight(1);
    EXPECT_TRUE(headless == drawn);
}

} // namespace

namespace {

TEST_F(MapOverlays, TheHeadSweepPicksNewTargetsWithoutTheGamesDice) {
    SOLDIER &s = fixture_soldier(0, 4, 2, FACING_SOUTH);
    s.overwatch = 2;
    game_srand(11);
    int expected = game_rand();
    // Reading the expected roll used it up, so the same seed is set again before the frames are
    // drawn.
    game_srand(11);
    bool turned = false;
    for (int frame = 0; frame < 2000; frame++) {
        draw_soldiers(-1);
        turned |= s.head_angle != 0;
        EXPECT_LE(std::abs(s.head_target_angle), 12);
    }
    // Without this the test would also pass if the head never moved and no target was ever picked.
    EXPECT_TRUE(turned);
    EXPECT_EQ(game_rand(), expected);
}

} // namespace
