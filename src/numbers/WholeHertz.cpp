#include "numbers/WholeHertz.h"

#include "numbers/Rounding.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace talvinor {

namespace {

constexpr size_t MegaDigits = 6; // decimals of MHz that make whole Hz

} // namespace

std::optional<int64_t> WholeHertz(float megahertz) {
    if (!std::isfinite(megahertz) || megahertz <= 0) return std::nullopt;
    // Shortest in fixed notation: 3.4e38 comes out as its 39 digits, 1e-7 as 0.0000001.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, megahertz, std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    const size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    std::string decimals(point == std::string_view::npos ? "" : text.substr(point + 1));
    if (decimals.size() < MegaDigits) decimals.resize(MegaDigits, '0');
    const size_t keep = digits.size() + MegaDigits; // the digits of whole Hz
    digits += decimals;
    // The value is positive, so half up is half away from zero.
    const bool carried = RoundDigitsHalfUp(digits.data(), digits.size(), keep);
    digits.resize(keep);
    if (carried) digits.insert(0, 1, '1');

    int64_t hertz = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), hertz);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt; // beyond 64 bits
    if (hertz <= 0) return std::nullopt; // less than half a Hz
    return hertz;
}

} // namespace talvinor
