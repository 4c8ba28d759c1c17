#include "numbers/NumberReader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace talvinor {
namespace {

struct ReadingCase {
    const char* text;
    double value;
};

const ReadingCase Readings[] = {
    // decimal, stopping at the first character that cannot continue
    {"146.52", 146.52},
    {"146.52 MHz", 146.52},
    {"1,300", 1},
    {".5.5", 0.5},
    {"5.", 5},
    {"0000000000000000000000000146.52", 146.52},
    // blanks, tabs, line feeds and carriage returns are skipped anywhere in a decimal
    {"1 4 6 . 5 2", 146.52},
    {"  -5", -5},
    {"- 5", -5},
    {"+ 7", 7},
    {"\t\n146.52", 146.52},
    {"1\t4\r6\n.5 2", 146.52},
    {"\r12", 12},
    // exponents
    {"1e3", 1000},
    {"1E3", 1000},
    {"1d3", 1000},
    {"1D-2", 0.01},
    {"1 e + 3", 1000},
    {"1e", 1},
    {"1e+", 1},
    {"1e+-3", 1},
    {"1e00000000000000000000003", 1000},
    // "&" numbers: no blanks skipped, no sign; up to 16 bits signed, up to 32 bits signed
    {"&H514", 1300},
    {"&h514", 1300},
    {"  &H514", 1300},
    {"&HFFFF", -1},
    {"&H8000", -32768},
    {"&H7FFF", 32767},
    {"&O777", 511},
    {"&o777", 511},
    {"&777", 511},
    {"&7 7", 7},
    {"&H 5", 0},
    {"&8", 0},
    {"&", 0},
    {"&H", 0},
    {"&-5", 0},
    {"&H10000", 65536},
    {"&HFFFFFFFF", -1},
    {"&H0000000000000514", 1300},
    {"\r&H514", 0}, // a carriage return is not skipped before the "&"
    // no number at all
    {"", 0},
    {" ", 0},
    {"word", 0},
    {"+.", 0},
    {"-", 0},
    {"e5", 0},
    {".e5", 0},
    // overflow reads as no number, underflow as zero
    {"1e400", 0},
    {"-1e400", 0},
    {"1e99999999999999999999", 0},
    {"1e-400", 0},
    {"&H100000000", 0},
    {"&H1234567890ABCDEF1234567890ABCDEF12345678", 0},
    {"&O77777777777777777", 0},
};

TEST(NumberValue, ReadsEachFormOfTypedText) {
    for (const auto& c : Readings) EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberValue, LargeButFiniteValuesAreReadInDoublePrecision) {
    EXPECT_EQ(NumberValue("1e300"), 1e300);
    EXPECT_EQ(NumberValue("-2.5e39"), -2.5e39);
}

TEST(ToSingle, NearestSingleWithHalfwayCasesToEven) {
    EXPECT_EQ(ToSingle(146.52), ToSingle(146.520001));
    EXPECT_EQ(ToSingle(146.52), 146.52f);
    EXPECT_NE(ToSingle(146.52), ToSingle(146.5201));
    EXPECT_EQ(ToSingle(16777217.0), 16777216.0f); // halfway: the even neighbour
    EXPECT_EQ(ToSingle(16777219.0), 16777220.0f);
    EXPECT_EQ(ToSingle(1234.56), 1234.56005859375f);
}

TEST(ToSingle, ValuesBeyondTheSingleRangeNeverBecomeInfinite) {
    EXPECT_EQ(ToSingle(1e39), std::numeric_limits<float>::max());
    EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::max());
}

} // namespace
} // namespace talvinor
