/*
 * Checks the two rules a typed frequency must pass: its range, tested on the double as typed, and
 * its search in the table, made on the single value that a record stores. The order matters,
 * because rounding to a single can move a value across a limit.
 */
#include "entries/FrequencyRule.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace talvinor {
namespace {

TEST(IsValidFrequency, AboveZeroAndAtMost1300BeforeAnyRounding) {
    const struct {
        double value;
        bool valid;
    } cases[] = {
        {0, false},
        {-0.0, false},
        {-5, false},
        {0.0001, true},
        {1e-46, false},  // above 0, but its single is 0: it would be stored as 0
        {1.5e-45, true}, // the least single above 0
        {146.52, true},
        {1300, true},
        {1300.0001, false},
        {1300.00001, false}, // rounds to the single 1300, but the test comes first
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidFrequency(c.value), c.valid) << c.value;
    EXPECT_EQ(ToSingle(1300.00001), 1300.0f);
    EXPECT_FALSE(IsValidFrequency(NumberValue("1e300")));
}

TEST(FindFrequency, FirstEntryWithTheSameSingleValue) {
    test::FakeProgram f;
    auto& table = f.program.EntryTable;
    // An empty table gives 0, which can mean "not found" because entries are numbered from 1.
    EXPECT_EQ(FindFrequency(f.program, 146.52f), 0);

    table = {MakeEntry(147.0f, "a"), MakeEntry(ToSingle(146.52), "b"), MakeEntry(ToSingle(146.52), "c")};
    // The extra 0.000001 is lost in the single, so this matches entries 2 and 3, and the lower
    // number is returned.
    EXPECT_EQ(FindFrequency(f.program, ToSingle(NumberValue("146.520001"))), 2);
    EXPECT_EQ(FindFrequency(f.program, 147.0f), 1);
    EXPECT_EQ(FindFrequency(f.program, ToSingle(146.5201)), 0);
}

} // namespace
} // namespace talvinor
