// Carrying out actions: payment, moves alone and in a group, undo, and the special actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/sound.h"
#include "core/stats.h"
#include "tactics/action_table.h"
#include "tactics/actions.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/presentation.h"
#include "tests/tactics/scripted_player.h"

namespace {

// A corridor 3 cells wide running north, with soldier 0 selected at its south end.
SOLDIER &corridor_soldier(int weapon = WEAPON_BOLTER) {
    start_fixture();
    std::vector<std::string> rows(20, "#...#");
    fixture_map(rows);
    fixture_soldier(0, 2, 18, FACING_NORTH, weapon);
    select_soldier(0, 0, 0);
    update_squad_los();
    return current_soldier(0);
}

TEST(Actions, PointsArePaidActionPointsFirst) {
    SOLDIER &soldier = corridor_soldier();
    soldier.ap = 2;
    squad_command_points = 3;
    sound_volumes[SOUND_NO_MORE_AP] = 0;
    ASSERT_EQ(perform_offered_action(ACTION_MOVE_FORWARD_4, 0, -1, -1), 1);
    EXPECT_EQ(soldier.y, 14);
    EXPECT_EQ(soldier.ap, 0);
    EXPECT_EQ(squad_command_points, 1);
    EXPECT_EQ(sound_volumes[SOUND_NO_MORE_AP], 255); // he ran out of action points on the way
    EXPECT_EQ(soldier.free_shot_after_move, 1);
    EXPECT_EQ(multi_step_move, 0); // the walk is over
}

TEST(Actions, PaymentTable) {
    struct Case {
        int ap, cp, points;
        int ap_after, cp_after;
    } cases[] = {
        {4, 0, 1, 3, 0}, {1, 2, 2, 0, 1}, {0, 3, 2, 0, 1}, {2, 2, 4, 0, 0}, {3, 1, 0, 3, 1},
    };
    for (const Case &c : cases) {
        corridor_soldier();
        current_soldier(0).ap = c.ap;
        squad_command_points = c.cp;
        pay_action_points(0, c.points);
        EXPECT_EQ(current_soldier(0).ap, c.ap_after);
        EXPECT_EQ(squad_command_points, c.cp_after);
    }
}

TEST(Actions, UndoOfALoneMove) {
    SOLDIER &soldier = corridor_soldier();
    soldier.ap = 2;
    squad_command_points = 2;
    ASSERT_EQ(perform_offered_action(ACTION_MOVE_FORWARD_3, 0, -1, -1), 1);
    EXPECT_EQ(soldier.y, 15);
    EXPECT_EQ(undo_record.active, 1);
    EXPECT_EQ(undo_record.action, ACTION_MOVE_FORWARD_3);
    undo_last_action();
    EXPECT_EQ(soldier.x, 2);
    EXPECT_EQ(soldier.y, 18);
    EXPECT_EQ(soldier.ap, 2);
    EXPECT_EQ(squad_command_points, 2);
    EXPECT_EQ(soldier.free_shot_after_move, 0);
    EXPECT_EQ(undo_record.active, 0);
    EXPECT_GE(soldier.vision[2 * MAP_SIZE + 17], VISION_SEEN); // his sight is his again

    // A second undo has nothing left.
    sound_volumes[SOUND_ERROR] = 0;
    undo_last_action();
    EXPECT_EQ(sound_volumes[SOUND_ERROR], 255);
}

TEST(Actions, UndoOfTurnsDoorsAndItems) {
    SOLDIER &soldier = corridor_soldier();
    perform_offered_action(ACTION_TURN_RIGHT, 0, -1, -1);
    EXPECT_EQ(soldier.facing, FACING_EAST);
    undo_last_action();
    EXPECT_EQ(soldier.facing, FACING_NORTH);
    EXPECT_EQ(soldier.ap, 4);

    int door = fixture_door(DOOR_KIND_NORMAL, 2, 17, DOOR_CLOSED, DOOR_NORTH_SOUTH);
    ASSERT_EQ(perform_offered_action(ACTION_OPEN_DOOR, 0, -1, -1), 1);
    EXPECT_EQ(current_mission_record().doors[door].state, DOOR_OPEN);
    undo_last_action();
    EXPECT_EQ(current_mission_record().doors[door].state, DOOR_CLOSED);

    int item = fixture_item(ITEM_DATA_CASE, 2, 18, 0);
    ASSERT_EQ(perform_offered_action(ACTION_PICK_UP, 0, -1, -1), 1);
    EXPECT_EQ(soldier.carried_item, item);
    ASSERT_EQ(perform_offered_action(ACTION_DROP, 0, -1, -1), 1);
    EXPECT_EQ(soldier.carried_item, -1);
    undo_last_action(); // picks the first item on his cell up again
    EXPECT_EQ(soldier.carried_item, item);
}

TEST(Actions, AMoveGroupStepsTogether) {
    start_fixture();
    fixture_map(std::vector<std::string>(20, "#.....#"));
    fixture_soldier(0, 2, 18, FACING_NORTH, WEAPON_BOLTER);
    fixture_soldier(1, 3, 18, FACING_NORTH, WEAPON_BOLTER);
    fixture_soldier(2, 4, 18, FACING_NORTH, WEAPON_BOLTER);
    current_soldier(2).ap = 1;
    select_soldier(0, 0, 0);
    toggle_move_group_member(1, 0);
    toggle_move_group_member(2, 0);
    ASSERT_EQ(move_group_count, 3);
    fixture_item(ITEM_CRATE, 3, 15, 1); // a crate in front of soldier 1 after two steps
    update_squad_los();
    ASSERT_EQ(perform_offered_action(ACTION_MOVE_FORWARD_3, 0, -1, -1), 1);
    EXPECT_EQ(current_soldier(0).y, 15);
    EXPECT_EQ(current_soldier(0).ap, 1);
    // Soldier 2 had one point: he took one step and stayed.
    EXPECT_EQ(current_soldier(2).y, 17);
    EXPECT_EQ(current_soldier(2).ap, 0);
    // Soldier 1 paid two steps and stopped before the crate.
    EXPECT_EQ(current_soldier(1).y, 16);
    EXPECT_EQ(current_soldier(1).ap, 2);
    EXPECT_EQ(move_group_count, 1);
    EXPECT_EQ(undo_record.active, 0); // a group's move cannot be undone
}

// A reveal spreads a blip's aliens only to cells next to it, never where the squad was looking
// before the step: those cells are flagged as the full picture of what the squad saw would flag
// them.
TEST(Actions, AStepFlagsTheSeenCellsAroundTheBlips) {
    start_fixture();
    fixture_map(std::vector<std::string>(20, "#..........#"));
    fixture_item(ITEM_CRATE, 4, 12, 1);
    fixture_soldier(0, 5, 18, FACING_NORTH, WEAPON_BOLTER);
    fixture_soldier(1, 8, 17, FACING_NORTH, WEAPON_BOLTER);
    const int blips[4] = {fixture_enemy(4, 10, 3), fixture_enemy(1, 2, 2), fixture_enemy(9, 0, 4),
                          fixture_enemy(10, 16, 1)};
    select_soldier(0, 0, 0);
    update_squad_los();
    static int everything_seen[MAP_CELLS];
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        everything_seen[cell] =
            get_squad_visibility(cell / MAP_SIZE, cell % MAP_SIZE, 1, -1, 0) > 0;
    std::fill(std::begin(placement_block_grid), std::end(placement_block_grid), 0);
    step_move_group();
    int flagged = 0;
    for (int e : blips)
        for (int x = enemies[e].x - 1; x <= enemies[e].x + 1; ++x)
            for (int y = enemies[e].y - 1; y <= enemies[e].y + 1; ++y) {
                if (!is_on_map(x, y) || (x == enemies[e].x && y == enemies[e].y))
                    continue;
                EXPECT_EQ(placement_block_grid[x * MAP_SIZE + y], everything_seen[x * MAP_SIZE + y])
                    << x << "," << y;
                flagged += placement_block_grid[x * MAP_SIZE + y];
            }
    EXPECT_GT(flagged, 0);
    EXPECT_EQ(current_soldier(0).y, 17);
}

namespace {

int steps_shown = 0;

// While he takes his first step, an alien comes onto the cell two ahead of where he stood.
void alien_comes_ahead(int soldier, int) {
    if (steps_shown++ == 0)
        fixture_enemy(current_soldier(soldier).x, current_soldier(soldier).y - 2);
}

} // namespace

// A walk asks every step of the board as it stands then: an alien that came in front of him
// while he stepped ends the walk.
TEST(Actions, AWalkStopsAtAnAlienThatCameWhileItRan) {
    SOLDIER &soldier = corridor_soldier();
    presentation_enabled = 1;
    presentation.animate_soldier_step = alien_comes_ahead;
    steps_shown = 0;
    const int done = perform_offered_action(ACTION_MOVE_FORWARD_3, 0, -1, -1);
    presentation = PRESENTATION{};
    presentation_enabled = 0;
    ASSERT_EQ(done, 1);
    EXPECT_EQ(soldier.y, 17); // one step, up to the alien at 16
}

TEST(Actions, ATurnGivesAFreeShot) {
    SOLDIER &soldier = corridor_soldier();
    fixture_enemy(2, 10, BLIP_REVEALED, FACING_SOUTH);
    update_squad_los();
    perform_offered_action(ACTION_TURN_RIGHT, 0, -1, -1);
    perform_offered_action(ACTION_TURN_LEFT, 0, -1, -1);
    EXPECT_EQ(soldier.ap, 2);
    EXPECT_EQ(soldier.free_shot_after_move, 1);
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, 2, 10), 1);
    EXPECT_EQ(soldier.ap, 2);
    EXPECT_EQ(soldier.free_shot_after_move, 0);
}

TEST(Actions, ReloadingACannon) {
    SOLDIER &soldier = corridor_soldier(WEAPON_CANNON);
    soldier.ammo = 3;
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_RELOAD, 0, -1, -1), 1);
    EXPECT_EQ(soldier.ammo, 10);
    EXPECT_EQ(soldier.ap, 0);
    EXPECT_EQ(soldier.reload_available, 0);
    EXPECT_EQ(perform_offered_action(ACTION_RELOAD, 0, -1, -1), 0);
}

TEST(Actions, LeavingTheMap) {
    SOLDIER &soldier = corridor_soldier();
    current_mission_record().objective_type = OBJECTIVE_ESCAPE;
    current_mission_record().objective_value = 2;
    fixture_marker(2, 18);
    fixture_soldier(1, 1, 18, FACING_NORTH, WEAPON_BOLTER);
    soldier.ap = 0;
    squad_command_points = 2;
    ASSERT_EQ(perform_offered_action(ACTION_ESCAPE, 0, -1, -1), 1);
    EXPECT_EQ(soldier.status, SOLDIER_ESCAPED);
    EXPECT_EQ(squad_command_points, 1); // he had no action points left
    EXPECT_EQ(current_mission_record().objective_value, 1);
    EXPECT_EQ(alive_soldiers, 1);
    EXPECT_EQ(selected_soldier, 1);
    EXPECT_EQ(current_soldier(1).ap, 4); // the next one pays nothing
    EXPECT_EQ(mission_outcome, -1);

    // The last one out accomplishes the mission.
    current_soldier(1).x = 2;
    ASSERT_EQ(perform_offered_action(ACTION_ESCAPE, 0, -1, -1), 1);
    EXPECT_EQ(mission_outcome, 1);
    EXPECT_EQ(end_turn_state, 2);
    EXPECT_EQ(squad_command_points, 1);
}

TEST(Actions, AFlamerGoesBackToMoving) {
    SOLDIER &soldier = corridor_soldier(WEAPON_FLAMER);
    soldier.ammo = 3;
    soldier.reload_available = 1;
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_RELOAD, 0, -1, -1), 1);
    EXPECT_EQ(soldier.ammo, 6);
    EXPECT_EQ(fire_mode, 0);
}

TEST(Actions, OverwatchOnAndOff) {
    SOLDIER &soldier = corridor_soldier();
    soldier.ap = 1;
    squad_command_points = 1;
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_OVERWATCH, 0, -1, -1), 1);
    EXPECT_GT(soldier.overwatch, 0);
    EXPECT_EQ(soldier.ap, 0);
    EXPECT_EQ(squad_command_points, 0);
    EXPECT_EQ(fire_mode, 0);
    EXPECT_EQ(end_turn_state, 1); // nobody off overwatch has points left
    ASSERT_EQ(perform_offered_action(ACTION_OVERWATCH, 0, -1, -1), 1);
    EXPECT_EQ(soldier.overwatch, 0);
    EXPECT_EQ(soldier.ap, 1);
    EXPECT_EQ(squad_command_points, 1);
}

TEST(Actions, ClearingAJam) {
    SOLDIER &soldier = corridor_soldier();
    soldier.jammed = 1;
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_CLEAR_JAM, 0, -1, -1), 1);
    EXPECT_EQ(soldier.jammed, 0);
    EXPECT_EQ(soldier.ap, 3);
}

TEST(Actions, SelfDestructionWithAHammer) {
    SOLDIER &soldier = corridor_soldier(WEAPON_HAMMER);
    int alien = fixture_enemy(2, 17, BLIP_REVEALED, FACING_SOUTH);
    fixture_soldier(1, 1, 10, FACING_NORTH, WEAPON_BOLTER);
    fire_mode = 1;
    const int before = stat_self_destructions_hammer;
    EXPECT_EQ(perform_offered_action(ACTION_SELF_DESTRUCT, 0, -1, -1), 0);
    EXPECT_EQ(stat_self_destructions_hammer, before + 1);
    EXPECT_EQ(soldier.status, SOLDIER_DEAD);
    EXPECT_EQ(enemies[alien].x, -1);
    EXPECT_EQ(selected_soldier, 1);
    EXPECT_EQ(fire_mode, 0);
}

// Sets cheat_dice for the length of a test: every soldier's first die is a 6.
struct LoadedDice {
    LoadedDice() { cheat_dice = 1; }
    ~LoadedDice() { cheat_dice = 0; }
};

TEST(Actions, ABolterHitKillsTheAlien) {
    LoadedDice dice;
    SOLDIER &soldier = corridor_soldier();
    int alien = fixture_enemy(2, 12, BLIP_REVEALED, FACING_SOUTH);
    update_squad_los();
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, 2, 12), 1);
    EXPECT_EQ(enemies[alien].x, -1);
    EXPECT_EQ(enemies_killed, 1);
    EXPECT_EQ(soldier.mission_kills, 1);
    EXPECT_EQ(soldier.ap, 3);
    EXPECT_GE(soldier.vision[2 * MAP_SIZE + 11], VISION_SEEN); // the view past it is open
}

TEST(Actions, CloseAssaultOnABulkheadAlwaysBreaksIt) {
    // A blow on a door costs 2, an empty flamer's too.
    for (int weapon : {WEAPON_BOLTER, WEAPON_FLAMER}) {
        SCOPED_TRACE(weapon);
        SOLDIER &soldier = corridor_soldier(weapon);
        soldier.defence = DEFENCE_CF;
        soldier.ammo = weapon == WEAPON_FLAMER ? 0 : soldier.ammo;
        int door = fixture_door(DOOR_KIND_BULKHEAD, 2, 17, DOOR_CLOSED, DOOR_NORTH_SOUTH);
        update_squad_los();
        fire_mode = 2;
        ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, -1, -1), 1);
        EXPECT_GE(current_mission_record().doors[door].state, DOOR_DESTROYED);
        EXPECT_EQ(soldier.ap, 2);
        EXPECT_EQ(door_assault_target, -1);
    }
}

TEST(Actions, ALostCloseCombatIsPaidByTheSoldierWhoStruck) {
    // An empty flamer with the SS kit has no die at all and loses to the alien he faces; the
    // soldier selected before him takes over and keeps his points.
    corridor_soldier(WEAPON_FLAMER);
    fixture_soldier(1, 1, 18, FACING_NORTH, WEAPON_BOLTER);
    SOLDIER &soldier = current_soldier(0);
    soldier.ammo = 0;
    soldier.defence = DEFENCE_SS;
    fixture_enemy(2, 17, BLIP_REVEALED, FACING_SOUTH);
    select_soldier(1, 0, 0);
    select_soldier(0, 0, 0);
    update_squad_los();
    squad_command_points = 2;
    fire_mode = 2;
    ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, -1, -1), 1);
    EXPECT_EQ(soldier.status, SOLDIER_DEAD);
    EXPECT_EQ(selected_soldier, 1);
    EXPECT_EQ(current_soldier(1).ap, 4);
    EXPECT_EQ(soldier.ap, 3);
    EXPECT_EQ(squad_command_points, 2);
    for (int &flag : enemy_action_flags) // the alien's part in the fight is over
        flag = 0;
}

TEST(Actions, AFlamerBurstBurnsItsBoxUpToAClosedDoor) {
    start_fixture();
    fixture_map(std::vector<std::string>(12, std::string(12, '.')));
    fixture_soldier(0, 6, 10, FACING_NORTH, WEAPON_FLAMER);
    fixture_door(DOOR_KIND_NORMAL, 7, 4, DOOR_CLOSED, DOOR_NORTH_SOUTH);
    select_soldier(0, 0, 0);
    update_squad_los();
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, 6, 5), 1);
    EXPECT_EQ(current_soldier(0).ammo, 5);
    EXPECT_EQ(current_soldier(0).ap, 2);
    EXPECT_EQ(fire_mode, 0);
    // The box reaches from the target away from him: columns 5..7, rows 3..5.
    EXPECT_EQ(find_item_at(6, 5, 1), ITEM_FLAME);
    EXPECT_EQ(find_item_at(5, 3, 1), ITEM_FLAME);
    EXPECT_EQ(find_item_at(6, 6, 1), -1);
    EXPECT_EQ(find_item_at(7, 4, 1), -1); // the door stops the flames
    EXPECT_EQ(current_mission_record().doors[0].state, DOOR_CLOSED);
}

// Fire spares what stands on an operate mission's marker; a protect mission's marker only keeps
// the item from being aimed at, so the flames still reach it.
TEST(Actions, FlamesSpareItemsOnlyOnOperateMarkers) {
    struct CASE {
        int objective;
        int survives;
    };
    for (const CASE &c : {CASE{OBJECTIVE_OPERATE_ITEMS, 1}, CASE{OBJECTIVE_PROTECT_ITEMS, 0}}) {
        start_fixture();
        fixture_map(std::vector<std::string>(12, std::string(12, '.')));
        fixture_soldier(0, 6, 10, FACING_NORTH, WEAPON_FLAMER);
        current_mission_record().objective_type = c.objective;
        fixture_item(ITEM_CRATE, 6, 5);
        fixture_marker(6, 5);
        select_soldier(0, 0, 0);
        update_squad_los();
        fire_mode = 1;
        ASSERT_EQ(perform_offered_action(ACTION_ATTACK, 0, 6, 5), 1) << c.objective;
        EXPECT_EQ(find_item_at(6, 5, 1), c.survives ? ITEM_CRATE : ITEM_FLAME) << c.objective;
        EXPECT_EQ(find_item_at(6, 4, 1), ITEM_FLAME) << c.objective;
    }
}

TEST(Actions, ASweepWithoutTargetsCostsNothing) {
    SOLDIER &soldier = corridor_soldier(WEAPON_CANNON);
    fire_mode = 1;
    ASSERT_EQ(perform_offered_action(ACTION_SWEEP_FIRE, 0, -1, -1), 1);
    EXPECT_EQ(soldier.ap, 4);
    EXPECT_EQ(soldier.ammo, 10);
}

TEST(Actions, ACannonThatBlowsUpOnItsLastReloadBurnsAroundHimWithoutAWindow) {
    // Three equal dice with no reload left: the weapon explodes in his hands and the flames take
    // the 3 by 3 cells around him and the mate beside him. The flames count both as the squad's
    // own kills; his own death is taken off again.
    presentation_enabled = 0;
    for (unsigned seed = 1; seed < 2000; seed++) {
        SOLDIER &soldier = corridor_soldier(WEAPON_CANNON);
        soldier.reload_available = 0;
        fixture_soldier(1, 3, 18, FACING_NORTH, WEAPON_BOLTER);
        fixture_enemy(2, 10, BLIP_REVEALED, FACING_SOUTH);
        update_squad_los();
        fire_mode = 1;
        const int friendly_kills = stat_friendly_kills;
        const int explosions = stat_cannon_explosions;
        game_srand(seed);
        perform_offered_action(ACTION_ATTACK, 0, 2, 10);
        if (stat_cannon_explosions == explosions) {
            EXPECT_EQ(find_item_at(2, 17, 1), -1); // an ordinary burst burns nothing
            continue;
        }
        EXPECT_EQ(explosion_blast, 2);
        EXPECT_EQ(soldier.status, SOLDIER_DEAD);
        EXPECT_EQ(current_soldier(1).status, SOLDIER_DEAD);
        EXPECT_EQ(stat_friendly_kills, friendly_kills + 1);
        for (int x = 1; x <= 3; x++)
            for (int y = 17; y <= 19; y++)
                EXPECT_EQ(find_item_at(x, y, 1), ITEM_FLAME) << x << "," << y;
        EXPECT_EQ(find_item_at(2, 16, 1), -1);
        return;
    }
    FAIL() << "no seed blew the cannon up";
}

TEST(Actions, ASoldierTurnsTowardsTheAlienThatAttacksHim) {
    // The alien faces south: he ends facing north, whichever way he stood.
    for (int facing : {FACING_NORTH, FACING_EAST, FACING_SOUTH, FACING_WEST}) {
        SCOPED_TRACE(facing);
        SOLDIER &soldier = corridor_soldier();
        soldier.facing = facing;
        int alien = fixture_enemy(2, 17, BLIP_REVEALED, FACING_SOUTH);
        turn_soldier_towards(0, alien);
        EXPECT_EQ(soldier.facing, FACING_NORTH);
    }
}

TEST(Actions, NoMoveLeavesTheMap) {
    // A soldier at the map's edge is offered no move over it, and no aimed attack reaches past it.
    start_fixture();
    fixture_map({"...", "...", "..."});
    fixture_soldier(0, 1, 0, FACING_NORTH, WEAPON_BOLTER);
    select_soldier(0, 0, 0);
    update_squad_los();
    for (int code : {ACTION_MOVE_FORWARD, ACTION_MOVE_FORWARD_LEFT, ACTION_MOVE_FORWARD_RIGHT})
        EXPECT_EQ(perform_offered_action(code, 0, -1, -1), 0) << code;
    fire_mode = 1;
    EXPECT_EQ(perform_offered_action(ACTION_ATTACK, 0, 1, -1), 0);
    EXPECT_EQ(current_soldier(0).y, 0);
}

} // namespace

namespace {

TEST(Actions, OverwatchIgnoresAnEnemyRecordOffTheMap) {
    // (1, 110) would read his grid at (2, 10), well inside his overwatch range.
    SOLDIER &soldier = corridor_soldier();
    soldier.overwatch = 1;
    update_squad_los();
    ASSERT_EQ(soldier.vision[2 * MAP_SIZE + 10], VISION_OVERWATCH);
    int stray = fixture_enemy(1, 110, BLIP_REVEALED, FACING_SOUTH);
    EXPECT_EQ(fire_overwatch(stray), 0);
    EXPECT_EQ(soldier.fired_on_overwatch, 0);
}

} // namespace
