// Radar blips: their contents, revealing them, merging them and the mission's first enemies.
#include <gtest/gtest.h>

#include <string>

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"

namespace {

// Entries of log_text can be empty pointers, so each is tested before it is compared; the
// comparison is exact, so a line that merely contains the text does not count.
int log_lines_saying(const std::string &text) {
    int count = 0;
    for (const auto &line : log_text)
        count += line && *line == text;
    return count;
}

// A slot whose x is -1 is free. The whole table is walked because freed slots can lie between used
// ones.
int enemies_on_map() {
    int count = 0;
    for (int e = 0; e < MAX_ENEMIES; e++)
        count += enemies[e].x != -1;
    return count;
}

// A 9 by 9 room at (10, 10) that no soldier watches; blips of any size and kind allowed.
void start_dark_room(unsigned seed = 1) {
    start_fixture(seed);
    fixture_room(10, 10, 18, 18);
    MISSION &mission = fixture_mission();
    // The range 0 to 7 spans each content pick_blip_content can give, so a test that wants less
    // narrows it after this call.
    mission.blip_size_min = 0;
    mission.blip_size_max = 7;
    mission.allow_alien_blips = mission.allow_hybrid_blips = 1;
}

// Walls every neighbour of (x, y) but the `open` first ones of north, north-east, east, ...
void leave_free_neighbours(int x, int y, int open) {
    // The two tables run clockwise from north, with y growing southward. For (14, 14) and open =
    // 2, the cells (14, 13) and (15, 13) stay as they were and the other six become void; 8 walls
    // nothing and 0 walls all eight.
    static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int k = open; k < 8; k++)
        fixture_room(x + dx[k], y + dy[k], x + dx[k], y + dy[k], LOGIC_VOID);
}

TEST(Blips, ARevealedBlipBecomesWhatItHeld) {
    // free_neighbours goes to leave_free_neighbours and limits how many can step out beside the
    // blip. A kind_of_blip_slot of -1 means no exact kind is expected, and ap_after holds for each
    // enemy left on the map.
    struct CASE {
        int content, free_neighbours, ap;
        int enemies_after, kind_of_blip_slot, ap_after;
    };
    const CASE cases[] = {
        {1, 8, 6, 1, -1, 6},
        {4, 2, 6, 3, -1, 6}, // itself and two neighbours: the fourth is lost
        {6, 8, 5, 6, -1, 5},
        {BLIP_HYBRID, 8, 6, 1, ENEMY_KIND_HYBRID, 4},
        {BLIP_EMPTY, 8, 6, 0, -1, -1},
    };
    // Each case builds its own folder and room, since revealing changes the enemy table and the
    // log that the next case counts.
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.content);
        TempGameFolder folder;
        start_dark_room();
        leave_free_neighbours(14, 14, c.free_neighbours);
        int e = fixture_enemy(14, 14, c.content, FACING_SOUTH);
        enemies[e].ap = c.ap;
        reveal_blip(e, 1);
        EXPECT_EQ(enemies_on_map(), c.enemies_after);
        // Whoever came out must match the blip: same facing, within one cell of (14, 14), and its
        // action points. Aliens keep them whole, while the hybrid goes from 6 to 4.
        for (int i = 0; i < MAX_ENEMIES; i++)
            if (enemies[i].x != -1) {
                EXPECT_EQ(enemies[i].amount, BLIP_REVEALED);
                EXPECT_EQ(enemies[i].facing, FACING_SOUTH);
                EXPECT_EQ(enemies[i].ap, c.ap_after);
                EXPECT_LE(std::abs(enemies[i].x - 14), 1);
                EXPECT_LE(std::abs(enemies[i].y - 14), 1);
            }
        if (c.kind_of_blip_slot != -1) {
            EXPECT_EQ(enemies[e].kind, c.kind_of_blip_slot);
        }
        // An empty blip leaves one log line. For aliens the kind may be 0 or 1, so the test
        // accepts both.
        if (c.content == BLIP_EMPTY) {
            EXPECT_EQ(log_lines_saying("Blip did not contain enemies"), 1);
        } else if (c.content != BLIP_HYBRID) {
            EXPECT_EQ(enemies[e].kind == 0 || enemies[e].kind == 1, true);
        }
    }
}

// Both blips vanish, but during one enemy phase the second empty one adds no further line to the
// log.
TEST(Blips, OneEmptyBlipIsReportedAPhase) {
    TempGameFolder folder;
    start_dark_room();
    ai_turn = 1;
    reveal_blip(fixture_enemy(11, 11, BLIP_EMPTY), 1);
    reveal_blip(fixture_enemy(16, 16, BLIP_EMPTY), 1);
    EXPECT_EQ(log_lines_saying("Blip did not contain enemies"), 1);
    EXPECT_EQ(enemies_on_map(), 0);
}

TEST(Blips, ABlipCrowdedOnItsEntryPointLeavesTheRestForTheNext) {
    TempGameFolder folder;
    start_dark_room();
    int entry = fixture_entry_point(14, 14, FACING_NORTH);
    // The order matters: all eight neighbours are walled first and (14, 13) is opened again
    // afterwards; the other way round the wall would cover the way in.
    leave_free_neighbours(14, 14, 0);
    fixture_room(14, 13, 14, 13); // its way in, held by an alien
    fixture_enemy(14, 13);
    int e = fixture_enemy(14, 14, 5);
    reveal_blip(e, 1);
    EXPECT_EQ(enemies[e].amount, BLIP_REVEALED);
    // Of the five, one stands on (14, 14) and the other enemy is the one holding (14, 13). The
    // entry point is then expected to keep a count of 2.
    EXPECT_EQ(enemies_on_map(), 2);
    EXPECT_EQ(fixture_mission().enemy_spawns[entry].returned_blip, 2);
    // The revealed alien is taken off the entry cell before the next blip is sent there.
    remove_enemy(e, 0);
    // The next blip from there carries them and has its way planned at once.
    fixture_soldier(0, 14, 17, FACING_NORTH);
    // The count kept by the entry point passes to the new blip and is reset to 0, so it is handed
    // out once.
    int next = spawn_blip(entry, -1, -1, -1);
    ASSERT_NE(next, -1);
    EXPECT_EQ(enemies[next].amount, 2);
    EXPECT_EQ(fixture_mission().enemy_spawns[entry].returned_blip, 0);
}

TEST(Blips, MergingBlipsGatherOrStopWhenTheyAreAlike) {
    // The first blip is merged into the second. `removed` is the expected return value, 1 when a
    // is used up and its slot freed; in that case a_after is not compared.
    struct CASE {
        int a, b, b_gathers;
        int a_after, b_after, removed;
    };
    // Third row traced: b holds 1 and wants 3, so 2 move over and a keeps 4 - 2 = 2. In the second
    // row 1 + 2 = 3 fits within the 5 wanted, so nothing of a is left.
    const CASE cases[] = {
        {3, 4, 6, 3, 4, 0}, // alike: each keeps its count and gathers no more
        {1, 2, 5, -1, 3, 1},
        {4, 1, 3, 2, 3, 0}, // b stops at what it wants
        {2, 6, 6, 2, 6, 0}, // b is full
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " into " + std::to_string(c.b));
        TempGameFolder folder;
        start_dark_room();
        // This lowers the 7 set by start_dark_room, which makes the blip of 6 in the last row a
        // full one.
        fixture_mission().blip_size_max = 6;
        int a = fixture_enemy(12, 12, c.a), b = fixture_enemy(12, 13, c.b);
        enemies[a].gather_amount = 6;
        enemies[b].gather_amount = c.b_gathers;
        enemies[a].ap = 5;
        enemies[b].ap = 2;
        EXPECT_EQ(merge_blips(a, b), c.removed);
        EXPECT_EQ(enemies[b].amount, c.b_after);
        if (c.removed)
            EXPECT_EQ(enemies[a].x, -1);
        else
            EXPECT_EQ(enemies[a].amount, c.a_after);
        // Both gathering targets drop to the counts already held, which is how the pair is kept
        // from trying again.
        if (c.a == 3 && c.b == 4) {
            EXPECT_EQ(enemies[a].gather_amount, 3);
            EXPECT_EQ(enemies[b].gather_amount, 4);
        }
        // The full blip takes nothing in, so its action points are left out of the check.
        if (c.b != 6) {
            EXPECT_EQ(enemies[b].ap, 5) << "b takes the larger of the two";
        }
    }
}

TEST(Blips, ContentsComeOnlyAsTheMissionAllows) {
    struct CASE {
        const char *what;
        int min, max, aliens, hybrids, forcecc, forcerw;
        // Indexed by the content drawn, 0 to 7.
        bool allowed[8];
    };
    // Forcing reaches past the range: with 1 to 6 and aliens only, forcerw still brings in 7, and
    // with 7 to 7 and nothing allowed, forcecc brings in 0 to 6.
    const CASE cases[] = {
        {"aliens 1 to 3", 1, 3, 1, 0, 0, 0, {0, 1, 1, 1, 0, 0, 0, 0}},
        {"hybrids only", 0, 7, 0, 1, 0, 0, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"aliens only, yet hybrids forced", 1, 6, 1, 0, 0, 1, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"nothing allowed, aliens forced", 7, 7, 0, 0, 1, 0, {1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        start_dark_room();
        MISSION &mission = fixture_mission();
        mission.blip_size_min = c.min;
        mission.blip_size_max = c.max;
        mission.allow_alien_blips = c.aliens;
        mission.allow_hybrid_blips = c.hybrids;
        OPTIONS.forcecc = c.forcecc;
        OPTIONS.forcerw = c.forcerw;
        bool seen[8] = {};
        // Checked both ways: no draw may fall outside the allowed set, and 400 draws must show
        // each allowed value at least once. The two asserts keep v within the eight entries of the
        // arrays.
        for (int draw = 0; draw < 400; draw++) {
            int v = pick_blip_content();
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 7);
            EXPECT_TRUE(c.allowed[v]) << v;
            seen[v] = true;
        }
        for (int v = 0; v < 8; v++)
            if (c.allowed[v]) {
                EXPECT_TRUE(seen[v]) << "never drew " << v;
            }
    }
}

TEST(Blips, AMissionThatAcceptsNoContentStillGetsOne) {
    start_dark_room();
    MISSION &mission = fixture_mission();
    mission.blip_size_min = 4;
    mission.blip_size_max = 6;
    mission.allow_alien_blips = 0;
    mission.allow_hybrid_blips = 1; // hybrids, but only 0 and 7 are theirs: none lies in range
    EXPECT_EQ(pick_blip_content(), BLIP_EMPTY);
    // A range that only one rare value fits settles for it.
    mission.allow_alien_blips = 1;
    mission.blip_size_min = mission.blip_size_max = 5;
    // Twenty draws in a row must give 5, so the picker may not fall back to an empty blip while
    // some value fits.
    for (int draw = 0; draw < 20; draw++)
        EXPECT_EQ(pick_blip_content(), 5);
}

TEST(Blips, TheLeaderTakesSlotZeroOnItsHomeAndTheLurkersWaitForTheirRound) {
    TempGameFolder folder;
    start_dark_room();
    MISSION &mission = fixture_mission();
    mission.objective_type = OBJECTIVE_KILL_LEADER;
    // The marker decides where the leader stands. The two lurking entry points should fill slots 1
    // and 2 in their order, while the one facing east puts nobody on the map.
    fixture_marker(16, 12);
    fixture_entry_point(11, 11, SPAWN_LURKING, 3);
    fixture_entry_point(17, 17, SPAWN_LURKING, 1);
    fixture_entry_point(10, 14, FACING_EAST);
    setup_mission_enemies();
    const ENEMY &leader = enemies[LEADER_SLOT];
    EXPECT_EQ(leader.kind, ENEMY_KIND_LEADER);
    EXPECT_EQ(leader.x, 16);
    EXPECT_EQ(leader.y, 12);
    EXPECT_EQ(leader.home_x, 16);
    EXPECT_EQ(leader.home_y, 12);
    EXPECT_EQ(leader.active, 0);
    EXPECT_EQ(leader.amount, BLIP_REVEALED);
    // The marker's state doubles as the leader's health, stored as a negative number.
    EXPECT_EQ(mission.objective_markers[0].state, -LEADER_HIT_POINTS);
    EXPECT_EQ(enemies[1].x, 11);
    EXPECT_EQ(enemies[1].wakeup_round, 3);
    EXPECT_GE(enemies[1].amount, BLIP_EMPTY);
    EXPECT_EQ(enemies[2].x, 17);
    EXPECT_EQ(enemies_on_map(), 3) << "an entry point sends its blips later";
    EXPECT_EQ(mission.enemy_spawns[2].discovered, 1);
    // The grid is indexed by x * MAP_SIZE + y, so this is the leader's own cell (16, 12).
    EXPECT_EQ(placement_block_grid[16 * MAP_SIZE + 12], 1);
}

TEST(Blips, EmptyBlipsInSightAtSetupHoldAnAlien) {
    TempGameFolder folder;
    start_dark_room();
    fixture_soldier(0, 14, 18, FACING_NORTH);
    int seen = fixture_enemy(14, 15, BLIP_EMPTY), unseen = fixture_enemy(10, 10, BLIP_EMPTY);
    // Together these three voids close off the corner (10, 10), so the second blip stays out of
    // sight.
    fixture_room(11, 11, 11, 11, LOGIC_VOID);
    fixture_room(10, 11, 10, 11, LOGIC_VOID);
    fixture_room(11, 10, 11, 10, LOGIC_VOID);
    // Sight is worked out after the walls are final. The two asserts then prove that one blip is
    // seen and the other is not; without them the last checks could pass for the wrong reason.
    update_squad_los();
    ASSERT_GT(get_squad_visibility(14, 15, 0, -1, 0), 0);
    ASSERT_EQ(get_squad_visibility(10, 10, 0, -1, 0), 0);
    fill_seen_empty_blips();
    EXPECT_EQ(enemies[seen].amount, 1);
    EXPECT_EQ(enemies[unseen].amount, BLIP_EMPTY);
}

} // namespace
