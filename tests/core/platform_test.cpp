#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_FALSE(folder.exists(save.temp_path));

    SAVE_FILE missing_folder;
    EXPECT_FALSE(begin_save(missing_folder, "nowhere/file.dat"));
    EXPECT_FALSE(finish_save(missing_folder));
}

// Another game in the same folder saving the same file in the middle of ours: each writes its
// own temporary, so both saves succeed and the file is whole.
TEST(SafeSave, TwoProcessesNeverShareATemporary) {
    TempGameFolder folder;
    folder.write("data/stats.dat", "old\n");
    SAVE_FILE ours;
    ASSERT_TRUE(begin_save(ours, "data/stats.dat"));
    fputs("ours, ", ours.file);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SAVE_FILE theirs;
        bool ok = begin_save(theirs, "data/stats.dat") && theirs.temp_path != ours.temp_path;
        if (ok)
            fputs("theirs\n", theirs.file);
        _exit(ok && finish_save(theirs) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.read("data/stats.dat"), "theirs\n");
    fputs("whole\n", ours.file);
    ASSERT_TRUE(finish_save(ours));
    EXPECT_EQ(folder.read("data/stats.dat"), "ours, whole\n");

    SAVE_FILE first, second; // and two saves of one process
    ASSERT_TRUE(begin_save(first, "data/stats.dat"));
    ASSERT_TRUE(begin_save(second, "data/stats.dat"));
    EXPECT_NE(first.temp_path, second.temp_path);
    EXPECT_TRUE(finish_save(second));
    EXPECT_TRUE(finish_save(first)); // the second's clean-up left the first's alone
}

// A killed save leaves its temporary behind; the next save of that file that succeeds removes
// those nobody can finish, and only those.
TEST(SafeSave, TheNextGoodSaveRemovesStaleTemporaries) {
    TempGameFolder folder;
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    std::string dead = std::to_string(ended), self = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"file.dat.tmp", true},                    // the older game's name
        {"file.dat.tmp." + dead + ".0", true},     // a process that has ended
        {"file.dat.tmp." + self + ".99999", true}, // an earlier run with our process number
        {"file.dat.tmp.1.0", false},               // a game still running
        {"file.dat.tmp.x.0", false},               // not a name of ours
        {"file.dat.tmp." + dead + ".0.keep", false},
        {"other.dat.tmp", false},
        {"file.dat.tmpx", false},
    };
    for (const Case &c : cases)
        folder.write("data/" + c.name, "left\n");
    folder.write("data/file.dat/blocker", ""); // the first save cannot be renamed into place
    SAVE_FILE save;
    ASSERT_TRUE(begin_save(save, "data/file.dat"));
    EXPECT_FALSE(finish_save(save));
    for (const Case &c : cases)
        EXPECT_TRUE(folder.exists("data/" + c.name)) << c.name;
    std::filesystem::remove_all("data/file.dat");
    ASSERT_TRUE(begin_save(save, "data/file.dat"));
    ASSERT_TRUE(finish_save(save));
    for (const Case &c : cases)
        EXPECT_EQ(folder.exists("data/" + c.name), !c.removed) << c.name;
}
