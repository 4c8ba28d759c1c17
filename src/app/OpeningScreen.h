#pragma once

#include "core/Program.h"

namespace talvinor {

// Returns when the user chooses to continue; the other choices end this program.
void ShowOpeningScreen(Program& program);

} // namespace talvinor
