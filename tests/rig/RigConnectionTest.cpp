// The rigctl client against a scripted peer on 127.0.0.1 for what a well-behaved receiver
// never does, and against a real rigctld with Hamlib's dummy radio.

#include "rig/RigConnection.h"

#include "support/Rigctld.h"
#include "support/ScriptedPeer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvinor::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A text that does not parse fails the running test but still yields a default address, so the
// test goes on without reading an empty optional.
RigAddress At(const std::string& text) {
    std::string why;
    auto address = ParseRigAddress(text, why);
    EXPECT_TRUE(address) << why;
    return address.value_or(RigAddress{});
}

std::string Bytes(size_t count, char c) { return std::string(count, c); }

struct Timed {
    RigAnswer answer;
    std::chrono::milliseconds took;
};

// Clocks the request alone, not the building of the RigConnection. The steady clock keeps a change
// of the system time out of the measurement, and the cast drops fractions of a millisecond.
Timed TimedSet(RigConnection& rig, int64_t hertz) {
    const auto start = Clock::now();
    RigAnswer answer = rig.SetFrequency(hertz);
    return {answer, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)};
}

// What may come back, whatever it is, is over within the one-second bound (and a little for
// a busy machine), and a connection in an unknown state is not kept.
TEST(RigConnection, EveryPeerIsAnsweredWithinTheBound) {
    struct Case {
        const char* name;
        ScriptedPeer::Answer answer;
        bool closeAtOnce;
        RigAnswer want;
        bool kept;
        // Set where the client can only learn that nothing more comes by waiting; such a case must
        // last at least 950 ms.
        bool takesTheWholeBound;
    };
    // A connection is kept only after a whole report line, and a refusal is one too: after RPRT
    // -11 the next answer still starts on a fresh line. RPRT 0 without a line end is no answer
    // yet, so it waits out the bound like silence does.
    const std::vector<Case> cases = {
        {"tuned", ScriptedPeer::Always("RPRT 0\n"), false, {RigOutcome::Tuned, 0}, true, false},
        {"tuned, CR LF", ScriptedPeer::Always("RPRT 0\r\n"), false, {RigOutcome::Tuned, 0}, true, false},
        {"refused", ScriptedPeer::Always("RPRT -11\n"), false, {RigOutcome::Refused, -11}, true, false},
        {"never answers", ScriptedPeer::Silent(), false, {RigOutcome::NoAnswer, 0}, false, true},
        {"answer without end", ScriptedPeer::Always("RPRT 0"), false, {RigOutcome::NoAnswer, 0}, false, true},
        {"garbage", ScriptedPeer::Always("Hello, world\n"), false, {RigOutcome::Unreadable, 0}, false, false},
        {"RPRT without a number",
         ScriptedPeer::Always("RPRT zero\n"),
         false,
         {RigOutcome::Unreadable, 0},
         false,
         false},
        {"a 1 MB line",
         ScriptedPeer::Always(Bytes(1 << 20, 'x')),
         false,
         {RigOutcome::Unreadable, 0},
         false,
         false},
        {"a 1 MB line of blanks, RPRT 0",
         ScriptedPeer::Always(Bytes(1 << 20, ' ') + "RPRT 0\n"),
         false,
         {RigOutcome::Unreadable, 0},
         false,
         false},
        {"closes at once", ScriptedPeer::Silent(), true, {RigOutcome::Closed, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer comes first because the rig needs its address, and so it also outlives the rig
        // at the end of each round.
        ScriptedPeer peer(c.answer, c.closeAtOnce);
        RigConnection rig(At(peer.Address()));
        const Timed t = TimedSet(rig, 146'520'000);
        EXPECT_EQ(t.answer, c.want);
        EXPECT_EQ(rig.IsOpen(), c.kept);
        EXPECT_LT(t.took, 1300ms);
        // The lower limit shows that the client really waited instead of giving up early; 50 ms
        // are allowed below the second.
        if (c.takesTheWholeBound) {
            EXPECT_GE(t.took, 950ms);
        }
        // A peer that closes at once need not have read the request, so its lines are not
        // compared. For the others exactly one line is expected: F, a blank and the frequency in
        // whole Hz.
        if (!c.closeAtOnce) {
            EXPECT_EQ(peer.Lines(), std::vector<std::string>{"F 146520000"});
        }
    }
}

// A refused connection is known at once, so the limit of 300 ms lies well below the one-second
// bound: waiting that out would fail here.
TEST(RigConnection, NobodyListeningIsNoReceiverAtOnce) {
    RefusingPort refusing;
    RigConnection rig(At(refusing.Address()));
    const Timed t = TimedSet(rig, 146'520'000);
    EXPECT_EQ(t.answer.outcome, RigOutcome::NoReceiver);
    EXPECT_FALSE(rig.IsOpen());
    EXPECT_LT(t.took, 300ms);
}

// A listener whose queue is full lets the handshake hang: the connecting itself must end at
// the bound.
TEST(RigConnection, AConnectionThatNeverCompletesEndsAtTheBound) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The port was left at 0 for bind, so the kernel chose one; getsockname reads it back for the
    // fillers and the rig. The length must hold the size of the buffer before the call.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener, 0);
    // Fill the queue that nobody takes from.
    std::vector<int> fillers;
    // The fillers do not block, so connect returns at once even when the full queue leaves a
    // handshake hanging; a blocking one could hold up the test itself.
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    RigConnection rig(At("127.0.0.1:" + std::to_string(ntohs(address.sin_port))));
    const Timed t = TimedSet(rig, 146'520'000);
    // Whether the kernel completes the handshake or not, nobody answers within the bound.
    EXPECT_TRUE(t.answer.outcome == RigOutcome::NoReceiver || t.answer.outcome == RigOutcome::NoAnswer);
    EXPECT_GE(t.took, 950ms);
    EXPECT_LT(t.took, 1300ms);
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST(RigConnection, TheConnectionIsKeptAndOpenedAgainAfterABreak) {
    ScriptedPeer peer(ScriptedPeer::Always("RPRT 0\n"));
    RigConnection rig(At(peer.Address()));
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::Tuned);
    EXPECT_EQ(rig.SetFrequency(446'006'260).outcome, RigOutcome::Tuned);
    // Two requests over one connection show that it is not opened anew for each frequency.
    EXPECT_EQ(peer.Connections(), 1);

    // The receiver goes away between two requests: the next one opens a new connection and
    // is answered, not refused.
    peer.DropConnections();
    // Gives the close time to reach the client's socket, so that the next request meets a
    // connection already ended by the peer.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(rig.SetFrequency(1'234'560'000).outcome, RigOutcome::Tuned);
    EXPECT_EQ(peer.Connections(), 2);
    // The third frequency appears once, so opening the second connection did not send it twice.
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{"F 146520000", "F 446006260", "F 1234560000"}));
}

TEST(RigConnection, AnAnswerLongerThanOneLineIsNeverTakenForTheNext) {
    // The first answer brings more lines than one read takes, none of them asked for; were
    // the rest read as the next answer, the second request would be taken as refused.
    int requests = 0;
    // The answer comes to 519 bytes: 7 for the wanted line and 64 times 8 for the lines after it.
    std::string overlong = "RPRT 0\n";
    for (int i = 0; i < 64; ++i) overlong += "RPRT -1\n";
    ScriptedPeer peer([&](const std::string&) { return ++requests == 1 ? overlong : "RPRT 0\n"; });
    RigConnection rig(At(peer.Address()));
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::Tuned);
    // Lets the surplus lines arrive before the second request, where a client that kept them or
    // left them in the socket would read RPRT -1 as its answer.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::Tuned);
}

TEST(RigConnection, AfterASilentPeerTheNextRequestConnectsAfresh) {
    // The counter runs on across connections: the first request gets nothing, and the second, on a
    // new connection, gets RPRT 0.
    int requests = 0;
    ScriptedPeer peer([&](const std::string&) { return ++requests == 1 ? "" : "RPRT 0\n"; });
    RigConnection rig(At(peer.Address()));
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::NoAnswer);
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::Tuned);
    // The timed-out connection must not be used again, since a late answer to the first request
    // could be taken for the answer to the second.
    EXPECT_EQ(peer.Connections(), 2);
}

TEST(RigConnection, AHostByNameIsLookedUp) {
    ScriptedPeer peer(ScriptedPeer::Always("RPRT 0\n"));
    RigConnection rig(At("localhost:" + std::to_string(peer.Port())));
    EXPECT_EQ(rig.SetFrequency(146'520'000).outcome, RigOutcome::Tuned);
}

// Names under .invalid are reserved and do not resolve. The time limit covers the lookup too, so a
// slow resolver must not stretch the request beyond the bound.
TEST(RigConnection, NoSuchHostIsNoReceiver) {
    RigConnection rig(At("no-such-host.invalid:4532"));
    const Timed t = TimedSet(rig, 146'520'000);
    EXPECT_EQ(t.answer.outcome, RigOutcome::NoReceiver);
    EXPECT_LT(t.took, 1300ms);
}

TEST(RigConnection, RealRigctldTakesEachFrequency) {
    Rigctld rigctld;
    RigConnection rig(At(rigctld.Address()));
    for (int64_t hertz :
         {int64_t{146'520'000}, int64_t{446'006'260}, int64_t{1'300'000'000}, int64_t{530'000}}) {
        SCOPED_TRACE(hertz);
        EXPECT_EQ(rig.SetFrequency(hertz), (RigAnswer{RigOutcome::Tuned, 0}));
        // Reads the frequency back from rigctld, so that an answer of RPRT 0 alone does not pass
        // for a tuned radio.
        EXPECT_EQ(rigctld.Frequency(), hertz);
    }
    EXPECT_TRUE(rig.IsOpen());
}

TEST(RigReport, ReadsTheReportLine) {
    struct Case {
        const char* line;
        RigAnswer want;
    };
    // The line comes without its line feed; a trailing blank or carriage return is allowed, other
    // text after the number is not. The word is matched in capitals only, and 99999999999, too
    // large for a 32-bit int, is unreadable instead of wrapping to some other code.
    const std::vector<Case> cases = {
        {"RPRT 0", {RigOutcome::Tuned, 0}},         {"RPRT -11", {RigOutcome::Refused, -11}},
        {"RPRT -1 ", {RigOutcome::Refused, -1}},    {"RPRT 0\r", {RigOutcome::Tuned, 0}},
        {"RPRT", {RigOutcome::Unreadable, 0}},      {"RPRT ", {RigOutcome::Unreadable, 0}},
        {"rprt 0", {RigOutcome::Unreadable, 0}},    {"RPRT 0x", {RigOutcome::Unreadable, 0}},
        {"146520000", {RigOutcome::Unreadable, 0}}, {"RPRT 99999999999", {RigOutcome::Unreadable, 0}},
        {"", {RigOutcome::Unreadable, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadReport(c.line), c.want) << '"' << c.line << '"';
}

} // namespace
} // namespace talvinor::test
