/*
 * Reads and sets single fields of the settings record, whose texts have no terminator, so lengths
 * are given outright.
 */
#include "store/SettingsRecord.h"

#include <algorithm>

namespace talvinor {

bool IsEga(const SettingsRecord& settings) {
    return std::string_view(settings.DisplayType.data(), 3) == "EGA";
}

void SetDisplayType(SettingsRecord& settings, std::string_view type) {
    std::copy_n(type.begin(), std::min<size_t>(type.size(), 3), settings.DisplayType.begin());
}

char KeyCharacter(const SettingsRecord& settings, int k) {
    // Keys count from 1 and the array from 0: key 10 is element 9.
    return settings.KeyCharacters[static_cast<size_t>(k - 1)];
}

std::string KeyDescription(const SettingsRecord& settings, int k) {
    const auto& d = settings.KeyDescriptions[static_cast<size_t>(k - 1)];
    return std::string(d.begin(), d.end());
}

} // namespace talvinor
