/*
 * Writes and reads the fixed 42-character description field, so that text goes in blank-filled and
 * comes out at full width.
 */
#include "store/FrequencyEntry.h"

#include "console/Cp437.h"

#include <algorithm>

namespace talvinor {

void SetDescription(FrequencyEntry& entry, std::string_view text) {
    entry.Description.fill(' ');
    // The blanks written first leave nothing of a longer old text behind a shorter new one.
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

bool DescriptionBegins(const FrequencyEntry& entry, std::string_view text) {
    // This bound keeps k inside the field; an empty text matches.
    if (text.size() > entry.Description.size()) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (UpperCaseLetter(entry.Description[k]) != UpperCaseLetter(text[k])) return false;
    return true;
}

} // namespace talvinor
