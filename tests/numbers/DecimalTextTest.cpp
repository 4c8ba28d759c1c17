// Decimal text moved and rounded without binary floating point, and the shortest text of a
// single that stored frequencies are moved and rounded from.

#include "numbers/DecimalText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace talvinor {
namespace {

// Runs the whole chain of parse, shift and print, and turns a refused parse into "none", so a
// table row expecting "none" checks that the text is no number. With "145500000" and -6 the point
// moves six places left and the result is "145.5".
std::string Moved(std::string_view text, int places, bool exponent = false) {
    auto d = ParseDecimal(text, exponent);
    return d ? PlainText(Shifted(*d, places)) : "none";
}

TEST(DecimalText, ParsesMovesAndWritesPlainText) {
    struct Case {
        const char* text;
        int places;
        bool exponent;
        const char* expected;
    };
    // The exponent flag decides whether an "e" may follow the digits: "1.4652e8" is read with it,
    // while "1e8" is refused without it. Even with the flag, "1e" is refused because no digit
    // follows the letter.
    const Case cases[] = {
        {"145500000", -6, false, "145.5"},  {"446006250", -6, false, "446.00625"}, {"100", -6, false, "0.0001"},
        {"1300000000", -6, false, "1300"},  {"7100", -3, false, "7.1"},            {"146.52", 6, false, "146520000"},
        {"0.123456789", 6, false, "123456.789"}, {"-0.5", 0, false, "-0.5"},       {"+007.50", 0, false, "7.5"},
        {".5", 0, false, "0.5"},            {"146.", 0, false, "146"},             {"0000", 0, false, "0"},
        {"1.4652e8", -6, true, "146.52"},   {"1E-04", 0, true, "0.0001"},          {"4.46006250E+8", -6, true, "446.00625"},
        // Not numbers: nothing may stand beside the digits.
        {"", 0, false, "none"},   {".", 0, false, "none"},  {"1e8", 0, false, "none"}, {" 146", 0, false, "none"},
        {"146 ", 0, false, "none"}, {"1.2.3", 0, false, "none"}, {"0x10", 0, false, "none"}, {"1e", 0, true, "none"},
        {"&H10", 0, false, "none"}, {"1_000", 0, false, "none"}, {"--1", 0, false, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Moved(c.text, c.places, c.exponent), c.expected) << c.text;
}

TEST(DecimalText, RoundsHalfAwayFromZero) {
    struct Case {
        const char* text;
        int decimals;
        const char* fixed;
    };
    // Halves move away from zero on both sides, so -2.5 becomes -3. A carry may lengthen the
    // integer part, as 9.9999995 becomes 10.000000, and missing decimals are filled with zeros.
    const Case cases[] = {
        {"446.00625", 6, "446.006250"}, {"0.123456789", 6, "0.123457"}, {"0.0000005", 6, "0.000001"},
        {"0.0000004", 6, "0.000000"},   {"9.9999995", 6, "10.000000"},  {"-2.5", 0, "-3"},
        {"2.5", 0, "3"},                {"2.4999", 0, "2"},             {"1300", 6, "1300.000000"},
        {"999999.5", 0, "1000000"},     {"0.0004", 2, "0.00"},          {"0.005", 2, "0.01"},
    };
    // The parse result is dereferenced unchecked, so each text added to this table must be one
    // that parses.
    for (const Case& c : cases) EXPECT_EQ(FixedText(*ParseDecimal(c.text), c.decimals), c.fixed) << c.text;
}

TEST(DecimalText, ShortestTextOfASingleHasEveryDigitWrittenOut) {
    struct Case {
        float value;
        // A string rather than a pointer, because the last expected text is put together at run
        // time from 44 zeros.
        std::string plain;
    };
    const Case cases[] = {
        {1234.56f, "1234.56"}, // held as 1234.56005859375
        {446.00625f, "446.00626"},
        {0.0000001f, "0.0000001"},
        {-146.52f, "-146.52"},
        {-0.0f, "0"},
        // No text of fewer digits stands for it: of those of its length, the nearest, itself.
        {3.4028235e38f, "340282346638528859811704183484516925440"},
        // The longest text of all, which must fit.
        {-std::numeric_limits<float>::denorm_min(), "-0." + std::string(44, '0') + "1"},
    };
    for (const Case& c : cases) {
        const auto d = ShortestDecimal(c.value);
        // Stops the test before an empty result could be dereferenced below.
        ASSERT_TRUE(d) << c.plain;
        EXPECT_EQ(PlainText(*d), c.plain);
    }
    // Infinities and NaN have no decimal digits, so the result is empty rather than some text.
    EXPECT_FALSE(ShortestDecimal(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ShortestDecimal(-std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ShortestDecimal(std::nanf("")));
}

} // namespace
} // namespace talvinor
