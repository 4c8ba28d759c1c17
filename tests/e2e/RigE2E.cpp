// The built program tuning a receiver from its main screen: a real rigctld with Hamlib's
// dummy radio, and scripted peers on 127.0.0.1 that answer badly or not at all.

#include "console/Cp437.h"
#include "support/E2EFixtures.h"
#include "support/Rigctld.h"
#include "support/ScriptedPeer.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

using Clock = std::chrono::steady_clock;

const std::string CountLine = Cp437ToUtf8("Use \x18\x19 to scroll 3 entries ");

std::string ThreeEntries() {
    return Record(146.52f, "Calling channel") + Record(446.00625f, "PMR 1") + Record(1234.56f, "Top");
}

std::unique_ptr<PtySession> StartWithRig(const TempFolder& folder, std::vector<std::string> args,
                                         Env env = {}) {
    PtyOptions options = In(folder.path(), std::move(env));
    options.args = std::move(args);
    return std::make_unique<PtySession>(options);
}

std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool NoticeShown(PtySession& s, const std::string& notice, std::chrono::milliseconds timeout) {
    return s.WaitFor([&] { return Trimmed(s.RowText(5)) == notice; }, timeout);
}

bool CountLineBack(PtySession& s, std::chrono::milliseconds timeout) {
    return s.WaitForText(5, 28, CountLine, timeout) && Trimmed(s.RowText(5)) == Trimmed(CountLine);
}

// The highlight of a short list: character 17 before the frequency of the current entry.
bool HighlightOn(PtySession& s, int entry, std::chrono::milliseconds timeout) {
    return s.WaitFor([&] { return s.Cp437At(8 + entry, 12) == 0x11; }, timeout);
}

TEST(RigE2E, EnterTunesRigctldToEachEntryInWholeHz) {
    Rigctld rigctld;
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", ThreeEntries());
    auto s = StartWithRig(folder, {"--rig", rigctld.Address()});
    ASSERT_TRUE(ReachMainScreen(*s));

    struct Step {
        std::string notice;
        int64_t hertz;
    };
    const std::vector<Step> steps = {
        {"Receiver tuned to 146.5200", 146'520'000},
        {"Receiver tuned to 446.0063", 446'006'260}, // the single's shortest text is 446.00626
        {"Receiver tuned to 1234.5600", 1'234'560'000},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].notice);
        if (i > 0) {
            // Up during the notice ends it at once and moves the highlight.
            s->Key("Up");
            EXPECT_TRUE(HighlightOn(*s, static_cast<int>(i) + 1, 1s)) << s->ScreenText();
            EXPECT_TRUE(CountLineBack(*s, 500ms)) << s->RowText(5);
        }
        s->Key("Enter");
        EXPECT_TRUE(NoticeShown(*s, steps[i].notice, 2s)) << s->RowText(5);
        EXPECT_EQ(rigctld.Frequency(), steps[i].hertz);
    }
    // With no key, the count line comes back after about two seconds.
    const auto shown = Clock::now();
    EXPECT_TRUE(CountLineBack(*s, 4s)) << s->RowText(5);
    EXPECT_GE(Clock::now() - shown, 1500ms);
    EXPECT_EQ(s->Output().find('\a'), std::string::npos); // no tone when tuned
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
}

// Whatever the receiver does, the key typed while the program waits for it is acted on
// within the bound, and nothing the receiver sent reaches the terminal.
TEST(RigE2E, AHostilePeerHoldsTheScreenNoLongerThanTheBound) {
    struct Case {
        const char* name;
        ScriptedPeer::Answer answer;
        bool closeAtOnce;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"never answering", ScriptedPeer::Silent(), false, "No answer from the receiver at "},
        {"a 1 MB line", ScriptedPeer::Always(std::string(1 << 20, 'x')), false,
         "No readable answer from the receiver at "},
        {"garbage", ScriptedPeer::Always("\x1b[2J\x1b]0;owned\a\n"), false,
         "No readable answer from the receiver at "},
        {"closing at once", ScriptedPeer::Silent(), true, "The receiver at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.answer, c.closeAtOnce);
        TempFolder folder;
        WriteBytes(folder / "TALVI.DAT", ThreeEntries());
        auto s = StartWithRig(folder, {"--rig", peer.Address()});
        ASSERT_TRUE(ReachMainScreen(*s));
        const size_t before = s->Output().size();

        const auto start = Clock::now();
        s->Send(KeyBytes("Enter") + KeyBytes("Up"));
        EXPECT_TRUE(HighlightOn(*s, 2, 3s)) << s->ScreenText();
        EXPECT_LT(Clock::now() - start, 1800ms);
        EXPECT_TRUE(CountLineBack(*s, 500ms)) << s->RowText(5);

        const std::string output = s->Output().substr(before);
        EXPECT_NE(output.find(c.notice), std::string::npos);
        EXPECT_EQ(std::count(output.begin(), output.end(), '\a'), 1); // the refusal tone
        EXPECT_EQ(output.find("xxxxxxxx"), std::string::npos);
        EXPECT_EQ(output.find("owned"), std::string::npos);
        ASSERT_TRUE(LeaveWithoutBackUp(*s));
    }
}

TEST(RigE2E, NoReceiverFromTheEnvironmentIsSaidAndTheCountLineComesBack) {
    RefusingPort refusing;
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", ThreeEntries());
    auto s = StartWithRig(folder, {}, {{"TALVINOR_RIG", refusing.Address()}});
    ASSERT_TRUE(ReachMainScreen(*s));
    const size_t before = s->Output().size();
    s->Key("Enter");
    ASSERT_TRUE(NoticeShown(*s, "No receiver at " + refusing.Address(), 2s)) << s->RowText(5);
    const auto shown = Clock::now();
    EXPECT_EQ(s->Foreground(5, 40), White);
    EXPECT_EQ(s->Background(5, 1), Blue);
    EXPECT_TRUE(CountLineBack(*s, 4s)) << s->RowText(5);
    EXPECT_GE(Clock::now() - shown, 1500ms);
    EXPECT_NE(s->Output().find('\a', before), std::string::npos);
    // And the next Enter tries again.
    s->Key("Enter");
    EXPECT_TRUE(NoticeShown(*s, "No receiver at " + refusing.Address(), 2s)) << s->RowText(5);
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
}

// A stop while the program waits for the receiver, or while its notice shows, is acted on
// within the bound, and saves as it always does.
TEST(RigE2E, AStopWhileWaitingForTheReceiverSavesAndEnds) {
    for (bool duringNotice : {false, true}) {
        SCOPED_TRACE(duringNotice ? "during the notice" : "during the wait");
        ScriptedPeer peer(ScriptedPeer::Silent());
        TempFolder folder;
        WriteBytes(folder / "TALVI.DAT", ThreeEntries());
        auto s = StartWithRig(folder, {"--rig", peer.Address()});
        ASSERT_TRUE(ReachMainScreen(*s));
        s->Key("Enter");
        if (duringNotice) {
            ASSERT_TRUE(NoticeShown(*s, "No answer from the receiver at " + peer.Address(), 2s))
                << s->RowText(5);
        } else {
            ASSERT_TRUE(s->WaitFor([&] { return !peer.Lines().empty(); }, 2s));
        }
        const auto start = Clock::now();
        s->Signal(SIGTERM);
        EXPECT_EQ(s->WaitExit(5s), 128 + SIGTERM);
        EXPECT_LT(Clock::now() - start, 1800ms);
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), ThreeEntries());
        EXPECT_EQ(std::filesystem::file_size(folder / "TALVINOR.DAT"), 280u);
        EXPECT_TRUE(s->CursorVisible());
    }
}

} // namespace
} // namespace talvinor::test
