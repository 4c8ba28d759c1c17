#pragma once
// F6 on the main screen: the print-out of all entries or of a frequency range.

#include "core/Program.h"

namespace talvinor {

void PrintOut(Program& program);

} // namespace talvinor
