// F6 in the built program, printing on a private scheduler of the test's own: the bytes the
// queue receives, a stopped queue's not-ready message with Space once it runs again, and Esc
// there back to the main screen with entry 1 highlighted.

#include "console/EgaColour.h"
#include "print/PrivateScheduler.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace talvinor::test {
namespace {

constexpr int Count = 20;

// Entry i is "Station i" at 100 + i + 0.5; entry 5 carries code page 437 letters.
std::string Entries() {
    std::string bytes;
    for (int i = 1; i <= Count; ++i)
        bytes += Record(100.5f + static_cast<float>(i),
                        i == 5 ? "K\x81hlraum \x9C" : "Station " + std::to_string(i));
    return bytes;
}

// What the queue receives for all entries, as UTF-8 with CR LF, under today's heading.
std::string AllEntriesPrinted() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char month[16];
    std::strftime(month, sizeof month, "%B", &local);
    std::string out = "\r\n " + std::to_string(Count) + " entries as of " + month + " " +
                      std::to_string(local.tm_mday) + ", " + std::to_string(local.tm_year + 1900) +
                      "\r\n\r\n";
    for (int i = 1; i <= Count; ++i) {
        char freq[16];
        std::snprintf(freq, sizeof freq, "%9.4f", 100.5 + i);
        std::string description = i == 5 ? "K\xC3\xBChlraum \xC2\xA3" : "Station " + std::to_string(i);
        size_t shown = i == 5 ? 10 : description.size();
        out += std::string(freq) + "  " + description + std::string(42 - shown, ' ') + "\r\n";
    }
    return out;
}

class PrintE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = PrivateScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        scheduler = std::make_unique<PrivateScheduler>();
        WriteBytes(folder / "TALVI.DAT", Entries());
        // The program's printing goes to the private scheduler; no user's printer choice applies.
        s = Start(folder.path(), {{"CUPS_SERVER", scheduler->Socket()}, {"HOME", folder.path().string()}});
        ASSERT_TRUE(ReachMainScreen(*s));
    }

    void TearDown() override {
        if (s && s->Running()) s->Signal(SIGTERM);
    }

    ::testing::AssertionResult MainScreenBack() {
        if (s->WaitForText(1, 37, "TALVINOR", 10s)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no main screen:\n" << s->ScreenText();
    }

    // F6, "All" and the ready question answered with Space.
    void PrintAll() {
        s->Key("F6");
        ASSERT_TRUE(s->WaitForText(1, 36, "PRINT  OUT")) << s->ScreenText();
        s->Send("a");
        ASSERT_TRUE(s->WaitForText(2, 24, "All 20 entries will be printed")) << s->ScreenText();
        s->Key("Space");
    }

    bool NotReadyShown() { return s->WaitForText(3, 25, "    The printer is not ready!    ", 10s); }

    TempFolder folder;
    std::unique_ptr<PrivateScheduler> scheduler;
    std::unique_ptr<PtySession> s;
};

TEST_F(PrintE2E, AllEntriesReachTheQueueByteForByte) {
    PrintAll();
    ASSERT_TRUE(MainScreenBack());
    ASSERT_TRUE(scheduler->WaitUntilIdle());
    EXPECT_EQ(scheduler->Printed(), AllEntriesPrinted());
    EXPECT_EQ(scheduler->CompletedJobs(), 1);
    EXPECT_EQ(scheduler->LastJobTitle(), "TALVINOR: all entries");
}

TEST_F(PrintE2E, StoppedQueueGivesTheNotReadyMessageAndSpaceFinishesOnceItRuns) {
    ASSERT_TRUE(scheduler->Pause());
    PrintAll();
    ASSERT_TRUE(NotReadyShown()) << s->ScreenText();
    EXPECT_EQ(s->Text(4, 25, 33), "    Please check your printer    ");
    EXPECT_EQ(s->Text(5, 16, 48), "Press the space bar to continue, <ESC> to cancel");
    EXPECT_TRUE(s->Blinking(3, 30));
    EXPECT_EQ(s->Foreground(3, 30), EgaRgb(62));

    // Space while the queue is still stopped: the message again, nothing printed.
    s->Key("Space");
    s->Settle(300ms);
    ASSERT_TRUE(NotReadyShown());
    EXPECT_EQ(scheduler->AllJobs(), 0);

    ASSERT_TRUE(scheduler->Resume());
    s->Key("Space");
    ASSERT_TRUE(MainScreenBack());
    ASSERT_TRUE(scheduler->WaitUntilIdle());
    EXPECT_EQ(scheduler->Printed(), AllEntriesPrinted());
    EXPECT_EQ(scheduler->AllJobs(), 1);
}

TEST_F(PrintE2E, EscAtTheNotReadyMessageReturnsToEntryOne) {
    s->Key("Up"); // Up goes on to the next entry
    s->Key("Up");
    ASSERT_TRUE(s->WaitForText(7, 51, "Entry # 3 ")) << s->ScreenText();
    ASSERT_TRUE(scheduler->Pause());
    PrintAll();
    ASSERT_TRUE(NotReadyShown()) << s->ScreenText();
    s->Key("Esc");
    ASSERT_TRUE(s->WaitForText(7, 51, "Entry # 1 ")) << s->ScreenText();
    // The highlight bar of a long list holds the current entry.
    EXPECT_EQ(s->Text(15, 25, 10), "Station 1 ");
    EXPECT_EQ(s->Background(15, 30), EgaRgb(3));
    EXPECT_EQ(s->RowText(1), std::string(36, ' ') + "TALVINOR" + std::string(36, ' '));
    EXPECT_EQ(scheduler->AllJobs(), 0);
    ASSERT_TRUE(scheduler->Resume());
    ASSERT_TRUE(scheduler->WaitUntilIdle());
    EXPECT_EQ(scheduler->Printed(), "");
}

} // namespace
} // namespace talvinor::test
