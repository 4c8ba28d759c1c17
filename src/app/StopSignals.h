#pragma once
// A hang-up (SIGHUP) or a request to stop (SIGTERM) saves the list and the settings as
// leaving does, puts the terminal back and ends. The signal handler only notes the signal;
// the program acts on it at its next key wait, where the table and the settings are whole.

#include "core/Program.h"

#include <functional>

namespace talvinor {

void InstallStopSignals();
// The signal noted and not yet acted on, or 0.
int StopSignal();
// When a stop was asked for: saves both files (the list only once it was loaded and holds
// entries, as leaving does), then ends the program through EndProgram. A save that fails is
// told in FailureReport for after the end; the old file stays whole.
void ActOnStopRequest(Program& program);
// What the console runs at every key wait (Console::BeforeKeyWait) and whenever a signal
// cuts a wait short: ActOnStopRequest for this program.
std::function<void()> StopCheck(Program& program);

} // namespace talvinor
