#include "numbers/NumberForms.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace talvinor {
namespace {

struct FrequencyCase {
    float value;
    const char* text;
};

TEST(FrequencyFormat, TableOfCases) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const FrequencyCase cases[] = {
        {0.5f, "   0.5000"},
        {146.52f, " 146.5200"},
        {0.53f, "   0.5300"},
        {1300.0f, "1300.0000"},
        {0.0f, "   0.0000"},
        {-0.0f, "   0.0000"},
        // Held as 1234.56005859375: the shortest text that reads back is 1234.56.
        {1234.56f, "1234.5600"},
        // Held as 146.524948...; the shortest text 146.52495 rounds half up.
        {146.52495f, " 146.5250"},
        // Held as 0.0000499999987; its shortest text is 0.00005.
        {0.00005f, "   0.0001"},
        {0.00004f, "   0.0000"},
        {std::numeric_limits<float>::denorm_min(), "   0.0000"},
        {999.99995f, " 999.9999"}, // held as 999.99994
        {9.99995f, "  10.0000"},   // the carry runs into the integer part
        {1234.5678f, "1234.5677"}, // no single is nearer 1234.5678 than 1234.56775
        // A fifth integer position: "%" and every digit.
        {9999.99995f, "%10000.0000"}, // the nearest single is 10000
        {10000.0f, "%10000.0000"},
        {99999.0f, "%99999.0000"},
        // Only a damaged file holds these: never wider than the "%" form above.
        {100000.0f, "%1.0000E+05"},
        {123456.0f, "%1.2346E+05"},
        {std::numeric_limits<float>::max(), "%3.4028E+38"},
        {-146.52f, "-146.5200"},
        {-5.5f, "  -5.5000"},
        {-0.00004f, "   0.0000"},
        {-1000.0f, "%-1000.0000"},
        {-10000.0f, "%-1.000E+04"},
        {std::numeric_limits<float>::quiet_NaN(), "      NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "      NaN"},
        {inf, "      Inf"},
        {-inf, "     -Inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrequencyFormat(c.value), c.text) << "value " << c.value;
}

// Whatever single a damaged file holds, the text is 9 to 11 characters; within the valid range it
// is exactly nine and no further than half a step of the last decimal from the value.
TEST(FrequencyFormat, EverySingleKeepsTheLayout) {
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 4099) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        std::string text = FrequencyFormat(value);
        ASSERT_GE(text.size(), 9u) << bits;
        ASSERT_LE(text.size(), 11u) << bits;
        if (value > 0.0f && value <= 1300.0f) {
            ASSERT_EQ(text.size(), 9u) << value;
            ASSERT_NEAR(std::strtod(text.c_str(), nullptr), value, 0.00005 + 0.0001) << value;
        }
    }
}

// A value not yet made single keeps its own digits, however many: no compact form.
TEST(FrequencyFormat, ValueAsReadHasEveryIntegerDigit) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5678, "1234.5678"},
        {146.52, " 146.5200"},
        {0.00005, "   0.0001"},
        {9999.99995, "%10000.0000"},
        {123456, "%123456.0000"},
        {16777217, "%16777217.0000"},
        {-1000, "%-1000.0000"},
        {-0.00004, "   0.0000"},
        {1e20, "%100000000000000000000.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrequencyFormat(c.value), c.text) << "value " << c.value;
    const std::string largest = FrequencyFormat(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 1u + 309 + 5);
    EXPECT_EQ(largest.substr(0, 8), "%1797693");
}

TEST(CountFormat, TableOfCases) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "     0"},           {999, "   999"},   {1000, " 1,000"},  {10000, "10,000"},
        {37500, "37,500"},       {37501, "37,501"}, {99999, "99,999"}, {100000, "%100,000"},
        {1234567, "%1,234,567"}, {-5, "    -5"},    {-1000, "-1,000"}, {-10000, "%-10,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(CountFormat(c.value), c.text) << "value " << c.value;
}

TEST(PlainNumber, TableOfCases) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {12, " 12 "},
        {0, " 0 "},
        {37500, " 37500 "},
        {-12, "-12 "},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808 "},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainNumber(c.value), c.text) << "value " << c.value;
}

} // namespace
} // namespace talvinor
