#pragma once

#include "core/Program.h"

namespace talvinor {

// The whole run from start-up to the end; gives the exit status.
int RunProgram(Program& program);

} // namespace talvinor
