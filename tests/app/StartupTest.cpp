/*
 * Runs the whole program on a scripted console and a data folder, then checks the returned status,
 * the screens and the bytes left in TALVI.DAT and TALVINOR.DAT. A test writes its entries and
 * queues its keys before it calls RunProgram, because that call plays the script through. A script
 * that leaves the program yields a status; one that runs dry ends in OutOfKeys, with the program
 * and its last screen still there to inspect.
 */
#include "app/Startup.h"

#include "app/AppFixtures.h"
#include "store/SettingsRecord.h"
#include "support/KeyWaitScreens.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

// TALVI.DAT of `count` fixture entries, written as the file format lays it out.
std::string EntriesFile(int count) {
    std::vector<FrequencyEntry> entries;
    for (int i = 1; i <= count; ++i) entries.push_back(FixtureEntry(i));
    return RecordBytes(entries);
}

TEST(Startup, EmptyFolderShowsAnEmptyListAndLeavesBothFiles) {
    KeyWaitProgram f;
    f.console.Type(" ").Esc().Type("N"); // past the opening screen, leave, no back-up copy
    EXPECT_EQ(RunProgram(f.program), 0);

    // Wait 0 took the space at the opening screen, so index 1 is the main screen, the one Esc
    // answered.
    const Screen& main = f.console.atWaits.at(1);
    EXPECT_TRUE(TextIs(main, 1, 37, "TALVINOR"));
    EXPECT_TRUE(TextIs(main, 5, 28, "Use " + Bytes({24, 25}) + " to scroll 0 entries "));
    EXPECT_EQ(main.At(9, 12), (Cell{' ', 15, 1}));

    EXPECT_EQ(ReadBytes(f.program.EntriesPath()), "") << "made empty at start and not touched on leaving";
    const std::string settings = ReadBytes(f.program.SettingsPath());
    EXPECT_EQ(settings, std::string(277, '\0') + "EGA");
    EXPECT_TRUE(f.program.FailureReport.empty());
}

TEST(Startup, LoadedListStartsOnEntryOne) {
    KeyWaitProgram f;
    WriteBytes(f.program.EntriesPath(), EntriesFile(20));
    f.console.Type(" ");
    EXPECT_THROW(RunProgram(f.program), OutOfKeys);
    EXPECT_EQ(f.program.EntryCount(), 20);
    EXPECT_EQ(f.program.CurrentEntry, 1);
    ExpectRepaintedMainScreen(f.program, f.console.screen);
}

TEST(Startup, EntryLimitIsTheLargestFileThatOpens) {
    KeyWaitProgram f;
    WriteBytes(f.program.EntriesPath(), EntriesFile(EntryLimit));
    f.console.Type(" ");
    EXPECT_THROW(RunProgram(f.program), OutOfKeys);
    EXPECT_EQ(f.program.EntryCount(), 37500);
    // Four digits more than in the empty list's line move its start two columns left, from 28 to
    // 26.
    EXPECT_TRUE(TextIs(f.console.screen, 5, 26, "Use " + Bytes({24, 25}) + " to scroll 37500 entries "));
    EXPECT_TRUE(TextIs(f.console.screen, 7, 51, "Entry # 1     "));
}

TEST(Startup, OneEntryTooManyShowsTheLimitScreenThenLeavesWithTheFileUnchanged) {
    KeyWaitProgram f;
    const std::string file = EntriesFile(EntryLimit + 1);
    WriteBytes(f.program.EntriesPath(), file);
    f.console.Type(" ").Press(Scan::F1).Type("N"); // any key, even an extended one, goes on

    EXPECT_EQ(RunProgram(f.program), 0);

    // Space, F1 and N answer one wait each. This is an ASSERT because a shorter list would put the
    // indexes below past its end.
    ASSERT_EQ(f.console.atWaits.size(), 3u);
    const Screen& limit = f.console.atWaits[1];
    const char* lines[] = {"", "       There are 37,501 entries in TALVI.DAT!",
                           "37,500 entries is the limit. Please archive TALVI.DAT and start over",
                           "                          Press any key...", ""};
    for (int row = 1; row <= 5; ++row) {
        std::string line = lines[row - 1];
        // Padding to 80 makes the comparison cover the full row, with the colours of its blanks.
        line.resize(80, ' ');
        EXPECT_TRUE(CellsAre(limit, row, 1, line, 7, 0));
    }
    const Screen& question = f.console.atWaits[2];
    EXPECT_TRUE(TextIs(question, 3, 1, "Would you like to make a back-up copy"));
    EXPECT_EQ(question.Text(2), std::string(80, ' ')) << "the limit text was cleared";
    EXPECT_EQ(ReadBytes(f.program.EntriesPath()), file);
    EXPECT_EQ(ReadBytes(f.program.SettingsPath()).size(), 280u);
}

TEST(Startup, UnreadableFileEndsTheRunWithItsNameAndReason) {
    for (const char* name : {"TALVINOR.DAT", "TALVI.DAT"}) {
        SCOPED_TRACE(name);
        FakeProgram f;
        // A directory in the file's place cannot be read as a file even by root, whom permission
        // bits would not hold back.
        std::filesystem::create_directory(f.folder / name);
        f.console.Type(" ");
        EXPECT_EQ(RunProgram(f.program), 1);
        EXPECT_NE(f.program.FailureReport.find(name), std::string::npos) << f.program.FailureReport;
        EXPECT_NE(f.program.FailureReport.find("directory"), std::string::npos) << f.program.FailureReport;
        // Nothing was saved: the other file is at most the empty one of start-up.
        for (const char* other : {"TALVINOR.DAT", "TALVI.DAT"}) {
            if (std::string(other) == name) continue;
            EXPECT_EQ(ReadBytes(f.folder / other), "");
        }
    }
}

TEST(Startup, CancelledPrintingRebuildsTheMainScreenOnEntryOne) {
    KeyWaitProgram f;
    WriteBytes(f.program.EntriesPath(), EntriesFile(20));
    f.console.printerFaults.push_back({0, ErrorKind::PrinterOutOfPaper, 1});
    // Up is pressed before F6, so the check for entry one is made after scrolling keys and not on
    // an untouched list. Esc is the last key, so OutOfKeys comes from the first wait after the
    // cancel.
    f.console.Type(" ").Press(Scan::Up).Press(Scan::Up).Press(Scan::F6).Type("P ").Esc();

    EXPECT_THROW(RunProgram(f.program), OutOfKeys);

    EXPECT_TRUE(f.console.printed.empty());
    // The notice is looked for among all the waits, because the repainted main screen has replaced
    // it by the end.
    EXPECT_TRUE(FirstScreenWith(f.console.atWaits, 3, 25, "    The printer is not ready!    "));
    EXPECT_EQ(f.program.CurrentEntry, 1);
    ExpectRepaintedMainScreen(f.program, f.console.screen);
}

TEST(Startup, LowReserveAtTheMainScreenLeavesAtOnce) {
    FakeProgram f;
    WriteBytes(f.program.EntriesPath(), EntriesFile(3));
    f.console.reserve = 100;
    // There is no Esc in this script: the main screen is left without a key, and N answers the
    // back-up question.
    f.console.Type(" N");
    EXPECT_EQ(RunProgram(f.program), 0);
    EXPECT_EQ(ReadBytes(f.program.EntriesPath()), EntriesFile(3));
    EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
}

} // namespace
} // namespace talvinor::test
