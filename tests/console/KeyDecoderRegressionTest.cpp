// Inputs that the fuzzed key decoder got wrong once.

#include "console/KeyDecoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

std::vector<KeyEvent> Decode(const std::vector<std::string_view>& reads) {
    KeyDecoder d;
    Clock::time_point t{};
    for (auto bytes : reads) {
        d.Feed(bytes, t);
        t += 10ms;
        d.Tick(t);
    }
    d.Tick(t + 1s);
    std::vector<KeyEvent> keys;
    while (auto k = d.Next()) keys.push_back(*k);
    return keys;
}

// Ctrl-@ or Ctrl-Space sends byte 0. As a key it would be the start of an extended key, so
// that the key after it was read as a scan code: 0 then "P" was Down, 0 then ";" was F1.
TEST(KeyDecoderRegression, ByteZeroIsNoKey) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Decode({"\0P"sv}), (std::vector<KeyEvent>{{false, 'P'}}));
    EXPECT_EQ(Decode({"\0"sv, ";"sv}), (std::vector<KeyEvent>{{false, ';'}}));
    EXPECT_EQ(Decode({"\r\0\n"sv}), (std::vector<KeyEvent>{{false, 13}}));
    EXPECT_EQ(Decode({"\0\x1b[A"sv}), (std::vector<KeyEvent>{{true, 72}}));
}

// A sequence too long to be any terminal's key is cut at a fixed length, not where the read
// happened to end, so the same bytes give the same keys however they arrive.
TEST(KeyDecoderRegression, OverLongSequencesCutAtTheSameByteWhereverTheReadsEnd) {
    const std::string inputs[] = {
        "\x1b[" + std::string(34, '2') + "+[x", "\x1bO" + std::string(40, '5') + "A",
        "\x1b[" + std::string(29, '1') + "~z", // one byte short of the cut: still one sequence
    };
    for (const std::string& input : inputs) {
        const auto whole = Decode({input});
        for (const KeyEvent& key : whole) EXPECT_FALSE(key.extended) << testing::PrintToString(input);
        for (size_t cut = 1; cut < input.size(); ++cut) {
            std::string_view s(input);
            EXPECT_EQ(Decode({s.substr(0, cut), s.substr(cut)}), whole)
                << testing::PrintToString(input) << " cut at " << cut;
        }
    }
    EXPECT_EQ(Decode({inputs[2]}), (std::vector<KeyEvent>{{false, 'z'}}));
}

} // namespace
} // namespace talvinor
