#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/stats.h"
#include "tests/support/test_support.h"

namespace {

// Replaces line `index` (from 0) of a file's text.
std::string with_line(const std::string &text, int index, const std::string &line) {
    size_t start = 0;
    for (int i = 0; i < index; i++)
        start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start);
    return text.substr(0, start) + line + text.substr(end);
}

} // namespace

TEST(Stats, RoundTripAndAnEditedValueIsRejected) {
    TempGameFolder folder;
    folder.write("data/keep", "");
    reset_stats();
    stat_campaigns_completed = 1;
    stat_program_starts = 12;
    stat_kills_by_kit[7] = 40;
    stat_self_destructions_hammer = 2;
    save_stats();
    std::string text = folder.read("data/stats.dat");
    EXPECT_EQ(text.substr(0, 5), "1\n0\n0");

    reset_stats();
    load_stats();
    EXPECT_EQ(stat_campaigns_completed, 1);
    EXPECT_EQ(stat_program_starts, 12);
    EXPECT_EQ(stat_kills_by_kit[7], 40);
    EXPECT_EQ(stat_self_destructions_hammer, 2);

    folder.write("data/stats.dat", with_line(text, 3, "13"));
    load_stats();
    EXPECT_EQ(stat_program_starts, 0);
    EXPECT_EQ(stat_campaigns_completed, 0);
    EXPECT_EQ(stat_kills_by_kit[7], 0);

    // A missing file leaves the counters as they are.
    folder.write("data/stats.dat", "");
    std::remove("data/stats.dat");
    stat_aliens_killed = 5;
    load_stats();
    EXPECT_EQ(stat_aliens_killed, 5);
    reset_stats();
}
