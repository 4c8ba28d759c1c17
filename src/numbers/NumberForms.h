#pragma once
// The number forms of every screen and print-out.

#include <cstdint>
#include <string>

namespace talvinor {

std::string FrequencyFormat(float value); // "####.####"; "%" and all digits when it does not fit
std::string CountFormat(int64_t value);   // "##,###"
std::string PlainNumber(int64_t value);   // blank (or "-"), digits, blank
// "%" and the value in scientific notation, `decimals` digits after the point ("%3.4028E+38"):
// how a value too wide for its place is shown.
std::string ScientificForm(float value, int decimals);

} // namespace talvinor
