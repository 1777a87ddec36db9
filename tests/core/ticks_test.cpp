// The tick counter: added to, set, and wrapped with the ambience mark.
#include "core/ticks.h"

#include <gtest/gtest.h>

TEST(TickCounter, AddsSetsAndWraps) {
    advance_tick_counter(10, 0);
    EXPECT_EQ(tick_counter, 10);
    advance_tick_counter(0, 1);
    EXPECT_EQ(tick_counter, 11) << "0 counts as 1";
    advance_tick_counter(5, 1);
    EXPECT_EQ(tick_counter, 16);
    advance_tick_counter(ONE_TICK, 0);
    EXPECT_EQ(tick_counter, 17);
    ambience_mark = 500;
    advance_tick_counter(99999, 0);
    advance_tick_counter(ONE_TICK, 0);
    EXPECT_EQ(tick_counter, 0);
    EXPECT_EQ(ambience_mark, 0);
}
