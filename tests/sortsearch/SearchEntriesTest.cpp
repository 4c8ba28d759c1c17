/*
 * Runs SearchEntries against a scripted console and checks which entry becomes current, what
 * stands on rows 2 to 5 and which tones sound. A test queues keys with Type and Line, calls
 * RunToEndOfScript, then reads the console and program held by the fixture. The result of that
 * call is half of the check: true means the command was still waiting for a key when the script
 * ran out, false that it returned by itself. Scripts run within one test share the console and
 * table, so a key left over from one would be read by the next.
 */
#include "sortsearch/SearchEntries.h"

#include "console/Prompts.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace talvinor {
namespace {

using test::Foregrounds;
using test::Repeat;
using test::RowWith;

class SearchEntriesTest : public ::testing::Test {
protected:
    test::FakeProgram f;
    // These references bind to members of f, so f has to be declared before them.
    FakeConsole& console = f.console;
    Program& program = f.program;

    // Some tests call this again to start over. The table is assigned afresh, so fillers do not
    // pile up, but queued keys and recorded tones stay and have to be cleared separately.
    void SetUp() override {
        console.SetColours(Colour::White, Colour::Blue, 0); // as the main screen leaves them
        for (int row = 2; row <= 5; ++row) WriteAt(console, row, 1, Colour::Yellow, Repeat(80, '#'));
        console.SetColours(Colour::White);
        program.EntryTable = {MakeEntry(10.5f, "Alpha"),     MakeEntry(146.52f, "POLICE dispatch"),
                              MakeEntry(0.53f, "abc radio"), MakeEntry(146.0f, "Fire"),
                              MakeEntry(1300.0f, "ABCD"),    MakeEntry(27.185f, "CB channel 19")};
        // Adds nine fillers, 400 to 408, as entries 7 to 15. Entry 9, made current below, is one
        // of them, so a hit among the first six entries shows up as a change.
        for (int i = 0; program.EntryCount() < 15; ++i)
            program.EntryTable.push_back(MakeEntry(400.0f + static_cast<float>(i), "Filler"));
        program.CurrentEntry = 9;
    }
    bool RunToEndOfScript() {
        return test::WaitsForMoreKeys([&] { SearchEntries(program); });
    }

    struct Search {
        const char* typed;
        std::optional<int> found; // the entry made current; none: "N" at the not-found question
    };
    // Each search from the menu choice `key`, with another entry current before it.
    void ExpectSearches(const char* key, std::initializer_list<Search> searches) {
        for (const Search& c : searches) {
            SCOPED_TRACE(c.typed);
            program.CurrentEntry = 9;
            console.keys.clear();
            // A hit ends the command without another key, while a miss needs the "N". The
            // empty-queue check below therefore also catches a question that was asked too often
            // or not at all.
            console.Type(key).Line(c.typed).Type(c.found ? "" : "N");
            ASSERT_FALSE(RunToEndOfScript());
            EXPECT_TRUE(console.keys.empty());
            EXPECT_EQ(program.CurrentEntry, c.found.value_or(9));
            EXPECT_EQ(console.Row(3), Repeat(80, ' '));
            EXPECT_EQ(console.Row(5), Repeat(80, ' '));
        }
    }
};

TEST_F(SearchEntriesTest, FourteenEntriesNeedNoSearchAndFifteenShowTheMenu) {
    program.EntryTable.resize(14);
    const Screen before = console.screen;
    console.Type("F");
    ASSERT_FALSE(RunToEndOfScript());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.Row(row), before.Text(row)) << "row " << row;
    // The "F" still queued shows that the command returned without reading a key.
    EXPECT_EQ(console.keys.size(), 1u);

    program.EntryTable.push_back(MakeEntry(500.0f, "fifteenth"));
    console.keys.clear();
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(2), Repeat(80, ' '));
    EXPECT_EQ(console.Row(3), RowWith({{37, "Search"}}));
    EXPECT_EQ(Foregrounds(console, 3, 37, 6), "ffffff");
    EXPECT_EQ(console.Row(4), Repeat(80, ' '));
    EXPECT_EQ(console.Row(5), RowWith({{25, "Frequency  Description  Cancel"}}));
    // One digit per cell: each choice has its first letter in colour e and the rest, trailing
    // blanks included, in f. "Frequency" and its two blanks take 11 cells, hence one e and ten f.
    EXPECT_EQ(Foregrounds(console, 5, 25, 30),
              "e" + Repeat(10, 'f') + "e" + Repeat(12, 'f') + "e" + Repeat(5, 'f'));
}

// The frequency as typed against the shortest text of each stored frequency; the search
// always starts at entry 1, whatever is current.
TEST_F(SearchEntriesTest, FrequencyIsMatchedAsTextFromEntryOne) {
    // The typed text has to be the beginning of the stored text, and the first such entry wins.
    // "13" finds 1300 because "1300" starts with it, while "146.520" is longer than "146.52" and
    // finds nothing.
    ExpectSearches("f", {
                            {"146", 2}, // 146.52 comes before 146
                            {"146.5", 2},
                            {"1", 1},
                            {".53", 3},
                            {".5", 3},
                            {"13", 5},
                            {"1300", 5},
                            {"27.185", 6},
                            {"0.53", {}},    // the text has no 0 before the point
                            {"146.520", {}}, // nor trailing zeros
                            {"27.1850", {}},
                        });
}

TEST_F(SearchEntriesTest, FrequencyNotFoundShowsTheValueAndAsksAgain) {
    program.EntryTable[5].Frequency = 27.0f; // nothing is 27.185 now
    console.Type("F").Line("27.185");
    ASSERT_TRUE(RunToEndOfScript());
    // The value is shown with four decimals in nine cells, unlike the text used for matching. With
    // the 31 characters that follow, the line is 40 wide and starts at column 21.
    EXPECT_EQ(console.Row(5), RowWith({{21, "  27.1850 Not found. Search again? (y/n)"}}));
    EXPECT_EQ(Foregrounds(console, 5, 21, 40), Repeat(36, 'f') + "efef");
    EXPECT_TRUE(console.tones.empty());
}

TEST_F(SearchEntriesTest, RefusedFrequencyBeepsShowsTheNoticeAndAsksOverWhatTheRowShows) {
    // The bounds are tested from both sides: 1300 and .5 are accepted in the test of matches
    // above, 1300.5 and 0 are refused here. An empty line is refused too, though it is a valid
    // description.
    for (const char* typed : {"0", "word", "", "1300.5", "-5"}) {
        SCOPED_TRACE(typed);
        SetUp();
        console.tones.clear();
        console.keys.clear();
        console.Type("F").Line(typed);
        ASSERT_TRUE(RunToEndOfScript()); // asked again
        EXPECT_EQ(console.tones, (std::vector<ToneRecord>{{600, 2}}));
        // The notice's blanks cover what was typed; the prompt is written again over the row.
        EXPECT_EQ(console.Text(5, 31, 11), "Frequency: ");
        // The prompt ends at column 41, so eleven blanks fill columns 42 to 52 and the 13 letters
        // of the notice stand in 53 to 65, the two cells whose colour is checked next.
        EXPECT_EQ(console.Text(5, 42, 24), "           Invalid Entry");
        EXPECT_EQ(console.screen.At(5, 53).fg, Colour::BlinkingYellow);
        EXPECT_EQ(console.screen.At(5, 65).fg, Colour::BlinkingYellow);
    }
    // The line asked for again is the one searched for.
    SetUp();
    console.tones.clear();
    console.keys.clear();
    console.Type("F").Line("1300.5").Line("146");
    ASSERT_FALSE(RunToEndOfScript());
    // A single tone means that the second line was accepted, and entry 2 that "146" was the text
    // searched for.
    EXPECT_EQ(console.tones.size(), 1u);
    EXPECT_EQ(program.CurrentEntry, 2);
}

TEST_F(SearchEntriesTest, DescriptionIsMatchedFromTheStartOfTheWholeFieldInEitherCase) {
    // An empty line is the beginning of any description, so it finds entry 1. "abc" stops at "abc
    // radio" although "ABCD" also fits, because entry 3 comes before entry 5.
    ExpectSearches("d", {
                            {"", 1},
                            {"abc", 3},
                            {"ABCD", 5},
                            {"police D", 2},
                            {"Fire   ", 4}, // typed blanks meet the blanks that fill the field
                            {"dispatch", {}},
                            {"abc radio x", {}},
                        });
}

TEST_F(SearchEntriesTest, DescriptionNotFoundStandsNearTheMiddleOfTheRow) {
    struct Case {
        size_t length;
        int col;
    };
    // The fixed text is 31 characters, so the column is half of 80 - 31 - length, with halves
    // going to the even number. Length 2 gives 23.5 and column 24, length 4 gives 22.5 and column
    // 22, length 42 gives 3.5 and column 4. Plain truncation or rounding up would fail one of
    // these cases.
    for (Case c : {Case{1, 24}, Case{2, 24}, Case{3, 23}, Case{4, 22}, Case{42, 4}}) {
        SCOPED_TRACE(c.length);
        console.keys.clear();
        const std::string typed(c.length, 'q');
        console.Type("D").Line(typed);
        ASSERT_TRUE(RunToEndOfScript());
        EXPECT_EQ(console.Row(4), Repeat(80, ' '));
        EXPECT_EQ(console.Row(5), RowWith({{c.col, typed + " Not found. Search again? (y/n)"}}));
        EXPECT_EQ(Foregrounds(console, 5, c.col, static_cast<int>(c.length)),
                  Repeat(static_cast<int>(c.length), 'f'));
    }
}

TEST_F(SearchEntriesTest, DescriptionOf43CharactersIsRefusedOnRow4) {
    // One more than the 42 characters accepted further down. Unlike the frequency notice, this one
    // stands on row 4, and row 5 is left with the bare prompt.
    console.Type("D").Line(Repeat(43, 'a'));
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.tones, (std::vector<ToneRecord>{{600, 2}}));
    EXPECT_EQ(console.Row(4), RowWith({{33, "Invalid Entry"}}));
    EXPECT_EQ(console.screen.At(4, 33).fg, Colour::BlinkingYellow);
    EXPECT_EQ(console.Row(5), RowWith({{21, "Description: "}}));
    EXPECT_EQ(console.screen.At(5, 80).fg, Colour::BlinkingYellow); // blanked in the notice's colour
    // The notice's colour must not stay in force for what is written next.
    EXPECT_EQ(console.screen.Foreground(), Colour::White);

    // Asked again; 42 characters are accepted, and the notice goes with the not-found line.
    console.keys.clear();
    // The screen still shows the notice from the first run, and the 43 characters bring it up
    // again before the accepted line has to remove it.
    console.Type("D").Line(Repeat(43, 'a')).Line(Repeat(42, 'a')).Type("N");
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_EQ(console.Row(4), Repeat(80, ' '));
    EXPECT_EQ(program.CurrentEntry, 9);
}

TEST_F(SearchEntriesTest, SearchAgainGoesBackToTheMenuUnderTheTitle) {
    console.Type("D").Line("nothing").Type("y");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(3), RowWith({{37, "Search"}}));
    EXPECT_EQ(console.Row(5), RowWith({{25, "Frequency  Description  Cancel"}}));

    // This is a new call of SearchEntries, not the first one resumed, so it starts at the menu
    // with its own keys.
    console.Type("F").Line("1300");
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_EQ(program.CurrentEntry, 5);
}

TEST_F(SearchEntriesTest, CancelAndEscLeaveCurrentEntryAndIgnoreOtherKeys) {
    // In the last script x, q and Enter have to be read and passed over before C cancels. Had one
    // of them ended the command, the keys after it would still be queued.
    for (const char* keys : {"c", "\x1b", "xq\rC"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(keys)));
        console.keys.clear();
        console.Type(keys);
        ASSERT_FALSE(RunToEndOfScript());
        EXPECT_TRUE(console.keys.empty());
        EXPECT_EQ(program.CurrentEntry, 9);
        EXPECT_EQ(console.Row(3), Repeat(80, ' '));
        EXPECT_EQ(console.Row(5), Repeat(80, ' '));
        EXPECT_TRUE(console.tones.empty());
    }
}

} // namespace
} // namespace talvinor
