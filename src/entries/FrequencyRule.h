#pragma once
// How a typed text becomes a frequency, and the duplicate-frequency check.

#include "core/Program.h"

#include <string_view>

namespace talvinor {

double FrequencyValue(std::string_view text); // a text that does not begin with a number is 0
bool IsValidFrequency(double value);          // above 0 and at most 1300
float ToSingle(double value);                 // the nearest single, halfway cases to even
int FindFrequency(const Program& program, float frequency); // first entry with that value, or 0

} // namespace talvinor
