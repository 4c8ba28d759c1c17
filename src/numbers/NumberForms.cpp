#include "numbers/NumberForms.h"

#include "numbers/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace talvinor {

namespace {

constexpr size_t FrequencyWidth = 9; // "####.####"
constexpr size_t CountWidth = 6;     // "##,###"
// The "%" form of a value with five integer digits ("%10000.0000"): no frequency form is wider,
// so that a damaged file cannot push the rest of a line further out than that.
constexpr size_t WidestFrequency = 11;

std::string RightAligned(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The magnitude as integer digits and exactly four decimals, rounded half up. The rounding works
// on the shortest decimal text that reads back as the same value, not on the binary value: a
// typed 1234.56 is held as the single 1234.56005859375 and must come back as 1234.5600, not
// 1234.5601. A large value likewise keeps the digits it was typed with: 1e39 is a 1 and 39
// zeros, not the binary value's 999999999999999939709...
template <typename Value> std::string RoundedMagnitude(Value value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    return FixedText(*ParseDecimal(text, true), 4);
}

// "####.####", or "%" and every integer digit when the value needs more than four positions;
// NaN and the infinities by name.
template <typename Value> std::string FullForm(Value value) {
    if (std::isnan(value)) return RightAligned("NaN", FrequencyWidth);
    if (std::isinf(value)) return RightAligned(value < 0 ? "-Inf" : "Inf", FrequencyWidth);

    std::string text = RoundedMagnitude(value);
    if (std::signbit(value) && text != "0.0000") text.insert(0, 1, '-');
    if (text.size() <= FrequencyWidth) return RightAligned(text, FrequencyWidth);
    return "%" + text;
}

std::string Digits(uint64_t magnitude) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    return std::string(buffer, result.ptr);
}

uint64_t Magnitude(int64_t value) {
    // Through unsigned arithmetic, so that the most negative value has a magnitude too.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

} // namespace

// Only a damaged file can hold a value outside the valid range; each such value still gets a
// text no wider than the widest "%" form:
// - NaN and the infinities: "NaN", "Inf" and "-Inf", right-aligned in the nine positions;
// - a negative value: its "-" takes one of the four integer positions, so -146.52 is
//   "-146.5200" and -1000 needs the "%" form; a value that rounds to zero shows no sign;
// - a value whose "%" form would be wider than eleven characters (100000 and more, -10000
//   and less): "%" and the value in ten characters of scientific notation, "%3.4028E+38".
std::string FrequencyFormat(float value) {
    std::string text = FullForm(value);
    if (text.size() <= WidestFrequency) return text;
    // Four digits after the point leave ten characters, "1.2346E+38"; a sign takes one of them.
    return ScientificForm(value, value < 0 ? 3 : 4);
}

std::string FrequencyFormat(double value) { return FullForm(value); }

std::string CountFormat(int64_t value) {
    std::string digits = Digits(Magnitude(value));
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    if (value < 0) text.insert(0, 1, '-');
    if (text.size() <= CountWidth) return RightAligned(text, CountWidth);
    return "%" + text;
}

std::string PlainNumber(int64_t value) { return (value < 0 ? "-" : " ") + Digits(Magnitude(value)) + " "; }

std::string ScientificForm(float value, int decimals) {
    char buffer[32];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    std::string shown = "%" + std::string(buffer, result.ptr);
    for (char& c : shown)
        if (c == 'e') c = 'E';
    return shown;
}

} // namespace talvinor
