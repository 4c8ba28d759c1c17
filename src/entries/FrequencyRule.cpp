#include "entries/FrequencyRule.h"

#include <bit>
#include <cstdint>

namespace talvinor {

// A value so small that its single is 0 would be stored as the one frequency the list never
// holds, so it is refused like 0 itself.
bool IsValidFrequency(double value) { return value > 0 && value <= 1300 && ToSingle(value) != 0.0f; }

int FindFrequency(const Program& program, float frequency) {
    const auto wanted = std::bit_cast<uint32_t>(frequency);
    for (size_t k = 0; k < program.EntryTable.size(); ++k) {
        // Read by value: the packed record's field is not aligned for a reference to bind to.
        const float stored = program.EntryTable[k].Frequency;
        if (std::bit_cast<uint32_t>(stored) == wanted) return static_cast<int>(k) + 1;
    }
    return 0;
}

} // namespace talvinor
