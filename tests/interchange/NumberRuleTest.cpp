// The number rule of the list formats: decimal text read as the typed rule reads it, and
// written as the shortest text that reads back as the same single.

#include "numbers/NumberReader.h"
#include "interchange/FrequencyReading.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace talvinor {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(FrequencyReading, GivesTheSingleThatTypingGives) {
    for (const char* text : {"146.52", "446.00625", "1024.0003", "1024.0002", "0.0001", "1300", "1234.56", "0.53"}) {
        FrequencyReading r = ReadFrequency(*ParseDecimal(text));
        ASSERT_FALSE(r.refusal) << text;
        EXPECT_EQ(Bits(r.single), Bits(ToSingle(NumberValue(text)))) << text;
    }
    // Above 1024 MHz the singles are 122 Hz apart: two four-decimal texts are one frequency.
    EXPECT_EQ(Bits(ReadFrequency(*ParseDecimal("1024.0003")).single),
              Bits(ReadFrequency(*ParseDecimal("1024.0002")).single));
}

TEST(FrequencyReading, RefusesWhatNoEntryCanHold) {
    struct Case {
        const char* text;
        const char* refusal;
    };
    const Case cases[] = {
        {"0", "0 Hz"},
        {"-146.52", "below 0 Hz"},
        {"1300.0001", "above 1300 MHz"},
        {"1300.00000001", "above 1300 MHz"},
        {"99999", "above 1300 MHz"},
        {"1e-46", "too small to be a frequency"},
        {"1e-50", "too small to be a frequency"},
    };
    for (const Case& c : cases) {
        FrequencyReading r = ReadFrequency(*ParseDecimal(c.text, true));
        ASSERT_TRUE(r.refusal) << c.text;
        EXPECT_EQ(*r.refusal, c.refusal) << c.text;
    }
}

TEST(ShortestFrequency, IsTheShortestTextThatReadsBack) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"146.52", "146.52"},  {"446.00625", "446.00626"}, {"0.0001", "0.0001"},   {"1300", "1300"},
        {"1234.56", "1234.56"}, {"1024.0003", "1024.0002"}, {"162.55", "162.55"}, {"27.185", "27.185"},
    };
    for (const Case& c : cases) {
        const float single = ReadFrequency(*ParseDecimal(c.typed)).single;
        EXPECT_EQ(PlainText(ShortestFrequency(single)), c.written) << c.typed;
    }
}

// The property every export stands on, over singles from the whole range.
TEST(ShortestFrequency, EverySingleOfTheRangeReadsBack) {
    std::mt19937 random(20261221);
    const uint32_t lowest = Bits(1e-6f), highest = Bits(1300.0f);
    std::uniform_int_distribution<uint32_t> pick(lowest, highest);
    for (int k = 0; k < 200000; ++k) {
        const float f = std::bit_cast<float>(k < 1000 ? highest - static_cast<uint32_t>(k) : pick(random));
        const Decimal text = ShortestFrequency(f);
        ASSERT_TRUE(ReadsBackAs(text, f)) << PlainText(text);
    }
}

} // namespace
} // namespace talvinor
