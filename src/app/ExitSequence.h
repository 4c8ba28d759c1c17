#pragma once
// Esc on the main screen (and the opening screen's and a stop's way out): save, back-up
// copy, closing notice.

#include "core/Program.h"

namespace talvinor {

// Saves both files, offers the back-up copy and ends on the closing notice, with the exit
// status ExitBackupFailed when a copy was asked for and did not succeed. Returns only when a
// file could not be saved, after saying so, so that nothing typed is lost.
void RunExitSequence(Program& program);
[[noreturn]] void ShowClosingNotice(Program& program, int status = 0);

} // namespace talvinor
