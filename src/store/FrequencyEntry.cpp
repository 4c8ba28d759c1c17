#include "store/FrequencyEntry.h"

#include <algorithm>

namespace talvinor {

void SetDescription(FrequencyEntry& entry, std::string_view text) {
    entry.Description.fill(' ');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), DescriptionLength), entry.Description.begin());
}

std::string DescriptionText(const FrequencyEntry& entry) {
    return std::string(entry.Description.begin(), entry.Description.end());
}

FrequencyEntry MakeEntry(float frequency, std::string_view description) {
    FrequencyEntry entry;
    entry.Frequency = frequency;
    SetDescription(entry, description);
    return entry;
}

} // namespace talvinor
