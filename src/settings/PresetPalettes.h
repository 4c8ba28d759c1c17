#pragma once
// The palettes of the chooser's choices 2 to 8: colours (0-63) for the attributes 1, 2, 3, 4,
// 5, 6, 14 and 15, in the order of the settings record. Choice 1 is the display's default.

#include <array>
#include <cstdint>

namespace talvinor {

using PaletteRow = std::array<int16_t, 8>;

// Every row gives attribute 2 colour 1, so a stored palette is never read back as "default".
constexpr std::array<PaletteRow, 7> PresetPalettes = {{
    {37, 1, 44, 52, 4, 9, 54, 63},   // 2
    {8, 1, 1, 36, 31, 38, 54, 63},   // 3
    {0, 1, 56, 0, 50, 48, 52, 54},   // 4
    {36, 1, 4, 9, 39, 8, 54, 63},    // 5
    {0, 1, 54, 0, 52, 9, 13, 36},    // 6
    {33, 1, 40, 13, 15, 45, 31, 63}, // 7
    {0, 1, 38, 0, 9, 63, 9, 36},     // 8
}};

constexpr const PaletteRow& PresetPalette(int choice) {
    return PresetPalettes[static_cast<size_t>(choice - 2)];
}

} // namespace talvinor
