#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/roster.h"

TEST(PickRandom, FirstDrawAboveFiveGivesFiveElseASecondDraw) {
    for (uint32_t seed = 1; seed < 300; seed++) {
        game_srand(seed);
        int first = static_cast<int>(game_rand() / 32767.0 * 10);
        int second = static_cast<int>(game_rand() / 32767.0 * 10);
        game_srand(seed);
        EXPECT_EQ(pick_random(10), first > 5 ? 5 : second);
    }
    // n itself comes out when the deciding draw is the generator's maximum.
    uint32_t seed = 0;
    for (;; seed++) {
        game_srand(seed);
        int first = game_rand();
        if (first / 32767.0 * 10 < 6 && game_rand() == GAME_RAND_MAX)
            break;
    }
    game_srand(seed);
    EXPECT_EQ(pick_random(10), 10);
}
