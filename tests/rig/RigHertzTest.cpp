// The Hz a receiver is sent are those a gqrx bookmark of the same entry holds. Both move and
// round the same decimal text, but the export starts from the shortest text that the typed
// rule reads back, which can be longer than the single's own: that must never move a Hz.

#include "numbers/DecimalText.h"
#include "interchange/FrequencyReading.h"
#include "numbers/WholeHertz.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace talvinor::test {
namespace {

std::string ExportedHertz(float megahertz) {
    return PlainText(Shifted(Rounded(ShortestFrequency(megahertz), 6), 6));
}

TEST(RigHertz, TheReceiverGetsTheHzAGqrxExportWrites) {
    int compared = 0;
    auto compare = [&](float f) {
        auto hertz = WholeHertz(f);
        ASSERT_TRUE(hertz) << f;
        ASSERT_EQ(std::to_string(*hertz), ExportedHertz(f)) << f;
        ++compared;
    };
    // Typed values of four decimals across the whole range,
    for (int64_t k = 1; k <= 13'000'000; k += 37)
        compare(static_cast<float>(static_cast<double>(k) / 10000.0));
    // and any single of the range at all, down to those of many decimals.
    std::mt19937 random(8437);
    const uint32_t lowest = 0x33D6BF95; // 1e-7, below half a Hz
    uint32_t highest;
    const float top = 1300.0f;
    std::memcpy(&highest, &top, sizeof highest);
    std::uniform_int_distribution<uint32_t> bits(lowest, highest);
    for (int i = 0; i < 200'000; ++i) {
        uint32_t b = bits(random);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (WholeHertz(f)) compare(f);
    }
    EXPECT_GT(compared, 400'000);
}

} // namespace
} // namespace talvinor::test
