// Whole Hz from a stored single, as a receiver is told it.

#include "numbers/WholeHertz.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace talvinor::test {
namespace {

TEST(WholeHertz, FromTheShortestTextRoundedHalfAwayFromZero) {
    struct Case {
        float megahertz;
        std::optional<int64_t> hertz;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {146.52f, 146'520'000},
        {446.00625f, 446'006'260}, // held as 446.006256...: its shortest text is 446.00626
        {1234.56f, 1'234'560'000}, // held as 1234.56005859375, not 1234560058
        {162.55f, 162'550'000},    // held as 162.550003...
        {27.185f, 27'185'000},
        {0.53f, 530'000},
        {1300.0f, 1'300'000'000},
        {1299.9999f, 1'299'999'900},
        {0.0001f, 100},
        {1.0000005f, 1'000'001}, // half a Hz goes up
        {0.0000015f, 2},
        {0.0000005f, 1},
        {0.0000001f, std::nullopt}, // rounds to no Hz at all
        {9e12f, 9'000'000'159'744'000'000},
        {1e13f, std::nullopt}, // more Hz than 64 bits hold
        {3.4028235e38f, std::nullopt},
        {0.0f, std::nullopt},
        {-146.52f, std::nullopt},
        {inf, std::nullopt},
        {std::nanf(""), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeHertz(c.megahertz), c.hertz) << c.megahertz;
}

} // namespace
} // namespace talvinor::test
