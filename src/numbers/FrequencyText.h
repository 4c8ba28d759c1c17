#pragma once
// The search's (F5) frequency text: the shortest text of a stored single.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace talvinor {

// The shortest text of a stored frequency, as the search matches it against what was typed:
// seven significant digits, no 0 before the point, no trailing zeros (.53, 146.52, 145), and
// the exponent form (1.2345E-04) when the plain form would need more than seven decimals or
// more than seven integer digits.
std::string FrequencyText(float value);

// The same text in a buffer of its own, for a pass over the whole table without allocating.
struct ShortText {
    std::array<char, 24> chars{};
    size_t size = 0;
    std::string_view View() const { return {chars.data(), size}; }
};
ShortText FrequencyShortText(float value);

} // namespace talvinor
