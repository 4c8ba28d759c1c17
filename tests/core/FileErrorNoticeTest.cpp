#include "core/FileErrorNotice.h"

#include "app/Startup.h"
#include "console/Prompts.h"
#include "support/KeyWaitScreens.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace talvinor {
namespace {

using test::KeyWaitProgram;

TEST(FileErrorNotice, NamesTheFileAndTheReasonOnRowsTwoToFiveThenPutsTheCallersStateBack) {
    KeyWaitProgram f;
    f.console.SetColours(Colour::Yellow, Colour::Blue, 0);
    f.console.ClearScreen();
    f.console.SetCursor(12, 30);
    f.console.Press(Scan::F3); // any key, extended ones too

    ReportFileError(f.program, FileError{"TALVI.DAT", "No space left on device"});

    ASSERT_EQ(f.console.atWaits.size(), 1u);
    const Screen& notice = f.console.atWaits[0];
    EXPECT_NE(notice.Text(3).find("Cannot save TALVI.DAT: No space left on device"), std::string::npos);
    EXPECT_NE(notice.Text(4).find("Nothing is lost"), std::string::npos);
    EXPECT_NE(notice.Text(5).find("Press any key"), std::string::npos);
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(notice.At(row, 1).bg, Colour::Red);
        EXPECT_EQ(notice.At(row, 80).bg, Colour::Red);
    }
    EXPECT_EQ(notice.At(1, 1).bg, Colour::Blue);
    EXPECT_EQ(notice.At(6, 1).bg, Colour::Blue);
    EXPECT_EQ(f.console.tones.size(), 1u);
    EXPECT_TRUE(f.console.keys.empty());

    // Afterwards row 5 is the caller's again (the main screen's count line covers only part of
    // it), and so are the colours and the cursor.
    EXPECT_EQ(f.console.Row(5), std::string(80, ' '));
    EXPECT_EQ(f.console.screen.At(5, 1).bg, Colour::Blue);
    EXPECT_EQ(f.console.screen.Foreground(), Colour::Yellow);
    EXPECT_EQ(f.console.screen.Background(), Colour::Blue);
    EXPECT_EQ(f.console.screen.CursorRow(), 12);
    EXPECT_EQ(f.console.screen.CursorCol(), 30);
}

TEST(FileErrorNotice, ALongNameIsCutAtTheRowsEndRatherThanSpillingOver) {
    KeyWaitProgram f;
    f.console.Type(" ");
    const std::string name(120, 'n');
    ReportFileError(f.program, FileError{name, "Read-only file system"});

    const Screen& notice = f.console.atWaits.at(0);
    EXPECT_EQ(notice.Text(3).substr(0, 12), "Cannot save ");
    EXPECT_NE(notice.Text(4).find("Nothing is lost"), std::string::npos);
    EXPECT_EQ(notice.CursorRow(), 5);
}

// A save that fails on leaving: the notice, then the main screen again with every entry still
// there, and the old file whole.
TEST(FileErrorNotice, FailedSaveOnLeavingGoesBackToTheMainScreenWithTheTableKept) {
    KeyWaitProgram f;
    const std::string old = test::RecordBytes({MakeEntry(145.5f, "Calling channel")});
    test::WriteBytes(f.program.EntriesPath(), old);
    chmod(f.program.EntriesPath().c_str(), 0444);
    // Continue, leave, a key at the notice; leave again, refused again, a key.
    f.console.Type(" ").Esc().Type("k").Esc().Type("k");

    EXPECT_THROW(RunProgram(f.program), OutOfKeys);

    EXPECT_EQ(f.program.EntryCount(), 1);
    EXPECT_EQ(test::ReadBytes(f.program.EntriesPath()), old);
    int notices = 0;
    for (const Screen& s : f.console.atWaits)
        if (s.Text(3).find("Cannot save TALVI.DAT") != std::string::npos) ++notices;
    EXPECT_EQ(notices, 2);
    // The last wait is the main screen, rebuilt after the notice, with the entry.
    const Screen& last = f.console.atWaits.back();
    EXPECT_EQ(last.Text(1, 37, 8), "TALVINOR");
    EXPECT_NE(last.Text(5).find(" 1 entries"), std::string::npos);
    EXPECT_EQ(last.At(5, 1).bg, Colour::Blue);
    chmod(f.program.EntriesPath().c_str(), 0644);
}

} // namespace
} // namespace talvinor
