// Enter on the main screen with a receiver given: the notice on row 5, its tone, the row put
// back, and the keys typed meanwhile, with a scripted peer on 127.0.0.1 as the receiver.

#include "rig/TuneReceiver.h"

#include "app/CommandLoop.h"
#include "app/MainScreen.h"
#include "console/Prompts.h"
#include "numbers/NumberForms.h"
#include "rig/RigConnection.h"
#include "support/ScriptedPeer.h"
#include "support/TestSupport.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

using namespace std::chrono_literals;

// Keeps the screen as it stood while the notice waited for a key.
class NoticeConsole : public FakeConsole {
public:
    // One copy for each wait, so its size also tells how many notices were shown.
    std::vector<Screen> atNotice;

protected:
    // The copy is taken before the wait is handed on, while the notice still stands on row 5.
    bool KeyArrives(std::chrono::milliseconds limit) override {
        atNotice.push_back(screen);
        return FakeConsole::KeyArrives(limit);
    }
};

// The order of the members matters: program is built from the console and the folder, and its
// receiver link refers to connection. Members are destroyed in reverse, so program goes first.
struct MainScreenProgram {
    TempFolder folder;
    NoticeConsole console;
    std::optional<RigConnection> connection;
    Program program{console, folder.path()};

    // The current entry counts from 1, so 2 is the second frequency. Without a rig address the
    // program has no receiver, and an address that is given must be one ParseRigAddress accepts.
    MainScreenProgram(std::vector<float> frequencies, std::optional<std::string> rig, int current = 1) {
        for (size_t i = 0; i < frequencies.size(); ++i)
            program.EntryTable.push_back(MakeEntry(frequencies[i], "Station " + std::to_string(i + 1)));
        program.CurrentEntry = current;
        if (rig) {
            std::string why;
            program.Receiver = LinkTo(connection.emplace(*ParseRigAddress(*rig, why)));
        }
        ShowMainScreen(program);
        if (program.EntryCount() >= 1) DrawEntryList(program);
        // Forgets the rows touched by the first drawing, so that a test sees only what the command
        // loop draws.
        console.screen.ClearTouched();
    }

    // The loop is expected to end by running out of scripted keys; if it returns or throws
    // anything else, the test fails.
    void RunLoop() { EXPECT_THROW(CommandLoop(program), OutOfKeys); }
};

::testing::AssertionResult SameScreen(const Screen& got, const Screen& want) {
    // Stops at the first cell that differs, going row by row, and shows both versions of that row.
    for (int row = 1; row <= Screen::Rows; ++row)
        for (int col = 1; col <= Screen::Cols; ++col)
            if (!(got.At(row, col) == want.At(row, col)))
                return ::testing::AssertionFailure()
                       << "row " << row << ", column " << col << " differs: \"" << got.Text(row)
                       << "\" for \"" << want.Text(row) << "\"";
    return ::testing::AssertionSuccess();
}

// Row 5 holds the notice alone, centred, in white on blue from end to end.
::testing::AssertionResult NoticeRow(const Screen& s, const std::string& notice) {
    // Columns count from 1, so a notice starting at column 28 has 27 blanks before it; with 26
    // characters, 27 more fill the row to 80. A notice must fit into the 80 columns.
    const std::string want =
        std::string(static_cast<size_t>(CentredColumn(static_cast<int>(notice.size())) - 1), ' ') + notice;
    const std::string row = s.Text(5);
    if (row != want + std::string(80 - want.size(), ' '))
        return ::testing::AssertionFailure() << "row 5 is \"" << row << "\"";
    for (int col = 1; col <= 80; ++col)
        if (s.At(5, col).fg != Colour::White || s.At(5, col).bg != Colour::Blue)
            return ::testing::AssertionFailure() << "column " << col << " is not white on blue";
    return ::testing::AssertionSuccess();
}

TEST(TuneReceiver, NoticeAndToneForEachAnswerThenTheScreenAsItWas) {
    struct Case {
        const char* name;
        ScriptedPeer::Answer answer; // none: nobody listens
        bool closeAtOnce;
        float frequency;
        std::string notice; // "@" stands for the receiver's address
        bool tone;
    };
    const std::vector<Case> cases = {
        {"tuned", ScriptedPeer::Always("RPRT 0\n"), false, 146.52f, "Receiver tuned to 146.5200", false},
        {"refused", ScriptedPeer::Always("RPRT -11\n"), false, 1300.0f,
         "Receiver refused 1300.0000: RPRT -11", true},
        {"refusing the connection", nullptr, false, 146.52f, "No receiver at @", true},
        {"silent", ScriptedPeer::Silent(), false, 146.52f, "No answer from the receiver at @", true},
        {"garbage", ScriptedPeer::Always("?\n"), false, 146.52f, "No readable answer from the receiver at @",
         true},
        {"closing at once", ScriptedPeer::Silent(), true, 146.52f, "The receiver at @ closed the connection",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are declared outside the branches because the one that is made must last until the
        // loop has run; the other stays null.
        std::unique_ptr<ScriptedPeer> peer;
        std::unique_ptr<RefusingPort> refusing;
        std::string address;
        if (c.answer) {
            peer = std::make_unique<ScriptedPeer>(c.answer, c.closeAtOnce);
            address = peer->Address();
        } else {
            refusing = std::make_unique<RefusingPort>();
            address = refusing->Address();
        }
        // The tested frequency is entry 2 between two others, so tuning to the first or last entry
        // instead of the current one would show.
        MainScreenProgram f({27.185f, c.frequency, 446.00625f}, address, 2);
        const Screen before = f.console.screen;
        f.console.Enter();
        f.RunLoop();

        std::string notice = c.notice;
        // The address is known only once the peer or the refusing port exists, so the table cannot
        // hold it.
        if (auto at = notice.find('@'); at != std::string::npos) notice.replace(at, 1, address);
        // Stops this test if no notice was shown, as the lines below read the first copy.
        ASSERT_EQ(f.console.atNotice.size(), 1u);
        EXPECT_TRUE(NoticeRow(f.console.atNotice[0], notice));
        EXPECT_EQ(f.console.keyWaits, std::vector<std::chrono::milliseconds>{TuneNoticeTime});
        // Success is silent; each of the other outcomes sounds the refusal tone once.
        EXPECT_EQ(f.console.tones,
                  c.tone ? std::vector<ToneRecord>{Tones::Refused} : std::vector<ToneRecord>{});
        // Only row 5 changed meanwhile, and it is back as it was.
        for (int row = 1; row <= 25; ++row) {
            if (row == 5) continue;
            EXPECT_EQ(f.console.atNotice[0].Text(row), before.Text(row)) << "row " << row;
        }
        // Compares whole cells after the notice has gone, row 5 included.
        EXPECT_TRUE(SameScreen(f.console.screen, before));
        EXPECT_EQ(f.program.CurrentEntry, 2);
        // Nobody records lines on the refusing port, and a peer that closes at once may not have
        // read any.
        if (peer && !c.closeAtOnce) {
            EXPECT_EQ(peer->Lines(),
                      std::vector<std::string>{c.frequency == 1300.0f ? "F 1300000000" : "F 146520000"});
        }
    }
}

TEST(TuneReceiver, AKeyDuringTheNoticeEndsItAndIsActedOnAtOnce) {
    ScriptedPeer peer(ScriptedPeer::Always("RPRT 0\n"));
    MainScreenProgram f({27.185f, 146.52f, 446.00625f}, peer.Address(), 1);
    // The first Enter tunes entry 1, Up ends its notice and moves on to entry 2, and the second
    // Enter tunes that: 27.185 and then 146.52.
    f.console.Enter().Press(Scan::Up).Enter();
    f.RunLoop();

    // Each notice saw the key after it waiting, and went at once.
    ASSERT_EQ(f.console.atNotice.size(), 2u);
    EXPECT_TRUE(NoticeRow(f.console.atNotice[0], "Receiver tuned to 27.1850"));
    EXPECT_TRUE(NoticeRow(f.console.atNotice[1], "Receiver tuned to 146.5200"));
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{"F 27185000", "F 146520000"}));
    // The notice cut short must leave the connection usable, so both requests go over the same
    // one.
    EXPECT_EQ(peer.Connections(), 1);
    EXPECT_EQ(f.program.CurrentEntry, 2);

    // A program that never tuned, started on entry 2, gives the expected picture: no trace of
    // either notice may remain.
    MainScreenProgram fresh({27.185f, 146.52f, 446.00625f}, std::nullopt, 2);
    EXPECT_TRUE(SameScreen(f.console.screen, fresh.console.screen));
}

TEST(TuneReceiver, NothingWithoutEntriesAndNoFrequencyFromADamagedEntry) {
    // One peer serves all the cases below, so that the count at the end covers them together.
    ScriptedPeer peer(ScriptedPeer::Always("RPRT 0\n"));
    {
        MainScreenProgram f({}, peer.Address());
        f.console.Enter();
        f.RunLoop();
        EXPECT_TRUE(f.console.keyWaits.empty());
        EXPECT_TRUE(f.console.tones.empty());
        // A maximum of 0 marks a row not drawn on since the constructor cleared the marks; the
        // array starts at 0 and the rows at 1.
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(f.console.screen.TouchedRows()[row - 1].max, 0);
    }
    // NaN needs its own case: it compares false with everything, so a check for zero or less would
    // let it through.
    for (float damaged : {std::nanf(""), -146.52f, 0.0f}) {
        SCOPED_TRACE(damaged);
        MainScreenProgram f({damaged}, peer.Address());
        const Screen before = f.console.screen;
        f.console.Enter();
        f.RunLoop();
        std::string shown = FrequencyFormat(damaged);
        // The notice gives the number without the blanks that pad it on the left.
        shown.erase(0, shown.find_first_not_of(' '));
        ASSERT_EQ(f.console.atNotice.size(), 1u);
        EXPECT_TRUE(NoticeRow(f.console.atNotice[0], "No frequency to tune the receiver to: " + shown));
        EXPECT_EQ(f.console.tones, std::vector<ToneRecord>{Tones::Refused});
        EXPECT_TRUE(SameScreen(f.console.screen, before));
    }
    // The damaged entries are refused before any connection is opened, not merely before a
    // frequency is sent.
    EXPECT_EQ(peer.Connections(), 0);
}

} // namespace
} // namespace talvinor::test
