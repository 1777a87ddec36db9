// The squad's line of sight on small maps: walls, corners, doors, enemies and the view cone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/mission_file.h"
#include "core/platform.h"
#include "core/records.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tests/tactics/scripted_player.h"

namespace {

int vision_at(int slot, int x, int y) {
    return current_soldier(slot).vision[x * MAP_SIZE + y];
}

// An open hall of 100 by 100 floor cells.
void load_open_hall() {
    std::vector<std::string> rows(MAP_SIZE, std::string(MAP_SIZE, '.'));
    fixture_map(rows);
}

TEST(LineOfSight, DeadEndCorridorShowsOnlyHisOwnCell) {
    start_fixture();
    fixture_map({
        "#####",
        "##.##",
        "##.##",
        "##.##",
        "#####",
    });
    fixture_soldier(0, 2, 3, FACING_SOUTH, WEAPON_BOLTER);
    update_squad_los();
    EXPECT_EQ(vision_at(0, 2, 3), VISION_SEEN);
    EXPECT_EQ(vision_at(0, 2, 4), VISION_BLOCKED); // the end wall
    EXPECT_EQ(vision_at(0, 1, 3), VISION_BLOCKED);
    EXPECT_EQ(vision_at(0, 2, 2), VISION_UNSEEN); // behind him
    EXPECT_EQ(vision_at(0, 2, 1), VISION_UNSEEN);
    EXPECT_EQ(explored_cells[2 * MAP_SIZE + 3], 1);
    EXPECT_EQ(explored_cells[2 * MAP_SIZE + 2], 0);
}

TEST(LineOfSight, DiagonalBetweenTwoBlockersIsNotSeen) {
    // The soldier at (2, 2) faces north; (1, 1) is diagonal to him, and its two neighbours that
    // he shares with it are blocked in each case.
    struct Case {
        const char *what;
        void (*block)();
    } cases[] = {
        {"walls",
         [] {
             set_logic_cell(current_mission_record(), 1, 2, LOGIC_VOID);
             set_logic_cell(current_mission_record(), 2, 1, LOGIC_VOID);
         }},
        {"closed doors",
         [] {
             fixture_door(DOOR_KIND_NORMAL, 1, 2, DOOR_CLOSED, DOOR_EAST_WEST);
             fixture_door(DOOR_KIND_NORMAL, 2, 1, DOOR_CLOSED, DOOR_NORTH_SOUTH);
         }},
        {"soldiers",
         [] {
             fixture_soldier(1, 1, 2, FACING_SOUTH, WEAPON_BOLTER);
             fixture_soldier(2, 2, 1, FACING_SOUTH, WEAPON_BOLTER);
         }},
        {"unseen enemies",
         [] {
             fixture_enemy(1, 2, BLIP_REVEALED, 0);
             fixture_enemy(2, 1, 3, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_fixture();
        fixture_map({".....", ".....", ".....", ".....", "....."});
        fixture_soldier(0, 2, 2, FACING_NORTH, WEAPON_BOLTER);
        c.block();
        update_squad_los();
        EXPECT_EQ(vision_at(0, 1, 1), VISION_UNSEEN);
        EXPECT_NE(vision_at(0, 3, 1), VISION_UNSEEN); // the other side is open
    }
}

TEST(LineOfSight, SlantedRayDoesNotPassBetweenCornerTouchingWalls) {
    start_fixture();
    fixture_map({
        "........",
        "........",
        "........",
        "........",
        "........",
        ".....#..",
        "....#...",
        "........",
    });
    fixture_soldier(0, 5, 6, FACING_NORTH, WEAPON_CLAWS);
    // (4, 5) lies diagonally between the walls at (5, 5) and (4, 6); what lies beyond it along
    // that diagonal stays hidden.
    update_squad_los();
    EXPECT_EQ(vision_at(0, 4, 5), VISION_UNSEEN);
    EXPECT_EQ(vision_at(0, 3, 4), VISION_UNSEEN);
    EXPECT_NE(vision_at(0, 6, 5), VISION_UNSEEN);
}

TEST(LineOfSight, ClosedDoorStopsTheCorridorButIsSeenItself) {
    start_fixture();
    fixture_map({
        "###.###",
        "###.###",
        "###D###",
        "###.###",
        "###.###",
        "###.###",
    });
    fixture_soldier(0, 3, 5, FACING_NORTH, WEAPON_BOLTER);
    update_squad_los();
    EXPECT_GE(vision_at(0, 3, 3), VISION_SEEN);
    EXPECT_GE(vision_at(0, 3, 2), VISION_SEEN); // the door's own cell
    EXPECT_EQ(vision_at(0, 3, 1), VISION_UNSEEN);
    EXPECT_EQ(vision_at(0, 3, 0), VISION_UNSEEN);

    current_mission_record().doors[0].state = DOOR_OPEN;
    update_squad_los();
    EXPECT_GE(vision_at(0, 3, 0), VISION_SEEN);
}

TEST(LineOfSight, EnemiesBlockOnceSeen) {
    start_fixture();
    fixture_map({"........", "........", "........", "........", "........", "........"});
    fixture_soldier(0, 4, 4, FACING_NORTH, WEAPON_CLAWS);
    fixture_enemy(4, 2, 2, 0);
    fixture_enemy(4, 5, BLIP_REVEALED, 0); // behind him, unseen
    update_squad_los();
    // The blip is seen from its ring on, and then stands in the way of the rings beyond.
    EXPECT_GE(vision_at(0, 4, 2), VISION_SEEN);
    EXPECT_EQ(vision_at(0, 4, 1), VISION_UNSEEN);
    EXPECT_EQ(vision_at(0, 4, 0), VISION_UNSEEN);
    // An enemy nobody sees lets sight through, except where enemies count as blockers.
    EXPECT_EQ(get_cell_sight_state(0, 4, 5, 0), -1);
    EXPECT_EQ(get_cell_sight_state(0, 4, 5, 1), 0);
    EXPECT_EQ(get_cell_sight_state(0, 4, 2, 0), 0);
    EXPECT_EQ(get_cell_sight_state(0, 3, 3, 0), 1);
}

TEST(LineOfSight, BolterConeGradesNearAndFar) {
    start_fixture();
    load_open_hall();
    fixture_soldier(0, 10, 50, FACING_EAST, WEAPON_BOLTER);
    update_squad_los();
    EXPECT_EQ(vision_at(0, 11, 50), VISION_OVERWATCH);
    EXPECT_EQ(vision_at(0, 22, 62), VISION_OVERWATCH); // 12 columns ahead, cone edge
    EXPECT_EQ(vision_at(0, 23, 50), VISION_IN_CONE);
    EXPECT_EQ(vision_at(0, 99, 50), VISION_IN_CONE);
    EXPECT_EQ(vision_at(0, 12, 53), VISION_SEEN); // outside the cone
    EXPECT_EQ(vision_at(0, 10, 0), VISION_SEEN);  // his own column is in the half plane
    EXPECT_EQ(vision_at(0, 9, 50), VISION_UNSEEN);
}

TEST(LineOfSight, ConeByWeapon) {
    struct Case {
        int weapon, ammo;
        int near_ahead, far_ahead; // 1 and 20 columns ahead
        int second_row;            // two columns ahead
    } cases[] = {
        {WEAPON_BOLTER, AMMO_UNLIMITED, VISION_OVERWATCH, VISION_IN_CONE, VISION_OVERWATCH},
        {WEAPON_CANNON, 10, VISION_OVERWATCH, VISION_IN_CONE, VISION_OVERWATCH},
        {WEAPON_CANNON, 0, VISION_OVERWATCH, VISION_SEEN, VISION_SEEN},
        {WEAPON_FLAMER, 6, VISION_IN_CONE, VISION_SEEN, VISION_IN_CONE},
        {WEAPON_FLAMER, 0, VISION_IN_CONE, VISION_SEEN, VISION_SEEN},
        {WEAPON_CLAWS, 0, VISION_IN_CONE, VISION_SEEN, VISION_SEEN},
        {WEAPON_HAMMER, 0, VISION_IN_CONE, VISION_SEEN, VISION_SEEN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " ammo " << c.ammo);
        start_fixture();
        load_open_hall();
        fixture_soldier(0, 10, 50, FACING_EAST, c.weapon);
        current_soldier(0).ammo = c.ammo;
        update_squad_los();
        EXPECT_EQ(vision_at(0, 11, 50), c.near_ahead);
        EXPECT_EQ(vision_at(0, 11, 49), c.near_ahead);
        EXPECT_EQ(vision_at(0, 12, 50), c.second_row);
        EXPECT_EQ(vision_at(0, 30, 50), c.far_ahead);
    }
}

TEST(LineOfSight, FlamerDoesNotAimAtClosedDoors) {
    start_fixture();
    load_open_hall();
    fixture_soldier(0, 10, 50, FACING_EAST, WEAPON_FLAMER);
    fixture_door(DOOR_KIND_NORMAL, 14, 50, DOOR_CLOSED, DOOR_EAST_WEST);
    update_squad_los();
    EXPECT_EQ(vision_at(0, 14, 50), VISION_SEEN);
    EXPECT_EQ(vision_at(0, 13, 50), VISION_IN_CONE);
}

TEST(LineOfSight, WakesTheLeaderAndDiscoversEntryPoints) {
    start_fixture();
    load_open_hall();
    MISSION &mission = current_mission_record();
    mission.objective_type = OBJECTIVE_KILL_LEADER;
    int leader = fixture_enemy(40, 50, BLIP_REVEALED, 0);
    ASSERT_EQ(leader, 0);
    enemies[0].kind = ENEMY_KIND_LEADER;
    enemies[0].active = 0;
    mission.n_enemy_spawns = 2;
    mission.enemy_spawns[0].x = 60;
    mission.enemy_spawns[0].y = 56;
    mission.enemy_spawns[1].x = 2; // behind him
    mission.enemy_spawns[1].y = 50;
    fixture_soldier(0, 10, 50, FACING_EAST, WEAPON_BOLTER);
    update_squad_los();
    EXPECT_EQ(enemies[0].active, 1);
    EXPECT_EQ(mission.enemy_spawns[0].discovered, 1);
    EXPECT_EQ(mission.enemy_spawns[1].discovered, 0);
}

TEST(LineOfSight, NewGroundInTheFogOfWarCannotBeUndone) {
    for (int fog : {0, 1}) {
        SCOPED_TRACE(fog);
        start_fixture();
        fixture_map({".....", ".....", "....."});
        current_mission_record().scanner_mode = fog;
        fixture_soldier(0, 2, 2, FACING_NORTH, WEAPON_BOLTER);
        set_undo_record(0, 2, 2, -1, 4, 0, -1, 0);
        run_squad_los();
        EXPECT_EQ(undo_record.active, fog ? 0 : 1);
        EXPECT_EQ(new_cells_explored, 0);
        // Nothing new the second time: the record stays.
        set_undo_record(0, 2, 2, -1, 4, 0, -1, 0);
        run_squad_los();
        EXPECT_EQ(undo_record.active, 1);
    }
}

TEST(LineOfSight, ThePassOnlyReportsNewGroundAndLeavesTheUndoRecordToItsCaller) {
    start_fixture();
    fixture_map({".....", ".....", "....."});
    current_mission_record().scanner_mode = 1;
    fixture_soldier(0, 2, 2, FACING_NORTH, WEAPON_BOLTER);
    set_undo_record(0, 2, 2, -1, 4, 0, -1, 0);
    EXPECT_EQ(update_squad_los(), 1);
    EXPECT_EQ(undo_record.active, 1);
    EXPECT_EQ(update_squad_los(), 0); // nothing new the second time
}

TEST(LineOfSight, SquadVisibilityModes) {
    start_fixture();
    load_open_hall();
    fixture_soldier(0, 10, 50, FACING_EAST, WEAPON_BOLTER);
    fixture_soldier(1, 10, 60, FACING_WEST, WEAPON_BOLTER);
    update_squad_los();
    EXPECT_EQ(get_squad_visibility(15, 50, 0, -1, 0), 1);
    EXPECT_EQ(get_squad_visibility(15, 50, 1, -1, 0), VISION_OVERWATCH);
    EXPECT_EQ(get_squad_visibility(15, 50, 1, -1, 1), VISION_IN_CONE); // nobody on overwatch
    current_soldier(0).overwatch = 3;
    EXPECT_EQ(get_squad_visibility(15, 50, 1, -1, 1), VISION_OVERWATCH);
    EXPECT_EQ(get_squad_visibility(15, 50, 1, 1, 0), 0);  // soldier 1 faces away
    EXPECT_EQ(get_squad_visibility(-1, 50, 1, -1, 0), 0); // off the map
    EXPECT_EQ(get_squad_visibility(5, 100, 0, -1, 0), 0);
    current_soldier(0).status = SOLDIER_DEAD;
    EXPECT_EQ(get_squad_visibility(15, 50, 0, -1, 0), 0);
}

} // namespace

namespace {

bool in_front_half(const SOLDIER &soldier, int x, int y) {
    switch (soldier.facing) {
    case FACING_NORTH:
        return y <= soldier.y;
    case FACING_EAST:
        return x >= soldier.x;
    case FACING_SOUTH:
        return y >= soldier.y;
    default:
        return x <= soldier.x;
    }
}

// The pass written out plainly: rings outward, every ring cell's ray walked step by step by
// trace_los_ray, which asks the board's own tables about every cell.
void plain_squad_los() {
    const MISSION &mission = current_mission_record();
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        SOLDIER &soldier = current_soldier(slot);
        if (soldier.status != SOLDIER_ON_MAP)
            continue;
        const int sx = soldier.x, sy = soldier.y;
        explored_cells[sx * MAP_SIZE + sy] = 1;
        for (int x = 0; x < MAP_SIZE; ++x)
            for (int y = 0; y < MAP_SIZE; ++y) {
                int logic = get_logic_cell(mission, x, y);
                soldier.vision[x * MAP_SIZE + y] =
                    logic == LOGIC_VOID || logic == LOGIC_TUNNEL ? VISION_BLOCKED : VISION_UNSEEN;
            }
        soldier.vision[sx * MAP_SIZE + sy] = VISION_SEEN;
        for (int d = 1;; ++d) {
            int seen = 0;
            for (int x = sx - d; x <= sx + d; ++x)
                for (int y = sy - d; y <= sy + d; ++y) {
                    if (std::abs(x - sx) != d && std::abs(y - sy) != d)
                        continue;
                    if (!is_on_map(x, y) || !in_front_half(soldier, x, y) ||
                        soldier.vision[x * MAP_SIZE + y] == VISION_BLOCKED)
                        continue;
                    int dx = sx - x, dy = sy - y;
                    float step_x, step_y;
                    los_step_vector(dx, dy, step_x, step_y);
                    if (trace_los_ray(slot, sx, sy, float(x), float(y), step_x, step_y, float(dx),
                                      float(dy), 1, x, y)) {
                        soldier.vision[x * MAP_SIZE + y] = VISION_SEEN;
                        if (explored_cells[x * MAP_SIZE + y] == 0)
                            explored_cells[x * MAP_SIZE + y] = 1;
                        seen += 1;
                    }
                }
            if (seen == 0)
                break;
        }
        grade_vision_cone(slot);
    }
}

// A random board of size by size cells inside the void, one obstacle in `one_in` cells, with
// items, enemies and the whole squad on it.
void load_random_board(unsigned seed, int size, int one_in) {
    game_srand(seed);
    start_fixture();
    std::vector<std::string> rows(size, std::string(size, '.'));
    for (std::string &row : rows)
        for (char &c : row) {
            int roll = game_rand() % one_in;
            c = roll == 0 ? '#' : roll == 1 ? 't' : roll == 2 ? 'D' : roll == 3 ? 'O' : '.';
        }
    fixture_map(rows);
    for (int k = 0; k < 6; ++k)
        fixture_item(ITEM_CRATE, game_rand() % size, game_rand() % size, game_rand() % 2);
    for (int k = 0; k < 5; ++k)
        fixture_enemy(game_rand() % size, game_rand() % size, k % 2 ? BLIP_REVEALED : 2, 0);
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        int x = game_rand() % size, y = game_rand() % size;
        set_logic_cell(current_mission_record(), x, y, LOGIC_NORMAL);
        fixture_soldier(slot, x, y, slot % 4, slot % 5);
    }
}

struct SQUAD_GRIDS {
    int vision[SQUAD_SIZE][MAP_CELLS];
    int explored[MAP_CELLS];
};

void save_grids(SQUAD_GRIDS &grids) {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        std::copy_n(current_soldier(slot).vision, MAP_CELLS, grids.vision[slot]);
    std::copy_n(explored_cells, MAP_CELLS, grids.explored);
}

void restore_grids(const SQUAD_GRIDS &grids) {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        std::copy_n(grids.vision[slot], MAP_CELLS, current_soldier(slot).vision);
    std::copy_n(grids.explored, MAP_CELLS, explored_cells);
}

// The squad's grids and the explored cells are the saved ones.
void expect_grids(const SQUAD_GRIDS &grids) {
    for (int slot = 0; slot < SQUAD_SIZE; ++slot)
        EXPECT_TRUE(std::equal(grids.vision[slot], grids.vision[slot] + MAP_CELLS,
                               current_soldier(slot).vision))
            << "soldier " << slot;
    EXPECT_TRUE(std::equal(grids.explored, grids.explored + MAP_CELLS, explored_cells));
}

// Runs a pass on the board from the grids a first pass left, with the shortcuts and walking
// every ray on the index, and expects the grids and explored cells of plain_squad_los.
void expect_pass_gives_the_plain_grids() {
    // A pass reads the grids of the previous one (enemies that later soldiers saw), so
    // every run starts from the same grids.
    update_squad_los();
    static SQUAD_GRIDS before, plain;
    save_grids(before);
    // Move one soldier so that the next pass has something new to find.
    set_logic_cell(current_mission_record(), 1, 1, LOGIC_NORMAL);
    current_soldier(0).x = current_soldier(0).y = 1;
    plain_squad_los();
    save_grids(plain);
    for (int shortcut : {1, 0}) {
        SCOPED_TRACE(shortcut ? "with the shortcuts" : "walking every ray on the index");
        restore_grids(before);
        los_shortcuts = shortcut;
        update_squad_los();
        los_shortcuts = 1;
        expect_grids(plain);
    }
}

// The pass's index and its shortcuts must give exactly the grids of walking every ray step by
// step against the board's own tables (small boards: the plain walk is slow).
TEST(LineOfSight, PassGivesTheGridsOfWalkingEveryRayOnTheBoard) {
    for (unsigned seed = 1; seed <= 9; ++seed) {
        SCOPED_TRACE(seed);
        load_random_board(seed, 20, seed % 3 == 0 ? 6 : seed % 3 == 1 ? 15 : 60);
        expect_pass_gives_the_plain_grids();
    }
}

// Halls broken by blocks of void: the rings leave out the runs of the void's inside in the
// middle of their rows and columns, and must still give the plain walk's grids.
TEST(LineOfSight, PassGivesThePlainGridsAroundBlocksOfVoid) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const int size = 34;
        load_random_board(seed, size, seed % 2 ? 40 : 12);
        MISSION &mission = current_mission_record();
        for (int k = 0; k < 10; ++k) {
            const int x = game_rand() % size, y = game_rand() % size;
            const int width = 3 + game_rand() % 6, height = 3 + game_rand() % 6;
            fixture_room(x, y, std::min(x + width, size - 1), std::min(y + height, size - 1),
                         LOGIC_VOID);
        }
        for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
            const SOLDIER &soldier = current_soldier(slot);
            set_logic_cell(mission, soldier.x, soldier.y, LOGIC_NORMAL);
        }
        expect_pass_gives_the_plain_grids();
    }
}

// The grids of the pass with its shortcuts, and of walking every ray on the index (which the
// test above ties to the board), from the same grids of a previous pass.
void expect_shortcuts_give_the_walked_grids() {
    update_squad_los();
    static SQUAD_GRIDS before, walked;
    save_grids(before);
    los_shortcuts = 0;
    update_squad_los();
    save_grids(walked);
    restore_grids(before);
    los_shortcuts = 1;
    update_squad_los();
    expect_grids(walked);
}

// On the full map the shortcuts (the shadows of obstacles and of corner pairs, the straight
// rays, the arrivals) must give the grids of walking every ray on the index.
TEST(LineOfSight, ShortcutsGiveTheSameGridsAsWalkingEveryRay) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        const bool dense = seed % 2 == 1;
        load_random_board(seed, dense ? 40 : 100, dense ? 40 : 2000);
        expect_shortcuts_give_the_walked_grids();
    }
    // From boards mostly blocked to halls with a few obstacles, crowded with aliens.
    struct Case {
        int size, one_in;
    } cases[] = {{20, 6}, {40, 24}, {60, 60}, {100, 160}};
    for (unsigned seed = 11; seed <= 18; ++seed) {
        const Case &c = cases[seed % 4];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " size " << c.size);
        load_random_board(seed, c.size, c.one_in);
        for (int k = 0; k < 10; ++k)
            fixture_enemy(game_rand() % c.size, game_rand() % c.size, k % 2 ? BLIP_REVEALED : 1);
        expect_shortcuts_give_the_walked_grids();
    }
}

// Every map of the default data set, the squad at its deployment points and a few aliens on
// the decks around them.
TEST(LineOfSight, ShortcutsGiveTheWalkedGridsOnEveryGeneratedMap) {
    int maps = 0;
    for (int c = 0; c < MAX_CAMPAIGNS; ++c)
        for (int m = 0; m < MAX_MISSIONS; ++m) {
            std::string path = std::string(GAME_FOLDER "/") + make_mission_map_path(c, m);
            if (!file_exists(path.c_str()))
                continue;
            SCOPED_TRACE(path);
            start_fixture();
            ASSERT_EQ(load_mission_file(path.c_str(), 0, 0), 1);
            MISSION &mission = current_mission_record();
            door_count = mission.n_doors;
            item_count = mission.n_items;
            game_srand(unsigned(c * MAX_MISSIONS + m + 1));
            for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
                const MARINE_SPAWN &spawn = mission.marine_spawns[slot];
                if (spawn.x != -1)
                    fixture_soldier(slot, spawn.x, spawn.y, game_rand() % 4, slot % 5);
            }
            for (int placed = 0, tries = 0; placed < 8 && tries < 10000; ++tries) {
                int x = game_rand() % MAP_SIZE, y = game_rand() % MAP_SIZE;
                if (get_logic_cell(mission, x, y) == LOGIC_NORMAL) {
                    fixture_enemy(x, y, placed % 2 ? BLIP_REVEALED : 2);
                    ++placed;
                }
            }
            expect_shortcuts_give_the_walked_grids();
            ++maps;
        }
    EXPECT_GT(maps, 0) << "no map in " GAME_FOLDER;
}

} // namespace

namespace {

// One change between two passes, drawn at random: the squad, the aliens, doors, items and walls
// of the board, a soldier's grid or the explored cells written from outside, or nothing.
void change_something(int size) {
    MISSION &mission = current_mission_record();
    SOLDIER &soldier = current_soldier(game_rand() % SQUAD_SIZE);
    const int x = game_rand() % size, y = game_rand() % size;
    switch (game_rand() % 12) {
    case 0:
    case 1: {
        int nx = std::clamp(soldier.x + game_rand() % 3 - 1, 0, size - 1);
        int ny = std::clamp(soldier.y + game_rand() % 3 - 1, 0, size - 1);
        if (get_logic_cell(mission, nx, ny) == LOGIC_NORMAL)
            soldier.x = nx, soldier.y = ny;
        break;
    }
    case 2:
        soldier.facing = game_rand() % 4;
        break;
    case 3:
        if (game_rand() % 2)
            soldier.weapon = game_rand() % 5;
        else
            soldier.ammo = game_rand() % 3;
        break;
    case 4:
        soldier.status = soldier.status == SOLDIER_ON_MAP ? SOLDIER_DEAD : SOLDIER_ON_MAP;
        break;
    case 5: {
        ENEMY &enemy = enemies[game_rand() % (enemy_last_index + 1)];
        if (game_rand() % 4 == 0)
            enemy.x = enemy.x == -1 ? x : -1;
        else if (enemy.x != -1)
            enemy.x = std::clamp(enemy.x + game_rand() % 3 - 1, 0, size - 1);
        enemy.y = enemy.x == -1 ? -1 : y;
        break;
    }
    case 6:
        if (door_count > 0) {
            DOOR &door = mission.doors[game_rand() % door_count];
            if (game_rand() % 3 == 0) // destroyed, or there again
                door.kind = door.kind == -1 ? DOOR_KIND_NORMAL : -1;
            else
                door.state = door.state == DOOR_CLOSED ? DOOR_OPEN : DOOR_CLOSED;
        }
        break;
    case 7: {
        ITEM &item = mission.items[game_rand() % item_count];
        item.x = x, item.y = y;
        item.blocks = game_rand() % 2;
        break;
    }
    case 8:
        set_logic_cell(mission, x, y, game_rand() % 2 ? LOGIC_VOID : LOGIC_NORMAL);
        break;
    case 9:
        soldier.vision[x * MAP_SIZE + y] = game_rand() % 5 - 1;
        break;
    case 10:
        explored_cells[x * MAP_SIZE + y] = 0;
        break;
    default:
        break; // a pass reads the last one's grids: the next can differ all the same
    }
}

// Runs a pass that keeps what it may, then the same pass from the same grids tracing everyone
// afresh (with the shortcuts too unless `shortcuts_afresh`), expects the same grids and
// explored cells, and leaves those of the first. The soldiers the first pass kept (and of
// them those a squad mate came or went near; and those it kept the first rings of).
int expect_kept_pass_gives_afresh_grids(int shortcuts_afresh, int *kept_past_mates = nullptr,
                                        int *partly_kept = nullptr) {
    static SQUAD_GRIDS before, got;
    save_grids(before);
    const int uncovered = update_squad_los();
    const int kept = los_kept_traces;
    if (kept_past_mates)
        *kept_past_mates = los_kept_past_mates;
    if (partly_kept)
        *partly_kept = los_partly_kept_traces;
    save_grids(got);
    restore_grids(before);
    los_reuse_traces = 0;
    los_shortcuts = shortcuts_afresh;
    const int uncovered_afresh = update_squad_los();
    los_reuse_traces = los_shortcuts = 1;
    EXPECT_EQ(uncovered, uncovered_afresh);
    expect_grids(got);
    restore_grids(got); // the grids as the pass that keeps left them
    return kept;
}

// A pass that keeps the grids of soldiers whose trace would read nothing new must give the
// grids and explored cells of walking every ray afresh (on the index, which the tests above tie
// to the board), pass after pass, whatever changed in between.
TEST(LineOfSight, KeptTracesGiveTheGridsOfTracingAfresh) {
    int kept = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const int size = seed % 2 ? 16 : 30;
        load_random_board(seed, size, size == 16 ? 8 : 30);
        for (int k = 0; k < 4; ++k)
            fixture_item(ITEM_CRATE, -1, -1, 1); // off the map until moved
        current_mission_record().scanner_mode = 1;
        update_squad_los();
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            change_something(size);
            kept += expect_kept_pass_gives_afresh_grids(0);
            if (testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(kept, 2000); // most soldiers were not traced again
}

// The aliens' turn: one alien steps between two passes, in the fog or in sight, beside a
// soldier or far off. Soldiers who see neither cell it stood on keep their grids, those who see
// it from afar keep the rings before it, and every grid is still the one of tracing afresh.
TEST(LineOfSight, KeptTracesFollowOneAlienStepAtATime) {
    int kept = 0, traced = 0, partly_kept = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const int size = seed % 2 ? 16 : 30;
        load_random_board(seed, size, size == 16 ? 8 : 30);
        for (int k = 0; k < 12; ++k)
            fixture_enemy(game_rand() % size, game_rand() % size, k % 2 ? BLIP_REVEALED : 2, 0);
        update_squad_los();
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            ENEMY &enemy = enemies[game_rand() % (enemy_last_index + 1)];
            if (enemy.x != -1) {
                enemy.x = std::clamp(enemy.x + game_rand() % 3 - 1, 0, size - 1);
                enemy.y = std::clamp(enemy.y + game_rand() % 3 - 1, 0, size - 1);
            }
            int partly = 0;
            kept += expect_kept_pass_gives_afresh_grids(1, nullptr, &partly);
            partly_kept += partly;
            traced += SQUAD_SIZE;
            if (testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(kept, traced / 2);
    EXPECT_GT(partly_kept, traced / 20);
}

// The squad on normal cells at random, first .. first + span - 1 on both axes, each facing a
// way at random, the weapons by slot.
void place_squad_at_random(int first, int span) {
    const MISSION &mission = current_mission_record();
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        int x, y;
        do
            x = first + game_rand() % span, y = first + game_rand() % span;
        while (get_logic_cell(mission, x, y) != LOGIC_NORMAL);
        fixture_soldier(slot, x, y, game_rand() % 4, slot % 5);
    }
}

// One step from (x, y) to a cell around it at random (or none), taken when it ends on a normal
// cell.
void step_at_random(int &x, int &y) {
    const int nx = x + game_rand() % 3 - 1, ny = y + game_rand() % 3 - 1;
    if (get_logic_cell(current_mission_record(), nx, ny) == LOGIC_NORMAL)
        x = nx, y = ny;
}

// The squad's turn on a deck of rooms: one soldier steps or turns between two passes, in
// sight of the others or behind the walls. Squad mates who come and go in the shadows leave
// the others' grids kept, those in sight keep the rings before them, and every grid is still
// the one of walking every ray afresh. With more aliens about, mates who step come to see or
// lose aliens standing in another's shadows.
TEST(LineOfSight, KeptTracesFollowOneSoldierStepAtATime) {
    int kept_past_mates = 0, partly_kept = 0, steps = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const int aliens = seed <= 4 ? 4 : 12;
        game_srand(seed);
        start_fixture();
        const int size = 41;
        std::vector<std::string> rows(size, std::string(size, '.'));
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if ((x % 8 == 0 || y % 8 == 0) &&
                    !((x % 8 == 4 || y % 8 == 4) && game_rand() % 3 != 0))
                    rows[y][x] = '#';
        fixture_map(rows);
        for (int k = 0; k < 6; ++k)
            fixture_item(ITEM_CRATE, game_rand() % size, game_rand() % size, 1);
        for (int k = 0; k < aliens; ++k)
            fixture_enemy(game_rand() % size, game_rand() % size, k % 2 ? BLIP_REVEALED : 2, 0);
        place_squad_at_random(0, size);
        update_squad_los();
        for (int step = 0; step < 60; ++step, ++steps) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            SOLDIER &soldier = current_soldier(game_rand() % SQUAD_SIZE);
            if (game_rand() % 5 == 0) {
                soldier.facing = game_rand() % 4;
            } else {
                step_at_random(soldier.x, soldier.y);
            }
            int past_mates = 0, partly = 0;
            expect_kept_pass_gives_afresh_grids(0, &past_mates, &partly);
            kept_past_mates += past_mates;
            partly_kept += partly;
            if (testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(kept_past_mates, steps / 2);
    EXPECT_GT(partly_kept, steps / 4);
}

// A squad close together among scattered pillars, some touching at a corner: mates and aliens
// step on and off cells at the edges of each other's shadows, where a ray may pass beside them
// or squeeze between them and a pillar. The soldiers who keep their grids past them must have
// the grids of walking every ray afresh.
TEST(LineOfSight, KeptTracesFollowMatesAlongTheEdgesOfShadows) {
    int kept_past_mates = 0, steps = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        game_srand(seed);
        start_fixture();
        const int size = 32;
        std::vector<std::string> rows(size, std::string(size, '.'));
        for (int k = 0; k < 70 + int(seed) * 10; ++k) {
            const int x = game_rand() % size, y = game_rand() % size;
            rows[y][x] = '#';
            if (k % 3 == 0) // a pillar touching it at a corner
                rows[std::min(y + 1, size - 1)][std::min(x + 1, size - 1)] = '#';
        }
        fixture_map(rows);
        for (int k = 0; k < 6; ++k)
            fixture_enemy(8 + game_rand() % 16, 8 + game_rand() % 16, k % 2 ? BLIP_REVEALED : 2, 0);
        place_squad_at_random(10, 12);
        update_squad_los();
        for (int step = 0; step < 80; ++step, ++steps) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            const int roll = game_rand() % 10;
            int *x, *y;
            if (roll == 0) {
                current_soldier(game_rand() % SQUAD_SIZE).facing = game_rand() % 4;
            } else {
                if (roll < 3) {
                    ENEMY &enemy = enemies[game_rand() % (enemy_last_index + 1)];
                    x = &enemy.x, y = &enemy.y;
                } else {
                    SOLDIER &soldier = current_soldier(game_rand() % SQUAD_SIZE);
                    x = &soldier.x, y = &soldier.y;
                }
                step_at_random(*x, *y);
            }
            int past_mates = 0;
            expect_kept_pass_gives_afresh_grids(0, &past_mates);
            kept_past_mates += past_mates;
            if (testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(kept_past_mates, steps * 2 / 3); // most steps leave some grid kept past them
}

// A squad mate steps away from a cell near the edge of the shadow of the pillar at (5, 5), seen
// from (2, 4). From (12, 8) every ray that would reach him there is blocked by the pillar: the
// soldier keeps his grid. At (12, 9) a ray beside him squeezes past his corner between him and
// the pillar at (11, 10) (clear of the shadow): once he is gone it reaches (14, 11) and beyond,
// and the soldier is traced again.
TEST(LineOfSight, KeptTraceFollowsAMateWhoLeavesTheEdgeOfAShadow) {
    struct Case {
        int mate_y, kept;
    } cases[] = {{8, 1}, {9, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mate_y);
        start_fixture();
        fixture_map(std::vector<std::string>(24, std::string(40, '.')));
        MISSION &mission = current_mission_record();
        set_logic_cell(mission, 5, 5, LOGIC_VOID);
        set_logic_cell(mission, 11, 10, LOGIC_VOID);
        fixture_soldier(0, 2, 4, FACING_EAST, WEAPON_BOLTER);
        fixture_soldier(1, 12, c.mate_y, FACING_WEST, WEAPON_BOLTER);
        update_squad_los();
        update_squad_los(); // with what the mate saw in the first
        const int beyond = 14 * MAP_SIZE + 11;
        const bool seen_beyond = current_soldier(0).vision[beyond] >= VISION_SEEN;
        current_soldier(1).status = SOLDIER_DEAD;
        EXPECT_EQ(expect_kept_pass_gives_afresh_grids(0), c.kept);
        if (c.mate_y == 9) {
            EXPECT_FALSE(seen_beyond);
            EXPECT_GE(current_soldier(0).vision[beyond], VISION_SEEN);
        }
    }
}

// Something stands deep in the shadow of a wall at x = 5, seen from (2, y), in a column no one
// else comes near: an alien off his axis or on it, that a squad mate far off (traced before him)
// turns to see; a squad mate by the map's edge, who falls. His trace settled that cell, so what
// happens there does not count and he keeps his grid; had the trace passed over the column
// without a look, he would be traced again from the ring of the cell.
TEST(LineOfSight, KeptTraceHoldsWhatChangesDeepInItsShadow) {
    struct Case {
        const char *what;
        int y, wall_first, wall_last; // his row, and the wall's
        int at_x, at_y;               // what stands in the shadow
        void (*place)(int x, int y);  // it, and the squad mate in slot 0
        void (*change)();
        bool seen_after; // by the squad
    };
    auto alien_and_mate = [](int x, int y) {
        fixture_enemy(x, y, BLIP_REVEALED);
        fixture_soldier(0, 30, 20, FACING_EAST, WEAPON_BOLTER);
    };
    auto mate_turns = [] { current_soldier(0).facing = FACING_WEST; };
    const Case cases[] = {
        {"an alien off his axis", 10, 9, 11, 17, 12, alien_and_mate, mate_turns, true},
        {"an alien on his axis", 10, 9, 11, 17, 10, alien_and_mate, mate_turns, true},
        {"a squad mate by the map's edge", 3, 0, 4, 17, 1,
         [](int x, int y) { fixture_soldier(0, x, y, FACING_NORTH, WEAPON_BOLTER); },
         [] { current_soldier(0).status = SOLDIER_DEAD; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_fixture();
        fixture_map(std::vector<std::string>(24, std::string(40, '.')));
        for (int y = c.wall_first; y <= c.wall_last; ++y)
            set_logic_cell(current_mission_record(), 5, y, LOGIC_VOID);
        fixture_soldier(1, 2, c.y, FACING_EAST, WEAPON_BOLTER);
        c.place(c.at_x, c.at_y);
        update_squad_los();
        update_squad_los(); // with what the squad saw in the first
        const int cell = c.at_x * MAP_SIZE + c.at_y;
        ASSERT_LT(current_soldier(1).vision[cell], VISION_SEEN);
        ASSERT_GT(los_kept_traces, 0);
        c.change();
        int partly_kept = 0;
        EXPECT_EQ(expect_kept_pass_gives_afresh_grids(0, nullptr, &partly_kept), 1);
        EXPECT_EQ(partly_kept, 0);
        EXPECT_EQ(squad_sees(c.at_x, c.at_y), c.seen_after);
    }
}

// A squad mate or an alien who steps into the last ring a soldier traced, where he saw
// nothing, leaves his grid kept; one who steps out of it may open a way, and has him traced
// again. Beside the wall at (5, 4), what stands at (4, 5) hides (5, 5): a ray passes there only
// between the two.
TEST(LineOfSight, KeptTraceFollowsWhatStepsAtTheLastRing) {
    struct Case {
        const char *what;
        void (*place)(); // something at (4, 5), and one at (6, 6) to step to (5, 5)
        void (*step_in)();
        void (*step_out)(); // from (4, 5)
    } cases[] = {
        {"squad mates",
         [] {
             fixture_soldier(1, 4, 5, FACING_NORTH, WEAPON_BOLTER);
             fixture_soldier(2, 6, 6, FACING_NORTH, WEAPON_BOLTER);
         },
         [] { current_soldier(2).x = current_soldier(2).y = 5; },
         [] { current_soldier(1).status = SOLDIER_DEAD; }},
        {"aliens a squad mate sees",
         [] {
             fixture_soldier(1, 4, 6, FACING_NORTH, WEAPON_BOLTER);
             fixture_enemy(4, 5, BLIP_REVEALED);
             fixture_enemy(6, 6, BLIP_REVEALED);
         },
         [] { enemies[1].x = enemies[1].y = 5; }, [] { enemies[0].x = enemies[0].y = -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_fixture();
        fixture_map({"########", "########", "##..####", "##...###", "####.###", "####..##",
                     "####.#.#", "########"});
        fixture_soldier(0, 2, 2, FACING_EAST, WEAPON_BOLTER);
        c.place();
        update_squad_los();
        update_squad_los(); // with what the squad mates saw in the first
        const int hidden = 5 * MAP_SIZE + 5;
        EXPECT_LT(current_soldier(0).vision[hidden], VISION_SEEN);
        c.step_in();
        EXPECT_EQ(expect_kept_pass_gives_afresh_grids(0), 1); // he alone: the rest stand beside
        c.step_out();
        EXPECT_EQ(expect_kept_pass_gives_afresh_grids(0), 0);
        EXPECT_GE(current_soldier(0).vision[hidden], VISION_SEEN);
    }
}

// What a soldier carries and the doors his flamer passes over count as much as the board: a
// change of either between two passes gives the grid of tracing him afresh.
TEST(LineOfSight, KeptTraceFollowsWhatHeCarriesAndTheDoors) {
    struct Case {
        const char *what;
        int weapon;
        void (*change)();
    } cases[] = {
        {"cannon emptied", WEAPON_CANNON, [] { current_soldier(0).ammo = 0; }},
        {"flamer refilled", WEAPON_FLAMER,
         [] {
             current_soldier(0).ammo = 0;
             update_squad_los();
             current_soldier(0).ammo = 6;
         }},
        {"weapon changed", WEAPON_BOLTER, [] { current_soldier(0).weapon = WEAPON_CLAWS; }},
        {"turned", WEAPON_BOLTER, [] { current_soldier(0).facing = FACING_SOUTH; }},
        {"door destroyed", WEAPON_FLAMER, [] { current_mission_record().doors[0].kind = -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_fixture();
        load_open_hall();
        fixture_soldier(0, 10, 50, FACING_EAST, c.weapon);
        fixture_door(DOOR_KIND_NORMAL, 14, 50, DOOR_CLOSED, DOOR_EAST_WEST);
        update_squad_los();
        c.change();
        expect_kept_pass_gives_afresh_grids(1);
    }
}

// A facing of none of the four ways (as a damaged save may hold) leaves him no half plane: he
// sees all round him, and a kept trace follows an alien that comes into his sight anywhere.
TEST(LineOfSight, KeptTraceOfAFacingOfNoWayFollowsWhatComesAllRound) {
    struct Case {
        int facing, alien_x, alien_y;
    } cases[] = {{4, 60, 50}, {-1, 56, 43}, {7, 50, 62}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.facing);
        start_fixture();
        load_open_hall();
        fixture_soldier(0, 50, 50, c.facing, WEAPON_BOLTER);
        update_squad_los();
        ASSERT_GE(vision_at(0, c.alien_x + 1, c.alien_y), VISION_SEEN);
        fixture_enemy(c.alien_x, c.alien_y, BLIP_REVEALED);
        expect_kept_pass_gives_afresh_grids(1);
    }
}

// A kept grid explores its cells again when they were forgotten, and reports it.
TEST(LineOfSight, KeptTraceReportsGroundExploredAgain) {
    start_fixture();
    fixture_map({".....", ".....", "....."});
    current_mission_record().scanner_mode = 1;
    fixture_soldier(0, 2, 2, FACING_NORTH, WEAPON_BOLTER);
    EXPECT_EQ(update_squad_los(), 1);
    EXPECT_EQ(update_squad_los(), 0);
    EXPECT_EQ(los_kept_traces, 1);
    explored_cells[1 * MAP_SIZE + 0] = 0;
    EXPECT_EQ(update_squad_los(), 1);
    EXPECT_EQ(los_kept_traces, 1);
    EXPECT_EQ(explored_cells[1 * MAP_SIZE + 0], 1);
}

// A grid written from outside is traced again wherever the write falls: on what he sees, behind
// him, far off, at either end of the grid; and where a wall came first, the walls built anew,
// when the write puts back what the cell held before the wall. Also when a squad mate far ahead
// of him steps in the same pass, which alone would have him keep the rings short of the mate
// and trace the rest: the write falls among the rings he would keep.
TEST(LineOfSight, KeptTraceIsTracedAgainAfterAnyWriteToHisGrid) {
    struct Case {
        int facing, x, y;
        VISION_CELL value;
        bool wall_first, mate_steps;
    } cases[] = {
        {FACING_EAST, 60, 50, VISION_UNSEEN, false, false},
        {FACING_EAST, 20, 50, VISION_SEEN, false, false},
        {FACING_EAST, 0, 0, VISION_SEEN, false, false},
        {FACING_EAST, 99, 99, VISION_UNSEEN, false, false},
        {FACING_WEST, 99, 99, VISION_SEEN, false, false},
        {FACING_WEST, 99, 0, VISION_BLOCKED, false, false},
        {FACING_WEST, 0, 0, VISION_UNSEEN, false, false},
        {FACING_NORTH, 50, 99, VISION_IN_CONE, false, false},
        {FACING_EAST, 10, 50, VISION_UNSEEN, true, false},
        {FACING_EAST, 70, 50, VISION_UNSEEN, true, false},
        {FACING_WEST, 99, 99, VISION_UNSEEN, true, false},
        {FACING_EAST, 60, 50, VISION_UNSEEN, false, true},
        {FACING_EAST, 55, 45, VISION_BLOCKED, false, true},
        {FACING_EAST, 20, 50, VISION_SEEN, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.x << ", " << c.y
                                        << (c.wall_first ? " after a wall" : "")
                                        << (c.mate_steps ? " as a mate steps" : ""));
        start_fixture();
        load_open_hall();
        fixture_soldier(0, 50, 50, c.facing, WEAPON_BOLTER);
        if (c.mate_steps)
            fixture_soldier(1, 70, 60, FACING_SOUTH, WEAPON_BOLTER);
        update_squad_los();
        if (c.wall_first) {
            set_logic_cell(current_mission_record(), c.x, c.y, LOGIC_VOID);
            update_squad_los();
        }
        if (c.mate_steps)
            current_soldier(1).y += 1;
        VISION_CELL &cell = current_soldier(0).vision[c.x * MAP_SIZE + c.y];
        ASSERT_NE(cell, c.value);
        cell = c.value;
        int partly_kept = 0;
        EXPECT_EQ(expect_kept_pass_gives_afresh_grids(1, nullptr, &partly_kept), 0);
        EXPECT_EQ(partly_kept, 0);
    }
}

} // namespace
