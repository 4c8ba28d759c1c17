// A typed frequency line of any bytes: its value is always a finite number; blanks inside a
// decimal number change nothing; a plain decimal number reads as the C library reads it; a
// valid value always fits the "####.####" column.

#include "entries/FrequencyRule.h"
#include "FuzzSupport.h"
#include "numbers/NumberForms.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace talvinor;
using namespace talvinor::fuzz;

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point and at least one digit, then an optional exponent
// letter, sign and digits: nothing else.
bool PlainDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < s.size() && (Digit(s[i]) || (s[i] == '.' && !point)); ++i) {
        if (s[i] == '.')
            point = true;
        else
            digits = true;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && Digit(s[i])) ++i;
    }
    return i == s.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const double value = NumberValue(line);
    Check(std::isfinite(value), "every reading is a finite number");

    const float single = ToSingle(value);
    Check(std::isfinite(single), "every reading has a single to show");
    const std::string shown = FrequencyFormat(single);
    if (IsValidFrequency(value)) Check(shown.size() == 9 && shown[4] == '.', "a valid value fits its column");
    const std::string echoed = FrequencyFormat(value);
    Check(echoed.size() >= 9 && echoed[echoed.size() - 5] == '.', "the value read has four decimals");
    if (IsValidFrequency(value)) Check(echoed.size() == 9, "a valid value read fits its column");

    std::string stripped;
    for (char c : line)
        if (!Blank(c)) stripped.push_back(c);
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\n')) ++start;
    const bool radix = start < line.size() && line[start] == '&';
    if (!radix && (stripped.empty() || stripped.front() != '&'))
        Check(NumberValue(stripped) == value, "blanks anywhere in a decimal number change nothing");

    if (PlainDecimal(stripped)) {
        std::string c = stripped;
        for (char& ch : c)
            if (ch == 'd' || ch == 'D') ch = 'e';
        errno = 0;
        const double expected = std::strtod(c.c_str(), nullptr);
        const bool representable =
            errno == 0 && std::isfinite(expected) && (expected == 0 || std::fabs(expected) >= DBL_MIN);
        if (representable)
            Check(value == expected, "a plain decimal number reads as strtod reads it");
        else
            Check(value == 0 || value == expected, "a number beyond the double range reads as 0");
    }
    return 0;
}
