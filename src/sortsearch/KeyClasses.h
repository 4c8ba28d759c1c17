#pragma once
// The entries of a table grouped by key: in ascending key order, and in table order inside each
// class of equal keys, the order a stable sort would give. The exchange sort starts from here.

#include "store/FrequencyEntry.h"

#include <span>
#include <vector>

namespace talvinor {

// A key that compares false with every other (a NaN frequency): such an entry is in no class.
constexpr int Unordered = -1;

struct KeyClasses {
    std::vector<int> sorted;   // 0-based table indices, the Unordered entries left out
    std::vector<int> classEnd; // where each class ends in `sorted`, ascending
};

// By the single-precision frequency: -0 and 0 are one key, NaN is Unordered.
KeyClasses FrequencyClasses(std::span<const FrequencyEntry> table);
// By all 42 bytes of the description with a-z taken as A-Z, compared as unsigned bytes.
KeyClasses DescriptionClasses(std::span<const FrequencyEntry> table);
// By ranks given outright: numbers in [0, rank.size()) that order as the keys, or Unordered.
KeyClasses ClassesOfRanks(std::span<const int> rank);

} // namespace talvinor
