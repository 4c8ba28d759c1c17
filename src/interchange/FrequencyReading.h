#pragma once
// The one rule for the numbers of every list format: a frequency read from a file is the very
// single that typing its MHz text would give, and a frequency written out is the shortest
// text that reads back as the same single. This is the only place that reaches the program's
// own frequency-entry rule.

#include "numbers/DecimalText.h"

#include <optional>
#include <string>

namespace talvinor {

// A frequency in MHz as the list would store it, or why it cannot be stored.
struct FrequencyReading {
    float single = 0;
    std::optional<std::string> refusal;
};
FrequencyReading ReadFrequency(const Decimal& mhz);

// The shortest MHz text that reads back as `frequency`, in plain decimals ("446.00626",
// "0.0001", "1300"), for a frequency the list can hold.
Decimal ShortestFrequency(float frequency);
bool ReadsBackAs(const Decimal& mhz, float frequency);

bool IsStorableFrequency(float frequency); // what an import would accept

} // namespace talvinor
