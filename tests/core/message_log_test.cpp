/*
 * Exercises the message log, a fixed number of texts and colours kept newest first in log_text and
 * log_color, together with its copy in data/log.dat. Lines come in through add_log_message and
 * add_log_messagef, or from the file through load_message_log, and the tests then look at the
 * slots from 0 up. The log is shared global state, so a fixture empties it around the tests.
 * Adding a line also writes the file, but only where a data folder exists, so tests that need the
 * file create that folder first.
 */
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

#include "core/message_log.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;

// Every test starts and ends with an empty log.
struct MessageLog : testing::Test {
    // Members are built before the constructor body and destroyed after the destructor body, so
    // both clearing calls run while the temporary folder exists.
    TempGameFolder folder;
    MessageLog() { clear_message_log(); }
    ~MessageLog() override { clear_message_log(); }
};

TEST_F(MessageLog, ColoursByKind) {
    struct Case {
        int kind, r, g, b;
    };
    // The bare 7 is expected to get the same grey as LOG_KIND_NORMAL.
    const Case cases[] = {
        {LOG_KIND_RED, 170, 0, 0},        {LOG_KIND_YELLOW, 190, 190, 0},
        {LOG_KIND_GREEN, 0, 170, 0},      {LOG_KIND_PURPLE, 130, 60, 190},
        {LOG_KIND_ERROR, 255, 25, 25},    {LOG_KIND_GREY, 110, 110, 110},
        {LOG_KIND_NORMAL, 170, 170, 170}, {7, 170, 170, 170},
    };
    for (const Case &c : cases) {
        add_log_message("line", c.kind);
        // Red sits in the high byte: 170, 0, 0 packs to 0xAA0000. The other tests compare with
        // makecol, so this one pins the layout itself.
        EXPECT_EQ(log_color[0], c.r << 16 | c.g << 8 | c.b) << "kind " << c.kind;
    }
}

TEST_F(MessageLog, KeepsTheNewestFiftyNewestFirst) {
    // With 50 slots, message 1 drops out and message 2 ends in slot 49; one more line then pushes
    // message 3 there.
    for (int i = 1; i <= 51; i++)
        add_log_messagef(LOG_KIND_NORMAL, "message %i", i);
    EXPECT_EQ(*log_text[0], "message 51");
    EXPECT_EQ(*log_text[49], "message 2");
    add_log_message(std::string("from a string"), LOG_KIND_RED);
    EXPECT_EQ(*log_text[0], "from a string");
    EXPECT_EQ(log_color[0], makecol(170, 0, 0));
    EXPECT_EQ(*log_text[1], "message 51");
    EXPECT_EQ(log_color[1], makecol(170, 170, 170));
    EXPECT_EQ(*log_text[49], "message 3");
}

TEST_F(MessageLog, CutsLongTextsAndLineBreaks) {
    add_log_message(std::string(600, 'a').c_str(), 0);
    EXPECT_EQ(*log_text[0], std::string(LOG_TEXT_LIMIT, 'a'));
    add_log_messagef(0, "%s", std::string(600, 'b').c_str());
    EXPECT_EQ(*log_text[0], std::string(LOG_TEXT_LIMIT, 'b'));
    // The file gives each text one line, so a line break inside a text has to become a space.
    add_log_message("two\nlines", 0);
    EXPECT_EQ(*log_text[0], "two lines");
}

TEST_F(MessageLog, FileHoldsTextAndColourPairsAndAnEndMark) {
    folder.write("data/keep", "");
    add_log_message("first", LOG_KIND_RED);
    add_log_message("", LOG_KIND_NORMAL);
    add_log_message("third", LOG_KIND_GREEN);
    // Each entry is its text, then its colour as a decimal number; an empty text still takes a
    // line, or the pairs would shift.
    std::string expected = "third\n" + std::to_string(makecol(0, 170, 0)) + "\n\n" +
                           std::to_string(makecol(170, 170, 170)) + "\nfirst\n" +
                           std::to_string(makecol(170, 0, 0)) + "\n.\n";
    EXPECT_EQ(folder.read("data/log.dat"), expected);

    clear_message_log();
    EXPECT_FALSE(log_text[0]);
    load_message_log();
    EXPECT_EQ(*log_text[0], "third");
    EXPECT_EQ(*log_text[1], "");
    EXPECT_EQ(*log_text[2], "first");
    EXPECT_EQ(log_color[2], makecol(170, 0, 0));
    EXPECT_FALSE(log_text[3]);
}

TEST_F(MessageLog, LoadReplacesTheLogAndAMissingFileKeepsIt) {
    add_log_message("kept", 0); // no data folder: nothing is written, nothing fails
    EXPECT_FALSE(folder.exists("data/log.dat"));
    load_message_log();
    EXPECT_EQ(*log_text[0], "kept");

    add_log_message("older", 0);
    // The lone dot ends the log, so "after" must not appear.
    folder.write("data/log.dat", "saved\n123\n" + std::string(300, 'x') + "\n456\n.\nafter\n1\n");
    load_message_log();
    EXPECT_EQ(*log_text[0], "saved");
    EXPECT_EQ(log_color[0], 123);
    EXPECT_EQ(*log_text[1], std::string(LOG_TEXT_LIMIT, 'x'));
    EXPECT_EQ(log_color[1], 456);
    EXPECT_FALSE(log_text[2]);
}

TEST_F(MessageLog, ReadsNoMoreThanFiftyLines) {
    std::string contents;
    for (int i = 0; i < 60; i++)
        contents += "line " + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    folder.write("data/log.dat", contents); // no end mark
    load_message_log();
    EXPECT_EQ(*log_text[49], "line 49");
    EXPECT_EQ(log_color[49], 49);
}

// Lines a writer cannot give back as read (a NUL inside, carriage returns at the end) must read
// as what the next save writes, so that a save and a second read change nothing.
TEST_F(MessageLog, SaveAndReadAgainKeepEveryLine) {
    struct Case {
        std::string line;
        int lines_read; // of the three in the file
    };
    // A line that reads as a lone dot ends the file early, leaving just "first".
    const Case cases[] = {
        {".\0"s, 1},     {".\r", 1},        {"a\0b"s, 3},
        {"text\r\r", 3}, {"/comment\r", 3}, {std::string(300, 'x') + "\r", 3},
    };
    folder.write("data/keep", "");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        folder.write("data/log.dat", "first\n1\n" + c.line + "\n2\nlast\n3\n.\n");
        clear_message_log();
        load_message_log();
        auto first_read = log_text;
        int count = 0;
        while (count < LOG_LINES && log_text[count])
            count++;
        EXPECT_EQ(count, c.lines_read);
        save_message_log();
        clear_message_log();
        load_message_log();
        EXPECT_EQ(log_text, first_read);
    }
}
