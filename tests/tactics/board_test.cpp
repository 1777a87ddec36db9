// Board queries and the map's objects, on small maps built in the test.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/message_log.h"
#include "core/platform.h"
#include "core/sound.h"
#include "tactics/action_table.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"
#include "tests/tactics/literal_network.h"

namespace {

// A 10 by 10 room at (10, 10) with soldier 0 at (15, 15) facing north; selected.
void start_room() {
    start_fixture();
    fixture_room(10, 10, 19, 19);
    fixture_soldier(0, 15, 15, FACING_NORTH);
    selected_soldier = 0;
    // One of the entry cases sets this flag, and it must not carry over into the next board.
    acting_soldier_in_flames = 0;
}

// `arrange` runs on a fresh room and changes only what the case is about. When `mover` is a
// soldier's index the cell in front of that soldier is judged and x and y are ignored; with -1 the
// cell (x, y) itself is judged.
struct ENTRY_CASE {
    const char *what;
    std::function<void()> arrange;
    int x, y, soldier_rule, enemy_rule, mover;
    int expected;
};

TEST(Board, CanEnterCellFollowsItsRulesInOrder) {
    TempGameFolder folder;
    const ENTRY_CASE cases[] = {
        {"plain floor", [] {}, 12, 12, 0, 0, -1, 1},
        {"void", [] {}, 5, 5, 0, 0, -1, 0},
        {"off the map", [] {}, -1, 100, 0, 0, -1, 0},
        {"no floor", [] { fixture_room(12, 12, 12, 12, LOGIC_NO_FLOOR); }, 12, 12, 0, 0, -1, 0},
        {"tunnel in the player phase", [] { fixture_room(12, 12, 12, 12, LOGIC_TUNNEL); }, 12, 12,
         0, 0, -1, 0},
        {"tunnel in the enemy phase",
         [] {
             fixture_room(12, 12, 12, 12, LOGIC_TUNNEL);
             // The phase alone changes the answer: the same tunnel cell is closed to the player's
             // side and open to the enemies.
             ai_turn = 1;
         },
         12, 12, 0, 0, -1, 1},
        {"air vent", [] { fixture_room(12, 12, 12, 12, LOGIC_AIR_VENT); }, 12, 12, 0, 0, -1, 1},
        {"the selected soldier's own cell", [] {}, 15, 15, 0, 0, -1, 1},
        {"another soldier", [] { fixture_soldier(1, 12, 12); }, 12, 12, 0, 0, -1, 0},
        {"soldier rule 1 against an enemy mover", [] {}, 15, 15, 1, 0, -1, 0},
        {"a move-group member in front of the mover",
         [] {
             // Soldier 1 stands at (15, 14), directly ahead of soldier 0 who faces north. His
             // move-group flag is what lets the mover count that cell as free; the next case
             // leaves the flag out and expects 0.
             fixture_soldier(1, 15, 14);
             move_group_flags[1] = 1;
         },
         0, 0, 1, 0, 0, 1},
        {"a soldier outside the move group in front", [] { fixture_soldier(1, 15, 14); }, 0, 0, 1,
         0, 0, 0},
        {"the soldier's front cell is void at the map's edge",
         [] {
             fixture_room(0, 0, 3, 3);
             // Facing west from (0, 2) the front cell is (-1, 2), off the map, so the query must
             // refuse it rather than read the grid there.
             fixture_soldier(0, 0, 2, FACING_WEST);
         },
         50, 50, 0, 0, 0, 0},
        {"closed door", [] { fixture_door(DOOR_KIND_NORMAL, 12, 12); }, 12, 12, 0, 0, -1, 0},
        {"open door", [] { fixture_door(DOOR_KIND_NORMAL, 12, 12, DOOR_OPEN); }, 12, 12, 0, 0, -1,
         1},
        {"open door still animating",
         [] { door_animating[fixture_door(DOOR_KIND_NORMAL, 12, 12, DOOR_OPEN)] = 1; }, 12, 12, 0,
         0, -1, 0},
        {"destroyed door", [] { fixture_door(DOOR_KIND_BULKHEAD, 12, 12, 3); }, 12, 12, 0, 0, -1,
         1},
        {"object that does not block", [] { fixture_item(ITEM_DATA_CASE, 12, 12); }, 12, 12, 0, 0,
         -1, 1},
        {"blocking object", [] { fixture_item(ITEM_TERMINAL, 12, 12); }, 12, 12, 0, 0, -1, 0},
        {"flame, soldier not in flames", [] { fixture_item(ITEM_FLAME, 12, 12); }, 12, 12, 0, 0, -1,
         0},
        {"flame, soldier in flames",
         [] {
             fixture_item(ITEM_FLAME, 12, 12);
             acting_soldier_in_flames = 1;
         },
         12, 12, 0, 0, -1, 1},
        {"flame, enemy not in flames",
         [] {
             fixture_item(ITEM_FLAME, 12, 12);
             ai_turn = 1;
             // In the enemy phase the acting enemy's own in_flames decides about a flame, not the
             // soldier's flag. It stands at (30, 30), far from the cell asked about, so that it
             // cannot block the cell itself.
             fixture_enemy(30, 30);
         },
         12, 12, 0, 0, -1, 0},
        {"flame, enemy in flames",
         [] {
             fixture_item(ITEM_FLAME, 12, 12);
             ai_turn = 1;
             enemies[fixture_enemy(30, 30)].in_flames = 1;
         },
         12, 12, 0, 0, -1, 1},
        {"blip of 5, enemy rule 0", [] { fixture_enemy(12, 12, 5); }, 12, 12, 0, 0, -1, 0},
        {"blip of 5, enemy rule 1", [] { fixture_enemy(12, 12, 5); }, 12, 12, 0, 1, -1, 1},
        {"blip of 6, enemy rule 1", [] { fixture_enemy(12, 12, 6); }, 12, 12, 0, 1, -1, 0},
        {"revealed enemy, enemy rule 1", [] { fixture_enemy(12, 12); }, 12, 12, 0, 1, -1, 0},
        {"revealed enemy, enemy rule 2", [] { fixture_enemy(12, 12); }, 12, 12, 0, 2, -1, 1},
    };
    // Held cells answer as the tables do.
    const int holds[] = {0, HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES,
                         HELD_DOORS | HELD_ITEMS, HELD_SOLDIERS | HELD_ENEMIES};
    // The board is built anew for each mask because `arrange` changes it, and the cells are held
    // only after that, so that the marks take in the records it added.
    for (const ENTRY_CASE &c : cases)
        for (int held : holds) {
            start_room();
            c.arrange();
            hold_board_cells(held);
            EXPECT_EQ(can_enter_cell(c.x, c.y, c.soldier_rule, c.enemy_rule, c.mover), c.expected)
                << c.what << ", held " << held;
            // Asked of every kind, a cell answers as the tables do, whatever is held.
            if (c.mover == -1) {
                EXPECT_EQ(can_enter_cell_among(c.x, c.y, holds[1], c.soldier_rule, c.enemy_rule),
                          c.expected)
                    << c.what << ", held " << held;
            }
            // Nothing may stay held when the next board is built, or its answers would come from
            // marks of the old one.
            hold_board_cells(0);
        }
}

// A cell asked of the kinds of record that lie on it (the others left out) answers as when asked
// of them all, on random boards with soldiers, doors, objects and enemies.
TEST(Board, CellAskedOfTheKindsOnItAnswersAsAskedOfAll) {
    TempGameFolder folder;
    int occupied = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        build_random_board(seed);
        ai_turn = seed % 2;
        // The remainder runs through 0, 1 and -1 as the seed grows, so boards with nobody selected
        // are covered too; the phase alternates with the seed.
        selected_soldier = seed % 3 - 1;
        // Positions are drawn without looking at what is there already, so doors and objects may
        // share cells with each other and with the board's own records.
        for (int i = 0; i < 30; i++)
            fixture_door(DOOR_KIND_NORMAL, 1 + game_rand() % 98, 1 + game_rand() % 98,
                         i % 2 == 0 ? DOOR_OPEN : DOOR_CLOSED);
        for (int i = 0; i < 30; i++)
            fixture_item(i % 3 == 0 ? ITEM_TERMINAL : ITEM_DATA_CASE, 1 + game_rand() % 98,
                         1 + game_rand() % 98);
        std::vector<int> kinds(MAP_CELLS, 0);
        // Collects for each cell a mask of the kinds lying on it. Records that are off the map
        // have to be skipped, as their x of -1 would give a negative index.
        auto lies = [&](int x, int y, int kind) {
            if (is_on_map(x, y))
                kinds[x * MAP_SIZE + y] |= kind;
        };
        for (int s = 0; s < SQUAD_SIZE; s++)
            lies(current_soldier(s).x, current_soldier(s).y, HELD_SOLDIERS);
        for (const DOOR &door : fixture_mission().doors)
            lies(door.x, door.y, HELD_DOORS);
        // A destroyed object has type -1 but may still carry coordinates, so the type decides
        // whether it lies on a cell.
        for (const ITEM &item : fixture_mission().items)
            if (item.type != -1)
                lies(item.x, item.y, HELD_ITEMS);
        for (const ENEMY &enemy : enemies)
            lies(enemy.x, enemy.y, HELD_ENEMIES);
        for (int x = 0; x < MAP_SIZE; x++)
            for (int y = 0; y < MAP_SIZE; y++) {
                // An empty cell gives a mask of 0, so the query is also tried with no kind named
                // at all.
                const int on = kinds[x * MAP_SIZE + y];
                occupied += on != 0;
                // One counter covers the four pairs of rules: 0 is (0, 0), 1 is (0, 1), 2 is (1,
                // 0) and 3 is (1, 1), soldier rule first.
                for (int rules = 0; rules < 4; rules++)
                    EXPECT_EQ(can_enter_cell_among(x, y, on, rules / 2, rules % 2),
                              can_enter_cell(x, y, rules / 2, rules % 2, -1))
                        << "seed " << seed << " at " << x << "," << y << " rules " << rules;
            }
    }
    ai_turn = 0;
    // Guards against a hollow pass: the six boards together must really have had cells with
    // something on them.
    EXPECT_GT(occupied, 200);
}

// While the cells are held records may leave theirs: a soldier dies, an enemy goes, an object is
// destroyed, a door opens. Every cell then answers as the tables do; and so it does when the
// enemies are let go and then walk onto other cells while the other kinds stay held.
TEST(Board, HeldCellsAnswerAsTheTablesWhileRecordsLeave) {
    TempGameFolder folder;
    for (unsigned seed = 1; seed <= 12; seed++) {
        // Seeds 1 to 6 keep all four kinds held throughout; seeds 7 to 12 let the enemies go and
        // move them.
        const bool enemies_let_go = seed > 6;
        build_random_board(seed);
        ai_turn = seed % 2;
        selected_soldier = 0;
        hold_board_cells(HELD_SOLDIERS | HELD_DOORS | HELD_ITEMS | HELD_ENEMIES);
        find_door_at(0, 0, 0); // a query of a cell on the map: the cells are marked now
        // The records are changed directly in the tables, without telling the held cells. Leaving
        // is allowed in this way; arriving on a new cell is not tried for a kind that is still
        // held.
        current_soldier(1).x = current_soldier(1).y = -1;
        remove_enemy(0, 0);
        for (int i = 0; i < MAX_ITEMS; i++)
            if (fixture_mission().items[i].type != -1) {
                fixture_mission().items[i].type = -1;
                break;
            }
        // The door stays on its cell and only its state changes, so the held cells may not
        // remember whether a door was closed.
        if (door_count > 0)
            fixture_mission().doors[0].state = DOOR_OPEN;
        if (enemies_let_go) {
            // The release has to come before the moves: held marks know only the cells where
            // enemies stood when they were marked.
            release_board_cells(HELD_ENEMIES);
            for (int e = 1; e <= enemy_last_index; e++)
                if (is_enemy_on_map(e)) {
                    // The remainder keeps the new position on the map. Enemy 2 at x = 97, for
                    // example, goes to (97 + 6) % 100 = 3.
                    enemies[e].x = (enemies[e].x + 3 * e) % MAP_SIZE;
                    enemies[e].y = (enemies[e].y + 1) % MAP_SIZE;
                }
        }
        std::vector<int> held;
        // The first pass stores the answers given while cells are held. The release at its end
        // makes the second pass read the tables, and k, restarted at 0, pairs each answer with the
        // stored one.
        for (int pass = 0; pass < 2; pass++) {
            int k = 0;
            for (int x = 0; x < MAP_SIZE; x++)
                for (int y = 0; y < MAP_SIZE; y++) {
                    // Seven queries a cell, which is why k % 7 names the failing one. The mover
                    // runs through -1, -2 and -3, all of them negative and so no soldier's index.
                    const int answers[] = {can_enter_cell(x, y, 0, 0, -1),
                                           can_enter_cell(x, y, 1, 1, -1 - (x + y) % 3),
                                           find_enemy_at(x, y),
                                           find_door_at(x, y, 0),
                                           find_door_at(x, y, 1),
                                           find_item_at(x, y, 0),
                                           find_item_at(x, y, 1)};
                    for (int answer : answers) {
                        if (pass == 0)
                            held.push_back(answer);
                        else
                            EXPECT_EQ(answer, held[k])
                                << "seed " << seed << " at " << x << "," << y << " query " << k % 7;
                        k++;
                    }
                }
            hold_board_cells(0);
        }
    }
    ai_turn = 0;
}

// The lookups pass by runs of free slots: on random boards whose tables are thinned in runs of
// every length (free slots keep a stale y, and some an x too), with records stacked on one cell
// in slots far apart, each finds what the plain walk over every slot finds, also from later
// slots and for a cell off the map.
TEST(Board, LookupsFindAsThePlainWalkOverThinnedTables) {
    TempGameFolder folder;
    // With nothing held, the lookups have to search the tables themselves, which is what this test
    // compares.
    hold_board_cells(0);
    int found = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        build_random_board(seed);
        MISSION &m = fixture_mission();
        // Works on doors, objects and enemies alike, since it touches only x and y. An empty table
        // is left at once, because the remainder by a count of 0 is undefined.
        auto thin = [](auto *records, int count, int stale_x) {
            if (count == 0)
                return;
            // Twelve runs of 1 to 48 slots are freed, cut off at the table's end; they may overlap
            // and so form longer ones.
            for (int run = 0; run < 12; run++) {
                const int first = game_rand() % count, length = 1 + game_rand() % 48;
                for (int i = first; i < std::min(count, first + length); i++)
                    records[i].x = -1;
            }
            // Four slots get an x that is off the map without being the usual -1, so a lookup
            // cannot rely on -1 alone to tell a slot without a cell.
            for (int k = 0; k < 4; k++)
                records[game_rand() % count].x = stale_x;
            // A whole run off the map, each with a cell's y.
            for (int i = 16 * (game_rand() % std::max(count / 16, 1)), k = 0;
                 k < 16 && i + k < count; k++) {
                records[i + k].x = -1;
                records[i + k].y = game_rand() % MAP_SIZE;
            }
        };
        thin(m.doors, door_count, 200);
        thin(m.items, MAX_ITEMS, 300);
        thin(enemies, MAX_ENEMIES, -2);
        // Each round stacks records of several kinds on one cell, in slots drawn independently, so
        // that the first match can lie anywhere in its table.
        for (int k = 0; k < 20; k++) {
            const int x = 1 + game_rand() % 98, y = 1 + game_rand() % 98;
            ITEM &item = m.items[game_rand() % MAX_ITEMS];
            // In odd rounds this record has a cell but no type. find_item_at must pass over it,
            // while next_item_on_cell must still return it.
            item = {k % 2 == 0 ? ITEM_CRATE : -1, x, y, 0, 0, 0, 0, 1, -1, 0, 0};
            m.items[game_rand() % MAX_ITEMS] = {ITEM_DATA_CASE, x, y, 0, 0, 0, 0, 0, -1, 0, 0};
            // One slot gets only the x and another draw only the y, which leaves enemies that
            // match half of the cell and must not be found there.
            enemies[game_rand() % MAX_ENEMIES].x = x;
            enemies[game_rand() % MAX_ENEMIES].y = y;
            if (door_count > 0) {
                DOOR &door = m.doors[game_rand() % door_count];
                // Every third round puts an open door here, so a search for a closed one may have
                // to go on past an open one on the same cell.
                door = {DOOR_KIND_NORMAL, x, y, 0, k % 3 == 0 ? DOOR_OPEN : DOOR_CLOSED};
            }
        }
        // The reference: a walk from the given slot upwards that returns the first record on the
        // cell which `wanted` accepts, or -1. A negative start is raised to 0.
        auto first = [](const auto *records, int from, int count, int x, int y, auto wanted) {
            for (int i = std::max(from, 0); i < count; i++)
                if (records[i].x == x && records[i].y == y && wanted(records[i]))
                    return i;
            return -1;
        };
        auto any = [](const auto &) { return true; };
        const int doors = std::min(door_count, MAX_DOORS);
        for (int x = -1; x < MAP_SIZE; x++)
            for (int y = 0; y < MAP_SIZE; y++) {
                const std::string at = std::to_string(x) + "," + std::to_string(y);
                // The starts are the first slot, one that is no multiple of 16, and one far into
                // the table.
                for (int from : {0, 17, 250}) {
                    const int plain = first(m.items, from, MAX_ITEMS, x, y, any);
                    // When nothing is left, next_item_on_cell gives MAX_ITEMS rather than -1, so
                    // the result of the plain walk is converted first.
                    EXPECT_EQ(next_item_on_cell(x, y, from), plain == -1 ? MAX_ITEMS : plain)
                        << "seed " << seed << " at " << at << " from " << from;
                }
                // The other lookups answer -1 for a cell off the map, whereas the plain walk would
                // match freed slots whose x is -1, so the two cannot be compared there.
                if (x < 0)
                    continue;
                const int enemy = first(enemies, 0, MAX_ENEMIES, x, y, any);
                const int door = first(m.doors, 0, doors, x, y, any);
                const int closed = first(m.doors, 0, doors, x, y,
                                         [](const DOOR &d) { return d.state == DOOR_CLOSED; });
                const int item =
                    first(m.items, 0, MAX_ITEMS, x, y, [](const ITEM &i) { return i.type != -1; });
                EXPECT_EQ(find_enemy_at(x, y), enemy) << "seed " << seed << " at " << at;
                EXPECT_EQ(find_door_at(x, y, 0), door) << "seed " << seed << " at " << at;
                EXPECT_EQ(find_door_at(x, y, 1), closed) << "seed " << seed << " at " << at;
                EXPECT_EQ(find_item_at(x, y, 0), item) << "seed " << seed << " at " << at;
                found += (enemy != -1) + (door != -1) + (item != -1);
            }
    }
    // Without a fair number of hits the comparison would show only that both searches find
    // nothing.
    EXPECT_GT(found, 150);
}

TEST(Board, LookupsFindTheFirstMatchAndNothingOffTheMap) {
    TempGameFolder folder;
    start_room();
    int door = fixture_door(DOOR_KIND_NORMAL, 12, 12, DOOR_OPEN);
    int item = fixture_item(ITEM_CRATE, 13, 13);
    int marker = fixture_marker(14, 14);
    int entry = fixture_entry_point(16, 16, FACING_NORTH, 3, 5);
    EXPECT_EQ(find_door_at(12, 12, 0), door);
    EXPECT_EQ(find_door_at(12, 12, 1), -1); // open
    EXPECT_EQ(find_item_at(13, 13, 0), item);
    EXPECT_EQ(find_item_at(13, 13, 1), 4);
    EXPECT_EQ(find_marker_at(14, 14), marker);
    EXPECT_EQ(find_soldier_at(15, 15, -1), 0);
    // The third argument names a soldier to leave out, here the one standing on the cell.
    EXPECT_EQ(find_soldier_at(15, 15, 0), -1);
    EXPECT_EQ(find_entry_point_at(16, 16, 0), entry);
    // The entry point serves rounds 3 to 5. With the last argument at 1 the round counts, so 2 and
    // 6 find nothing and 4 does; with 0 above it is found whatever the round.
    for (int round : {2, 6}) {
        round_number = round;
        EXPECT_EQ(find_entry_point_at(16, 16, 1), -1) << round;
    }
    round_number = 4;
    EXPECT_EQ(find_entry_point_at(16, 16, 1), entry);
    // Both sides of the map are tried, -1 and 100. Each of the four lookups should give -1, which
    // adds up to -4.
    for (int cell : {-1, 100})
        EXPECT_EQ(find_door_at(cell, cell, 0) + find_item_at(cell, cell, 0) +
                      find_marker_at(cell, cell) + find_enemy_at(cell, cell),
                  -4);
}

TEST(Board, SoundVolumeFollowsTheWalkFromTheListener) {
    TempGameFolder folder;
    start_room();
    fixture_room(20, 15, 60, 15); // a long corridor east of the room
    // The volume starts at 255 and loses 20 a step. From (15, 15) to (18, 12) is three diagonal
    // steps, so 195, and the last argument 1 halves that to 97 in whole numbers.
    EXPECT_EQ(get_sound_volume_at(15, 15, 0), 255);
    EXPECT_EQ(get_sound_volume_at(18, 12, 0), 255 - 20 * 3); // diagonal steps count as one
    EXPECT_EQ(get_sound_volume_at(18, 12, 1), (255 - 60) / 2);
    EXPECT_EQ(get_sound_volume_at(50, 15, 0), 20); // out of earshot, not in sight
    EXPECT_EQ(get_sound_volume_at(50, 15, 1), 10);
    fixture_door(DOOR_KIND_NORMAL, 20, 15);
    // Through the open corridor this cell would be 7 steps away and give 255 - 140 = 115; with the
    // door closed only the floor of 20 remains.
    EXPECT_EQ(get_sound_volume_at(22, 15, 0), 20); // a closed door cuts the walk
    selected_soldier = -1;
    EXPECT_EQ(get_sound_volume_at(15, 15, 0), 20);  // nobody selected: nobody listens
    // With 2 as the last argument the listener need not be selected: soldier 0 is one step away,
    // so 255 - 20 = 235.
    EXPECT_EQ(get_sound_volume_at(16, 15, 2), 235); // the nearest soldier
}

// Empty entries of the log are skipped, and only an exact match counts.
int log_lines_saying(const char *text) {
    int n = 0;
    for (const auto &line : log_text)
        if (line && *line == text)
            n++;
    return n;
}

struct DOOR_KIND_CASE {
    int kind;
    int close_slot;     // the sound the closing starts with
    int close_end_slot; // -1: nothing after the animation
};

TEST(Board, DoorsOfEachKindOpenCloseAndBreak) {
    TempGameFolder folder;
    const DOOR_KIND_CASE cases[] = {
        {DOOR_KIND_NORMAL, SOUND_DOOR_NORMAL, -1},
        {DOOR_KIND_BULKHEAD, SOUND_DOOR_BULKHEAD_START, SOUND_DOOR_BULKHEAD_END},
        {DOOR_KIND_SECURITY, SOUND_DOOR_SECURITY, -1}};
    for (const DOOR_KIND_CASE &c : cases) {
        start_room();
        int door = fixture_door(c.kind, 15, 13);
        // The value -1 marks a slot as untouched, so a check below can tell that this very action
        // set it.
        for (int &v : sound_volumes)
            v = -1;
        open_doors(door, 0);
        EXPECT_EQ(fixture_mission().doors[door].state, DOOR_OPEN);
        // Opening uses the normal door's sound for all three kinds; only closing differs by kind.
        EXPECT_EQ(sound_volumes[SOUND_DOOR_NORMAL], 255 - 20 * 2) << "heard from two steps away";
        EXPECT_EQ(placement_block_grid[15 * 100 + 13], 1);
        EXPECT_EQ(door_animating[door], 0);
        EXPECT_EQ(can_enter_cell(15, 13, 0, 0, -1), 1);

        // Sprayed while the door is open, so that the closing has something to wipe.
        add_floor_decal(1, 15, 13, 0);
        // Reset again, or the sound left from opening could pass for the one made by closing.
        for (int &v : sound_volumes)
            v = -1;
        close_door(door);
        EXPECT_EQ(fixture_mission().doors[door].state, DOOR_CLOSED);
        // Closing is expected at the full 255, although the soldier still stands two steps away,
        // where opening gave 215.
        EXPECT_EQ(sound_volumes[c.close_slot], 255) << c.kind;
        if (c.close_end_slot != -1) {
            EXPECT_EQ(sound_volumes[c.close_end_slot], 255) << c.kind;
        }
        EXPECT_EQ(get_decal_type_at(15, 13), -1) << "the doorway is wiped";
        EXPECT_EQ(can_enter_cell(15, 13, 0, 0, -1), 0);

        destroy_door(door, 1);
        int state = fixture_mission().doors[door].state;
        // A destroyed door holds one of the states 2 to 4, and the cell can be entered again as
        // with an open one.
        EXPECT_GE(state, 2);
        EXPECT_LE(state, 4);
        EXPECT_EQ(sound_volumes[SOUND_DOOR_DESTROY], 215);
        EXPECT_EQ(can_enter_cell(15, 13, 0, 0, -1), 1);
        EXPECT_EQ(log_lines_saying("Door was destroyed"), 1);
        int soot = -1;
        // The mark is searched by cell because destroy_door chooses its slot. Soot from a door has
        // to be permanent, unlike the plain marks made with add_soot_mark.
        for (int i = 0; i < SOOT_MARK_COUNT; i++)
            if (soot_marks[i].x == 15 && soot_marks[i].y == 13)
                soot = i;
        ASSERT_NE(soot, -1);
        EXPECT_EQ(soot_marks[soot].age, SOOT_PERMANENT);
    }
}

TEST(Board, SealMissionMarkersFollowTheirDoors) {
    TempGameFolder folder;
    start_room();
    fixture_mission().objective_type = OBJECTIVE_SEAL_DOORS;
    int door = fixture_door(DOOR_KIND_NORMAL, 15, 13, DOOR_OPEN);
    int marker = fixture_marker(15, 13);
    // The marker is tied to the door by its cell. Closing completes it and opening takes that
    // back, with mission_outcome still at -1, undecided; destroying the door settles the outcome
    // at 0.
    close_door(door);
    EXPECT_EQ(fixture_mission().objective_markers[marker].state, MARKER_DONE);
    EXPECT_EQ(log_lines_saying("An objective was completed"), 1);
    open_doors(door, 0);
    EXPECT_EQ(fixture_mission().objective_markers[marker].state, MARKER_OPEN);
    EXPECT_EQ(mission_outcome, -1);
    destroy_door(door, 0);
    EXPECT_EQ(mission_outcome, 0);
}

TEST(Board, OpeningFlaggedDoorsOpensThemAllAndClearsTheFlags) {
    TempGameFolder folder;
    start_room();
    int a = fixture_door(DOOR_KIND_NORMAL, 12, 12);
    int b = fixture_door(DOOR_KIND_NORMAL, 13, 12);
    int c = fixture_door(DOOR_KIND_NORMAL, 14, 12);
    // An index of -1 makes open_doors work on the doors flagged here. Door b has no flag and must
    // stay closed, and the flags have to be down again afterwards.
    door_animating[a] = door_animating[c] = 1;
    open_doors(-1, 1);
    EXPECT_EQ(fixture_mission().doors[a].state, DOOR_OPEN);
    EXPECT_EQ(fixture_mission().doors[b].state, DOOR_CLOSED);
    EXPECT_EQ(fixture_mission().doors[c].state, DOOR_OPEN);
    EXPECT_EQ(door_animating[a] + door_animating[c], 0);

    open_doors(-2, 0); // no such door: nothing happens
    EXPECT_EQ(fixture_mission().doors[b].state, DOOR_CLOSED);
}

TEST(Board, ItemsAreCarriedDroppedAndDestroyed) {
    TempGameFolder folder;
    start_room();
    int canister = fixture_item(ITEM_CANISTER, 15, 15);
    // Carrying is recorded on both sides, the object's carrier and the soldier's carried_item, and
    // the two must change together. picked_up stays at 1 after the drop.
    pick_up_item(0, canister);
    EXPECT_EQ(fixture_mission().items[canister].carrier, 0);
    EXPECT_EQ(current_soldier(0).carried_item, canister);
    drop_item(0);
    EXPECT_EQ(fixture_mission().items[canister].carrier, -1);
    EXPECT_EQ(fixture_mission().items[canister].picked_up, 1);
    EXPECT_EQ(current_soldier(0).carried_item, -1);
    // item_count is one past the last valid index, so the call must leave the soldier
    // empty-handed.
    pick_up_item(0, item_count); // beyond the mission's items
    EXPECT_EQ(current_soldier(0).carried_item, -1);

    int computer = fixture_item(ITEM_TERMINAL, 12, 12);
    int cryo = fixture_item(ITEM_CRYO, 13, 12);
    int crate = fixture_item(ITEM_CRATE, 14, 12);
    add_light(13, 12, 0, 0, -1, 0, 2, 20, 0, 0, 1, 0);
    // destroy_item takes either an index with -1 as second argument or a cell. The computer keeps
    // its slot as a wreck, so the second call, by cell, still finds it.
    destroy_item(computer, -1);
    destroy_item(12, 12); // a wrecked computer can be destroyed again
    EXPECT_EQ(fixture_mission().items[computer].frame, 3);
    EXPECT_EQ(fixture_mission().items[computer].type, 3);
    EXPECT_EQ(log_lines_saying("Item was destroyed"), 2);
    destroy_item(cryo, -1);
    destroy_item(cryo, -1); // a wrecked cryo is left alone
    EXPECT_EQ(log_lines_saying("Item was destroyed"), 3);
    EXPECT_EQ(fixture_mission().items[cryo].frame, 3);
    EXPECT_EQ(remove_light(13, 12, 1), 0) << "the cryo's light went with it";
    // Unlike the computer and the cryo, a crate leaves no wreck: its slot is freed, and the second
    // call on the cell finds nothing and logs nothing.
    destroy_item(14, 12);
    EXPECT_EQ(fixture_mission().items[crate].type, -1);
    EXPECT_EQ(find_item_at(14, 12, 0), -1);
    destroy_item(14, 12); // nothing left there
    int barrel = fixture_item(ITEM_FUEL_DRUM, 16, 12);
    destroy_item(barrel, -1);
    EXPECT_EQ(fixture_mission().items[barrel].type, -1);
    EXPECT_EQ(get_decal_type_at(16, 12), 4) << "its debris stays beside the soot";
    destroy_item(-1, -1);
    // The five lines are the computer twice, then the cryo, the crate and the barrel once each;
    // the calls that found nothing to destroy add none.
    EXPECT_EQ(log_lines_saying("Item was destroyed"), 5);
}

TEST(Board, DestroyingAnObjectCompletesItsMarkerInADestroyMission) {
    TempGameFolder folder;
    start_room();
    fixture_mission().objective_type = OBJECTIVE_DESTROY_ITEMS;
    // Two markers share the cell and the first is already done, so the search must not stop there
    // but go on to the open one.
    int done = fixture_marker(12, 12);
    int open = fixture_marker(12, 12);
    fixture_mission().objective_markers[done].state = MARKER_DONE;
    destroy_item(fixture_item(ITEM_CRATE, 12, 12), -1);
    EXPECT_EQ(fixture_mission().objective_markers[open].state, MARKER_DONE);
}

TEST(Board, AddedItemsTakeTheFirstFreeSlot) {
    TempGameFolder folder;
    start_room();
    fixture_item(ITEM_DATA_CASE, 11, 11);
    fixture_item(ITEM_TERMINAL, 12, 11);
    // Leaves a gap in front of a used slot, which the new flame has to fill instead of going to
    // the end.
    fixture_mission().items[0].type = -1;
    add_item(ITEM_FLAME, 12, 12, 3, 0);
    const ITEM &flame = fixture_mission().items[0];
    EXPECT_EQ(flame.type, ITEM_FLAME);
    EXPECT_EQ(flame.timer, 3);
    EXPECT_EQ(flame.blocks, 1);
    EXPECT_EQ(flame.animated, 1);
    EXPECT_EQ(flame.carrier, -1);
    // item_count rises to 3 although slot 0 was reused and only two objects exist, so it cannot be
    // read as the number of live objects.
    EXPECT_EQ(item_count, 3);
}

TEST(Board, DecalRingOverwritesItsOldestEntry) {
    TempGameFolder folder;
    start_room();
    fixture_room(11, 11, 11, 11, LOGIC_AIR_VENT);
    add_floor_decal(1, 5, 5, 0);   // void
    add_floor_decal(1, 11, 11, 0); // spray is not left on a vent
    EXPECT_EQ(floor_decal_count, 0);
    // This type does stay on a vent. It is the oldest entry, and the loop below has to push it
    // out.
    add_floor_decal(4, 11, 11, 0);
    EXPECT_EQ(get_decal_type_at(11, 11), 4);
    // With the first decal that makes 101. The ring holds 100, so the last one lands in slot 0,
    // and the next to be written is slot 1. The rotation of -1 asks for one to be chosen, which
    // the last loop expects within 0 to 3.
    for (int i = 0; i < 100; i++)
        add_floor_decal(3, 12, 12, -1);
    EXPECT_EQ(floor_decal_count, 100);
    EXPECT_EQ(floor_decal_next, 1);
    EXPECT_EQ(get_decal_type_at(11, 11), -1);
    for (const FLOOR_DECAL &decal : floor_decals) {
        EXPECT_GE(decal.rotation, 0);
        EXPECT_LE(decal.rotation, 3);
    }
}

TEST(Board, PermanentSootSurvivesATunnelRevealButNotNewSoot) {
    TempGameFolder folder;
    start_room();
    destroy_door(fixture_door(DOOR_KIND_NORMAL, 12, 12), 0);
    int plain = add_soot_mark(13, 12);
    // The opening appears on a vent beside the wreck's soot; a vent shows it at once.
    fixture_room(12, 12, 13, 12, LOGIC_AIR_VENT);
    // Two cells get an opening and the third call repeats the first. Each revealed opening frees
    // the plain soot on its cell, but the wreck's permanent mark must outlive it.
    add_tunnel_opening(12, 12);
    add_tunnel_opening(13, 12);
    add_tunnel_opening(12, 12);
    const TUNNEL_OPENING *openings = fixture_mission().opened_tunnels;
    EXPECT_EQ(openings[0].revealed + openings[1].revealed, 2);
    EXPECT_EQ(openings[2].variant, -1) << "one opening per cell";
    EXPECT_EQ(soot_marks[plain].age, SOOT_FREE);
    int permanent = 0;
    for (const SOOT_MARK &m : soot_marks)
        permanent += m.age == SOOT_PERMANENT && m.x == 12 && m.y == 12;
    EXPECT_EQ(permanent, 1);
    EXPECT_EQ(add_soot_mark(12, 12), -1) << "no soot on a vent";
    // Back on a normal floor without the opening, new soot replaces the permanent mark.
    fixture_room(12, 12, 12, 12, LOGIC_NORMAL);
    // Hiding the opening by hand matters as much as the floor change here, since the point is to
    // test new soot on an ordinary cell.
    fixture_mission().opened_tunnels[0].revealed = 0;
    int fresh = add_soot_mark(12, 12);
    ASSERT_NE(fresh, -1);
    // Counts marks in any state but free, so a result of 1 shows that the permanent mark made way
    // and did not stay beside the new one. The age of 0 is that of fresh, ordinary soot.
    int on_cell = 0;
    for (const SOOT_MARK &m : soot_marks)
        on_cell += m.age != SOOT_FREE && m.x == 12 && m.y == 12;
    EXPECT_EQ(on_cell, 1);
    EXPECT_EQ(soot_marks[fresh].age, 0);
}

TEST(Board, LightsAndEnemyRecordsAreFreedAsAsked) {
    TempGameFolder folder;
    start_room();
    add_light(12, 12, 0, 0, -1, 0, 0, 10, 0, 1, 1, 0);
    add_light(13, 12, 0, 0, 3, 0, 0, 10, 0, 0, 0, 0);
    EXPECT_EQ(fixture_mission().lights[0].flame_flicker, 1);
    // The third argument decides about permanent lights: 0 leaves them and returns 0, while 1
    // removes them too, as the last call shows.
    EXPECT_EQ(remove_light(12, 12, 0), 0) << "permanent";
    // With -1 as second argument the first is an index. Light 1 is the one at (13, 12), so the
    // later search by that cell finds nothing.
    EXPECT_EQ(remove_light(1, -1, 0), 1);
    EXPECT_EQ(remove_light(1, -1, 0), 1) << "an index is not checked for a light";
    EXPECT_EQ(remove_light(13, 12, 0), 0);
    EXPECT_EQ(remove_light(-1, -1, 1), 0);
    EXPECT_EQ(remove_light(12, 12, 1), 1);

    int a = fixture_enemy(20, 20), b = fixture_enemy(21, 20), c = fixture_enemy(22, 20);
    // enemy_last_index is the highest used slot. Freeing the middle one leaves it alone; freeing c
    // then has to step back over the gap at b to a, and an empty table gives -1.
    remove_enemy(b, 0);
    EXPECT_EQ(enemy_last_index, c);
    remove_enemy(c, 1);
    EXPECT_EQ(enemy_last_index, a);
    EXPECT_EQ(placement_block_grid[22 * 100 + 20], 1);
    EXPECT_EQ(find_enemy_at(22, 20), -1);
    remove_enemy(a, 0);
    EXPECT_EQ(enemy_last_index, -1);
}

TEST(Board, RecoverLoopsFollowTheLooseObjects) {
    TempGameFolder folder;
    start_room();
    fixture_mission().objective_type = OBJECTIVE_RECOVER;
    int near = fixture_item(ITEM_DATA_CASE, 16, 15);
    fixture_item(ITEM_DATA_CASE, 19, 15);
    for (int &v : sound_volumes)
        v = -1;
    // Each loop follows the loudest loose object of its type. The nearer data case is one step
    // away, giving 235; no canister lies about, so that loop is set to 0.
    update_item_loop_sounds();
    EXPECT_EQ(sound_volumes[SOUND_RAT], 235);
    EXPECT_EQ(sound_volumes[SOUND_CANISTER], 0);
    EXPECT_EQ(sound_volumes[SOUND_FLAME], -1) << "no flame, the flame loop is left alone";
    pick_up_item(0, near);
    // Picking up refreshes the loops by itself. The carried case no longer counts, so the other
    // one, four steps away, sets the volume: 255 - 80 = 175.
    EXPECT_EQ(sound_volumes[SOUND_RAT], 255 - 20 * 4);
    fixture_item(ITEM_FLAME, 15, 13);
    update_item_loop_sounds();
    EXPECT_EQ(sound_volumes[SOUND_FLAME], 215);
}

// On random boards (walls, closed doors, squad mates in the way, items near and far, nobody
// selected now and then) every object loop sounds at the loudest of its items, each asked plainly
// through get_sound_volume_at.
TEST(Board, ObjectLoopsSoundAtTheLoudestOfTheirItems) {
    TempGameFolder folder;
    // Layouts come from a generator of their own with a fixed seed, so a failing board number can
    // be reproduced.
    FIXTURE_DRAW draw{2024u};
    auto below = [&draw](int n) { return draw.below(n); };
    for (int board = 0; board < 100; board++) {
        SCOPED_TRACE(board);
        start_fixture(unsigned(board + 1));
        fixture_room(20, 20, 59, 59);
        const int sx = 30 + below(20), sy = 30 + below(20);
        const bool open_ahead = board % 3 == 0; // sealed items near, open floor far ahead
        // Up to 250 single cells are voided, but not the soldier's own. Boards with open floor
        // ahead skip this.
        for (int i = open_ahead ? 0 : 250; i > 0; i--) {
            int x = 20 + below(40), y = 20 + below(40);
            if (x != sx || y != sy)
                fixture_room(x, y, x, y, LOGIC_VOID);
        }
        for (int i = 0; i < 8; i++)
            fixture_door(DOOR_KIND_NORMAL, 20 + below(40), 20 + below(40));
        fixture_soldier(0, sx, sy, FACING_NORTH);
        fixture_soldier(1, sx + 1, sy, FACING_EAST);
        selected_soldier = below(6) == 0 ? -1 : 0;
        const bool recover = board % 2 == 0;
        fixture_mission().objective_type = recover ? OBJECTIVE_RECOVER : OBJECTIVE_DESTROY_ITEMS;
        const int types[] = {ITEM_FLAME, ITEM_DATA_CASE, ITEM_CANISTER,
                             ITEM_RELIC, ITEM_TERMINAL,  ITEM_CRYO};
        for (int i = below(12); i >= 0; i--) {
            // A third of the objects may lie up to 20 cells off in each direction, the rest within
            // 6. As sx and sy run from 30 to 49, both coordinates stay between 10 and 69.
            int reach = below(3) == 0 ? 20 : 6;
            int x = sx - reach + below(2 * reach + 1), y = sy - reach + below(2 * reach + 1);
            const bool ahead = open_ahead && below(2) == 0;
            // Puts the object 12 to 17 rows north of the soldier and at most 4 columns aside,
            // where the floor was left open.
            if (ahead) {
                x = sx - 4 + below(9);
                y = sy - 12 - below(6);
            }
            int item = fixture_item(types[below(6)], x, y);
            if (below(2) == 0 && !recover)
                fixture_mission().objective_markers[fixture_marker(x, y)].state = MARKER_OPEN;
            // One in five is in soldier 1's hands, which the recover loops must leave out.
            if (below(5) == 0)
                fixture_mission().items[item].carrier = 1;
            // Sealed in: heard only as far off as nobody can walk.
            const bool sealed = open_ahead ? !ahead : below(4) == 0;
            // Voids the eight neighbours but spares the cells of the two soldiers. On boards with
            // open floor ahead all objects but those ahead are sealed, elsewhere one in four.
            for (int k = 0; k < 8 && sealed; k++) {
                int wx = x + direction_dx[k], wy = y + direction_dy[k];
                if (wy != sy || (wx != sx && wx != sx + 1))
                    fixture_room(wx, wy, wx, wy, LOGIC_VOID);
            }
        }
        // Sight is refreshed once the walls, doors and objects are final, before any volume is
        // asked.
        update_squad_los();
        // Plainly: every item of the loop asked in turn.
        auto loudest = [](auto counts) {
            int volume = -1;
            for (const ITEM &item : fixture_mission().items)
                if (counts(item))
                    volume = std::max(volume, get_sound_volume_at(item.x, item.y, 0));
            return volume;
        };
        auto marked = [](const ITEM &item) {
            int marker = find_marker_at(item.x, item.y);
            return marker != -1 && fixture_mission().objective_markers[marker].state == MARKER_OPEN;
        };
        // Kept at -1 when there is no flame, which matches the reset below: the flame loop is then
        // left alone. The other loops are raised to 0 instead, because they are set to silence.
        const int flame = loudest([](const ITEM &item) { return item.type == ITEM_FLAME; });
        int expected[3];
        const int loops[3] = {recover ? SOUND_RAT : SOUND_COMPUTER,
                              recover ? SOUND_CANISTER : SOUND_CRYO, SOUND_SCROLL};
        // `types` is laid out for this: entries 1 to 3 are the recover objects and 4 and 5 the
        // computer and the cryo. Outside recover missions the third loop has no object and is not
        // compared.
        for (int k = 0; k < 3; k++)
            expected[k] = std::max(0, loudest([&](const ITEM &item) {
                                       if (recover)
                                           return item.type == types[k + 1] && item.carrier == -1;
                                       return k < 2 && item.type == types[k + 4] && marked(item);
                                   }));
        for (int &v : sound_volumes)
            v = -1;
        update_item_loop_sounds();
        EXPECT_EQ(sound_volumes[SOUND_FLAME], flame);
        for (int k = 0; k < (recover ? 3 : 2); k++)
            EXPECT_EQ(sound_volumes[loops[k]], expected[k]) << k;
    }
}

} // namespace

namespace {

// Which marker state counts depends on the mission: done ones sound where objects are operated,
// open ones where they are destroyed, and a done marker is silent where they are protected. The
// cryo is one step from the soldier, so 235 when heard.
TEST(Board, ObjectLoopsOfOperateAndDestroyMissionsListenToTheirMarkers) {
    TempGameFolder folder;
    struct {
        int type;
        int marker_state;
        int expected_volume;
    } cases[] = {{OBJECTIVE_OPERATE_ITEMS, MARKER_DONE, 235},
                 {OBJECTIVE_OPERATE_ITEMS, MARKER_OPEN, 0},
                 {OBJECTIVE_DESTROY_ITEMS, MARKER_OPEN, 235},
                 {OBJECTIVE_PROTECT_ITEMS, MARKER_DONE, 0}};
    for (const auto &c : cases) {
        start_room();
        fixture_mission().objective_type = c.type;
        fixture_item(ITEM_CRYO, 16, 15);
        fixture_mission().objective_markers[fixture_marker(16, 15)].state = c.marker_state;
        fixture_item(ITEM_TERMINAL, 14, 15); // a computer without a marker stays silent
        update_item_loop_sounds();
        EXPECT_EQ(sound_volumes[SOUND_CRYO], c.expected_volume) << c.type << " " << c.marker_state;
        EXPECT_EQ(sound_volumes[SOUND_COMPUTER], 0);
    }
}

TEST(Board, AmbienceWaitsForItsIntervalOfTicks) {
    TempGameFolder folder;
    start_room();
    // Only 100 ticks have passed since the mark, less than the 200 asked for, so the mark must not
    // move.
    tick_counter = 100;
    ambience_mark = 0;
    play_ingame_ambience(200);
    EXPECT_EQ(ambience_mark, 0) << "too soon";
    int played = 0;
    // Each round clears the ambient slots after the first and steps the clock just past the
    // interval. The mark moves on even in a round where no sound is picked; otherwise the next
    // call would come too early to be a new chance.
    for (int i = 0; i < 40; i++) {
        for (int slot = SOUND_INGAME_AMBIENT_FIRST + 1;
             slot < SOUND_INGAME_AMBIENT_FIRST + INGAME_AMBIENT_COUNT; slot++)
            sound_volumes[slot] = -1;
        tick_counter = ambience_mark + 201;
        play_ingame_ambience(200);
        EXPECT_EQ(ambience_mark, tick_counter);
        for (int slot = SOUND_INGAME_AMBIENT_FIRST + 1;
             slot < SOUND_INGAME_AMBIENT_FIRST + INGAME_AMBIENT_COUNT; slot++)
            if (sound_volumes[slot] != -1) {
                played++;
                EXPECT_TRUE(sound_volumes[slot] == 64 || sound_volumes[slot] == 128);
            }
    }
    // About 30 of the 40 rounds should play something. The wide bounds allow for chance, but still
    // fail if it plays each time or hardly ever.
    EXPECT_GT(played, 20) << "three times in four";
    EXPECT_LT(played, 40);
}

TEST(Board, AnEnemyAboutToStepThereIsFound) {
    TempGameFolder folder;
    start_room();
    int a = fixture_enemy(12, 12), b = fixture_enemy(14, 12);
    // The first number of a step is the change in x, so a from (12, 12) and b from (14, 12) both
    // head for (13, 12).
    enemies[a].steps[0][0] = 1;
    enemies[b].steps[0][0] = -1;
    EXPECT_EQ(find_enemy_moving_to(-1, 13, 12), -1) << "nobody acts in this sub-step";
    enemy_action_flags[b] = 1;
    EXPECT_EQ(find_enemy_moving_to(-1, 13, 12), b);
    // The first argument names an enemy to leave out, so one that is moving does not find itself.
    EXPECT_EQ(find_enemy_moving_to(b, 13, 12), -1);
    // Over a list, the first listed that steps there, as long as it still acts.
    enemy_action_flags[a] = 1;
    // The order of the list decides, not the slot number: reversed gives b although a has the
    // lower slot. The count limits the search, so with 1 only a is looked at.
    const int both[2] = {a, b}, reversed[2] = {b, a};
    EXPECT_EQ(find_listed_enemy_moving_to(both, 2, -1, 13, 12), a);
    EXPECT_EQ(find_listed_enemy_moving_to(reversed, 2, -1, 13, 12), b);
    EXPECT_EQ(find_listed_enemy_moving_to(both, 2, a, 13, 12), b);
    enemy_action_flags[a] = 0;
    EXPECT_EQ(find_listed_enemy_moving_to(both, 2, -1, 13, 12), b) << "a no longer acts";
    EXPECT_EQ(find_listed_enemy_moving_to(both, 1, -1, 13, 12), -1) << "b is not listed";
    // Both flags are down again at the end, so no enemy is left acting for a test that follows.
    enemy_action_flags[b] = 0;
}

} // namespace
