#include "numbers/FrequencyText.h"

#include "numbers/Rounding.h"

#include <charconv>
#include <cmath>

namespace talvinor {

namespace {

constexpr int SignificantDigits = 7;

struct Decimal {
    std::array<char, 12> digits{}; // the first not 0, the last not 0
    int count = 0;
    int exponent = 0; // the value is d.ddd x 10^exponent
};

// Starts from the shortest text that reads back as the same single, so that a typed 1234.56
// (held as 1234.56005859375) keeps its digits, and rounds that text half up as the number
// forms do.
Decimal SevenDigits(float magnitude) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    Decimal d;
    const char* at = buffer;
    for (; *at != 'e'; ++at)
        if (*at != '.') d.digits[static_cast<size_t>(d.count++)] = *at; // at most nine digits
    std::from_chars(at + (at[1] == '+' ? 2 : 1), result.ptr, d.exponent);

    if (d.count > SignificantDigits) {
        const bool carry = RoundDigitsHalfUp(d.digits.data(), static_cast<size_t>(d.count), SignificantDigits);
        d.count = SignificantDigits;
        if (carry) { // 9999999|5 became 10000000
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    while (d.count > 1 && d.digits[static_cast<size_t>(d.count - 1)] == '0') --d.count;
    return d;
}

class TextBuilder {
public:
    explicit TextBuilder(ShortText& text) : text_(text) {}
    void Put(char c) { text_.chars[text_.size++] = c; }
    void Put(const char* first, int count) {
        for (int i = 0; i < count; ++i) Put(first[i]);
    }
    void Zeros(int count) {
        for (int i = 0; i < count; ++i) Put('0');
    }

private:
    ShortText& text_;
};

void ExponentForm(const Decimal& d, TextBuilder& out) {
    out.Put(d.digits[0]);
    if (d.count > 1) {
        out.Put('.');
        out.Put(d.digits.data() + 1, d.count - 1);
    }
    out.Put('E');
    out.Put(d.exponent < 0 ? '-' : '+');
    const int size = std::abs(d.exponent); // at most 45
    out.Put(static_cast<char>('0' + size / 10));
    out.Put(static_cast<char>('0' + size % 10));
}

void PlainForm(const Decimal& d, TextBuilder& out) {
    const int integerDigits = d.exponent + 1; // 0 or less below 1
    if (integerDigits <= 0) {
        out.Put('.');
        out.Zeros(-integerDigits);
        out.Put(d.digits.data(), d.count);
    } else if (d.count <= integerDigits) {
        out.Put(d.digits.data(), d.count);
        out.Zeros(integerDigits - d.count);
    } else {
        out.Put(d.digits.data(), integerDigits);
        out.Put('.');
        out.Put(d.digits.data() + integerDigits, d.count - integerDigits);
    }
}

} // namespace

ShortText FrequencyShortText(float value) {
    ShortText text;
    TextBuilder out(text);
    // Only a damaged file holds these; no typed frequency can match them.
    if (std::isnan(value)) {
        out.Put("NaN", 3);
    } else if (std::isinf(value)) {
        if (value < 0) out.Put('-');
        out.Put("Inf", 3);
    } else if (value == 0) {
        out.Put('0');
    } else {
        const Decimal d = SevenDigits(std::fabs(value));
        const int integerDigits = d.exponent + 1;
        const int lastDigitAfterPoint = d.count - integerDigits;
        if (value < 0) out.Put('-');
        if (lastDigitAfterPoint > 7 || integerDigits > 7)
            ExponentForm(d, out);
        else
            PlainForm(d, out);
    }
    return text;
}

std::string FrequencyText(float value) { return std::string(FrequencyShortText(value).View()); }

} // namespace talvinor
