// The squad's line of sight is not run again where the last pass settled it: on random boards,
// passes run through the orders' entry give the grids every pass run in full gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/records.h"
#include "tactics/enemies.h"
#include "tactics/line_of_sight.h"
#include "tactics/orders.h"
#include "tests/tactics/fixtures.h"

namespace {

// A cluttered hall with soldiers and enemies standing about; the same board for the same seed.
void build_random_board(unsigned seed) {
    start_fixture(seed);
    fixture_room(0, 0, 29, 29);
    unsigned state = seed * 2654435761u + 1;
    auto roll = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(n));
    };
    std::vector<int> taken(30 * 30, 0);
    auto free_cell = [&](int &x, int &y) {
        do {
            x = roll(30);
            y = roll(30);
        } while (taken[x * 30 + y]);
        taken[x * 30 + y] = 1;
    };
    int x, y;
    for (int k = 0; k < 60; ++k) {
        free_cell(x, y);
        if (k % 3 == 0)
            fixture_room(x, y, x, y, LOGIC_VOID);
        else
            fixture_item(ITEM_CRATE, x, y);
    }
    const int squad = 2 + roll(5);
    for (int slot = 0; slot < squad; ++slot) {
        free_cell(x, y);
        fixture_soldier(slot, x, y, roll(4));
    }
    const int aliens = 2 + roll(8);
    for (int k = 0; k < aliens; ++k) {
        free_cell(x, y);
        fixture_enemy(x, y);
    }
}

std::vector<int> grids_and_explored() {
    std::vector<int> all;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        if (soldier.status == SOLDIER_ON_MAP)
            all.insert(all.end(), soldier.vision, soldier.vision + MAP_CELLS);
    }
    all.insert(all.end(), explored_cells, explored_cells + MAP_CELLS);
    return all;
}

// Two passes in a row, every other change of the board left out: what each leaves.
std::vector<std::vector<int>> two_passes(unsigned seed, int reuse) {
    build_random_board(seed);
    reuse_settled_sight = reuse;
    std::vector<std::vector<int>> after;
    for (int pass = 0; pass < 2; ++pass) {
        run_squad_los();
        after.push_back(grids_and_explored());
    }
    reuse_settled_sight = 1;
    return after;
}

TEST(SettledSight, APassRunsAgainOnlyWhereItWouldChangeNothing) {
    int settled = 0, unsettled = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<std::vector<int>> full = two_passes(seed, 0);
        const int skips_before = settled_sight_skips;
        const std::vector<std::vector<int>> reused = two_passes(seed, 1);
        ASSERT_EQ(reused[0], full[0]);
        ASSERT_EQ(reused[1], full[1]);
        if (settled_sight_skips > skips_before)
            ++settled;
        // An enemy blocks sight only where the squad already sees it, so a second pass can see
        // differently from the first on the same board: such boards must not be skipped.
        if (full[0] != full[1]) {
            ++unsettled;
            EXPECT_EQ(settled_sight_skips, skips_before);
        }
    }
    EXPECT_GT(settled, 0);
    EXPECT_GT(unsettled, 0);
}

} // namespace
