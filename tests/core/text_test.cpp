/*
 * Writes small language files into a temporary game folder, loads them through load_language and
 * checks what get_text hands back, looking into text_table and the message log where the returned
 * string alone would not show enough. A file alternates key lines and text lines, and a repeated
 * key adds a further variant to its entry. Mode 0 builds the table from the base file; mode 1 then
 * lays the current chapter's file over it. The table, the log and current_chapter are globals, so
 * each test has to leave them as it found them.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/message_log.h"
#include "core/records.h"
#include "core/text.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;

// The log is emptied before each test, so log_text[0] and its neighbours hold only that test's
// messages. The folder member outlives the destructor's body, so the files still exist while the
// table is unloaded.
struct TextTable : testing::Test {
    TempGameFolder folder;
    TextTable() { clear_message_log(); }
    ~TextTable() override {
        unload_language();
        clear_message_log();
    }
};

TEST_F(TextTable, VariantsCommentsAndTheEndMark) {
    folder.write("data/language.txt", "// texts\n"
                                      "YES\nYes\n"
                                      "NO\nNo\n"
                                      "YES\nSure\n"
                                      "QUOTE\n// not a comment here\n"
                                      "EMPTY\n\n"
                                      ".\n"
                                      "LATE\nnever read\n");
    load_language(0);
    EXPECT_STREQ(get_text("YES", 0), "Yes");
    EXPECT_STREQ(get_text("YES", 1), "Sure");
    EXPECT_STREQ(get_text("NO", 1), "No"); // only one text: variant 1 gives it
    EXPECT_STREQ(get_text("QUOTE"), "// not a comment here");
    EXPECT_STREQ(get_text("EMPTY"), "");
    EXPECT_STREQ(get_text("LATE"), "ERROR");
    EXPECT_EQ(*text_table[0].key, "YES");
    EXPECT_EQ(*text_table[1].key, "NO");
    // The fallback for variant 1 happens at lookup: the slot itself stays null.
    EXPECT_FALSE(text_table[1].text[1]);
    EXPECT_FALSE(text_table[5].key);
}

TEST_F(TextTable, MissingKeyGivesErrorAndOneLogLinePerRequest) {
    folder.write("data/language.txt", "ONE\nOne\n");
    load_language(0);
    EXPECT_STREQ(get_text("NOPE"), "ERROR");
    EXPECT_STREQ(get_text("NOPE", 1), "ERROR");
    EXPECT_EQ(*log_text[0], "ERROR: Text key not found: NOPE");
    EXPECT_EQ(*log_text[1], "ERROR: Text key not found: NOPE");
    EXPECT_EQ(log_color[0], log_kind_color(LOG_KIND_ERROR));
    // Has to come before the next request, which adds a third line. The newest line sits at index
    // 0.
    EXPECT_FALSE(log_text[2]);
    EXPECT_STREQ(get_text("ONE", 2), "ERROR");
    EXPECT_EQ(*log_text[0], "ERROR: Text not found! Key:ONE Var:2");
}

TEST_F(TextTable, OverlayReplacesOnlyKnownKeys) {
    folder.write("data/language.txt", "A\nbase a\nA\nbase a2\nB\nbase b\n");
    folder.write("squads/3/data/language.txt", "A\nnew a\nNEW\nunknown\n");
    int chapter = current_chapter;
    current_chapter = 3;
    load_language(0);
    // Needs the base table in place, since an overlay key without an entry is dropped. The overlay
    // has one text for A, so variant 0 changes and variant 1 keeps "base a2".
    load_language(1);
    current_chapter = chapter;
    EXPECT_STREQ(get_text("A", 0), "new a");
    EXPECT_STREQ(get_text("A", 1), "base a2");
    EXPECT_STREQ(get_text("B"), "base b");
    EXPECT_STREQ(get_text("NEW"), "ERROR");
}

TEST_F(TextTable, OverlayWithoutAChapterFileReadsTheBaseAgain) {
    folder.write("data/language.txt", "A\nbase a\n");
    load_language(0);
    folder.write("data/language.txt", "A\nchanged a\nA\nsecond a\nNEW\nunknown\n");
    int chapter = current_chapter;
    current_chapter = 4; // squads/4 has no language file
    load_language(1);
    current_chapter = chapter;
    EXPECT_STREQ(get_text("A", 0), "changed a");
    EXPECT_STREQ(get_text("A", 1), "second a");
    EXPECT_STREQ(get_text("NEW"), "ERROR");
    load_language(0); // mode 0 starts afresh
    EXPECT_STREQ(get_text("NEW"), "unknown");
}

TEST_F(TextTable, ThirdTextsLongLinesAndAMissingEndMark) {
    std::string long_text(300, 't');
    folder.write("data/language.txt", "K\none\nK\ntwo\nK\nthree\nOTHER\nother\n" +
                                          std::string(200, 'k') + "\n" + long_text +
                                          "\nAFTER\nafter");
    load_language(0);
    EXPECT_STREQ(get_text("K", 0), "one");
    EXPECT_STREQ(get_text("K", 1), "two");
    EXPECT_STREQ(get_text("OTHER"), "other");
    // The 200-character key and the 300-character text are both cut to 127 characters, and the
    // rest of each line is skipped, so AFTER still pairs with its own text.
    EXPECT_EQ(get_text(std::string(127, 'k').c_str()), std::string(127, 't'));
    EXPECT_STREQ(get_text("AFTER"), "after");
}

TEST_F(TextTable, AFullTableDropsFurtherKeys) {
    std::string contents;
    // The bound is inclusive to write one key too many: KEY0 to KEY404 fill the table and KEY405
    // finds no room.
    for (int i = 0; i <= TEXT_TABLE_SIZE; i++)
        contents += "KEY" + std::to_string(i) + "\ntext " + std::to_string(i) + "\n";
    folder.write("data/language.txt", contents + "KEY0\nsecond\n");
    load_language(0);
    EXPECT_STREQ(get_text("KEY404"), "text 404");
    EXPECT_STREQ(get_text("KEY405"), "ERROR");
    // A full table still takes another variant for a key it already holds.
    EXPECT_STREQ(get_text("KEY0", 1), "second");
    unload_language();
    EXPECT_FALSE(text_table[0].key);
    EXPECT_STREQ(get_text("KEY0"), "ERROR");
}

TEST_F(TextTable, KeysAndTextsEndAtANulByte) {
    // The s suffix keeps the whole literal; as a plain C string it would end after the first KEY.
    folder.write("data/language.txt", "KEY\0one\nfirst\0x\nKEY\0two\nsecond\n"s);
    load_language(0);
    EXPECT_STREQ(get_text("KEY", 0), "first");
    EXPECT_STREQ(get_text("KEY", 1), "second");
    EXPECT_FALSE(text_table[1].key); // one entry, not one per reading
}
