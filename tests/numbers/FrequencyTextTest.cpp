#include "numbers/FrequencyText.h"

#include <gtest/gtest.h>
#include <limits>

namespace talvinor {
namespace {

TEST(FrequencyText, ShortestTextOfTheStoredSingle) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {146.52f, "146.52"},
        {27.185f, "27.185"},
        {0.53f, ".53"},
        {0.053f, ".053"},
        {145.0f, "145"},
        {1300.0f, "1300"},
        {0.00012345f, "1.2345E-04"},
        {1234.56f, "1234.56"},     // held as 1234.56005859375
        {1234.5678f, "1234.568"},  // eight digits typed, seven kept, rounded up
        {1299.9999f, "1300"},      // the rounding carries into a new digit
        {0.99999994f, ".9999999"}, // the eighth digit 4 is dropped
        {0.0001f, ".0001"},
        // The last kept digit seven places after the point, and then eight.
        {0.0012345f, ".0012345"},
        {0.0000001f, ".0000001"},
        {0.1234567f, ".1234567"},
        {0.00000001f, "1E-08"},
        {0.00000015f, "1.5E-07"},
        {0.01234567f, "1.234567E-02"},
        // Seven integer digits, and then eight.
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        // Only a damaged file holds these.
        {-146.52f, "-146.52"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402824E+38"}, // from 3.4028235E+38
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrequencyText(c.value), c.text) << "value " << c.value;
}

} // namespace
} // namespace talvinor
