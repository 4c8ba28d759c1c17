// Import and export beside the real program: while it runs in the folder the import refuses
// and the list stays as the program has it; once it has ended, the imported entries are on
// its main screen, and its own saves are what the export writes out.

#include "support/CommandRun.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

TEST(InterchangeE2E, ImportWaitsForTheProgramAndItsEntriesAreThenOnScreen) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", Record(146.52f, "Calling"));
    WriteBytes(folder / "in.csv", "Frequency,Description\r\n162.55,NOAA Weather\r\n446.00625,PMR \xe2\x98\xba\r\n");
    {
        auto s = Start(folder.path());
        ASSERT_TRUE(ReachMainScreen(*s));
        Outcome refused = Talvinor({"import", "in.csv"}, folder.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "talvinor: TALVINOR is already running in this folder. Nothing was imported.\n");
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Record(146.52f, "Calling"));
        // Reading is allowed: the program replaces the file whole when it saves.
        Outcome exported = Talvinor({"export", "csv", "-"}, folder.path());
        EXPECT_EQ(exported.status, 0);
        EXPECT_EQ(exported.out, "\xef\xbb\xbf" "Frequency,Description\r\n146.52,Calling\r\n");
        ASSERT_TRUE(LeaveWithoutBackUp(*s));
    }
    Outcome imported = Talvinor({"import", "in.csv"}, folder.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "2 entries added, 0 duplicates skipped, 0 refused, 0 descriptions cut\n");

    auto s = Start(folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));
    EXPECT_TRUE(s->WaitForScreenContaining(" 162.5500 \xe2\x95\x91 NOAA Weather")) << s->ScreenText();
    EXPECT_TRUE(s->WaitForScreenContaining(" 446.0063 \xe2\x95\x91 PMR \xe2\x98\xba")) << s->ScreenText();
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
}

} // namespace
} // namespace talvinor::test
