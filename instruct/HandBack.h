#pragma once
// Leaving the instructions: TALVINOR starts again in place of this program, found in the
// current folder or beside this one, and shows its opening screen.

#include "console/Console.h"

namespace talvinor {

// Does not return: either TALVINOR runs, or a notice says it cannot be found and, after a
// key, this program ends.
[[noreturn]] void HandBackToTalvinor(Console& console);

} // namespace talvinor
