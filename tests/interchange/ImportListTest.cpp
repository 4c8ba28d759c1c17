// The import engine: the add screen's duplicate rule against the list and within the file,
// descriptions made code page 437 as typing makes them, and the report.

#include "InterchangeFixtures.h"
#include "console/FakeConsole.h"
#include "entries/FrequencyRule.h"

#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

using Lines = std::vector<std::string>;

std::string Csv(const std::string& rows) { return "Frequency,Description\n" + rows; }

TEST(ImportList, AddsAfterTheListInTheFilesOrderAndSkipsEveryDuplicate) {
    // The existing list only serves to find duplicates: outcome.added holds the new entries and
    // does not repeat it.
    const std::vector<FrequencyEntry> list = {Typed("146.52", "Calling"), Typed("1024.0003", "High")};
    ImportOutcome outcome = ImportText(Csv("440,New one\n"
                                           "146.520001,Same single as entry 1\n"
                                           "1024.0002,Same single as entry 2\n"
                                           "27.185,Another\n"
                                           "440.0000001,Same single as line 2\n"
                                           "1.5,Last\n"),
                                       {}, list);
    EXPECT_EQ(Shown(outcome.added), (Lines{"440 New one", "27.185 Another", "1.5 Last"}));
    // The notice names the entry number for a match in the list, but the file's line for a match
    // within the file.
    EXPECT_EQ(Notices(outcome), (Lines{"line 3: \"146.520001\": skipped, already in the list as entry 1",
                                       "line 4: \"1024.0002\": skipped, already in the list as entry 2",
                                       "line 6: \"440.0000001\": skipped, the same frequency as line 2"}));
    EXPECT_EQ(ImportSummary(outcome), "3 entries added, 3 duplicates skipped, 0 refused, 0 descriptions cut");
}

// The engine's rule is the program's own: FindFrequency on the stored single.
TEST(ImportList, DuplicateRuleAgreesWithFindFrequency) {
    FakeConsole console;
    Program program(console);
    program.EntryTable = {Typed("146.52", "a"), Typed("0.0001", "b"), Typed("1300", "c"), Typed("1299.9999", "d")};
    // The texts lie on both sides of the rounding. 1299.99995 is nearer to 1300 than to the single
    // below it, about 0.000122 lower, so it matches 1300; 1299.9999 is nearer to that lower one
    // and matches the entry of its own. 146.5201 and 0.00010001 match nothing.
    for (const char* text : {"146.52", "146.520001", "146.5201", "0.0001", "0.00010001", "1300", "1299.99995", "1299.9999"}) {
        ImportOutcome outcome = ImportText(Csv(std::string(text) + ",x\n"), {}, program.EntryTable);
        // FindFrequency returns 0 when nothing matches. It gets the single that the import would
        // store, as a comparison with the unrounded text would miss 146.520001.
        const bool found = FindFrequency(program, ReadFrequency(*ParseDecimal(text)).single) != 0;
        // Each text is imported alone, so it must end as exactly one of the two: a duplicate or an
        // added entry.
        EXPECT_EQ(outcome.duplicates == 1, found) << text;
        EXPECT_EQ(outcome.added.size() == 1, !found) << text;
    }
}

TEST(ImportList, DescriptionsBecomeCodePage437AsTyped) {
    const std::string longText = "A description of exactly forty-two chars.";
    // The text is one character short of the limit; the "!" added in the rows below fills the last
    // place.
    ASSERT_EQ(longText.size() + 1, 42u);
    ImportOutcome outcome = ImportText(Csv("1,\xe2\x98\xba smile \xc2\xb0 \xce\xb2\n"     // glyph of byte 1, degree, beta
                                           "2," + longText + "!\n" +                    // 42 exactly
                                           "3," + longText + "!!  \n" +                 // one too many
                                           "4," + longText + "!     \n" +               // only blanks beyond
                                           "5,tab\there\n"
                                           "6,\xe6\x97\xa5\xe6\x9c\xac snow \xe2\x98\x83\n"));
    ASSERT_EQ(outcome.added.size(), 6u);
    // Beta is stored as byte 0xE1, the same byte that the export writes as a sharp s, so a beta
    // does not come back from a round trip as itself. Substrings are compared here because the
    // stored text is padded with blanks.
    EXPECT_EQ(DescriptionText(outcome.added[0]).substr(0, 12), "\x01 smile \xf8 \xe1 ");
    EXPECT_EQ(DescriptionText(outcome.added[1]), longText + "!");
    EXPECT_EQ(DescriptionText(outcome.added[2]), longText + "!");
    // Only blanks lay beyond the limit, so nothing is lost and no notice is given. In the row
    // before, the second "!" is lost, and its notice shows the blanks after it as well.
    EXPECT_EQ(DescriptionText(outcome.added[3]), longText + "!");
    // The tab is a byte of the code page and is kept as typed, unlike the line breaks of a quoted
    // field, which are dropped.
    EXPECT_EQ(DescriptionText(outcome.added[4]).substr(0, 8), "tab\there");
    EXPECT_EQ(DescriptionText(outcome.added[5]).substr(0, 11), " snow      ");
    EXPECT_EQ(Notices(outcome),
              (Lines{"line 4: description cut at 42 characters, dropping \"!  \"",
                     "line 7: description: dropped what code page 437 lacks: \xe6\x97\xa5 \xe6\x9c\xac \xe2\x98\x83"}));
    // Cut counts descriptions, but dropped counts characters: three from a single row. The last
    // part appears only when something was dropped, so the other summaries end at the descriptions
    // cut.
    EXPECT_EQ(ImportSummary(outcome),
              "6 entries added, 0 duplicates skipped, 0 refused, 1 description cut, 3 characters dropped");
}

TEST(ImportList, RefusalsCarryTheirLineAndReason) {
    // 1e-46 is above zero as text, but less than half the smallest single, about 1.4e-45, and
    // would be stored as 0. 1300 itself is accepted, and 1300.0001 is already over.
    ImportOutcome outcome = ImportText(Csv("0,zero\n-1,negative\n1300.0001,over\nabc,word\n,empty\n146.52abc,tail\n"
                                           "1e-46,tiny\n0.0001,lowest\n1300,highest\n"));
    EXPECT_EQ(Shown(outcome.added), (Lines{"0.0001 lowest", "1300 highest"}));
    // The whole cell must be a number: "146.52abc" is not read as far as its digits go. An empty
    // cell has no text to quote, so its notice leaves that part out.
    EXPECT_EQ(Notices(outcome),
              (Lines{"line 2: \"0\": refused, 0 Hz", "line 3: \"-1\": refused, below 0 Hz",
                     "line 4: \"1300.0001\": refused, above 1300 MHz", "line 5: \"abc\": refused, not a number",
                     "line 6: refused, no frequency", "line 7: \"146.52abc\": refused, not a number",
                     "line 8: \"1e-46\": refused, too small to be a frequency"}));
    EXPECT_EQ(ImportSummary(outcome), "2 entries added, 0 duplicates skipped, 7 refused, 0 descriptions cut");
}

TEST(ImportList, SummaryCountsInTheSingular) {
    // One row for each count: the second 1 is the duplicate, 0 is refused, and fifty letters are
    // cut to 42. The row cut is still added, which makes two entries.
    ImportOutcome outcome = ImportText(Csv("1,a\n1,b\n0,c\n2," + std::string(50, 'x') + "\n"));
    EXPECT_EQ(ImportSummary(outcome), "2 entries added, 1 duplicate skipped, 1 refused, 1 description cut");
    // Zero takes the plural; only a count of exactly one is written in the singular.
    EXPECT_EQ(ImportSummary(ImportText(Csv("1,a\n"))), "1 entry added, 0 duplicates skipped, 0 refused, 0 descriptions cut");
}

} // namespace
} // namespace talvinor::test
