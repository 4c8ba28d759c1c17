/*
 * Runs the command that deletes the current entry on a scripted console and checks the question,
 * the table, the current number, the file and the screen left behind. A test sets the table and
 * the current entry, queues the answer and calls StopsWaiting, which is true while the command
 * still wants a key. The file is written at once when the deleted entry was the last in the table;
 * otherwise it keeps its old records. The cases of 15 entries or fewer end on a cleared screen,
 * those of 20 keep the list.
 */
#include "entries/DeleteEntry.h"

#include "entries/EntryFixture.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

using test::Foregrounds;
using test::NumberedEntries;
using test::RecordBytes;

struct DeleteEntryTest : ::testing::Test, test::EntryCommandTest {
    bool WaitsForKey() { return StopsWaiting(DeleteEntry); }
};

TEST_F(DeleteEntryTest, EmptyTableSoundsNoToneAndDrawsNothing) {
    WriteAt(console, 3, 1, Colour::White, "main screen");
    console.Type("Y");
    EXPECT_FALSE(WaitsForKey());
    EXPECT_TRUE(console.tones.empty());
    EXPECT_EQ(console.Text(3, 1, 11), "main screen");
    // The Y is still in the queue, which shows that no question was asked.
    EXPECT_EQ(console.keys.size(), 1u);
}

TEST_F(DeleteEntryTest, AsksOnRows2To5AndNChangesNothing) {
    UseStoredTable(NumberedEntries(3), 2);
    // Filling the rows with a letter shows exactly which ones the command touches: 2 to 5 lose it,
    // 1 and 6 keep it.
    for (int row = 1; row <= 24; ++row) WriteAt(console, row, 1, Colour::White, std::string(80, 'm'));
    ASSERT_TRUE(WaitsForKey());
    EXPECT_EQ(console.tones, (std::vector<ToneRecord>{{600, 3}}));
    EXPECT_EQ(console.Row(1), std::string(80, 'm'));
    EXPECT_EQ(console.Row(2), std::string(80, ' '));
    EXPECT_EQ(console.Row(3), std::string(36, ' ') + "DELETE" + std::string(38, ' '));
    EXPECT_EQ(console.screen.At(3, 37).fg, Colour::BlinkingYellow);
    EXPECT_EQ(console.Row(4), std::string(80, ' '));
    EXPECT_EQ(console.Row(5), std::string(29, ' ') + "Are you sure? (y/n)" + std::string(32, ' '));
    EXPECT_EQ(Foregrounds(console, 5, 30, 19), std::string(15, 'f') + "efef");
    EXPECT_EQ(console.Row(6), std::string(80, 'm'));

    // The first run stopped at the question, so this one starts the command anew and asks again; x
    // is passed over and n declines.
    console.Type("xn");
    EXPECT_FALSE(WaitsForKey());
    EXPECT_EQ(RecordBytes(program.EntryTable), RecordBytes(NumberedEntries(3)));
    EXPECT_EQ(program.CurrentEntry, 2);
    EXPECT_EQ(FileBytes(), RecordBytes(NumberedEntries(3)));
    EXPECT_EQ(console.Row(6), std::string(80, 'm')); // not cleared
}

TEST(DeleteEntryCases, TheLastEntryIsSavedAtOnceAnyOtherOnlyLeavesTheTable) {
    // Deleting the last entry moves the current number down, 20 to 19, and 1 to 0 when none is
    // left. Elsewhere the number stays and now names the entry that followed: 5 of 20 becomes the
    // former sixth.
    const struct {
        int count;
        int current;
        int newCurrent;
        bool fileRewritten;
        bool screenCleared;
    } cases[] = {
        {20, 20, 19, true, false}, {20, 5, 5, false, false}, {1, 1, 0, true, true}, {15, 3, 3, false, true},
        {15, 15, 14, true, true},  {2, 1, 1, false, true},   {2, 2, 1, true, true},
    };
    for (const auto& c : cases) {
        test::EntryCommandTest t;
        t.UseStoredTable(NumberedEntries(c.count), c.current);
        WriteAt(t.console, 12, 1, Colour::White, "main list");
        t.console.Type("Y");
        EXPECT_FALSE(t.StopsWaiting(DeleteEntry));

        auto expected = NumberedEntries(c.count);
        // CurrentEntry counts from 1 and the vector from 0.
        expected.erase(expected.begin() + (c.current - 1));
        const std::string where = std::to_string(c.current) + " of " + std::to_string(c.count);
        EXPECT_EQ(RecordBytes(t.program.EntryTable), RecordBytes(expected)) << where;
        EXPECT_EQ(t.program.CurrentEntry, c.newCurrent) << where;
        // A table that has become empty has its file removed, not written with no records. Where
        // nothing was rewritten, the file still holds the deleted entry.
        if (c.fileRewritten && expected.empty())
            EXPECT_FALSE(t.FileExists()) << where;
        else if (c.fileRewritten)
            EXPECT_EQ(t.FileBytes(), RecordBytes(expected)) << where;
        else
            EXPECT_EQ(t.FileBytes(), RecordBytes(NumberedEntries(c.count))) << where;
        EXPECT_EQ(t.LeftClearedWithBar(), c.screenCleared) << where;
        EXPECT_EQ(t.console.Text(12, 1, 9) == "main list", !c.screenCleared) << where;
    }
}

TEST_F(DeleteEntryTest, FailedSaveIsReportedAndTheTableKeepsTheRest) {
    // The current entry is the last of three, so the command tries to save at once and meets the
    // folder in the file's place.
    UseTable(NumberedEntries(3), 3);
    std::filesystem::create_directory(program.EntriesPath());
    test::WriteBytes(program.EntriesPath() / "inside", "x");
    // Y answers the question and the blank the report of the failed save. The entry is gone from
    // the table all the same.
    console.Type("Y ");
    EXPECT_FALSE(WaitsForKey());
    EXPECT_EQ(RecordBytes(program.EntryTable), RecordBytes(NumberedEntries(2)));
    EXPECT_EQ(program.CurrentEntry, 2);
    EXPECT_TRUE(std::filesystem::is_directory(program.EntriesPath()));
}

} // namespace
} // namespace talvinor
