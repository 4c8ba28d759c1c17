#pragma once
// Numbers as decimal text, moved between Hz, kHz and MHz and rounded without ever passing
// through binary floating point, so that a list's frequencies keep every digit they had.

#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

// The value digits x 10^exponent; `digits` has no leading zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;

    bool IsZero() const { return digits.empty(); }
    // Digits before the point: 3 for 146.52, 0 for 0.5, -2 for 0.005.
    long IntegerDigits() const { return static_cast<long>(digits.size()) + exponent; }
};

// [+-]digits[.digits] with at least one digit, and with `exponent` also [eE][+-]digits.
// Nothing else, blanks included, may stand in the text.
std::optional<Decimal> ParseDecimal(std::string_view text, bool exponent = false);
// The shortest text that reads back as the same single, with every digit written out (3.4e38
// as its 39 digits, 1e-7 as 0.0000001): what a stored frequency is moved and rounded from, so
// that a typed 1234.56 (held as 1234.56005859375) keeps its digits. Nothing for NaN and the
// infinities.
std::optional<Decimal> ShortestDecimal(float value);

Decimal Shifted(Decimal value, int places); // value x 10^places
// To `decimals` places, half away from zero.
Decimal Rounded(const Decimal& value, int decimals);
// Plain text, no exponent, no trailing zeros after the point: "146.52", "0.0001", "-5".
// Meant for values of a sane size (|IntegerDigits()| within a few hundred).
std::string PlainText(const Decimal& value);
// Rounded to `decimals` places and written with exactly that many: "146.520000".
std::string FixedText(const Decimal& value, int decimals);

} // namespace talvinor
