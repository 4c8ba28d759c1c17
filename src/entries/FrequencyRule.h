#pragma once
// Which typed values are frequencies, and the duplicate-frequency check, for the add and
// edit screens, the search and the print-out's range.

#include "core/Program.h"
#include "numbers/NumberReader.h"

namespace talvinor {

bool IsValidFrequency(double value); // above 0 and at most 1300
int FindFrequency(const Program& program, float frequency); // first entry with that value, or 0

} // namespace talvinor
