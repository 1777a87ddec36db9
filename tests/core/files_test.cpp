/*
 * Tests the helpers beneath the game's text files: paths, number and text lines, the running sum
 * with its check value, and the start-up search for missing files. Most tests make a
 * TempGameFolder before they open a file, since the bare names given to fopen must lead into that
 * folder. Values pass through value_sum when the flag argument is 1, so a test that looks at the
 * sum sets it before writing and again before reading. The in-memory reader and writer are held to
 * the results of the file-based ones.
 */
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;

TEST(MakePath, JoinsPartsUntilTheFirstEmptyOne) {
    struct Case {
        std::string ext;
        std::vector<const char *> parts;
        std::string expected;
    };
    const Case cases[] = {
        {"txt", {"data", "language"}, "data/language.txt"},
        {"map", {"missions", "3", "12"}, "missions/3/12.map"},
        {"bmp", {"a", "b", "c", "d"}, "a/b/c/d.bmp"},
        {"bmp", {"a", "b", "c", "d", "e", "f", "g", "h"}, "a/b/c/d/e/f/g/h.bmp"},
        {"txt", {"data"}, "data.txt"},
        {"txt", {"data", "", "ignored"}, "data.txt"},
        {"txt", {"", "data", "language"}, ""},
        {"", {"squads", "3"}, "squads/3"},
    };
    for (const Case &c : cases) {
        // make_path takes up to eight parts and stops at the first empty one, so unused places
        // must hold "". That is also why "ignored" does not show up after an empty part, and why
        // an empty first part gives an empty path.
        const char *p[8] = {"", "", "", "", "", "", "", ""};
        for (size_t i = 0; i < c.parts.size(); i++)
            p[i] = c.parts[i];
        const char *path = make_path(c.ext.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        // The result is the shared path_buffer itself, not a copy, so a caller that needs the path
        // beyond the next make_path call must copy it first.
        EXPECT_EQ(path, path_buffer);
        EXPECT_EQ(std::string(path), c.expected) << c.expected;
    }
}

TEST(MakePath, APathThatDoesNotFitIsEmptyNotShortened) {
    std::string part(1015, 'x'); // "data/" + part + ".txt" is exactly 1024 characters
    EXPECT_EQ(std::string(make_path("txt", "data", part.c_str())), "");
    part.pop_back(); // 1023 characters fit beside the end mark
    EXPECT_EQ(std::string(make_path("txt", "data", part.c_str())).size(), 1023u);
    std::string huge(5000, 'y');
    EXPECT_EQ(std::string(make_path("txt", huge.c_str(), huge.c_str())), "");
    // A path that did not fit must leave nothing behind that spoils the next one.
    EXPECT_EQ(std::string(make_path("txt", "data", "language")), "data/language.txt");
}

TEST(MakeIntString, Decimal) {
    EXPECT_EQ(make_int_string(0), "0");
    EXPECT_EQ(make_int_string(-17), "-17");
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow here.
    EXPECT_EQ(make_int_string(INT_MIN), "-2147483648");
}

TEST(StripLineEnd, RemovesOneLineEnd) {
    // These are arrays and not pointers to literals because strip_line_end changes the text in
    // place.
    char dos[] = "text\r\n", unix_line[] = "text\n", bare[] = "text", empty[] = "";
    strip_line_end(dos);
    strip_line_end(unix_line);
    strip_line_end(bare);
    strip_line_end(empty);
    EXPECT_STREQ(dos, "text");
    EXPECT_STREQ(unix_line, "text");
    EXPECT_STREQ(bare, "text");
    EXPECT_STREQ(empty, "");
}

TEST(WriteValue, NumbersTextsAndTheSum) {
    TempGameFolder folder;
    FILE *file = fopen("values.txt", "w");
    ASSERT_TRUE(file);
    // Only calls with the flag 1 add to the sum: 1337 + -4 = 1333. The second and third 1337 and
    // the 5 are written but not summed.
    value_sum = 0;
    write_value(file, 1337, 1);
    // An empty text writes no line at all, not an empty one; a reader would take an empty line for
    // the value 0.
    write_value(file, 1337, 0, "");
    write_value(file, 1337, 0, "//Doors");
    write_value(file, 5, 0, "ignored: only 1337 writes a text");
    write_value(file, -4, 1);
    fclose(file);
    EXPECT_EQ(folder.read("values.txt"), "1337\n1337\n//Doors\n5\n-4\n");
    EXPECT_EQ(value_sum, 1333);

    file = fopen("values.txt", "r");
    ASSERT_TRUE(file);
    // The sum starts again from 0 so that reading with the same flags must arrive at the same
    // 1333.
    value_sum = 0;
    EXPECT_EQ(read_value(file, 1), 1337);
    EXPECT_EQ(read_value(file, 0), 1337);
    EXPECT_EQ(read_value(file, 0), 5); // the comment line is skipped
    EXPECT_EQ(read_value(file, 1), -4);
    EXPECT_EQ(value_sum, 1333);
    fclose(file);
}

TEST(ReadValue, CommentsEmptyLinesLongLinesAndTheEnd) {
    TempGameFolder folder;
    // One leading slash is enough to make a comment line. An empty line or a word is not skipped:
    // it uses up a read and gives 0, so a stray blank line in a file shifts every value after it.
    folder.write("values.txt",
                 "// one\n/two\n 12\n\nabc\n" + std::string(300, '7') + "\n9\r\n/last");
    FILE *file = fopen("values.txt", "r");
    ASSERT_TRUE(file);
    EXPECT_EQ(read_value(file, 0), 12);
    EXPECT_EQ(read_value(file, 0), 0); // empty line
    EXPECT_EQ(read_value(file, 0), 0); // not a number
    // The value of the 300 digits is left unchecked; what matters is that the next read starts at
    // the 9 and not at the rest of this line.
    read_value(file, 0);               // a long line is consumed whole
    EXPECT_EQ(read_value(file, 0), 9);
    value_sum = 0;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(read_value(file, 1), 0); // past the end: 0, at once, every time
    EXPECT_EQ(value_sum, 0);
    fclose(file);
}

// A sign must be followed directly by a digit, so "- 4" gives 0. A number out of range stops at
// INT_MAX or INT_MIN. The long row of zeros before 42 shows that the range cannot be judged by the
// number of digits.
TEST(TextToInt, ReadsAsAtoiButHeldAtTheEndsOfTheRange) {
    struct Case {
        const char *text;
        int value;
    };
    const Case cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+5", 5},
        {"\t\n3", 3},
        {"", 0},
        {"abc", 0},
        {"- 4", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"00000000000000000000000042", 42},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text_to_int(c.text), c.value) << '"' << c.text << '"';
}

// The map reader parses its file in memory: it must see the same values, and meet the end of
// the file at the same read, as the reader of the file itself.
TEST(NextValue, GivesWhatReadValueGivesOnTheFile) {
    // The texts gather the places where two readers could part: a missing last line end, zero
    // bytes inside a line, lines of 255 and 258 characters, and numbers of nine and ten digits.
    // The s suffix keeps the zero bytes, at the first of which a plain literal would be cut.
    const std::string texts[] = {
        "1\n2\n3\n",
        "1\n2\n3",
        "// comment\n/x\n 12\n\n-4\r\n",
        "// only comments\n//\n",
        "",
        "\n\n",
        std::string(250, ' ') + "12345\n" + std::string(253, ' ') + "12345\n",
        std::string(300, '7') + "\n8\n",
        "5\0"
        "9\n\0/\n6\n"s,
        "-2147483648\n2147483647\n99999999999\n",
        "/last line a comment",
        // Short numbers and what only looks like one.
        "-\n-0\n0012\n999999999\n-999999999\n1000000000\n-1000000000\n",
        "12x\n--5\n+5\n5\r\n-\n7",
    };
    TempGameFolder folder;
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        folder.write("values.txt", text);
        FILE *file = fopen("values.txt", "r");
        ASSERT_TRUE(file);
        VALUE_TEXT in;
        ASSERT_TRUE(load_value_text(in, file));
        EXPECT_EQ(in.bytes, text);
        // This goes back to the first byte and clears the end-of-file mark, which the loop
        // compares after each read.
        rewind(file);
        // No text here has more than seven lines, so eight reads carry both readers past the end
        // of each.
        for (int i = 0; i < 8; i++) {
            int expected = read_value(file, 0);
            EXPECT_EQ(next_value(in), expected) << "value " << i;
            // feof turns true only once a read has run into the end. For "1\n2\n3" that is the
            // third read, which still gives a value, so ended must not wait for a fourth.
            EXPECT_EQ(in.ended, feof(file) != 0) << "value " << i;
        }
        fclose(file);
    }
}

// Both writers get the same values in the same order, and the whole output is compared, line ends
// included. The cases cover 1337 with no text, an empty one and a real one, and a text beside
// another value, which is dropped.
TEST(AppendValue, WritesWhatWriteValueWrites) {
    struct Case {
        int value;
        const char *text;
    };
    const Case cases[] = {{0, nullptr},    {-5, nullptr}, {INT_MAX, nullptr}, {INT_MIN, nullptr},
                          {1337, nullptr}, {1337, ""},    {1337, "//Doors"},  {12, "ignored"}};
    TempGameFolder folder;
    FILE *file = fopen("values.txt", "w");
    ASSERT_TRUE(file);
    std::string appended;
    for (const Case &c : cases) {
        write_value(file, c.value, 0, c.text);
        append_value(appended, c.value, c.text);
    }
    // The file is closed before it is read back, because written text may still wait in the
    // stream's buffer.
    fclose(file);
    EXPECT_EQ(appended, folder.read("values.txt"));
}

// Both ends of the range count as inside, so 10 is kept. A value outside gives the fallback and
// not the nearer end: -1 and 11 both become 7. Nothing read this way enters value_sum.
TEST(ReadValueClamped, OutsideTheRangeGivesTheFallback) {
    TempGameFolder folder;
    folder.write("values.txt", "3\n-1\n10\n11\n");
    FILE *file = fopen("values.txt", "r");
    ASSERT_TRUE(file);
    value_sum = 0;
    EXPECT_EQ(read_value_clamped(file, 0, 10, 7), 3);
    EXPECT_EQ(read_value_clamped(file, 0, 10, 7), 7);
    EXPECT_EQ(read_value_clamped(file, 0, 10, 7), 10);
    EXPECT_EQ(read_value_clamped(file, 0, 10, 7), 7);
    EXPECT_EQ(value_sum, 0);
    fclose(file);
}

TEST(ReadTextLine, CutsAtTheLimitAndKeepsComments) {
    TempGameFolder folder;
    folder.write("texts.txt", "/not skipped\r\n" + std::string(80, 'n') + "\nnext\n");
    FILE *file = fopen("texts.txt", "r");
    ASSERT_TRUE(file);
    EXPECT_EQ(read_text_line(file, 49), "/not skipped");
    // Of the 80 letters 49 are returned and the other 31 are thrown away, so the next read begins
    // at "next".
    EXPECT_EQ(read_text_line(file, 49), std::string(49, 'n'));
    EXPECT_EQ(read_text_line(file, 49), "next");
    EXPECT_EQ(read_text_line(file, 49), "");
    fclose(file);
}

// Extremes are included because the scaling must lose no bit of the 32: each sum has to come back
// exactly. A sum of 0 must not scale to 0.
TEST(CheckValue, ScalingIsExactlyInvertible) {
    for (int32_t sum : {0, 1, -1, 1337, INT_MAX, INT_MIN, 123456789})
        EXPECT_EQ(unscale_check_value(scale_check_value(sum)), sum);
    EXPECT_NE(scale_check_value(0), 0);
}

// Writes the values (summed), then the check value, and reads them back the same way.
static bool round_trip(TempGameFolder &folder, const std::vector<int> &values,
                       const std::string &edit_from = "", const std::string &edit_to = "") {
    FILE *file = fopen("saved.dat", "w");
    value_sum = 0;
    write_value(file, 1337, 0, "//values");
    for (int value : values)
        write_value(file, value, 1);
    write_check_value(file);
    fclose(file);
    if (!edit_from.empty()) {
        std::string contents = folder.read("saved.dat");
        // The edit changes the saved text but leaves the check value as written. The search text
        // carries its line ends, so that "15" cannot match inside a longer number.
        size_t at = contents.find(edit_from);
        EXPECT_NE(at, std::string::npos);
        folder.write("saved.dat", contents.replace(at, edit_from.size(), edit_to));
    }
    file = fopen("saved.dat", "r");
    value_sum = 0;
    for (size_t i = 0; i < values.size(); i++)
        read_value(file, 1);
    bool ok = read_check_value(file);
    fclose(file);
    return ok;
}

TEST(CheckValue, AcceptsTheWrittenFileAndRejectsAnEdit) {
    TempGameFolder folder;
    game_srand(5);
    EXPECT_TRUE(round_trip(folder, {3, 14, 15, 92}));
    EXPECT_TRUE(round_trip(folder, {0, 0, 0}));                            // a sum of 0
    // In 32 bits INT_MAX + INT_MAX comes to -2, and adding 5 gives 3.
    EXPECT_TRUE(round_trip(folder, {INT_MAX, INT_MAX, 5}));                // the sum wraps
    EXPECT_TRUE(round_trip(folder, {}));                                   // nothing summed
    EXPECT_FALSE(round_trip(folder, {3, 14, 15, 92}, "\n15\n", "\n16\n")); // one value edited

    // A file cut off before its check value is refused.
    folder.write("short.dat", "0\n");
    // The sum is 0 and reads past the end give 0 as well, so a bare comparison of the two would
    // match.
    FILE *file = fopen("short.dat", "r");
    value_sum = 0;
    read_value(file, 1);
    EXPECT_FALSE(read_check_value(file));
    fclose(file);
}

TEST(CheckValue, WritesThreeValuesAndAddsNothing) {
    TempGameFolder folder;
    FILE *file = fopen("check.dat", "w");
    value_sum = 42;
    write_check_value(file);
    fclose(file);
    EXPECT_EQ(value_sum, 42);
    file = fopen("check.dat", "r");
    // The first of the three values is the scaled sum. The other two are only read past, and the
    // end of the file right after them shows that nothing more was written.
    EXPECT_EQ(unscale_check_value(read_value(file, 0)), 42);
    read_value(file, 0);
    read_value(file, 0);
    EXPECT_EQ(fgetc(file), EOF);
    fclose(file);
}

// Every file the start-up check asks for, relative to the game folder.
static const char *required[] = {
    "data/language.txt",     "data/names.txt",       "squads/layout.dat", "squads/0/sprites.bmp",
    "gfx/actions.bmp",       "gfx/enemies.bmp",      "gfx/hudcolors.bmp", "gfx/ingame.bmp",
    "gfx/items.bmp",         "gfx/logos.bmp",        "gfx/menu.bmp",      "gfx/font_small.pcx",
    "gfx/font_medium.pcx",   "gfx/font_large.pcx",   "tileset/doors.bmp", "tileset/gameplay.bmp",
    "tileset/roofprops.bmp", "tileset/tile_000.bmp",
};

// The contents are a mere "x" because the check looks for the files and does not load them.
static void write_required(TempGameFolder &folder, const std::vector<std::string> &missing) {
    for (const char *path : required)
        if (std::find(missing.begin(), missing.end(), path) == missing.end())
            folder.write(path, "x");
}

// A later problem replaces an earlier one: with the menu and the doors both missing, the doors are
// named. The search for a mission map comes last, so its message wins over that of a missing file.
// One map is enough, whether in folder 0 or in folder 29.
TEST(CheckDataFiles, NamesTheLastMissingFileInOrder) {
    struct Case {
        std::vector<std::string> missing;
        std::vector<std::string> maps;
        std::string message;
    };
    const Case cases[] = {
        {{}, {"missions/0/0.map"}, ""},
        {{}, {"missions/29/0.map"}, ""},
        {{"gfx/menu.bmp"}, {"missions/0/0.map"}, "File gfx/menu.bmp could not be found."},
        {{"gfx/menu.bmp", "tileset/doors.bmp"},
         {"missions/0/0.map"},
         "File tileset/doors.bmp could not be found."},
        {{"data/language.txt"}, {"missions/0/0.map"}, "File data/language.txt could not be found."},
        {{}, {}, "No campaigns or single missions could be found."},
        {{"tileset/tile_000.bmp"}, {}, "No campaigns or single missions could be found."},
    };
    for (const Case &c : cases) {
        // Each case gets a new folder, or files from the case before would hide the ones left out.
        TempGameFolder folder;
        write_required(folder, c.missing);
        for (const std::string &map : c.maps)
            folder.write(map, "x");
        EXPECT_EQ(find_data_files_problem(), c.message);
    }
}

TEST(CheckDataFiles, ReturnsWhenEverythingIsThere) {
    TempGameFolder folder;
    write_required(folder, {});
    folder.write("missions/0/0.map", "x");
    check_data_files();
    // Reaching this line is the proof, since check_data_files ends the process when it finds a
    // problem.
    SUCCEED();
}

TEST(CheckDataFilesDeathTest, EndsWithTheMessageAndStatusZero) {
    TempGameFolder folder;
    write_required(folder, {"gfx/menu.bmp"});
    folder.write("missions/0/0.map", "x");
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
    // text is a pattern matched against the child's error output.
    EXPECT_EXIT(check_data_files(), testing::ExitedWithCode(0),
                "File gfx/menu.bmp could not be found.");
}
