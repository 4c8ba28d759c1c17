#pragma once
// How a typed text becomes a frequency, and the duplicate-frequency check.

#include "core/Program.h"

#include <string_view>

namespace talvinor {

// The value of a typed line. A text that does not begin with a number is 0, and so is a
// reading that overflows (an exponent beyond the double range, a "&" number of more than
// 32 bits): every caller refuses 0, so an overflow can never be stored or compared.
double FrequencyValue(std::string_view text);
bool IsValidFrequency(double value); // above 0 and at most 1300
// The nearest single, halfway cases to even; beyond the single range the largest single of
// that sign, so that even a refused value can be shown in a number form.
float ToSingle(double value);
int FindFrequency(const Program& program, float frequency); // first entry with that value, or 0

} // namespace talvinor
