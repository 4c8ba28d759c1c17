/*
 * Checks that a crash first runs the given restoring function and then ends the process by the
 * signal that caused it. Each case crashes in a child process, and the test matches the signal as
 * well as the text on standard error.
 */
#include "app/CrashSignals.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace talvinor {
namespace {

void SayRestored() {
    static const char text[] = "terminal restored\n";
    // write may be called from a signal handler, which printf may not; the minus 1 drops the
    // terminator.
    [[maybe_unused]] auto n = write(STDERR_FILENO, text, sizeof text - 1);
}

// Deep enough to overflow any stack; the limit only keeps the compiler from calling it endless.
[[gnu::noinline]] int Recurse(long depth) {
    // Being volatile, the array keeps its 4096 bytes in every frame, and its use after the call
    // prevents a tail call.
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    if (depth > (1L << 40)) return 0;
    return Recurse(depth + 1) + pad[0];
}

TEST(CrashSignalsDeathTest, EachCrashPutsTheTerminalBackThenEndsByItsSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        EXPECT_EXIT(
            {
                InstallCrashHandlers(SayRestored);
                raise(signal);
            },
            testing::KilledBySignal(signal), "terminal restored")
            << "signal " << signal;
    }
}

TEST(CrashSignalsDeathTest, AbortAndAStackOverflowPutTheTerminalBackToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallCrashHandlers(SayRestored);
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "terminal restored");
    EXPECT_EXIT(
        {
            InstallCrashHandlers(SayRestored);
            Recurse(0);
        },
        testing::KilledBySignal(SIGSEGV), "terminal restored");
}

} // namespace
} // namespace talvinor
