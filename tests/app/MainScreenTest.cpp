/*
 * Checks the main screen and its entry list cell by cell, reading characters and colours back from
 * the screen of a fake console. Each test fills a FakeProgram, calls ShowMainScreen or
 * DrawMainFrame for the surroundings and, where the list matters, DrawEntryList for the rows, then
 * compares cells. FrameRuns holds the fixed part of the picture, and the helpers after it add what
 * depends on the number of entries. Lists of up to fourteen entries and longer ones are drawn by
 * different rules, so the cases sit on both sides of that limit. Where a test asks what one call
 * writes, it marks cells or clears the touched rows before that call.
 */
#include "app/MainScreen.h"

#include "app/AppFixtures.h"
#include "numbers/NumberForms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace talvinor::test {
namespace {

constexpr int Yellow = 14, White = 15, Blue = 1, Red = 4, Brown = 6, Magenta = 5, Cyan = 3;

// A stretch of cells on one row with one pair of colours, so a colour change starts a new run.
// Rows and columns count from 1, and each byte of the text fills one cell, which makes its size
// the width of the run.
struct CellRun {
    int row, col;
    std::string text;
    int fg, bg;
};

// Every cell of the frame that the main screen draws whatever the list holds.
std::vector<CellRun> FrameRuns() {
    // The runs of rows 1 to 3 fill all 80 columns without a gap: on row 2 the first key takes 1 to
    // 10, its label 11 to 26, and the last label ends at 80. The box is 1 + 11 + 1 + 44 + 1 = 58
    // cells wide, which puts its verticals in columns 11, 23 and 68. The verticals of rows 9 to 22
    // and the count line are left out because they depend on the list.
    return {
        {1, 1, std::string(36, ' ') + "TALVINOR" + std::string(36, ' '), White, Brown},
        {2, 1, "      <F1>", Yellow, Red},
        {2, 11, " Add            ", White, Red},
        {2, 27, "<F2>", Yellow, Red},
        {2, 31, " Edit         ", White, Red},
        {2, 45, "<F3>", Yellow, Red},
        {2, 49, " Delete       ", White, Red},
        {2, 63, "   <F4>", Yellow, Red},
        {2, 70, " Sort      ", White, Red},
        {3, 1, "      <F5>", Yellow, Red},
        {3, 11, " Search         ", White, Red},
        {3, 27, "<F6>", Yellow, Red},
        {3, 31, " Print        ", White, Red},
        {3, 45, "<F7>", Yellow, Red},
        {3, 49, " Change info  ", White, Red},
        {3, 63, "   <ESC>", Yellow, Red},
        {3, 71, " Exit     ", White, Red},
        {4, 1, Bytes(223, 80), Brown, Blue},
        {6, 11, Bytes({201}) + Bytes(205, 11) + Bytes({203}) + Bytes(205, 44) + Bytes({187}), Yellow, Blue},
        {7, 11, Bytes({186}), Yellow, Blue},
        {7, 12, " Frequency ", White, Blue},
        {7, 23, Bytes({186}), Yellow, Blue},
        {7, 24, " Description", White, Blue},
        {7, 68, Bytes({186}), Yellow, Blue},
        {8, 11, Bytes({204}) + Bytes(205, 11) + Bytes({206}) + Bytes(205, 44) + Bytes({185}), Yellow, Blue},
        {23, 11, Bytes({200}) + Bytes(205, 11) + Bytes({202}) + Bytes(205, 44) + Bytes({188}), Yellow, Blue},
        {25, 1, Bytes(178, 80), Yellow, Blue},
    };
}

// The whole line as one string, used for its length when a test needs the first cell after it.
// PlainNumber has to supply any space around the digits, as the words on either side bring none.
std::string CountLine(int count) {
    return "Use " + Bytes({24, 25}) + " to scroll" + PlainNumber(count) + "entries ";
}

// The line is compared in three parts because the two arrow bytes are yellow and the words white.
// "Use " takes four cells and the arrows two, hence the offsets 4 and 6.
void ExpectCountLine(const Screen& s, int col, int count) {
    EXPECT_TRUE(CellsAre(s, 5, col, "Use ", White, Blue));
    EXPECT_TRUE(CellsAre(s, 5, col + 4, Bytes({24, 25}), Yellow, Blue));
    EXPECT_TRUE(CellsAre(s, 5, col + 6, " to scroll" + PlainNumber(count) + "entries ", White, Blue));
}

::testing::AssertionResult BlankOnBlue(const Screen& s, int row, int from, int to) {
    // Both ends are included. The foreground is not compared, since a space does not show it, and
    // the first cell that differs ends the search and is named in the message.
    for (int col = from; col <= to; ++col) {
        const Cell& c = s.At(row, col);
        if (c.ch != ' ' || c.bg != Blue)
            return ::testing::AssertionFailure()
                   << "row " << row << ", column " << col << " is byte " << int(c.ch) << " on " << int(c.bg);
    }
    return ::testing::AssertionSuccess();
}

// Entry `n` as a row of either kind of list draws it.
std::string FrequencyText(int n) { return FrequencyFormat(FixtureEntry(n).Frequency); }
std::string DescriptionOf(int n) { return DescriptionText(FixtureEntry(n)); }

TEST(MainScreen, EmptyListShowsTheWholeFrameInItsColours) {
    FakeProgram f;
    ShowMainScreen(f.program);
    const Screen& s = f.console.screen;

    for (const CellRun& run : FrameRuns())
        EXPECT_TRUE(CellsAre(s, run.row, run.col, run.text, run.fg, run.bg));
    ExpectCountLine(s, 28, 0);
    // Together with the count line, these ranges look for stray text on row 5. Columns 36 to 67 of
    // row 7 follow the " Description" heading, and a long list would put its entry indicator
    // there.
    EXPECT_TRUE(BlankOnBlue(s, 5, 1, 27));
    EXPECT_TRUE(BlankOnBlue(s, 5, 57, 80));
    EXPECT_TRUE(BlankOnBlue(s, 7, 36, 67));
    for (int row = 6; row <= 23; ++row) {
        EXPECT_TRUE(BlankOnBlue(s, row, 1, 10));
        EXPECT_TRUE(BlankOnBlue(s, row, 69, 80));
    }
    // With no entries the fourteen list rows still need their three verticals, and both columns
    // between them must be blank.
    for (int row = 9; row <= 22; ++row) {
        for (int col : {11, 23, 68}) EXPECT_TRUE(CellsAre(s, row, col, Bytes({186}), Yellow, Blue));
        EXPECT_TRUE(BlankOnBlue(s, row, 12, 22));
        EXPECT_TRUE(BlankOnBlue(s, row, 24, 67));
    }
    EXPECT_TRUE(BlankOnBlue(s, 24, 1, 80));
}

TEST(MainScreen, CountLineStartsWhereItsDigitsPutIt) {
    struct Case {
        int count, col;
    };
    // The line starts at 28 for one digit, 27 for two and 26 for three or more. The pairs 9 and
    // 10, 99 and 100 stand on either side of each step, and 1000 and 10000 show that the start
    // then stays put.
    for (Case c : {Case{0, 28}, {1, 28}, {9, 28}, {10, 27}, {99, 27}, {100, 26}, {1000, 26}, {10000, 26}}) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        FakeProgram f;
        FillTable(f.program, c.count);
        ShowMainScreen(f.program);
        ExpectCountLine(f.console.screen, c.col, c.count);
        EXPECT_TRUE(BlankOnBlue(f.console.screen, 5, 1, c.col - 1));
        EXPECT_TRUE(
            BlankOnBlue(f.console.screen, 5, c.col + static_cast<int>(CountLine(c.count).size()), 80));
    }
}

// Fills every cell with a mark that no screen of the program draws.
void MarkEveryCell(Screen& s) {
    // Colours 2 and 0 are in none of the expected runs, so even a blank written by the program can
    // be told from a cell it left alone.
    for (int row = 1; row <= Screen::Rows; ++row)
        for (int col = 1; col <= Screen::Cols; ++col) s.At(row, col) = Cell{'x', 2, 0};
}

TEST(MainScreen, FrameRepaintWritesOnlyItsOwnCells) {
    // Three entries fit the fourteen rows and fifteen do not, which changes who draws the
    // verticals.
    for (int count : {3, 15}) {
        SCOPED_TRACE("entries " + std::to_string(count));
        FakeProgram f;
        FillTable(f.program, count);
        Screen& s = f.console.screen;
        MarkEveryCell(s);
        DrawMainFrame(f.program);

        // One row and one column more than the screen has, so that the map takes the same indexes
        // from 1 as the screen.
        std::vector<std::vector<bool>> drawn(26, std::vector<bool>(81, false));
        for (const CellRun& run : FrameRuns())
            for (size_t i = 0; i < run.text.size(); ++i) drawn[run.row][run.col + i] = true;
        // With row 25 unmarked in the map, the last loop demands that its 80 marks survive
        // DrawMainFrame.
        drawn[25].assign(81, false); // the bar belongs to ShowMainScreen, not to the frame
        const int countCol = count < 10 ? 28 : 27;
        for (int col = countCol; col < countCol + static_cast<int>(CountLine(count).size()); ++col)
            drawn[5][col] = true;
        // The frame draws the verticals of rows 9 to 22 just for a list that fits. For a longer
        // one DrawEntryList writes them with each row, so here their marks must still be there.
        if (count <= 14)
            for (int row = 9; row <= 22; ++row)
                for (int col : {11, 23, 68}) drawn[row][col] = true;

        for (const CellRun& run : FrameRuns()) {
            if (run.row == 25) continue;
            EXPECT_TRUE(CellsAre(s, run.row, run.col, run.text, run.fg, run.bg));
        }
        ExpectCountLine(s, countCol, count);
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                if (!drawn[row][col]) {
                    EXPECT_EQ(s.At(row, col), (Cell{'x', 2, 0})) << "row " << row << ", column " << col;
                }
    }
}

// Checks one row of a list that fits. The highlight swaps the outer blanks in columns 12 and 67
// for the marker bytes 17 and 16 and changes the colours, while the text keeps its place.
void ExpectShortRow(const Screen& s, int row, int n, bool highlighted) {
    SCOPED_TRACE("row " + std::to_string(row));
    for (int col : {11, 23, 68}) EXPECT_TRUE(CellsAre(s, row, col, Bytes({186}), Yellow, Blue));
    if (highlighted) {
        EXPECT_TRUE(CellsAre(s, row, 12, Bytes({17}) + FrequencyText(n) + " ", Magenta, Cyan));
        EXPECT_TRUE(CellsAre(s, row, 24, " " + DescriptionOf(n) + Bytes({16}), Magenta, Cyan));
    } else {
        EXPECT_TRUE(CellsAre(s, row, 12, " " + FrequencyText(n) + " ", White, Blue));
        EXPECT_TRUE(CellsAre(s, row, 24, " " + DescriptionOf(n) + " ", White, Blue));
    }
}

TEST(MainScreen, ShortListStandsStillAndMarksTheCurrentRow) {
    struct Case {
        int count, current;
    };
    // One entry alone, the first, middle and last positions, and a list that fills all fourteen
    // rows.
    for (Case c : {Case{1, 1}, {5, 2}, {5, 5}, {14, 1}, {14, 14}}) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, current " + std::to_string(c.current));
        FakeProgram f;
        FillTable(f.program, c.count, c.current);
        ShowMainScreen(f.program);
        // Forgets the rows touched by ShowMainScreen, so that the record below belongs to
        // DrawEntryList.
        f.console.screen.ClearTouched();
        DrawEntryList(f.program);
        const Screen& s = f.console.screen;

        for (int row = 9; row <= 22; ++row) {
            // Entry 1 stands on row 9 and entry 14 on row 22, whichever entry is current.
            int n = row - 8;
            if (n <= c.count) {
                ExpectShortRow(s, row, n, n == c.current);
            } else {
                EXPECT_TRUE(BlankOnBlue(s, row, 12, 22));
                EXPECT_TRUE(BlankOnBlue(s, row, 24, 67));
            }
        }
        EXPECT_TRUE(BlankOnBlue(s, 7, 36, 67)) << "a short list has no Entry # indicator";
        for (int row = 1; row <= 25; ++row) {
            // A list row may be written up to column 67, which leaves the border in 68 alone, and
            // a row without an entry must not be touched, shown by a maximum of 0. With five
            // entries, rows 9 to 13 are touched and 14 to 22 are not.
            bool listRow = row >= 9 && row < 9 + c.count;
            EXPECT_EQ(s.TouchedRows()[row - 1].max, listRow ? 67 : 0) << "row " << row;
        }
        // The highlight's colours must not leak into whatever is printed next.
        EXPECT_EQ(s.Foreground(), White);
        EXPECT_EQ(s.Background(), Blue);
    }
}

TEST(MainScreen, LongListKeepsTheCurrentEntryOnRowFifteenAndWraps) {
    struct Case {
        int count, current;
        std::vector<int> rows; // the entry on each of rows 9 to 22
    };
    // A row shows entry current + row - 15, wrapped into 1 to count. With 15 entries and entry 1
    // current, row 9 gives 1 - 6 = -5, which wraps to 10, and row 22 gives 8, so entry 9 is the
    // one left out.
    const std::vector<Case> cases = {
        {15, 1, {10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8}},
        {15, 15, {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7}},
        {20, 20, {14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7}},
        {20, 1, {15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8}},
        {20, 10, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, current " + std::to_string(c.current));
        FakeProgram f;
        FillTable(f.program, c.count, c.current);
        ShowMainScreen(f.program);
        DrawEntryList(f.program);
        const Screen& s = f.console.screen;

        for (int row = 9; row <= 22; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const int n = c.rows[static_cast<size_t>(row - 9)];
            for (int col : {11, 23, 68}) EXPECT_TRUE(CellsAre(s, row, col, Bytes({186}), Yellow, Blue));
            if (row == 15) {
                // The marker bytes stand the other way round from a short list: 16 on the left and
                // 17 on the right.
                EXPECT_TRUE(CellsAre(s, row, 12, Bytes({16}) + FrequencyText(n) + " ", Magenta, Cyan));
                EXPECT_TRUE(CellsAre(s, row, 24, " " + DescriptionOf(n) + Bytes({17}), Magenta, Cyan));
            } else {
                // The blanks on both sides of the frequency are expected in yellow here, where a
                // short list has them in white, so the row is compared in pieces.
                EXPECT_TRUE(CellsAre(s, row, 12, " ", Yellow, Blue));
                EXPECT_TRUE(CellsAre(s, row, 13, FrequencyText(n), White, Blue));
                EXPECT_TRUE(CellsAre(s, row, 22, " ", Yellow, Blue));
                EXPECT_TRUE(CellsAre(s, row, 24, " " + DescriptionOf(n) + " ", White, Blue));
            }
        }
    }
}

TEST(MainScreen, EntryIndicatorOfLongLists) {
    struct Case {
        int count, current;
        std::string text; // from column 51; the cells after it up to 67 are not written
    };
    // Up to 9999 the number is followed by five blanks, and 9999 then ends exactly in column 67.
    // From 10,000 on it gets a comma and no blanks, as five more cells would run to column 69,
    // past the border in 68. The 14 cells of a one-digit entry just cover "Entry # 37,500" when
    // the list wraps to its start.
    const std::vector<Case> cases = {
        {15, 7, "Entry # 7     "},          {15, 15, "Entry # 15     "},
        {10000, 9999, "Entry # 9999     "}, {10000, 10000, "Entry # 10,000"},
        {37500, 37500, "Entry # 37,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.current));
        FakeProgram f;
        FillTable(f.program, c.count, c.current);
        ShowMainScreen(f.program);
        Screen& s = f.console.screen;
        // Marked after ShowMainScreen, so a mark that is gone was overwritten by DrawEntryList.
        for (int col = 51; col <= 67; ++col) s.At(7, col) = Cell{'x', 2, 0};
        s.ClearTouched();
        DrawEntryList(f.program);

        EXPECT_TRUE(CellsAre(s, 7, 51, c.text, White, Blue));
        for (int col = 51 + static_cast<int>(c.text.size()); col <= 67; ++col)
            EXPECT_EQ(s.At(7, col), (Cell{'x', 2, 0})) << "column " << col;
        // However long the list, a redraw touches the indicator and the fourteen rows only.
        for (int row = 1; row <= 25; ++row) {
            const auto& touched = s.TouchedRows()[row - 1];
            if (row == 7) {
                // The right end varies with the number and is covered by the comparison of the
                // cells above.
                EXPECT_EQ(touched.min, 51);
            } else if (row >= 9 && row <= 22) {
                EXPECT_EQ(touched.min, 11);
                EXPECT_EQ(touched.max, 68);
            } else {
                EXPECT_EQ(touched.max, 0) << "row " << row;
            }
        }
    }
}

TEST(MainScreen, DamagedEntriesKeepTheBoxAndShowTheirBytesAsCells) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float frequency;
        std::string shown;
    };
    // Each text is nine cells wide, the room between columns 13 and 21. Values too wide for the
    // plain form get a percent sign and an exponent, and a minus sign costs one decimal: 12345
    // gives 1.23E+04 but -2e6 gives -2.0E+06.
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::quiet_NaN(), "      NaN"},
        {inf, "      Inf"},
        {-inf, "     -Inf"},
        {12345.0f, "%1.23E+04"},
        {1e30f, "%1.00E+30"},
        {-2e6f, "%-2.0E+06"},
        {std::numeric_limits<float>::max(), "%3.40E+38"},
    };
    // Includes bell, backspace, tab, line feed, carriage return and an escape sequence that clears
    // a terminal. Each byte must fill one cell, for if it were acted on, the text and the border
    // after it would move.
    const std::string description = Bytes({0, 7, 8, 9, 10, 13, 27, '[', '2', 'J', 127, 255});
    for (int kind : {7, 20}) { // a short list and a long one
        SCOPED_TRACE(std::to_string(kind) + " entries");
        FakeProgram f;
        FillTable(f.program, kind);
        // The table counts from 0 and CurrentEntry from 1, so cases[i] becomes entry i + 1. Seven
        // entries are all replaced, and of twenty the first seven.
        for (size_t i = 0; i < cases.size(); ++i)
            f.program.EntryTable[i] = MakeEntry(cases[i].frequency, description);
        for (int current = 1; current <= static_cast<int>(cases.size()); ++current) {
            f.program.CurrentEntry = current;
            ShowMainScreen(f.program);
            DrawEntryList(f.program);
            const Screen& s = f.console.screen;
            // Entry 3 is on row 11 of the short list, but on row 15 of the long one, where the
            // current entry stays.
            const int row = kind <= 14 ? 8 + current : 15;
            const std::string& shown = cases[static_cast<size_t>(current - 1)].shown;
            EXPECT_TRUE(TextIs(s, row, 13, shown));
            EXPECT_TRUE(TextIs(s, row, 25, description));
            for (int col : {11, 23, 68}) EXPECT_TRUE(CellsAre(s, row, col, Bytes({186}), Yellow, Blue));
        }
    }
}

} // namespace
} // namespace talvinor::test
