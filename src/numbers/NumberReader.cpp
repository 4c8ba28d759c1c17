#include "numbers/NumberReader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace talvinor {

namespace {

bool SkippedAnywhere(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// "&H1F", "&O17", "&17": no blanks are skipped and no sign is read.
double RadixValue(std::string_view text) {
    int base = 8;
    size_t i = 1;
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
        ++i;
    }
    uint64_t value = 0;
    for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(text[i]));
        if (value > 0xFFFFFFFFu) return 0; // overflow: no number
    }
    // The short and the long integer forms: the top bit of either makes the number negative.
    if (value <= 0xFFFFu) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double DecimalValue(std::string_view text) {
    size_t i = 0;
    auto next = [&]() -> char {
        while (i < text.size() && SkippedAnywhere(text[i])) ++i;
        return i < text.size() ? text[i] : '\0';
    };

    std::string number; // sign, digits and point, then "e" and the exponent
    char c = next();
    if (c == '+' || c == '-') {
        if (c == '-') number.push_back('-');
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (c = next(); (c >= '0' && c <= '9') || (c == '.' && !point); c = next()) {
        if (c == '.')
            point = true;
        else
            digits = true;
        number.push_back(c);
        ++i;
    }
    if (!digits) return 0;

    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++i;
        bool negative = false;
        c = next();
        if (c == '+' || c == '-') {
            negative = c == '-';
            ++i;
        }
        // Far past the double range either way; keeps the text short and the sum in range.
        constexpr long ExponentCap = 100000;
        long exponent = 0;
        for (c = next(); c >= '0' && c <= '9'; c = next()) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (c - '0');
            ++i;
        }
        number += 'e';
        number += std::to_string(negative ? -exponent : exponent);
    }

    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error != std::errc()) return 0; // beyond the double range: no number
    return value;
}

} // namespace

double NumberValue(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) ++start;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '&') return RadixValue(text);
    return DecimalValue(text);
}

float ToSingle(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    if (value > Largest) return std::numeric_limits<float>::max();
    if (value < -Largest) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

} // namespace talvinor
