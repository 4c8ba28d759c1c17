#include "sortsearch/FrequencyText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace talvinor {

namespace {

constexpr size_t SignificantDigits = 7;

struct Decimal {
    std::string digits; // the first not 0, the last not 0
    int exponent = 0;   // the value is d.ddd x 10^exponent
};

// Starts from the shortest text that reads back as the same single, so that a typed 1234.56
// (held as 1234.56005859375) keeps its digits, and rounds that text half up.
Decimal SevenDigits(float magnitude) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');

    Decimal d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    if (d.digits.size() > SignificantDigits) {
        bool carry = d.digits[SignificantDigits] >= '5';
        d.digits.resize(SignificantDigits);
        for (size_t i = d.digits.size(); carry && i-- > 0;) {
            carry = d.digits[i] == '9';
            d.digits[i] = carry ? '0' : static_cast<char>(d.digits[i] + 1);
        }
        if (carry) { // 9999999|5 became 10000000
            d.digits.insert(0, 1, '1');
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

std::string ExponentForm(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int size = std::abs(d.exponent);
    text += d.exponent < 0 ? "E-" : "E+";
    if (size < 10) text += '0';
    return text + std::to_string(size);
}

std::string PlainForm(const Decimal& d) {
    const int integerDigits = d.exponent + 1; // 0 or less below 1
    const int count = static_cast<int>(d.digits.size());
    if (integerDigits <= 0) return "." + std::string(static_cast<size_t>(-integerDigits), '0') + d.digits;
    if (count <= integerDigits)
        return d.digits + std::string(static_cast<size_t>(integerDigits - count), '0');
    return d.digits.substr(0, static_cast<size_t>(integerDigits)) + "." +
           d.digits.substr(static_cast<size_t>(integerDigits));
}

} // namespace

std::string FrequencyText(float value) {
    // Only a damaged file holds these; no typed frequency can match them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    if (value == 0) return "0";

    const Decimal d = SevenDigits(std::fabs(value));
    const int integerDigits = d.exponent + 1;
    const int lastDigitAfterPoint = static_cast<int>(d.digits.size()) - integerDigits;
    const bool exponent = lastDigitAfterPoint > 7 || integerDigits > 7;
    return (value < 0 ? "-" : "") + (exponent ? ExponentForm(d) : PlainForm(d));
}

} // namespace talvinor
