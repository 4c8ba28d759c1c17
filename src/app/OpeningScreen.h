#pragma once
// The opening screen of start-up: continue, read the instructions (INSTRUCT.EXE) or leave.

#include "core/Program.h"

namespace talvinor {

// Returns when the user chooses to continue; the other choices end this program.
void ShowOpeningScreen(Program& program);

} // namespace talvinor
