// Sorting and searching on a real terminal: the sorted TALVI.DAT byte for byte, and the
// search's highlight and not-found line as the user sees them.

#include "sortsearch/LiteralExchangeSort.h"
#include "store/FrequencyEntry.h"
#include "store/SettingsRecord.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace talvinor::test {
namespace {

void WriteFiles(const TempFolder& folder, const std::vector<FrequencyEntry>& entries) {
    SettingsRecord settings{};
    SetDisplayType(settings, "EGA");
    WriteBytes(folder / "TALVINOR.DAT", SettingsBytes(settings));
    WriteBytes(folder / "TALVI.DAT", RecordBytes(entries));
}

// Forty entries whose descriptions repeat, in either case, so that the sort's order inside
// a class of equal keys is put to the test.
std::vector<FrequencyEntry> RepeatingDescriptions() {
    const char* const names[] = {"Police", "fire",      "POLICE",  "Marine 16", "9 LIVES",
                                 "FIRE",   "marine 16", "Airband", "police",    "ATIS"};
    std::vector<FrequencyEntry> entries;
    unsigned pick = 7;
    for (int i = 0; i < 40; ++i) {
        pick = (pick * 37 + 11) % 101;
        entries.push_back(MakeEntry(100.0f + 0.5f * static_cast<float>(i), names[pick % 10]));
    }
    return entries;
}

TEST(SortSearchE2E, SortByDescriptionWritesTheProcedureOrder) {
    const auto entries = RepeatingDescriptions();
    auto expected = entries;
    LiteralExchangeSort(expected, SortKey::Description);
    // The fixture is worth its name only when a stable sort would give another order.
    auto stable = entries;
    std::stable_sort(stable.begin(), stable.end(),
                     [](const auto& a, const auto& b) { return KeyLess(a, b, SortKey::Description); });
    ASSERT_NE(RecordBytes(stable), RecordBytes(expected));

    TempFolder folder;
    WriteFiles(folder, entries);
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));
    s.Key("Down"); // away from entry 1, which the sort makes current again
    ASSERT_TRUE(s.WaitForText(7, 51, "Entry # 40 "));

    s.Key("F4");
    ASSERT_TRUE(s.WaitForText(3, 34, "Sort Entries"));
    ASSERT_TRUE(s.WaitForText(5, 25, "Frequency  Description  Cancel"));
    s.Send("d");
    ASSERT_TRUE(s.WaitFor([&] { return ReadBytes(folder / "TALVI.DAT") == RecordBytes(expected); }))
        << "the file holds another order";
    ASSERT_TRUE(s.WaitForText(7, 51, "Entry # 1 ")) << s.ScreenText();
    // Entry 1 highlighted in the middle of the window: "9 LIVES" sorts first.
    ASSERT_TRUE(s.WaitForText(15, 25, "9 LIVES"));
}

// Fifteen entries: enough for the search.
std::vector<FrequencyEntry> SearchFixture() {
    std::vector<FrequencyEntry> entries = {MakeEntry(10.5f, "Ten metre"), MakeEntry(146.52f, "Calling"),
                                           MakeEntry(0.53f, "Longwave"), MakeEntry(146.0f, "Repeater")};
    for (int i = 0; entries.size() < 15; ++i)
        entries.push_back(MakeEntry(400.0f + static_cast<float>(i), "Filler"));
    return entries;
}

TEST(SortSearchE2E, SearchHighlightsTheFirstMatchOrSaysNotFound) {
    TempFolder folder;
    const auto entries = SearchFixture();
    WriteFiles(folder, entries);
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));

    struct Search {
        const char* choice;
        const char* typed;
        const char* entry;     // the indicator afterwards
        const char* frequency; // the highlighted row's frequency cell
    };
    const Search found[] = {
        {"f", ".53", "Entry # 3 ", "   0.5300"},
        {"f", "146", "Entry # 2 ", " 146.5200"}, // 146.52 comes before 146
        {"d", "", "Entry # 1 ", "  10.5000"},
    };
    for (const Search& search : found) {
        SCOPED_TRACE(search.typed);
        s.Key("F5");
        ASSERT_TRUE(s.WaitForText(3, 37, "Search"));
        ASSERT_TRUE(s.WaitForText(5, 25, "Frequency  Description  Cancel"));
        s.Send(search.choice);
        ASSERT_TRUE(s.WaitForScreenContaining(*search.choice == 'f' ? "Frequency: " : "Description: "));
        s.TypeLine(search.typed);
        ASSERT_TRUE(s.WaitForText(7, 51, search.entry)) << s.ScreenText();
        ASSERT_TRUE(s.WaitForText(15, 13, search.frequency)) << s.ScreenText();
        s.Settle();
    }

    // Not found: the typed value in the number form from column 21, then the question.
    s.Key("Up"); // to entry 2, which a failed search leaves current
    ASSERT_TRUE(s.WaitForText(7, 51, "Entry # 2 "));
    s.Key("F5");
    ASSERT_TRUE(s.WaitForText(5, 25, "Frequency  Description  Cancel"));
    s.Send("f");
    ASSERT_TRUE(s.WaitForText(5, 31, "Frequency: "));
    s.TypeLine("146.520");
    ASSERT_TRUE(s.WaitForText(5, 21, " 146.5200 Not found. Search again? (y/n)")) << s.ScreenText();
    EXPECT_EQ(s.Text(5, 1, 20), std::string(20, ' '));
    EXPECT_EQ(s.Foreground(5, 57), s.Foreground(5, 59)); // y and n alike, apart from the rest
    EXPECT_NE(s.Foreground(5, 57), s.Foreground(5, 58));
    s.Send("n");
    ASSERT_TRUE(s.WaitForText(7, 51, "Entry # 2 ")) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText(15, 13, " 146.5200"));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), RecordBytes(entries)); // the search writes nothing
}

} // namespace
} // namespace talvinor::test
