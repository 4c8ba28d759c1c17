#include "entries/FrequencyRule.h"

#include <bit>
#include <cstdint>

namespace talvinor {

bool IsValidFrequency(double value) { return value > 0 && value <= 1300; }

int FindFrequency(const Program& program, float frequency) {
    const auto wanted = std::bit_cast<uint32_t>(frequency);
    for (size_t k = 0; k < program.EntryTable.size(); ++k)
        if (std::bit_cast<uint32_t>(program.EntryTable[k].Frequency) == wanted)
            return static_cast<int>(k) + 1;
    return 0;
}

} // namespace talvinor
