/*
 * Holds a number as a string of digits and a power of ten, so that shifting the point is an
 * addition and rounding works on characters. ParseDecimal and Rounded pass their new values
 * through Normalise, which strips the zeros at both ends; PlainText relies on this to write no
 * trailing zeros after the point, and FixedText puts back as many as asked for.
 */
#include "numbers/DecimalText.h"

#include "numbers/Rounding.h"

#include <charconv>

namespace talvinor {

namespace {

// Far beyond any frequency either way, and small enough that sums of exponents stay in range.
constexpr long ExponentCap = 1000000;

// Trailing zeros move into the exponent: 0.0500 arrives as 00500 x 10^-4 and leaves as 5 x 10^-2.
// Zero becomes the default Decimal, so it loses its sign and exponent.
void Normalise(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d = Decimal{};
        return;
    }
    d.digits.erase(0, lead);
    size_t trail = d.digits.find_last_not_of('0');
    d.exponent += static_cast<long>(d.digits.size() - trail - 1);
    d.digits.erase(trail + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<Decimal> ParseDecimal(std::string_view text, bool exponent) {
    Decimal d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
    bool any = false;
    while (i < text.size() && IsDigit(text[i])) {
        d.digits.push_back(text[i++]);
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            d.digits.push_back(text[i++]);
            --d.exponent;
            any = true;
        }
    }
    // "5." and ".5" both pass; a lone point or sign does not.
    if (!any) return std::nullopt;
    if (exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
        if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
        long e = 0;
        while (i < text.size() && IsDigit(text[i])) {
            // Stops growing at the cap, so e stays at 9999999 or less, while further digits are
            // still read past.
            if (e < ExponentCap) e = e * 10 + (text[i] - '0');
            ++i;
        }
        d.exponent += minus ? -e : e;
    }
    if (i != text.size()) return std::nullopt;
    Normalise(d);
    return d;
}

std::optional<Decimal> ShortestDecimal(float value) {
    char buffer[64]; // the longest text, the smallest subnormal with its sign, takes 48
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return std::nullopt;
    return ParseDecimal(std::string_view(buffer, static_cast<size_t>(end - buffer))); // "nan", "inf" are not
}

Decimal Shifted(Decimal value, int places) {
    if (!value.IsZero()) value.exponent += places;
    return value;
}

Decimal Rounded(const Decimal& value, int decimals) {
    if (value.IsZero() || value.exponent >= -decimals) return value;
    // Digits kept: those down to 10^-decimals; the first dropped one decides.
    const long keep = value.IntegerDigits() + decimals;
    // Below a tenth of the last place, as 0.004 to one place: too small to round up.
    if (keep < 0) return Decimal{};
    Decimal r{value.negative, value.digits, static_cast<long>(-decimals)};
    // On the magnitude, so that half up is half away from zero.
    const bool carried = RoundDigitsHalfUp(r.digits.data(), r.digits.size(), static_cast<size_t>(keep));
    r.digits.resize(static_cast<size_t>(keep));
    // 9.96 to one place: 99 rolls over to 00, and the 1 in front makes 100 x 10^-1. With keep at 0
    // the 1 stands alone, as when 0.05 becomes 0.1.
    if (carried) r.digits.insert(0, 1, '1');
    Normalise(r);
    if (r.IsZero()) return Decimal{};
    return r;
}

std::string PlainText(const Decimal& value) {
    if (value.IsZero()) return "0";
    std::string out = value.negative ? "-" : "";
    const long integer = value.IntegerDigits();
    if (integer <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-integer), '0');
        out += value.digits;
    } else if (value.exponent >= 0) {
        out += value.digits;
        out.append(static_cast<size_t>(value.exponent), '0');
    } else {
        out.append(value.digits, 0, static_cast<size_t>(integer));
        out += '.';
        out.append(value.digits, static_cast<size_t>(integer));
    }
    return out;
}

std::string FixedText(const Decimal& value, int decimals) {
    std::string out = PlainText(Rounded(value, decimals));
    if (decimals <= 0) return out;
    size_t point = out.find('.');
    if (point == std::string::npos) {
        point = out.size();
        out += '.';
    }
    // Rounded left at most `decimals` digits after the point, so the count cannot wrap below zero:
    // 146.52 to six places has 2 and gets 4 zeros.
    out.append(static_cast<size_t>(decimals) - (out.size() - point - 1), '0');
    return out;
}

} // namespace talvinor
