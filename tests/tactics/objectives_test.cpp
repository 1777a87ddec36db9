// The commander's messages: the signal rating follows the squad's walk from its deployment.
#include <gtest/gtest.h>

#include "core/records.h"
#include "tactics/objectives.h"
#include "tactics/pathfinder.h"
#include "tests/tactics/fixtures.h"

namespace {

// The rating from every pair of a soldier on the map and a deployment point, walked one by one.
int rating_of_every_pair() {
    const MISSION &mission = fixture_mission();
    // -1 means that no pair has been measured yet, and it stays so when no soldier is on the map
    // or there is no deployment point.
    int nearest = -1;
    for (int s = 0; s < SQUAD_SIZE; s++) {
        if (current_soldier(s).status != SOLDIER_ON_MAP)
            continue;
        for (int i = 0; i < mission.n_marine_spawns; i++) {
            // The last argument keeps doors from stopping the walk, so a closed door does not
            // lengthen the distance.
            int d = get_walk_distance_to_soldier(mission.marine_spawns[i].x,
                                                 mission.marine_spawns[i].y, s, 0, 1);
            if (nearest == -1 || d < nearest)
                nearest = d;
        }
    }
    if (nearest == 0)
        return 5;
    if (nearest < 0)
        return 1;
    // With 0 and -1 dealt with above, a distance of 4 rates 4, 5 and 9 rate 3, and 10 or more
    // rates 2.
    return nearest <= 4 ? 4 : nearest <= 9 ? 3 : 2;
}

TEST(CommanderMessages, TheSignalIsRatedByTheSoldierNearestToADeploymentPoint) {
    int ratings_seen[6] = {};
    for (unsigned seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        start_fixture(seed);
        fixture_room(0, 0, 39, 39);
        // The layout is drawn from a generator of its own, seeded from the loop's seed, so a
        // failing seed can be run again with the same board.
        FIXTURE_DRAW draw{seed * 2246822519u};
        auto roll = [&draw](int n) { return draw.below(n); };
        for (int k = 0; k < 120; ++k) {
            int x = roll(40), y = roll(40);
            if (k % 4 == 0)
                fixture_door(DOOR_KIND_NORMAL, x, y);
            else
                fixture_room(x, y, x, y, LOGIC_VOID);
        }
        // Counting down to 0 inclusive gives one to four points, so marine_spawns[0], read below,
        // exists.
        for (int i = roll(4); i >= 0; --i)
            fixture_deployment(roll(40), roll(40));
        // One to five soldiers in slots 0 to 4, about a quarter of them dead. When all are dead
        // the rating is 1.
        for (int slot = roll(5); slot >= 0; --slot) {
            fixture_soldier(slot, roll(40), roll(40));
            if (roll(4) == 0)
                current_soldier(slot).status = SOLDIER_DEAD;
        }
        // Slot 6 lies beyond those filled above. Standing on a deployment point gives distance 0
        // and so rating 5, which random cells would seldom do.
        if (seed % 8 == 0) // one of them back where he was deployed
            fixture_soldier(6, fixture_mission().marine_spawns[0].x,
                            fixture_mission().marine_spawns[0].y);
        show_commander_message("A word from the commander");
        EXPECT_EQ(commander_interference, rating_of_every_pair());
        ratings_seen[commander_interference]++;
    }
    // Each rating must have come up at least once, or one of the branches would have gone
    // uncompared.
    for (int rating = 1; rating <= 5; ++rating)
        EXPECT_GT(ratings_seen[rating], 0) << rating;
}

} // namespace
