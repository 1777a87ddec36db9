// The enemy phase and the enemy's actions on small boards: entry points, doors, close combat
// from the enemy's side, a hybrid's aim, overwatch fire at a step and the leader's way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/waypoint_tables.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_actions.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/pathfinder.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/scripted_player.h"

namespace {

// Two rooms joined by one door at (5, 3): the enemy's room north, the squad's south.
const std::vector<std::string> two_rooms = {
    "###########", "#.........#", "#.........#", "#####D#####",
    "#.........#", "#.........#", "#.........#", "###########",
};

void start_two_rooms(unsigned seed, char door) {
    start_fixture(seed);
    std::vector<std::string> rows = two_rooms;
    rows[3][5] = door;
    fixture_map(rows);
    MISSION &mission = fixture_mission();
    mission.blip_size_min = 1;
    mission.blip_size_max = 6;
    mission.allow_alien_blips = 1;
    setup_mission_enemies();
}

void enemy_turn() {
    update_squad_los();
    ai_turn = 1;
    run_enemy_phase();
    ai_turn = 0;
}

TEST(EnemyPhase, AnEnemyOpensANormalDoorButNoBulkhead) {
    struct CASE {
        char door;
        int door_after;
    };
    for (const CASE c : {CASE{'D', DOOR_OPEN}, CASE{'B', DOOR_CLOSED}}) {
        SCOPED_TRACE(c.door);
        TempGameFolder folder;
        start_two_rooms(3, c.door);
        fixture_soldier(0, 5, 6, FACING_NORTH);
        int e = fixture_enemy(5, 1, BLIP_REVEALED, FACING_SOUTH);
        enemies[e].target_mode = 2;
        enemies[e].aggressive = 3;
        enemy_turn();
        EXPECT_EQ(fixture_mission().doors[0].state, c.door_after);
        EXPECT_EQ(board_fault(), "");
        if (c.door == 'B') {
            EXPECT_LE(enemies[e].y, 2) << "it never got through";
            EXPECT_EQ(enemies[e].target_mode, 0);
            EXPECT_EQ(current_soldier(0).status, SOLDIER_ON_MAP);
        } else {
            // Through the door it reached the soldier and fought him.
            EXPECT_GE(enemies[e].y, 4);
        }
    }
}

TEST(EnemyPhase, ASoldierOnAnEntryPointHoldsItUntilMoreThanFiveWait) {
    TempGameFolder folder;
    start_two_rooms(5, '#');
    int entry = fixture_entry_point(2, 5, FACING_EAST);
    fixture_soldier(0, 2, 5, FACING_EAST);
    fixture_soldier(1, 8, 1, FACING_SOUTH); // out of sight in the other room
    ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[entry];
    spawn.pending_blips = 1;
    fixture_mission().blip_size_min = 1;
    fixture_mission().blip_size_max = 1; // every draw adds one alien
    for (int phase = 1; phase <= 4; phase++) {
        enemy_turn();
        EXPECT_EQ(spawn.pending_blips, 1 + phase);
        EXPECT_EQ(current_soldier(0).status, SOLDIER_ON_MAP);
    }
    enemy_turn();
    EXPECT_EQ(current_soldier(0).status, SOLDIER_DEAD) << "six waited: he was overrun";
    EXPECT_EQ(spawn.pending_blips, 0);
    int aliens = 0;
    for (int e = 0; e < MAX_ENEMIES; e++)
        if (enemies[e].x != -1)
            aliens += enemies[e].amount == BLIP_REVEALED ? 1 : enemies[e].amount;
    EXPECT_GE(aliens, 1);
    EXPECT_EQ(board_fault(), "");
}

TEST(EnemyPhase, AliensWaitingAtAnEntryPointNeverLandOnAnotherBody) {
    struct CASE {
        const char *what;
        bool enemy, flame;
    };
    for (const CASE c : {CASE{"an alien", true, false}, CASE{"a flame", false, true}}) {
        SCOPED_TRACE(c.what);
        TempGameFolder folder;
        start_two_rooms(5, '#');
        int entry = fixture_entry_point(2, 5, FACING_EAST);
        fixture_soldier(1, 8, 1, FACING_SOUTH);
        int alien = -1;
        if (c.enemy) {
            alien = fixture_enemy(2, 5, BLIP_REVEALED, FACING_EAST);
            enemies[alien].wakeup_round = 99; // it stays where it is
        }
        if (c.flame)
            fixture_item(ITEM_FLAME, 2, 5);
        ENEMY_SPAWN &spawn = fixture_mission().enemy_spawns[entry];
        spawn.pending_blips = MAX_PENDING_ALIENS;
        enemy_turn();
        EXPECT_EQ(board_fault(), "");
        EXPECT_EQ(spawn.pending_blips, MAX_PENDING_ALIENS) << "they wait for the cell to clear";
        for (int e = 0; e < MAX_ENEMIES; e++)
            if (e != alien) {
                EXPECT_EQ(enemies[e].x, -1);
            }
    }
}

TEST(EnemyPhase, AReinforcementNearTheSquadWaitsAtItsEntryPoint) {
    struct CASE {
        int soldier_x, pending, blips;
    };
    // The entry point at (1, 5); a soldier 3 steps away, then one across the room.
    for (const CASE c : {CASE{4, 1, 0}, CASE{9, 0, 1}}) {
        SCOPED_TRACE(c.soldier_x);
        TempGameFolder folder;
        start_two_rooms(7, '#');
        MISSION &mission = fixture_mission();
        mission.spawn_rate_before = 1;
        mission.spawn_change_round = 99;
        mission.blip_size_max = 1;
        int entry = fixture_entry_point(1, 5, FACING_EAST);
        reset_waypoint_tables(); // the network again, with a hub on the entry point
        setup_mission_enemies();
        fixture_soldier(0, c.soldier_x, 4, FACING_SOUTH);
        blip_reveal_suspended = 1;
        enemy_turn();
        blip_reveal_suspended = 0;
        EXPECT_EQ(mission.enemy_spawns[entry].pending_blips, c.pending);
        int blips = 0;
        for (int e = 0; e < MAX_ENEMIES; e++)
            blips += enemies[e].x != -1;
        EXPECT_EQ(blips, c.blips);
    }
}

// The enemy attacks soldier 0 at (5, 5) from (5, 4): face to face, or from his side.
int attack_soldier(unsigned seed, int soldier_facing, int defence) {
    start_two_rooms(seed, '#');
    SOLDIER &soldier = fixture_soldier(0, 5, 5, soldier_facing);
    soldier.defence = defence;
    soldier.may_face_attacker = 1;
    fixture_soldier(1, 9, 6, FACING_WEST);
    int e = fixture_enemy(5, 4, BLIP_REVEALED, FACING_SOUTH);
    enemies[e].ap = 6;
    enemies[e].target_id = 0;
    ai_turn = 1;
    update_squad_los();
    return resolve_enemy_close_combat(e, 0);
}

TEST(EnemyActions, CloseCombatFromTheEnemysSide) {
    TempGameFolder folder;
    // Without a close-combat kit he has nothing to hold with.
    EXPECT_EQ(attack_soldier(1, FACING_NORTH, DEFENCE_NONE), 1);
    EXPECT_EQ(current_soldier(0).status, SOLDIER_DEAD);
    EXPECT_EQ(enemies[0].kill_recent, 2);
    EXPECT_EQ(enemies[0].ap, 5);
    EXPECT_EQ(enemy_action_flags[0], 2);
    // With his kit, each outcome leaves the board as it says.
    int outcomes[3] = {};
    for (unsigned seed = 1; seed <= 40; seed++) {
        int result = attack_soldier(seed, FACING_NORTH, DEFENCE_CF);
        ASSERT_GE(result, -1);
        ASSERT_LE(result, 1);
        outcomes[result + 1]++;
        EXPECT_EQ(current_soldier(0).status == SOLDIER_DEAD, result == 1);
        EXPECT_EQ(enemies[0].x == -1, result == -1) << "only a kill takes the alien off";
        if (result != 1) {
            EXPECT_EQ(current_soldier(0).melees, 1);
        }
    }
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1] + outcomes[0], 0);
    EXPECT_GT(outcomes[2], 0);
    // Attacked from the side, a soldier who holds turns to the attacker, once a round.
    bool held = false;
    for (unsigned seed = 1; seed <= 40 && !held; seed++) {
        if (attack_soldier(seed, FACING_EAST, DEFENCE_CF) != 0)
            continue;
        held = true;
        EXPECT_EQ(current_soldier(0).facing, FACING_NORTH);
        EXPECT_EQ(current_soldier(0).may_face_attacker, 0);
        EXPECT_EQ(enemies[0].x, 5) << "from the side he does not strike back";
    }
    EXPECT_TRUE(held);
}

TEST(EnemyActions, AHybridTakesBetterAimAtTheSameSoldier) {
    TempGameFolder folder;
    start_two_rooms(1, '#');
    cheat_dice = 1; // the hybrid's die shows 1: it misses however well it aims
    fixture_soldier(0, 5, 6, FACING_NORTH);
    int e = fixture_enemy(5, 4, BLIP_REVEALED, FACING_SOUTH);
    enemies[e].kind = ENEMY_KIND_HYBRID;
    update_squad_los();
    for (int shot = 1; shot <= 3; shot++) {
        EXPECT_EQ(resolve_hybrid_fire(e), 0);
        EXPECT_EQ(enemies[e].aim_target, 0);
        EXPECT_EQ(enemies[e].aim_bonus, std::min(shot, 2));
        EXPECT_EQ(enemies[e].fired, 1);
    }
    EXPECT_EQ(enemies[e].aim_angle, 0) << "straight ahead";
    // A nearer soldier in front is a new target: the aim starts afresh.
    fixture_soldier(1, 4, 5, FACING_NORTH);
    update_squad_los();
    EXPECT_EQ(resolve_hybrid_fire(e), 0);
    EXPECT_EQ(enemies[e].aim_target, 1);
    EXPECT_EQ(enemies[e].aim_bonus, 1);
    EXPECT_EQ(enemies[e].aim_angle, 32) << "an eighth of a turn to its right";
    cheat_dice = 0;
}

TEST(EnemyActions, SoldiersOnOverwatchFireAtAStep) {
    TempGameFolder folder;
    start_two_rooms(2, '.');
    SOLDIER &soldier = fixture_soldier(0, 5, 6, FACING_NORTH);
    soldier.overwatch = 1;
    int e = fixture_enemy(5, 1, BLIP_REVEALED, FACING_SOUTH);
    enemies[e].ap = 6;
    update_squad_los();
    ai_turn = 1;
    plan_enemy_moves(-1, 0, 0);
    ASSERT_EQ(enemies[e].steps[0][1], 1) << "it walks south at him";
    for (ENEMY &enemy : enemies)
        enemy.replanned = 0;
    set_enemy_phase_ap_level();
    step_enemies(-1);
    EXPECT_EQ(soldier.fired_on_overwatch, 1);
    EXPECT_TRUE(enemies[e].x == -1 || enemies[e].y == 2) << "shot, or one step further";
}

TEST(EnemyActions, TheLeaderDragsItsMarkerAndRestsAtHome) {
    TempGameFolder folder;
    start_fixture(4);
    fixture_map(two_rooms);
    fixture_mission().objective_type = OBJECTIVE_KILL_LEADER;
    fixture_marker(8, 1);
    fixture_soldier(0, 5, 6, FACING_SOUTH);
    fixture_door(DOOR_KIND_BULKHEAD, 5, 3); // the squad is out of its reach
    setup_mission_enemies();
    ENEMY &leader = enemies[LEADER_SLOT];
    ASSERT_EQ(leader.kind, ENEMY_KIND_LEADER);
    // It had gone after soldier 0 and stands three cells from home.
    leader.x = 5;
    leader.active = 1;
    leader.target_id = 0;
    fixture_mission().objective_markers[0].x = 5;
    for (int phase = 0; phase < 3 && leader.active; phase++) {
        enemy_turn();
        EXPECT_EQ(fixture_mission().objective_markers[0].x, leader.x);
        EXPECT_EQ(fixture_mission().objective_markers[0].y, leader.y);
    }
    EXPECT_EQ(leader.x, 8);
    EXPECT_EQ(leader.y, 1);
    EXPECT_EQ(leader.active, 0) << "back home it rests";
}

} // namespace

namespace {

// A record as a damaged save might bring it back: every index it holds out of its table.
TEST(EnemyPhase, IndicesOutOfTheirTablesAreNeverFollowed) {
    TempGameFolder folder;
    start_two_rooms(6, '.');
    fixture_soldier(0, 5, 6, FACING_NORTH);
    int e = fixture_enemy(5, 1, BLIP_REVEALED, FACING_SOUTH);
    ENEMY &enemy = enemies[e];
    enemy.kind = 77;
    enemy.target_id = 55;
    enemy.target_hub = 5000;
    enemy.previous_target_hub = -9;
    enemy.aim_target = 1234;
    enemy.target_distance = 1;
    EXPECT_EQ(enemy_target_soldier(e), -1);
    EXPECT_EQ(resolve_enemy_close_combat(e, 55), 0);
    EXPECT_EQ(resolve_enemy_close_combat(e, -3), 0);
    enemy_turn();
    EXPECT_EQ(current_soldier(0).status == SOLDIER_ON_MAP ||
                  current_soldier(0).status == SOLDIER_DEAD,
              true);
    for (int slot : {-1, 100, 1000})
        EXPECT_FALSE(is_enemy_on_map(slot));
}

TEST(EnemyPhase, TheLeaderWakesWhenTheSquadComesNear) {
    TempGameFolder folder;
    start_fixture(8);
    fixture_map(two_rooms);
    fixture_mission().objective_type = OBJECTIVE_KILL_LEADER;
    fixture_marker(8, 1);
    setup_mission_enemies();
    fixture_soldier(0, 1, 6, FACING_EAST); // far off: it sleeps
    enemy_turn();
    EXPECT_EQ(enemies[LEADER_SLOT].active, 0);
    EXPECT_EQ(enemies[LEADER_SLOT].x, 8);
    EXPECT_GT(enemies[LEADER_SLOT].target_distance, 7);
    current_soldier(0).x = 5; // within seven steps of its lair, behind the closed door
    current_soldier(0).y = 5;
    enemy_turn();
    EXPECT_LE(enemies[LEADER_SLOT].target_distance, 7) << "its plan now finds him near";
    EXPECT_EQ(enemies[LEADER_SLOT].active, 0);
    enemy_turn();
    EXPECT_EQ(enemies[LEADER_SLOT].active, 1) << "near, it wakes";
    EXPECT_EQ(enemies[LEADER_SLOT].x, 8) << "with no points yet";
    enemy_turn();
    EXPECT_FALSE(enemies[LEADER_SLOT].x == 8 && enemies[LEADER_SLOT].y == 1)
        << "awake, it goes for him";
}

} // namespace

namespace {

int log_lines_saying(const std::string &text) {
    int count = 0;
    for (const auto &line : log_text)
        count += line && *line == text;
    return count;
}

TEST(EnemyActions, AnEnemyBreaksATunnelMouthOnItsWayInOrOut) {
    struct CASE {
        const char *what;
        int from_y, step_y, opening_y;
    };
    const CASE cases[] = {
        {"out of the tunnel: the mouth ahead", 2, 1, 3},
        {"into the tunnel: the mouth underfoot", 3, -1, 3},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        TempGameFolder folder;
        start_two_rooms(1, '#');
        fixture_room(5, 1, 5, 2, LOGIC_TUNNEL);
        fixture_room(5, 3, 5, 3);
        int e = fixture_enemy(5, c.from_y, BLIP_REVEALED, FACING_SOUTH);
        enemies[e].ap = 6;
        enemies[e].steps[0][1] = c.step_y;
        ai_turn = 1;
        enemy_phase_ap_level = 6;
        open_tunnels_for_enemies(-1);
        EXPECT_NE(find_tunnel_opening_at(5, c.opening_y, 0), -1);
        EXPECT_EQ(enemies[e].ap, 5);
        EXPECT_EQ(log_lines_saying("Enemy opened a tunnel entrance"), 1);
        // Once open, the way needs no more breaking.
        open_tunnels_for_enemies(-1);
        EXPECT_EQ(enemies[e].ap, 5);
    }
}

TEST(EnemyPhase, AnEnemyInFlamesFacingMoreFlamesMayLoseHeart) {
    struct CASE {
        int aggressive;
        bool stays;
    };
    for (const CASE c : {CASE{2, true}, CASE{3, false}}) {
        SCOPED_TRACE(c.aggressive);
        TempGameFolder folder;
        start_two_rooms(2, '.');
        fixture_soldier(0, 5, 6, FACING_NORTH);
        fixture_item(ITEM_FLAME, 5, 1);
        fixture_item(ITEM_FLAME, 5, 2);
        int e = fixture_enemy(5, 1, BLIP_REVEALED, FACING_SOUTH);
        enemies[e].aggressive = c.aggressive;
        enemies[e].steps[0][1] = 1; // its walk from the last phase leads on through the flames
        enemy_turn();
        EXPECT_EQ(enemies[e].x == 5 && enemies[e].y == 1, c.stays);
        if (c.stays) {
            EXPECT_EQ(enemies[e].in_flames, 1);
        }
    }
}

// The cells no blip's aliens go to, after each rebuild: the flames among the first hundred items
// and the enemies on the map, nothing else, whatever was set or moved since the last one (the
// grid counted plainly here). The board changes at random between rebuilds.
TEST(EnemyPhase, PlacementBlocksAreTheFlamesAndEnemiesAfterEachRebuild) {
    TempGameFolder folder;
    start_fixture(5);
    fixture_room(0, 0, MAP_SIZE - 1, MAP_SIZE - 1);
    for (int i = 0; i < 110; i++)
        fixture_item(i % 3 == 0 ? ITEM_FLAME : ITEM_CRATE, (i * 37) % MAP_SIZE,
                     (i * 11) % MAP_SIZE);
    FIXTURE_DRAW draw{99u};
    auto below = [&draw](int n) { return draw.below(n); };
    for (int step = 0; step < 300; step++) {
        for (int change = below(6); change >= 0; change--) {
            int pick = below(5), x = below(MAP_SIZE + 4) - 2, y = below(MAP_SIZE);
            if (pick == 0 && enemy_last_index < MAX_ENEMIES - 1)
                fixture_enemy(below(MAP_SIZE), y);
            else if (pick == 1 && enemy_last_index >= 0) // one moves, or leaves the map
                enemies[below(enemy_last_index + 1)].x = below(4) == 0 ? -1 : below(MAP_SIZE);
            else if (pick == 2) { // a flame lit or burnt out
                ITEM &item = fixture_mission().items[below(110)];
                item.type = item.type == ITEM_FLAME ? ITEM_CRATE : ITEM_FLAME;
                item.x = below(MAP_SIZE);
            } else // a door, a wreck or a reveal marks a cell, maybe off the map
                block_placement_at(x, y);
        }
        build_placement_block_grid();
        std::vector<int> plain(MAP_CELLS, 0);
        for (int i = 0; i < 100; i++) {
            const ITEM &item = fixture_mission().items[i];
            if (item.type == ITEM_FLAME)
                plain[item.x * MAP_SIZE + item.y] = 1;
        }
        for (int e = 0; e <= enemy_last_index; e++)
            if (enemies[e].x != -1)
                plain[enemies[e].x * MAP_SIZE + enemies[e].y] = 1;
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), placement_block_grid)) << step;
    }
}

} // namespace
