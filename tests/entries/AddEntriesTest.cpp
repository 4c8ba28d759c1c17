/*
 * Runs the command that adds entries against a scripted console and checks the screen, the tones,
 * the table and the saved file. A test queues the typed keys first, then calls StopsWaiting with
 * AddEntries, which gives true when the command has used up the script and still wants a key, and
 * false when it has ended by itself. A script without a closing empty line therefore freezes the
 * screen at the next question, while one with it goes on to the save. Tests that loop over cases
 * make a new EntryCommandTest for each, so no table or screen carries over.
 */
#include "entries/AddEntries.h"

#include "entries/EntryFixture.h"
#include "entries/FrequencyRule.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>
#include <memory>

namespace talvinor {
namespace {

using test::Backgrounds;
using test::Foregrounds;
using test::NumberedEntries;
using test::Padded;
using test::RecordBytes;

// The console and the program sit in EntryCommandTest, which does not depend on gtest, so that a
// plain TEST can make as many of them as it has cases.
struct AddEntriesTest : ::testing::Test, test::EntryCommandTest {
    bool WaitsForKey() { return StopsWaiting(AddEntries); }
};

TEST_F(AddEntriesTest, DrawsItsScreenAndAsksOnRow16) {
    ASSERT_TRUE(WaitsForKey());
    EXPECT_EQ(console.Row(1), std::string(80, '\xdf'));
    EXPECT_EQ(console.Row(2), std::string(34, ' ') + "ADD  ENTRIES" + std::string(34, ' '));
    EXPECT_EQ(console.Row(3), std::string(80, '\xdc'));
    // Backgrounds and Foregrounds give one hexadecimal digit a cell, the EGA colour number: 1 is
    // blue, 4 red, 6 brown, e yellow and f white.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Backgrounds(console, row), std::string(80, '4'));
    EXPECT_EQ(Foregrounds(console, 1, 1, 80), std::string(80, '6'));
    EXPECT_EQ(Foregrounds(console, 2, 1, 80), std::string(80, 'f'));
    EXPECT_EQ(Foregrounds(console, 3, 1, 80), std::string(80, '6'));
    EXPECT_EQ(console.Row(5), std::string(28, ' ') + "There are now 0 entries" + std::string(29, ' '));
    EXPECT_EQ(Foregrounds(console, 5, 29, 23), std::string(23, 'f'));
    EXPECT_EQ(console.Text(7, 2, 1), "\xc9");
    EXPECT_EQ(console.Row(16), " Frequency: " + std::string(68, ' '));
    EXPECT_EQ(console.screen.CursorRow(), 16);
    // The label with its blanks fills columns 1 to 12, so typing starts at column 13.
    EXPECT_EQ(console.screen.CursorCol(), 13);
    EXPECT_EQ(console.Row(25), std::string(80, '\xb2'));
    EXPECT_EQ(Foregrounds(console, 25, 1, 80), std::string(80, 'e'));
    for (int row = 4; row <= 24; ++row) EXPECT_EQ(Backgrounds(console, row), std::string(80, '1'));
}

TEST(AddEntriesCountLine, ColumnFollowsTheNumberOfDigits) {
    // The counts stand on both sides of each change of column: 9 and 10 for the step from 29 to
    // 28, 9999 and 10000 for the step to 27. Two, three and four digits share column 28.
    const struct {
        int count;
        int col;
    } cases[] = {{0, 29}, {9, 29}, {10, 28}, {999, 28}, {9999, 28}, {10000, 27}};
    for (const auto& c : cases) {
        test::EntryCommandTest t;
        t.UseTable(NumberedEntries(c.count), 1);
        ASSERT_TRUE(t.StopsWaiting(AddEntries));
        // PlainNumber brings the blanks around the number. For 10 the line is 24 characters long
        // and starts at column 28, which leaves 81 - 28 - 24 = 29 blanks on its right.
        const std::string line = "There are now" + PlainNumber(c.count) + "entries";
        EXPECT_EQ(t.console.Row(5),
                  std::string(c.col - 1, ' ') + line + std::string(81 - c.col - line.size(), ' '))
            << c.count;
    }
}

TEST_F(AddEntriesTest, CountLineIsWrittenAgainAfterEachStoredEntry) {
    // Nine entries are the case where one more adds a digit, so the new line has to start a column
    // further left than the old one.
    UseTable(NumberedEntries(9), 1);
    console.Line("500").Line("tenth");
    ASSERT_TRUE(WaitsForKey());
    EXPECT_EQ(console.Row(5), std::string(27, ' ') + "There are now 10 entries" + std::string(29, ' '));
}

TEST_F(AddEntriesTest, RefusedTextsShowTheirValueAndInvalidEntry) {
    // A value must be above 0 and at most 1300. Texts without a number read as 0 and so fail like
    // a typed 0, and 1e400, too large for a double, reads as 0 too.
    const struct {
        const char* typed;
        const char* echo;
    } cases[] = {
        {"word", "   0.0000"}, {" ", "   0.0000"},         {"0", "   0.0000"},
        {"-5", "  -5.0000"},   {"1300.0001", "1300.0001"}, {"1e400", "   0.0000"},
    };
    for (const auto& c : cases) {
        test::EntryCommandTest t;
        t.console.Line(c.typed);
        ASSERT_TRUE(t.StopsWaiting(AddEntries));
        EXPECT_EQ(t.console.Text(16, 1, 21), std::string(" Frequency: ") + c.echo) << c.typed;
        EXPECT_EQ(t.console.Text(16, 25, 14), "Invalid Entry ") << c.typed;
        EXPECT_EQ(t.console.screen.At(16, 25).fg, Colour::BlinkingYellow) << c.typed;
        EXPECT_EQ(t.console.tones, (std::vector<ToneRecord>{{600, 2}})) << c.typed;
        EXPECT_EQ(t.console.screen.CursorRow(), 16); // asked again on the same row
        EXPECT_EQ(t.console.screen.CursorCol(), 13);
        EXPECT_TRUE(t.program.EntryTable.empty());
    }
}

// The echo is the number read, before it is made single: four decimals where a single has
// fewer, every integer digit where a single would round or overflow.
TEST(AddEntriesEcho, ShowsTheValueReadNotTheStoredSingle) {
    // &H and &o introduce hexadecimal and octal: &H514 is 5 * 256 + 16 + 4 = 1300. Up to four
    // hexadecimal digits are read as a signed 16-bit number, so &HFFFF is -1, while &H10000 is
    // 65536.
    const struct {
        const char* typed;
        // The number is set in nine places with four decimals, filled with blanks on the left. One
        // that needs more places is written in full behind a percent sign, as 12345 shows.
        const char* echo;
        bool valid;
    } cases[] = {
        {"1234.5678", "1234.5678", true}, // the single is 1234.5677...
        {"1100.0003", "1100.0003", true}, // ... and 1100.0002
        {"1299.99995", "1300.0000", true},
        {"1300.00004", "1300.0000", false}, // beyond 1300 before any rounding
        {"12345", "%12345.0000", false},
        {"123456", "%123456.0000", false},
        {"16777217", "%16777217.0000", false}, // no single holds it
        {"-123456.5", "%-123456.5000", false},
        {"1e39", "%1000000000000000000000000000000000000000.0000", false}, // beyond every single
        {"&H514", "1300.0000", true},
        {"&o17", "  15.0000", true},
        {"&HFFFF", "  -1.0000", false},
        {"&H10000", "%65536.0000", false},
        {"&H7FFFFFFF", "%2147483647.0000", false},
    };
    for (const auto& c : cases) {
        test::EntryCommandTest t;
        t.console.Line(c.typed);
        ASSERT_TRUE(t.StopsWaiting(AddEntries));
        const std::string echo = std::string("Frequency: ") + c.echo;
        // A refused value keeps its echo up to the notice at column 25.
        const size_t shown = c.valid ? echo.size() : std::min<size_t>(echo.size(), 23);
        // The echo starts at column 2, so its first 23 characters end at column 24.
        EXPECT_EQ(t.console.Text(16, 2, static_cast<int>(shown)), echo.substr(0, shown)) << c.typed;
        EXPECT_EQ(t.console.Text(16, 25, 13), c.valid ? "Description: " : "Invalid Entry") << c.typed;
        // The notice covers columns 25 to 37, and index 36 of the echo is column 38, where a long
        // number shows again. Of these cases only 1e39 gets that far: its echo has 57 characters,
        // so 21 are compared.
        if (echo.size() > 36 && !c.valid) {
            EXPECT_EQ(t.console.Text(16, 38, static_cast<int>(echo.size()) - 36), echo.substr(36)) << c.typed;
        }
        EXPECT_EQ(t.console.Row(17), std::string(80, ' ')) << c.typed;
    }
}

TEST_F(AddEntriesTest, EchoTooLongForTheRowIsCutAtColumn80) {
    console.Line("1e75");
    ASSERT_TRUE(WaitsForKey());
    // The whole line would have 94 characters: 14 up to the digit 1, 75 zeros and 5 for the
    // decimals. Index 24 is column 25, where the notice goes over the digits that are left.
    std::string row = " Frequency: %1" + std::string(75, '0') + ".0000";
    row.resize(80);
    row.replace(24, 13, "Invalid Entry");
    EXPECT_EQ(console.Row(16), row);
    EXPECT_EQ(console.Row(17), std::string(80, ' ')); // nothing wrapped onto the next row
    EXPECT_EQ(Backgrounds(console, 17), std::string(80, '1'));
    EXPECT_EQ(console.screen.CursorRow(), 16);
    EXPECT_EQ(console.screen.CursorCol(), 13);
}

TEST_F(AddEntriesTest, StoredValueIsTheSingleOfTheEchoedNumber) {
    // The script stores five entries and stops after the frequency of a sixth, the point from
    // which row 16 is filled from the table. The first entry then reads 1234.5677, though its echo
    // had read 1234.5678.
    console.Line("1234.5678").Line("x").Line("102").Line("y").Line("103").Line("z").Line("104").Line("w");
    console.Line("105").Line("v").Line("106");
    ASSERT_TRUE(WaitsForKey());
    EXPECT_EQ(program.EntryTable[0].Frequency, ToSingle(1234.5678));
    // From the sixth entry on, the stored entries show what they hold.
    EXPECT_EQ(console.Text(16, 2, 20), "Frequency: 1234.5677");
}

TEST_F(AddEntriesTest, AcceptedTextsAreStoredAsTheirNearestSingle) {
    // Both ends of the range are here, 1300 itself included. Blanks between digits are skipped,
    // and reading stops at the first character that cannot belong to the number, so "1,300" gives
    // 1.
    const struct {
        const char* typed;
        double value;
    } cases[] = {
        {"1300", 1300},          {"0.0001", 0.0001}, {"1,300", 1},    {"146.52 MHz", 146.52},
        {"1 4 6 . 5 2", 146.52}, {"1e3", 1000},      {"&H514", 1300},
    };
    for (const auto& c : cases) {
        test::EntryCommandTest t;
        // The empty line at the end, typed where a frequency is asked for, ends the command.
        t.console.Line(c.typed).Line("x").Enter();
        EXPECT_FALSE(t.StopsWaiting(AddEntries));
        ASSERT_EQ(t.program.EntryCount(), 1) << c.typed;
        EXPECT_EQ(t.program.EntryTable[0].Frequency, ToSingle(c.value)) << c.typed;
        EXPECT_EQ(t.program.CurrentEntry, 1);
        EXPECT_TRUE(t.console.tones.empty());
    }
}

TEST_F(AddEntriesTest, AcceptedValueClearsTheNoticeAndTheRestOfTheTypedLine) {
    // Typed out to column 74, as far as the blanking reaches.
    console.Line("1e400").Line("146.52 MHz, a long note typed on to reach column seventy-four.");
    ASSERT_TRUE(WaitsForKey());
    // The echo covers the typed text up to column 21; columns 22 to 24 keep what was typed.
    EXPECT_EQ(console.Row(16), " Frequency:  146.5200z, Description: " + std::string(43, ' '));
    EXPECT_EQ(console.screen.CursorCol(), 38);
}

TEST(AddEntriesDuplicate, NAsksAgainOnTheSameRowAndYReplacesOnlyTheDescription) {
    // Each step runs the command anew on the script so far, and stops where it waits.
    std::string script;
    // The script only grows, so a step relies on all before it: the N of the second step is played
    // again before the third types its frequency. The last step passes false for waits, as there
    // the command ends.
    auto run = [&](const std::string& more, bool waits = true) {
        script += more;
        auto t = std::make_unique<test::EntryCommandTest>();
        t->UseTable({MakeEntry(ToSingle(146.52), "Old one"), MakeEntry(147.0f, "Other")}, 2);
        t->console.Type(script);
        EXPECT_EQ(t->StopsWaiting(AddEntries), waits);
        return t;
    };

    // Singles near 146 lie about 0.000015 apart, so 146.520001 and 146.52 become the same one. A
    // duplicate is thus found by the stored value and not by the text typed.
    auto t = run("146.520001\r");
    EXPECT_EQ(t->console.tones, (std::vector<ToneRecord>{{500, 1}}));
    EXPECT_EQ(t->console.Row(23), " Frequency:  146.5200   Description: " + Padded("Old one", 42) + " ");
    EXPECT_EQ(Foregrounds(t->console, 23, 2, 78), std::string(11, 'f') + std::string(9, 'e') + "fff" +
                                                      std::string(13, 'f') + std::string(42, 'e'));
    EXPECT_EQ(t->console.Row(22), " \x0f Already exists. Overwrite? (y/n)" + std::string(45, ' '));
    EXPECT_EQ(t->console.screen.At(22, 2).fg, Colour::BlinkingYellow);
    // The last four cells are y, the stroke, n and the closing bracket, with the two keys in
    // yellow.
    EXPECT_EQ(Foregrounds(t->console, 22, 3, 33), std::string(29, 'f') + "efef");

    // The x is no answer and is passed over; N then clears both rows and goes back to the
    // frequency.
    t = run("xN");
    EXPECT_EQ(t->console.Row(22), std::string(80, ' '));
    EXPECT_EQ(t->console.Row(23), std::string(80, ' '));
    EXPECT_EQ(t->console.Row(16), " Frequency: " + std::string(68, ' '));
    EXPECT_EQ(t->console.screen.CursorRow(), 16);
    EXPECT_EQ(DescriptionText(t->program.EntryTable[0]), Padded("Old one", 42));
    EXPECT_EQ(t->console.tones.size(), 1u); // the ignored key made no sound

    // A small y counts as well as a capital one, and the description is asked for only after it.
    t = run("146.52\ryNew one\r");
    EXPECT_EQ(t->console.screen.CursorRow(), 17); // the overwrite counts as a stored entry
    EXPECT_EQ(t->console.Row(5), std::string(28, ' ') + "There are now 2 entries" + std::string(29, ' '));

    t = run("\r", false);
    ASSERT_EQ(t->program.EntryCount(), 2);
    EXPECT_EQ(t->program.EntryTable[0].Frequency, ToSingle(146.52));
    EXPECT_EQ(DescriptionText(t->program.EntryTable[0]), Padded("New one", 42));
    EXPECT_EQ(DescriptionText(t->program.EntryTable[1]), Padded("Other", 42));
    EXPECT_EQ(t->program.CurrentEntry, 2);
}

TEST_F(AddEntriesTest, ShortCutKeyIsStoredAndWrittenFromColumn38) {
    test::SetKey(program.Settings, 3, 'A', "Airband tower");
    // A short cut must be the whole line, in either case: "a" and "A" bring the text of the key,
    // while "AB" is stored as typed.
    console.Line("120").Line("a").Line("121").Line("AB").Line("122").Line("A").Line("123").Line("b");
    ASSERT_TRUE(WaitsForKey());
    const auto& t = program.EntryTable;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(DescriptionText(t[0]), Padded("Airband tower", 42));
    EXPECT_EQ(DescriptionText(t[1]), Padded("AB", 42));
    EXPECT_EQ(DescriptionText(t[2]), Padded("Airband tower", 42));
    EXPECT_EQ(DescriptionText(t[3]), Padded("b", 42)); // a key never set is byte 0 and matches nothing
    EXPECT_EQ(console.Text(16, 25, 39), "Description: " + Padded("Airband tower", 25) + " ");
    EXPECT_EQ(console.Text(17, 25, 16), "Description: AB ");
}

TEST(AddEntriesScrolling, AfterFiveStoredEntriesRows16To20ShowTheLastFiveAndScroll) {
    // Six new entries and, as the sixth store, an overwrite of the first.
    const std::vector<FrequencyEntry> stored = {MakeEntry(101, "Entry 1"), MakeEntry(102, "Entry 2"),
                                                MakeEntry(103, "Entry 3"), MakeEntry(104, "Entry 4"),
                                                MakeEntry(105, "Entry 5"), MakeEntry(101, "Entry 6"),
                                                MakeEntry(106, "Entry 7"), MakeEntry(107, "Entry 8")};
    // A full row: 12 columns of label, 9 of number, 3 blanks, 13 of label, 42 of description and a
    // last blank make 80.
    auto row = [](const FrequencyEntry& e) {
        return " Frequency: " + FrequencyFormat(e.Frequency) + "   Description: " + DescriptionText(e) + " ";
    };
    // Five fill the rows without a scroll, six scroll once with the overwrite as the newest row,
    // and eight scroll on past it.
    for (size_t storedCount : {5u, 6u, 8u}) {
        test::EntryCommandTest t;
        for (size_t i = 0; i < storedCount; ++i) {
            t.console.Line(FrequencyFormat(stored[i].Frequency));
            // The sixth frequency is 101 again, so the overwrite question comes before its
            // description and needs its own answer.
            if (i == 5) t.console.Type("Y");
            t.console.Line(DescriptionText(stored[i]).substr(0, 7));
        }
        ASSERT_TRUE(t.StopsWaiting(AddEntries));
        // The overwrite adds no entry, so eight stores leave seven in the table.
        EXPECT_EQ(t.program.EntryCount(), static_cast<int>(storedCount < 6 ? storedCount : storedCount - 1));
        EXPECT_EQ(t.console.screen.CursorRow(), 21) << storedCount;
        EXPECT_EQ(t.console.Row(21), " Frequency: " + std::string(68, ' ')) << storedCount;
        // With eight stored, row 16 takes index 8 - 21 + 16 = 3, which is Entry 4, and row 20
        // index 7, Entry 8. For smaller counts the unsigned subtraction wraps, and adding r brings
        // it back into range.
        for (size_t r = 16; r <= 20; ++r)
            EXPECT_EQ(t.console.Row(static_cast<int>(r)), row(stored[storedCount - 21 + r]))
                << storedCount << " row " << r;
    }
}

TEST_F(AddEntriesTest, EndingAtOnceRemovesAnEmptyFileAndLeavesTheScreenCleared) {
    // The file is there but has no bytes. Ending with an empty table takes it away instead of
    // leaving it.
    test::WriteBytes(program.EntriesPath(), "");
    console.Enter();
    EXPECT_FALSE(WaitsForKey());
    EXPECT_FALSE(FileExists());
    EXPECT_TRUE(LeftClearedWithBar());
}

TEST_F(AddEntriesTest, EndingWritesTheWholeTableWithDescriptionsBlankFilled) {
    UseStoredTable(NumberedEntries(2), 1);
    // Exactly 42 characters, the width of a description, so the seven added to the third one below
    // must be lost.
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef";
    console.Line("146.52")
        .Line(full)
        .Line("147")
        .Line("Ten chars.")
        .Line("148")
        .Line(full + "cut off")
        .Enter();
    EXPECT_FALSE(WaitsForKey());
    EXPECT_EQ(program.CurrentEntry, 5);
    const std::string bytes = FileBytes();
    // Two entries from the start and three typed, each a record of 46 bytes: 4 for the single and
    // 42 for the description.
    ASSERT_EQ(bytes.size(), 5u * 46);
    EXPECT_EQ(bytes, RecordBytes(program.EntryTable));
    EXPECT_EQ(bytes.substr(0, 92), RecordBytes(NumberedEntries(2)));
    EXPECT_EQ(bytes.substr(2 * 46 + 4, 42), full);
    EXPECT_EQ(bytes.substr(3 * 46 + 4, 42), "Ten chars." + std::string(32, ' '));
    EXPECT_EQ(bytes.substr(4 * 46 + 4, 42), full);
    const float typed = ToSingle(146.52);
    // The four bytes are compared as this machine holds a float in memory, so the byte order is
    // its own.
    EXPECT_EQ(bytes.substr(2 * 46, 4), std::string(reinterpret_cast<const char*>(&typed), 4));
    EXPECT_TRUE(LeftClearedWithBar());
}

TEST_F(AddEntriesTest, FailedSaveIsReportedAndKeepsTheTable) {
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(program.EntriesPath());
    // With something inside, the folder cannot be taken away by a plain remove either, which would
    // succeed on an empty one.
    test::WriteBytes(program.EntriesPath() / "inside", "x");
    // The blank after the closing Enter answers the report of the failed save; without it the
    // command would still be waiting.
    console.Line("146.52").Line("kept").Enter().Type(" ");
    EXPECT_FALSE(WaitsForKey());
    ASSERT_EQ(program.EntryCount(), 1);
    EXPECT_EQ(DescriptionText(program.EntryTable[0]), Padded("kept", 42));
    EXPECT_TRUE(std::filesystem::is_directory(program.EntriesPath()));
    EXPECT_TRUE(LeftClearedWithBar());
}

} // namespace
} // namespace talvinor
