/*
 * Holds the lines of a print-out to exact strings: the dated heading, the entry line and the lines
 * naming a selection. The functions under test take plain values and return text, so no console or
 * program state is set up.
 */
#include "print/PrintLines.h"

#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

struct HeadingCase {
    int count;
    // Month, day and year in that order: "03-09-2026" is March 9.
    const char* today;
    const char* heading;
};

TEST(DatedHeading, MonthNameDayWithoutLeadingZeroAndYear) {
    const HeadingCase cases[] = {
        {123, "01-05-2026", " 123 entries as of January 5, 2026"},
        {3, "03-09-2026", " 3 entries as of March 9, 2026"},
        {3, "03-10-2026", " 3 entries as of March 10, 2026"},
        {1, "02-01-1999", " 1 entries as of February 1, 1999"},
        {37500, "12-31-2030", " 37500 entries as of December 31, 2030"},
        {7, "09-20-2026", " 7 entries as of September 20, 2026"},
        // a month the table does not have leaves a single blank in its place
        {2, "13-05-2026", " 2 entries as of  5, 2026"},
        {2, "00-15-2026", " 2 entries as of  15, 2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(DatedHeading(c.count, c.today), c.heading) << c.today;
}

TEST(DatedHeading, EveryMonthHasItsName) {
    const char* names[] = {"January ", "February ", "March ",     "April ",   "May ",      "June ",
                           "July ",    "August ",   "September ", "October ", "November ", "December "};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(MonthName(m), names[m - 1]);
    // The names bring their own trailing blank, and month 0 gives that blank alone; added to the
    // one after "of", it makes the two blanks before "15, 2026" above.
    EXPECT_EQ(MonthName(0), " ");
}

TEST(PrintLines, EntryLineIsFrequencyTwoBlanksAndAllFortyTwoCharacters) {
    std::string line = EntryLine(MakeEntry(146.52f, "Coast guard"));
    // The number takes 9 places and the description is padded to 42: 9 + 2 + 42 = 53.
    EXPECT_EQ(line, " 146.5200  Coast guard" + std::string(31, ' '));
    EXPECT_EQ(line.size(), 53u);
    EXPECT_EQ(EntryLine(MakeEntry(0.53f, "x")).substr(0, 11), "   0.5300  ");
}

TEST(PrintLines, SelectionHeadings) {
    EXPECT_EQ(MinimumLine(100.0f), "Minimum:  100.0000");
    EXPECT_EQ(MaximumLine(1300.0f), "Maximum: 1300.0000");
    // Byte \x82 passes through unchanged while the letters around it are capitalised.
    EXPECT_EQ(EntriesUnderLine("air ba\x82se"), "Entries Under: AIR BA\x82SE");
    EXPECT_EQ(EntriesUnderLine(""), "Entries Under: ");
}

} // namespace
} // namespace talvinor
