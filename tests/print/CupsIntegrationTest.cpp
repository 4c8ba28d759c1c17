// The print-outs on a real scheduler: a private cupsd per test, its default queue appending
// what it prints to a file, the program's console faked only for keys and screen.

#include "console/Prompts.h"
#include "core/ControlFlow.h"
#include "print/CupsConsole.h"
#include "print/CupsPrinter.h"
#include "print/PrintFixture.h"
#include "print/PrintOut.h"
#include "print/PrivateScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace talvinor {
namespace {

using test::PrivateScheduler;
using test::SchedulerSetup;

std::unique_ptr<PrivateScheduler> StartScheduler(SchedulerSetup setup = {}) {
    return std::make_unique<PrivateScheduler>(std::move(setup));
}

#define SKIP_WITHOUT_SCHEDULER()                                                                             \
    if (std::string why = PrivateScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why

// What the queue must receive for a print-out of all entries of `p` on 9 March 2026.
std::string AllEntriesBytes(const Program& p) {
    std::string bytes = "\r\n" + DatedHeading(p.EntryCount(), "03-09-2026") + "\r\n\r\n";
    for (const auto& e : p.EntryTable) bytes += EntryLine(e) + "\r\n";
    return bytes;
}

// Whole print-outs compared byte for byte, reporting where they part rather than all of both.
::testing::AssertionResult SameBytes(const std::string& printed, const std::string& expected) {
    if (printed == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < printed.size() && at < expected.size() && printed[at] == expected[at]) ++at;
    return ::testing::AssertionFailure()
           << printed.size() << " bytes printed, " << expected.size() << " expected; they differ from byte "
           << at << ": printed \"" << printed.substr(at, 60) << "\", expected \"" << expected.substr(at, 60)
           << "\"";
}

class CupsIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SCHEDULER();
        scheduler = StartScheduler();
        for (int i = 1; i <= 300; ++i)
            p.EntryTable.push_back(MakeEntry(static_cast<float>(i) + 0.125f, "Station " + std::to_string(i)));
        p.CurrentEntry = 7;
        c.SetColours(Colour::White, Colour::Blue, 0);
    }

    test::TempFolder folder;
    test::CupsConsole c;
    Program p{c, folder.path()};
    std::unique_ptr<PrivateScheduler> scheduler;
};

TEST_F(CupsIntegrationTest, AllEntriesArriveAsOneJobOfUtf8LinesEndedByCrLf) {
    // Code page 437 letters, a box line and control characters, which go out as their glyphs.
    p.EntryTable[1] = MakeEntry(146.52f, "Caf\x82 \x01\xB3\xDB\x1B\x0D\x0A");
    c.Type("A ");
    PrintOut(p);
    ASSERT_TRUE(scheduler->WaitUntilIdle());

    std::string expected = AllEntriesBytes(p);
    std::string special =
        " 146.5200  Caf\xC3\xA9 \xE2\x98\xBA\xE2\x94\x82\xE2\x96\x88\xE2\x86\x90\xE2\x99\xAA"
        "\xE2\x97\x99" +
        std::string(31, ' ') + "\r\n";
    size_t at = expected.find(" 146.5200  Caf");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, EntryLine(p.EntryTable[1]).size() + 2, special);
    EXPECT_TRUE(SameBytes(scheduler->Printed(), expected));
    EXPECT_EQ(scheduler->CompletedJobs(), 1);
    EXPECT_EQ(scheduler->LastJobTitle(), "TALVINOR: all entries");
}

TEST_F(CupsIntegrationTest, EachPrintOutIsAJobOfItsOwn) {
    c.Type("P ").Type("SF").Line("10").Line("12").Type("Y ").Type("SD").Line("station 29 ").Type("Y ");
    PrintOut(p);
    PrintOut(p);
    PrintOut(p);
    ASSERT_TRUE(scheduler->WaitUntilIdle());
    EXPECT_EQ(scheduler->Printed(),
              EntryLine(p.EntryTable[6]) + "\r\n" + "Minimum:   10.0000\r\nMaximum:   12.0000\r\n\r\n" +
                  EntryLine(p.EntryTable[9]) + "\r\n" + EntryLine(p.EntryTable[10]) + "\r\n" +
                  "Entries Under: STATION 29 \r\n\r\n" + EntryLine(p.EntryTable[28]) + "\r\n");
    EXPECT_EQ(scheduler->CompletedJobs(), 3);
    EXPECT_EQ(scheduler->LastJobTitle(), "TALVINOR: entries by description");
}

// A queue that cannot take jobs gives the not-ready message before any line; once it can,
// Space prints the whole print-out, once.
TEST_F(CupsIntegrationTest, QueueNotReadyThenSpaceOnceItIsReadyAgain) {
    struct Case {
        const char* name;
        bool (PrivateScheduler::*block)();
        bool (PrivateScheduler::*unblock)();
    };
    const Case cases[] = {{"stopped", &PrivateScheduler::Pause, &PrivateScheduler::Resume},
                          {"refusing jobs", &PrivateScheduler::Reject, &PrivateScheduler::Accept}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        scheduler.reset();
        scheduler = StartScheduler();
        test::CupsConsole console;
        Program program{console, folder.path()};
        program.EntryTable = p.EntryTable;
        program.CurrentEntry = 1;
        ASSERT_TRUE(((*scheduler).*k.block)());

        int messages = 0;
        console.onWait = [&] {
            if (console.Text(3, 25, 33) != "    The printer is not ready!    ") return;
            ++messages;
            // The first Space finds the queue still blocked and the message comes again.
            if (messages == 2) {
                ASSERT_TRUE(((*scheduler).*k.unblock)());
            }
        };
        console.Type("A ").Type("  ");
        PrintOut(program);
        ASSERT_TRUE(scheduler->WaitUntilIdle());
        EXPECT_EQ(messages, 2);
        EXPECT_EQ(console.tones, (std::vector<ToneRecord>{Tones::PrinterNotReady, Tones::PrinterNotReady}));
        EXPECT_TRUE(SameBytes(scheduler->Printed(), AllEntriesBytes(program)));
        EXPECT_EQ(scheduler->AllJobs(), 1);
    }
}

TEST_F(CupsIntegrationTest, EscAtTheNotReadyMessageLeavesNothingInTheQueue) {
    ASSERT_TRUE(scheduler->Pause());
    c.Type("A ").Esc();
    EXPECT_THROW(PrintOut(p), ContinueAtMainScreenEntry);
    EXPECT_EQ(c.Row(5), std::string(80, ' '));
    EXPECT_EQ(scheduler->AllJobs(), 0);
    ASSERT_TRUE(scheduler->Resume());
    ASSERT_TRUE(scheduler->WaitUntilIdle());
    EXPECT_EQ(scheduler->Printed(), "");
}

// The scheduler dies in the middle of a print-out and is started again while the message
// waits: Space goes on from the failed line, and the paper has every line exactly once.
TEST_F(CupsIntegrationTest, SchedulerLostInMidPrintOutRestartedThenSpace) {
    p.EntryTable.clear();
    for (int i = 1; i <= 3000; ++i)
        p.EntryTable.push_back(
            MakeEntry(static_cast<float>(i % 1300) + 0.5f, "Channel " + std::to_string(i)));
    int polls = 0;
    c.onPoll = [&] {
        if (++polls == 1000) scheduler->Crash();
    };
    int messages = 0;
    c.onWait = [&] {
        if (c.Text(3, 25, 33) != "    The printer is not ready!    ") return;
        if (++messages == 1) scheduler->Start();
        c.Type(" "); // typed now: the loop takes any key waiting before, and drops it
    };
    c.Type("A ");
    PrintOut(p);
    ASSERT_TRUE(scheduler->WaitUntilIdle()) << scheduler->LogTail();
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(SameBytes(scheduler->Printed(), AllEntriesBytes(p)));
}

TEST(CupsPrinter, WhyTheQueueIsNotReady) {
    SKIP_WITHOUT_SCHEDULER();
    struct Case {
        const char* name;
        SchedulerSetup setup;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"no default destination", {false, ""}, ErrorKind::PrinterDeviceFault},
        {"out of paper", {true, "media-empty-error"}, ErrorKind::PrinterOutOfPaper},
        {"paper needed", {true, "media-needed"}, ErrorKind::PrinterOutOfPaper},
    };
    for (const auto& k : cases) {
        auto scheduler = StartScheduler(k.setup);
        CupsPrinter printer;
        printer.Begin("TALVINOR: test");
        EXPECT_EQ(printer.Send("line", true), k.kind) << k.name;
        EXPECT_EQ(printer.Send("line", true), k.kind) << k.name << ", asked again";
        printer.End();
        EXPECT_EQ(scheduler->AllJobs(), 0) << k.name;
    }
}

TEST(CupsPrinter, NoSchedulerIsADeviceFault) {
    // Nothing is listening on this socket: no cupsd is needed to see that.
    test::TempFolder nowhere;
    cupsSetServer((nowhere / "no.sock").c_str());
    CupsPrinter printer;
    printer.Begin("TALVINOR: test");
    EXPECT_EQ(printer.Send("line", true), ErrorKind::PrinterDeviceFault);
    printer.End();
    cupsSetServer(nullptr);
}

} // namespace
} // namespace talvinor
