#pragma once
// Start-up, and the whole run from there.

#include "core/Program.h"

namespace talvinor {

// The whole run from start-up to the end; gives the exit status.
int RunProgram(Program& program);
void ApplyStartupPalette(Program& program); // the stored palette: "EGA", or "CGA" by PaletteTrap

} // namespace talvinor
