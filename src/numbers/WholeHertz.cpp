#include "numbers/WholeHertz.h"

#include "numbers/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace talvinor {

std::optional<int64_t> WholeHertz(float megahertz) {
    if (!std::isfinite(megahertz) || megahertz <= 0) return std::nullopt;
    // The value is positive, so half away from zero is half up.
    const std::string digits = PlainText(Rounded(Shifted(*ShortestDecimal(megahertz), 6), 0));

    int64_t hertz = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), hertz);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt; // beyond 64 bits
    if (hertz <= 0) return std::nullopt; // less than half a Hz
    return hertz;
}

} // namespace talvinor
