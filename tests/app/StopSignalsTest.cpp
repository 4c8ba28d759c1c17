/*
 * Raises real signals in the test process and checks the ending status, 128 plus the signal
 * number, and what reached the files. Once InstallStopSignals has run, a raise only leaves the
 * signal noted; the StopCheck hook acts on it at a key wait and ends the program by throwing
 * ProgramEnded. RunProgram turns that into its return value, while tests that call the console
 * directly go through StatusOf. What a stop saves depends on how far the program has come.
 */
#include "app/StopSignals.h"

#include "app/Startup.h"
#include "console/Prompts.h"
#include "core/ErrorTrap.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace talvinor {
namespace {

// When its key script runs dry the signal comes, and it cuts the wait short as it does on the
// terminal.
class SignalWhenDryConsole : public FakeConsole {
public:
    int signal = SIGHUP;

protected:
    KeyEvent NextKey() override {
        if (keys.empty()) {
            // The handler has run by the time raise returns, so the hook below already finds the
            // signal noted. It normally throws, and the base class is asked for a key from the
            // empty script only if it returns.
            raise(signal);
            if (BeforeKeyWait) BeforeKeyWait();
        }
        return FakeConsole::NextKey();
    }
};

// The order of the members matters: the program is built from the console and the folder's path,
// so both must exist before it and outlive it.
struct StoppedProgram {
    test::TempFolder folder;
    SignalWhenDryConsole console;
    Program program{console, folder.path()};
    StoppedProgram() {
        // This comes before anything can raise, since the default action of SIGHUP or SIGTERM
        // would kill the test process.
        InstallStopSignals();
        console.BeforeKeyWait = StopCheck(program);
    }
};

// Falls back to -1, which no 128 + signal can equal, so a run that returns normally fails the
// caller's comparison too.
int StatusOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

TEST(StopSignals, AStopThatCameWhileBusyIsActedOnAtTheNextKeyWait) {
    StoppedProgram f;
    f.program.EntryTable = {MakeEntry(27.185f, "Citizens band 19"), MakeEntry(145.5f, "Calling")};
    f.program.Settings.KeyCharacters[0] = 'R';
    f.program.SaveOnStop = true;
    f.console.Type("x");
    raise(SIGTERM);

    EXPECT_EQ(StatusOf([&] { f.console.WaitKey(); }), 128 + SIGTERM);
    EXPECT_EQ(f.console.keys.size(), 1u); // no key was taken
    EXPECT_EQ(test::ReadBytes(f.program.EntriesPath()), test::RecordBytes(f.program.EntryTable));
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), test::SettingsBytes(f.program.Settings));
    // The signal is used up, so it cannot stop a later test in the same process.
    EXPECT_EQ(StopSignal(), 0);
}

TEST(StopSignals, HangUpInTheMiddleOfASessionSavesTheUnsavedDeletion) {
    StoppedProgram f;
    const std::vector<FrequencyEntry> before = {MakeEntry(7.1f, "Forty metres"), MakeEntry(14.2f, "Twenty")};
    test::WriteBytes(f.program.EntriesPath(), test::RecordBytes(before));
    // Continue, delete entry 1 (the file is left to its next rewrite), then the hang-up.
    f.console.Type(" ").Press(Scan::F3).Type("y");

    EXPECT_EQ(RunProgram(f.program), 128 + SIGHUP);
    EXPECT_EQ(test::ReadBytes(f.program.EntriesPath()), test::RecordBytes({before[1]}));
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()).size(), 280u);
}

TEST(StopSignals, BeforeTheListIsLoadedAStopWritesNothing) {
    StoppedProgram f;
    f.console.signal = SIGTERM; // at the opening screen's wait

    EXPECT_EQ(RunProgram(f.program), 128 + SIGTERM);
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), "");
    EXPECT_FALSE(std::filesystem::exists(f.program.EntriesPath()));
}

TEST(StopSignals, AtTheNoColoursMessageAStopWritesNothing) {
    StoppedProgram f;
    f.program.SaveOnStop = true; // even had a later phase set it
    InstallTrap(f.program, TrapEntry::ColourTrap);
    f.console.coloursAvailable = false;

    // SetColours fails, the trap shows its message and waits for a key, and the empty script
    // raises SIGHUP there: 128 + 1 = 129.
    EXPECT_EQ(StatusOf([&] { f.console.SetColours(Colour::White, Colour::Blue, 0); }), 128 + SIGHUP);
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

TEST(StopSignals, ASaveThatFailsIsReportedAndTheOldFileStaysWhole) {
    StoppedProgram f;
    const std::string old = test::RecordBytes({MakeEntry(7.1f, "Forty metres")});
    test::WriteBytes(f.program.EntriesPath(), old);
    chmod(f.program.EntriesPath().c_str(), 0444);
    f.program.EntryTable = {MakeEntry(7.1f, "Forty metres"), MakeEntry(3.5f, "Eighty")};
    // The table has two entries and the file one, so even a partly written save would show in the
    // comparison below.
    f.program.SaveOnStop = true;

    EXPECT_EQ(StatusOf([&] { f.console.WaitKey(); }), 128 + SIGHUP);
    EXPECT_EQ(test::ReadBytes(f.program.EntriesPath()), old);
    EXPECT_NE(f.program.FailureReport.find("TALVI.DAT"), std::string::npos);
    // The settings were still saved.
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), test::SettingsBytes(f.program.Settings));
    chmod(f.program.EntriesPath().c_str(), 0644);
}

} // namespace
} // namespace talvinor
