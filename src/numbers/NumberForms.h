#pragma once
// The number forms of every screen and print-out.

#include <cstdint>
#include <string>

namespace talvinor {

// A stored frequency: "####.####"; "%" and all digits when it does not fit, but never wider
// than "%10000.0000", so that a damaged file cannot push a line out of its place.
std::string FrequencyFormat(float value);
// A value as it was read, before it is made single: "####.####", or "%" and every one of its
// integer digits however many there are (123456 is "%123456.0000").
std::string FrequencyFormat(double value);
std::string CountFormat(int64_t value);   // "##,###"
std::string PlainNumber(int64_t value);   // blank (or "-"), digits, blank
// "%" and the value in scientific notation, `decimals` digits after the point ("%3.4028E+38"):
// how a value too wide for its place is shown.
std::string ScientificForm(float value, int decimals);

} // namespace talvinor
