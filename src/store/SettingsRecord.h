#pragma once
// The one record of TALVINOR.DAT, laid out in memory exactly as in the file (280 bytes).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvinor {

constexpr int ShortCutKeyCount = 10;
constexpr int KeyDescriptionLength = 25;
constexpr int SettingsRecordSize = 280;

#pragma pack(push, 1)
struct SettingsRecord {
    std::array<char, ShortCutKeyCount> KeyCharacters{};
    std::array<std::array<char, KeyDescriptionLength>, ShortCutKeyCount> KeyDescriptions{};
    // Colours (0-63) of the attributes 1, 2, 3, 4, 5, 6, 14 and 15. The second one is 0 when
    // the display's default palette is in use.
    std::array<int16_t, 8> PaletteColours{};
    uint8_t Reserved = 0; // kept as read, written back with the record
    std::array<char, 3> DisplayType{};
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == SettingsRecordSize);

// The attributes that PaletteColours re-map, in the record's order.
constexpr std::array<int, 8> PaletteAttributes = {1, 2, 3, 4, 5, 6, 14, 15};

bool IsEga(const SettingsRecord& settings);
void SetDisplayType(SettingsRecord& settings, std::string_view type); // "EGA" or "CGA"
// Key k (1-10): its character and its 25-character description.
char KeyCharacter(const SettingsRecord& settings, int k);
std::string KeyDescription(const SettingsRecord& settings, int k);

} // namespace talvinor
