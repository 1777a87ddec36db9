#include <gtest/gtest.h>

#include "core/platform.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;

TEST(GameRand, FifteenBitsAndRepeatable) {
    game_srand(1);
    int first[8];
    for (int &value : first) {
        value = game_rand();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, GAME_RAND_MAX);
    }
    EXPECT_EQ(first[0], 41); // the classic generator's first draw from seed 1
    game_srand(1);
    for (int value : first)
        EXPECT_EQ(game_rand(), value);
}

TEST(FakeClock, StandsStillUntilAdvanced) {
    set_fake_clock(1000);
    EXPECT_EQ(now_ms(), 1000);
    advance_fake_clock(50);
    EXPECT_EQ(now_ms(), 1050);
    use_real_clock();
    int64_t a = now_ms();
    EXPECT_GE(now_ms(), a);
}

TEST(ReadWholeLine, StripsLineEndsAndConsumesLongLines) {
    TempGameFolder folder;
    folder.write("lines.txt", "dos\r\nunix\n" + std::string(300, 'x') + "\nnext\nlast");
    FILE *file = fopen("lines.txt", "r");
    ASSERT_TRUE(file);
    std::string line;
    ASSERT_TRUE(read_whole_line(file, line));
    EXPECT_EQ(line, "dos");
    ASSERT_TRUE(read_whole_line(file, line));
    EXPECT_EQ(line, "unix");
    ASSERT_TRUE(read_whole_line(file, line, 127));
    EXPECT_EQ(line, std::string(127, 'x'));
    ASSERT_TRUE(read_whole_line(file, line));
    EXPECT_EQ(line, "next");
    ASSERT_TRUE(read_whole_line(file, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(read_whole_line(file, line));
    fclose(file);
}

// A text read back must be the text the writers ("%s\n") would write again, or it changes at
// every save: it ends at a NUL and never ends in a carriage return.
TEST(ReadWholeLine, GivesOnlyTextsThatSurviveASave) {
    struct Case {
        std::string line, text;
    };
    const Case cases[] = {
        {".\0"s, "."}, {"Ann\0Lee"s, "Ann"},   {"\0"s, ""},         {"name\r", "name"},
        {".\r", "."},  {"a\rb\r\r\r", "a\rb"}, {"cr\r\0\r"s, "cr"}, {"\r", ""},
    };
    TempGameFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        folder.write("line.txt", c.line + "\nnext\n");
        FILE *file = fopen("line.txt", "r");
        ASSERT_TRUE(file);
        std::string line;
        ASSERT_TRUE(read_whole_line(file, line));
        EXPECT_EQ(line, c.text);
        ASSERT_TRUE(read_whole_line(file, line));
        EXPECT_EQ(line, "next");
        fclose(file);
    }
    // Cut at the limit, a carriage return inside the line comes to its end and goes too.
    folder.write("line.txt", "abc\rdef\n");
    FILE *file = fopen("line.txt", "r");
    ASSERT_TRUE(file);
    std::string line;
    ASSERT_TRUE(read_whole_line(file, line, 4));
    EXPECT_EQ(line, "abc");
    fclose(file);
}

TEST(SafeSave, RenamesOnlyWhenWritten) {
    TempGameFolder folder;
    folder.write("data/file.dat", "old\n");
    SAVE_FILE save;
    ASSERT_TRUE(begin_save(save, "data/file.dat"));
    fputs("new\n", save.file);
    EXPECT_EQ(folder.read("data/file.dat"), "old\n");
    ASSERT_TRUE(finish_save(save));
    EXPECT_EQ(folder.read("data/file.dat"), "new\n");
    EXPECT_FALSE(folder.exists("data/file.dat.tmp"));

    SAVE_FILE missing_folder;
    EXPECT_FALSE(begin_save(missing_folder, "nowhere/file.dat"));
    EXPECT_FALSE(finish_save(missing_folder));
}
