/*
 * Turns SIGHUP and SIGTERM into an orderly end. The handler only notes the signal's number; the
 * saving happens later, in ordinary code, when ActOnStopRequest or a StopCheck function is called.
 */
#include "app/StopSignals.h"

#include "store/EntryFile.h"
#include "store/SettingsFile.h"

#include <csignal>
#include <optional>

namespace talvinor {

namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void NoteStop(int signal) { noted = signal; }

[[noreturn]] void SaveAndEnd(Program& program, int signal) {
    noted = 0;
    if (program.SaveOnStop) {
        std::optional<FileError> error;
        // SaveOnStop is set before the list is loaded, so an empty table may mean "not loaded yet"
        // and must not replace the file.
        if (program.EntryCount() != 0) error = SaveEntries(program.EntriesPath(), program.EntryTable);
        if (auto settingsError = SaveSettings(program.SettingsPath(), program.Settings); !error) error = settingsError;
        if (error) program.FailureReport = "Stopped, and could not save " + error->Message();
    }
    // SIGTERM, 15, gives status 143.
    program.console.EndProgram(128 + signal);
}

} // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the signal has to cut a wait for a key short.
    action.sa_flags = 0;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return noted; }

void ActOnStopRequest(Program& program) {
    if (const int signal = noted) SaveAndEnd(program, signal);
}

std::function<void()> StopCheck(Program& program) {
    return [&program] { ActOnStopRequest(program); };
}

} // namespace talvinor
