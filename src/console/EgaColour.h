#pragma once
// The 64 display colours: each channel is 0xAA for its primary bit plus 0x55 for its
// secondary bit (blue bits 0 and 3, green 1 and 4, red 2 and 5).

#include <cstdint>

namespace talvinor {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb EgaRgb(int colour) {
    auto channel = [colour](int primary, int secondary) {
        return static_cast<uint8_t>(((colour >> primary) & 1) * 0xAA + ((colour >> secondary) & 1) * 0x55);
    };
    return Rgb{channel(2, 5), channel(1, 4), channel(0, 3)};
}

} // namespace talvinor
