/*
 * Runs SortEntries with scripted keys on a table in a temporary folder and checks the new order,
 * the saved TALVI.DAT, the current entry and the screen rows. The expected order comes from
 * LiteralExchangeSort run on a copy of the table, and tables and files are compared as record
 * bytes, so the order among equal keys counts as well. The console also keeps a record of each
 * frame as it is presented, which lets a test look at moments that are gone by the time the
 * command returns. RunToEndOfScript gives true if the command still wanted a key when the script
 * ended, false if it returned.
 */
#include "sortsearch/SortEntries.h"

#include "console/Prompts.h"
#include "sortsearch/LiteralExchangeSort.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace talvinor {
namespace {

using test::Foregrounds;
using test::Repeat;

// Keeps, for every frame sent to the display, row 5 as shown and whether TALVI.DAT existed
// yet, so that a test sees what the user saw while the sort ran.
class FrameKeepingConsole : public FakeConsole {
public:
    // Empty until the fixture's SetUp fills it in, since the console is constructed before the
    // path of the file is known.
    std::filesystem::path entries;
    struct Frame {
        std::string row5;
        // Colour of column 35 on row 5, where the first letter of "Working..." stands.
        int fgAtWorking;
        bool fileWritten;
    };
    std::vector<Frame> kept;
    void Present() override {
        // Recorded before the frame is passed on, so the file check belongs to the moment at which
        // the frame was sent.
        kept.push_back({Row(5), screen.At(5, 35).fg, std::filesystem::exists(entries)});
        FakeConsole::Present();
    }
};

class SortEntriesTest : public ::testing::Test {
protected:
    // The order of these members matters: program is built from console and folder, and file from
    // folder, so both have to exist first.
    test::TempFolder folder;
    FrameKeepingConsole console;
    Program program{console, folder.path()};
    std::filesystem::path file = folder / "TALVI.DAT";

    void SetUp() override {
        console.entries = file;
        console.SetColours(Colour::White, Colour::Blue, 0); // as the main screen leaves them
        // Whatever the main screen showed on the command rows.
        for (int row = 2; row <= 5; ++row) WriteAt(console, row, 1, Colour::Yellow, Repeat(80, '#'));
        console.SetColours(Colour::White);
        // Holds ties under both keys: 146.52 and 27.185 occur twice, and apple and APPLE are equal
        // once case is folded. By frequency the exchange sort puts "9 LIVES" before "zulu"
        // although zulu comes first here, so a stable sort would fail the comparison.
        program.EntryTable = {MakeEntry(146.52f, "zulu"),    MakeEntry(1300.0f, "apple"),
                              MakeEntry(0.53f, "ABCD"),      MakeEntry(27.185f, "APPLE"),
                              MakeEntry(146.52f, "9 LIVES"), MakeEntry(27.185f, "ABC")};
        program.CurrentEntry = 4;
    }
    bool RunToEndOfScript() {
        return test::WaitsForMoreKeys([&] { SortEntries(program); });
    }
};

TEST_F(SortEntriesTest, EmptyTableDrawsNothingReadsNoKeyAndWritesNoFile) {
    program.EntryTable.clear();
    const Screen before = console.screen;
    console.Type("F");
    ASSERT_FALSE(RunToEndOfScript());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.Row(row), before.Text(row)) << "row " << row;
    // The key is still queued, so the menu was not reached.
    EXPECT_EQ(console.keys.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SortEntriesTest, DrawsTitleAndMenuOnBlankedRows) {
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(2), Repeat(80, ' '));
    EXPECT_EQ(console.Row(3), Repeat(33, ' ') + "Sort Entries" + Repeat(35, ' '));
    EXPECT_EQ(Foregrounds(console, 3, 34, 12), Repeat(12, 'f'));
    EXPECT_EQ(console.Row(4), Repeat(80, ' '));
    EXPECT_EQ(console.Row(5), Repeat(24, ' ') + "Frequency  Description  Cancel" + Repeat(26, ' '));
    EXPECT_EQ(Foregrounds(console, 5, 25, 30),
              "e" + Repeat(10, 'f') + "e" + Repeat(12, 'f') + "e" + Repeat(5, 'f'));
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(test::Backgrounds(console, row), Repeat(80, '1'));
}

TEST_F(SortEntriesTest, CancelLeavesTableFileAndCurrentEntryAndIgnoresOtherKeys) {
    // Each script ends in a key that cancels, and the last one first sends x, 7 and Enter, which
    // must do nothing.
    for (std::string keys : {"c", "C", "\x1b", "x7\rc"}) {
        SCOPED_TRACE(testing::PrintToString(keys));
        const auto table = program.EntryTable;
        console.Type(keys);
        ASSERT_FALSE(RunToEndOfScript());
        EXPECT_TRUE(console.keys.empty());
        EXPECT_EQ(test::RecordBytes(program.EntryTable), test::RecordBytes(table));
        EXPECT_EQ(program.CurrentEntry, 4);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(console.tones.empty());
        EXPECT_EQ(console.Row(5), Repeat(80, ' '));
        // The title is still on row 3 after the command returns; only the menu row is blanked.
        EXPECT_EQ(console.Text(3, 34, 12), "Sort Entries");
    }
}

TEST_F(SortEntriesTest, SortsByEitherKeyInTheProcedureOrderAndSavesIt) {
    struct Case {
        const char* key;
        SortKey sortKey;
    };
    for (Case c : {Case{"f", SortKey::Frequency}, Case{"D", SortKey::Description}}) {
        SCOPED_TRACE(c.key);
        // Puts back the unsorted table and current entry 4. Without this the second case would
        // start from sorted entries, and a current entry of 1 would prove nothing.
        SetUp();
        auto expected = program.EntryTable;
        test::LiteralExchangeSort(expected, c.sortKey);
        console.Type(c.key);
        ASSERT_FALSE(RunToEndOfScript());
        EXPECT_EQ(test::RecordBytes(program.EntryTable), test::RecordBytes(expected));
        EXPECT_EQ(test::ReadBytes(file), test::RecordBytes(expected));
        EXPECT_EQ(program.CurrentEntry, 1);
        // Otherwise the next case could find this file and not show whether its own save created
        // one.
        std::filesystem::remove(file);
    }
    // The two orders as a user reads them.
    EXPECT_EQ(float{program.EntryTable[0].Frequency}, 146.52f); // "9 LIVES": a digit before letters
    EXPECT_EQ(DescriptionText(program.EntryTable[1]).substr(0, 4), "ABC ");
    EXPECT_EQ(DescriptionText(program.EntryTable[2]).substr(0, 4), "ABCD");
}

TEST_F(SortEntriesTest, WorkingBlinksOnTheDisplayBeforeTheSortAndRow5IsBlankAfter) {
    console.Type("F");
    ASSERT_FALSE(RunToEndOfScript());
    const std::string working = Repeat(34, ' ') + "Working..." + Repeat(36, ' ');
    // Looks for the first frame whose whole row 5 matches, so leftovers of the menu beside the
    // word would make the search fail.
    auto shown = std::find_if(console.kept.begin(), console.kept.end(),
                              [&](const auto& frame) { return frame.row5 == working; });
    ASSERT_NE(shown, console.kept.end());
    EXPECT_EQ(shown->fgAtWorking, Colour::BlinkingYellow);
    // With no file in the folder yet, the message was on the display before the save, not after
    // it.
    EXPECT_FALSE(shown->fileWritten);
    EXPECT_EQ(console.Row(5), Repeat(80, ' '));
    // The blanks carry the colour of the message they replace, so the row was cleared while that
    // colour was in force.
    EXPECT_EQ(console.screen.At(5, 1), (Cell{' ', Colour::BlinkingYellow, Colour::Blue}));
    EXPECT_EQ(console.Text(3, 34, 12), "Sort Entries");
}

TEST_F(SortEntriesTest, OneEntryIsStillSaved) {
    // With one entry there is nothing to exchange, yet the file is written; only the empty table
    // skips the save.
    program.EntryTable = {MakeEntry(27.185f, "only")};
    program.CurrentEntry = 1;
    console.Type("D");
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_EQ(test::ReadBytes(file), test::RecordBytes(program.EntryTable));
    EXPECT_EQ(program.CurrentEntry, 1);
}

TEST_F(SortEntriesTest, FailedSaveIsReportedAndTheSortedTableAndOldFileStay) {
    const std::string old = test::RecordBytes({MakeEntry(1.0f, "old")});
    // Has to come before the folder is closed to writing, since the file could not be created
    // afterwards.
    test::WriteBytes(file, old);
    // Without write permission on the folder, no file can be created, renamed or removed in it,
    // but the existing TALVI.DAT could still be overwritten in place. A save that did so would
    // succeed and fail the checks below. The permission bits do not bind a superuser, so the test
    // depends on an ordinary account.
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto expected = program.EntryTable;
    test::LiteralExchangeSort(expected, SortKey::Frequency);
    console.Type("F "); // the space answers the notice
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_NE(console.Row(3).find("TALVI.DAT"), std::string::npos);
    // The failed save does not undo the sort: memory holds the new order and entry 1 is current,
    // while the file keeps the old record.
    EXPECT_EQ(test::RecordBytes(program.EntryTable), test::RecordBytes(expected));
    EXPECT_EQ(program.CurrentEntry, 1);
    EXPECT_EQ(test::ReadBytes(file), old);
}

} // namespace
} // namespace talvinor
