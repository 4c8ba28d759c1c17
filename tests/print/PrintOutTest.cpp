/*
 * Plays scripted keys into PrintOut on a fake console and compares what reaches the screen, the
 * printer, the tones and the program state. A script either runs the command to its end or stops
 * short, and then OutOfKeys leaves the waiting question on the screen to be examined. The paths
 * lead from the menu, through criteria and a confirmation where the choice needs them, to the
 * ready question and the printing; printer faults come last. Screen positions and entry numbers
 * count from 1, printed lines from 0.
 */
#include "print/PrintOut.h"

#include "console/Prompts.h"
#include "core/ControlFlow.h"
#include "print/PrintFixture.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor {
namespace {

using test::Blank80;
using test::CellsAre;
using test::EntryLines;
using test::TextIs;
using Lines = std::vector<std::string>;

// Tests that need several runs build a further FakeProgram for each, so that no run sees another's
// keys, tones or printed lines.
class PrintOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.EntryTable = test::PrintFixtureEntries();
        // Entry 4 is "Coast guard" at 146.52, neither first nor last in the table, so printing the
        // wrong row would show.
        p.CurrentEntry = 4;
        // Any value but PrinterTrap serves here: the tests can then tell whether PrintOut replaced
        // it.
        p.TrapInForce = TrapEntry::ColourTrap;
        // The cell checks below read these colours as 15 on 1.
        c.SetColours(Colour::White, Colour::Blue, 0);
    }
    // Runs the command until the key script is used up: the screen then shows the question
    // that is waiting for the next key.
    void RunToQuestion() { EXPECT_THROW(PrintOut(p), OutOfKeys); }
    Lines Heading(std::string_view dated) { return {"", std::string(dated), ""}; }
    static Lines Join(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Must stay declared ahead of c and p, which are references into it and are initialised in
    // declaration order.
    test::FakeProgram f;
    FakeConsole& c = f.console;
    Program& p = f.program;
};

TEST_F(PrintOutTest, WithNoEntriesNothingIsDrawnAndNoKeyRead) {
    p.EntryTable.clear();
    c.Type("A ");
    // A copy taken before the call, so that a single changed cell is noticed.
    Screen before = c.screen;
    PrintOut(p);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(c.screen.At(row, col), before.At(row, col));
    // Both keys of "A " are still waiting, so the command returned before asking its menu
    // question.
    EXPECT_EQ(c.keys.size(), 2u);
    EXPECT_TRUE(c.jobTitles.empty());
}

TEST_F(PrintOutTest, MenuTitleAndChoices) {
    RunToQuestion();
    EXPECT_TRUE(CellsAre(c.screen, 1, 1, std::string(35, ' ') + "PRINT  OUT" + std::string(35, ' '), 15, 6));
    for (int row : {2, 3, 5}) EXPECT_TRUE(CellsAre(c.screen, row, 1, Blank80, 15, 1));
    EXPECT_EQ(c.Row(4), std::string(14, ' ') + "All    Selected list    Present entry    Cancel" +
                            std::string(19, ' '));
    // The initials are in colour 14 and the rest of each word in 15. The columns follow from the
    // row above: "All" starts at 15, and its 3 letters plus 4 blanks put "Selected list" at 22.
    for (auto [col, initial, rest] : {std::tuple{15, "A", "ll"},
                                      {22, "S", "elected list"},
                                      {39, "P", "resent entry"},
                                      {56, "C", "ancel"}}) {
        EXPECT_TRUE(CellsAre(c.screen, 4, col, initial, 14, 1));
        EXPECT_TRUE(CellsAre(c.screen, 4, col + 1, rest, 15, 1));
    }
}

// Every cancel, and every key a question does not take: nothing printed, no sound, the
// command over with no key left, and PrinterTrap not installed.
TEST_F(PrintOutTest, EveryWayBackOrOutPrintsNothing) {
    // Esc written \033 here, so that a letter may follow it in the same string.
    const char* const scripts[] = {
        // the menu
        "C",
        "c",
        "\033",
        "xq\r zC",
        // the ready questions
        "P\033C",
        "A\033C",
        "Ax\033C",
        // the selection criteria
        "SCC",
        "S\033C",
        "Sx\033C",
        // by frequency
        "SF100\r200\r\033C",
        "SF100\r200\rY\033C",
        "SF100\r200\rx\033C",
        // by description
        "SDx\r\033C",
        "SDx\rY\033C",
        "SDx\rNy\r\033C",
    };
    for (const char* script : scripts) {
        test::FakeProgram g;
        g.program.EntryTable = test::PrintFixtureEntries();
        g.program.CurrentEntry = 1;
        g.console.Type(script);
        PrintOut(g.program);
        // Esc at a deeper question goes back to the menu, where the closing C ends the command;
        // had Esc ended it directly, that C would still be queued. In "SDx\rNy\r\033C" the y after
        // N is a new description, not an answer.
        EXPECT_TRUE(g.console.keys.empty()) << script;
        EXPECT_TRUE(g.console.jobTitles.empty()) << script;
        EXPECT_TRUE(g.console.tones.empty()) << script;
        EXPECT_EQ(g.program.TrapInForce, TrapEntry::None) << script;
    }
}

TEST_F(PrintOutTest, AnExtendedKeyAnswersByItsScanCode) {
    c.Press(Scan::Down).Type(" "); // Down is scan 80, "P"
    PrintOut(p);
    EXPECT_EQ(c.printed, EntryLines(p, {4}));
}

TEST_F(PrintOutTest, PresentEntryQuestion) {
    c.Type("P");
    RunToQuestion();
    EXPECT_TRUE(CellsAre(c.screen, 2, 26, "Entry shown will be printed", 15, 1));
    EXPECT_EQ(c.Row(3), std::string(24, ' ') + "Make sure the printer is ready" + std::string(26, ' '));
    EXPECT_EQ(c.Row(4), std::string(24, ' ') + "Press the space bar to continue" + std::string(25, ' '));
    EXPECT_EQ(c.Row(5), std::string(31, ' ') + "<ESC> to cancel" + std::string(34, ' '));
}

TEST_F(PrintOutTest, PresentEntryPrintsTheHighlightedEntryAloneAndChangesNothing) {
    auto table = p.EntryTable;
    c.Type("P ");
    PrintOut(p);
    // A present entry goes out as one line, without the heading the other kinds have.
    EXPECT_EQ(c.printed, EntryLines(p, {4}));
    EXPECT_EQ(c.jobTitles, Lines{"TALVINOR: present entry"});
    EXPECT_EQ(c.jobsEnded, 1);
    // PrinterTrap is still in force after the command has returned.
    EXPECT_EQ(p.TrapInForce, TrapEntry::PrinterTrap);
    EXPECT_EQ(p.CurrentEntry, 4);
    EXPECT_EQ(p.EntryTable.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(EntryLine(p.EntryTable[i]), EntryLine(table[i]));
}

TEST_F(PrintOutTest, EscAtTheReadyQuestionGoesBackToTheMenuWithoutPrinting) {
    c.Type("P\x1b");
    RunToQuestion();
    EXPECT_TRUE(TextIs(c.screen, 4, 15, "All    Selected list"));
    EXPECT_TRUE(c.jobTitles.empty());
    // The trap changes only after the space bar is pressed, so turning back here leaves the old
    // one in place.
    EXPECT_EQ(p.TrapInForce, TrapEntry::ColourTrap);
}

TEST_F(PrintOutTest, AllEntriesQuestionShowsTheCountBlinking) {
    c.Type("A");
    RunToQuestion();
    EXPECT_TRUE(CellsAre(c.screen, 2, 24, "All", 15, 1));
    // 30 is colour 14 plus 16 for blinking. The count carries a blank on each side: "All" fills
    // columns 24 to 26 and " 7 " fills 27 to 29, so "entries" starts at 30.
    EXPECT_TRUE(CellsAre(c.screen, 2, 27, " 7 ", 30, 1));
    EXPECT_TRUE(CellsAre(c.screen, 2, 30, "entries will be printed", 15, 1));
    EXPECT_TRUE(TextIs(c.screen, 4, 25, "Press the space bar to continue"));
}

TEST_F(PrintOutTest, AllEntriesUnderTheDatedHeadingInTableOrder) {
    // Differs from the date the fake starts with, seen as March 9, 2026 in the next test, so the
    // heading has to follow the console's date.
    c.today = "03-10-2026";
    c.Type("A ");
    PrintOut(p);
    EXPECT_EQ(c.printed,
              Join(Heading(" 7 entries as of March 10, 2026"), EntryLines(p, {1, 2, 3, 4, 5, 6, 7})));
    EXPECT_EQ(c.printerLine, "");
    EXPECT_EQ(c.jobTitles, Lines{"TALVINOR: all entries"});
    EXPECT_EQ(c.jobsEnded, 1);
    // A print-out that reaches its end wipes its message rows; one stopped by Esc leaves
    // "Printing..." standing.
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(c.Row(row), Blank80) << row;
    EXPECT_EQ(p.TrapInForce, TrapEntry::PrinterTrap);
}

TEST_F(PrintOutTest, EscWhileAllArePrintedStopsAfterTheLineBeingPrinted) {
    // After each entry line a waiting key is taken: x and F1 are dropped, Esc stops.
    c.Type("A ").Type("x").Press(Scan::F1).Esc().Type("P ");
    PrintOut(p);
    // x is taken after entry 1, F1 after entry 2 and Esc after entry 3, so entries 4 to 7 stay
    // unprinted.
    EXPECT_EQ(c.printed, Join(Heading(" 7 entries as of March 9, 2026"), EntryLines(p, {1, 2, 3})));
    EXPECT_EQ(c.jobsEnded, 1);
    EXPECT_TRUE(CellsAre(c.screen, 4, 35, "Printing...", 30, 1));
    EXPECT_EQ(c.keys.size(), 2u); // the command ended there
}

TEST_F(PrintOutTest, SelectionCriteriaMenu) {
    c.Type("S");
    RunToQuestion();
    EXPECT_TRUE(CellsAre(c.screen, 3, 25, "Select criteria for print out", 15, 1));
    EXPECT_EQ(c.Row(4), Blank80);
    EXPECT_TRUE(TextIs(c.screen, 5, 25, "Frequency  Description  Cancel"));
    // The initials of the three criteria: "Frequency" and two blanks take 11 columns, so
    // "Description" starts at 25 + 11 = 36, and "Cancel" 13 further on at 49.
    for (int col : {25, 36, 49}) EXPECT_EQ(c.screen.At(5, col).fg, 14);
    EXPECT_EQ(c.screen.At(5, 26).fg, 15);
}

TEST_F(PrintOutTest, FrequencyQuestionAsksForTheMinimumFirst) {
    c.Type("SF");
    RunToQuestion();
    EXPECT_TRUE(CellsAre(c.screen, 3, 18, "Enter maximum and minimum frequencies", 15, 1));
    EXPECT_EQ(c.Row(5), Blank80);
    EXPECT_TRUE(TextIs(c.screen, 4, 31, "Minimum: "));
    EXPECT_EQ(c.screen.CursorRow(), 4);
    // "Minimum: " fills columns 31 to 39, so typing starts at 40.
    EXPECT_EQ(c.screen.CursorCol(), 40);
}

TEST_F(PrintOutTest, FrequencyConfirmationShowsMaximumAboveMinimum) {
    c.Type("SF").Line("100").Line("200");
    RunToQuestion();
    // On the screen the maximum stands above the minimum; on paper the order is reversed.
    EXPECT_EQ(c.Row(2), std::string(30, ' ') + "Maximum:  200.0000" + std::string(32, ' '));
    EXPECT_EQ(c.Row(3), std::string(30, ' ') + "Minimum:  100.0000" + std::string(32, ' '));
    EXPECT_TRUE(CellsAre(c.screen, 4, 29, "Is this correct? (", 15, 1));
    EXPECT_TRUE(TextIs(c.screen, 4, 47, "y/n)"));
    // "Is this correct? (" is 18 characters from column 29, which puts y at 47 and n at 49; only
    // these two letters are highlighted.
    EXPECT_EQ(c.screen.At(4, 47).fg, 14);
    EXPECT_EQ(c.screen.At(4, 49).fg, 14);
    EXPECT_TRUE(CellsAre(c.screen, 5, 32, "<ESC> to cancel", 15, 1));
}

TEST_F(PrintOutTest, FrequencyReadyQuestionSitsOneRowHigher) {
    c.Type("SF").Line("100").Line("200").Type("y");
    RunToQuestion();
    EXPECT_TRUE(TextIs(c.screen, 2, 25, "Make sure the printer is ready"));
    EXPECT_TRUE(TextIs(c.screen, 3, 25, "Press the space bar to continue"));
    EXPECT_TRUE(TextIs(c.screen, 4, 32, "<ESC> to cancel"));
    EXPECT_EQ(c.Row(5), Blank80);
}

TEST_F(PrintOutTest, FrequencyRangeIsInclusiveWithTheMinimumPrintedFirst) {
    c.Type("SF").Line("100").Line("200").Type("Y ");
    PrintOut(p);
    // Entries 2 and 5 lie exactly on the limits and are printed; entry 6 at 99.9999 and entry 3 at
    // 1300 fall outside.
    EXPECT_EQ(c.printed,
              Join({"Minimum:  100.0000", "Maximum:  200.0000", ""}, EntryLines(p, {1, 2, 4, 5, 7})));
    EXPECT_EQ(c.jobTitles, Lines{"TALVINOR: entries by frequency"});
    EXPECT_EQ(c.jobsEnded, 1);
    EXPECT_EQ(c.Row(4), Blank80);
    EXPECT_EQ(p.TrapInForce, TrapEntry::PrinterTrap);
}

TEST_F(PrintOutTest, MinimumEqualToMaximumPrintsExactlyThatFrequency) {
    c.Type("SF").Line("146.52").Line("146.52").Type("Y ");
    PrintOut(p);
    // The typed text has to become the same float as the table's 146.52f. Limits held as doubles
    // would match neither entry, because 146.52 has no exact binary form.
    EXPECT_EQ(c.printed, Join({"Minimum:  146.5200", "Maximum:  146.5200", ""}, EntryLines(p, {4, 7})));
}

TEST_F(PrintOutTest, RefusedMinimumIsWipedAndAskedAgain) {
    // Zero, an empty line, text, a negative number and a value just over 1300 are all refused;
    // 1300 itself is accepted, as a later test shows.
    for (const char* typed : {"0", "", "abc", "-5", "1300.01"}) {
        test::FakeProgram g;
        g.program.EntryTable = test::PrintFixtureEntries();
        g.console.Type("SF").Line(typed);
        EXPECT_THROW(PrintOut(g.program), OutOfKeys) << typed;
        EXPECT_EQ(g.console.tones, std::vector<ToneRecord>{Tones::Refused}) << typed;
        EXPECT_TRUE(CellsAre(g.console.screen, 4, 51, "Invalid Entry", 30, 1)) << typed;
        // The 11 blanks cover columns 40 to 50, right up to the notice at 51, so nothing of the
        // refused text remains.
        EXPECT_TRUE(TextIs(g.console.screen, 4, 31, "Minimum: " + std::string(11, ' '))) << typed;
        EXPECT_EQ(g.console.screen.CursorCol(), 40) << typed; // asked again at the same place
    }
}

TEST_F(PrintOutTest, RefusedMaximumKeepsItsNoticeWhileTypedAgain) {
    // "abc" is refused as a minimum, 150 is taken, and 149.9999 is refused as a maximum because it
    // lies below 150: two tones in all.
    c.Type("SF").Line("abc").Line("150").Line("149.9999");
    RunToQuestion();
    EXPECT_EQ(c.tones, (std::vector<ToneRecord>{Tones::Refused, Tones::Refused}));
    EXPECT_TRUE(TextIs(c.screen, 4, 31, "Minimum: 150"));
    EXPECT_TRUE(TextIs(c.screen, 4, 51, std::string(15, ' '))); // the minimum's notice went
    EXPECT_TRUE(CellsAre(c.screen, 5, 51, "Invalid Entry", 30, 1));
    EXPECT_TRUE(TextIs(c.screen, 5, 31, "Maximum: " + std::string(11, ' ')));
    EXPECT_EQ(c.screen.CursorRow(), 5);
}

TEST_F(PrintOutTest, MinimumOf1300AcceptsOnlyAMaximumOf1300) {
    // 1299.9999 is below the minimum and 1300.0001 above the upper limit. Floats near 1300 lie
    // about 0.00012 apart, so even in single precision both stay distinct from 1300.
    c.Type("SF").Line("1300").Line("1299.9999").Line("1300.0001").Line("1e4").Line("1300").Type("Y ");
    PrintOut(p);
    EXPECT_EQ(c.tones.size(), 3u);
    EXPECT_EQ(c.printed, Join({"Minimum: 1300.0000", "Maximum: 1300.0000", ""}, EntryLines(p, {3})));
}

TEST_F(PrintOutTest, NoAtTheFrequencyConfirmationAsksForTheMinimumAgain) {
    c.Type("SF").Line("100").Line("200").Type("n");
    RunToQuestion();
    EXPECT_EQ(c.Row(2), Blank80);
    EXPECT_EQ(c.Row(3), Blank80); // the request line is not written again
    EXPECT_EQ(c.Row(5), Blank80);
    EXPECT_TRUE(TextIs(c.screen, 4, 31, "Minimum: "));

    // A second program, since the first one's script has run out.
    test::FakeProgram g;
    g.program.EntryTable = test::PrintFixtureEntries();
    g.console.Type("SF").Line("100").Line("200").Type("N").Line("1300").Line("1300").Type("Y ");
    PrintOut(g.program);
    // The refused range of 100 to 200 leaves no trace on paper; the first printed line already
    // belongs to the second answer.
    EXPECT_EQ(g.console.printed.front(), "Minimum: 1300.0000");
}

TEST_F(PrintOutTest, DescriptionCriterionIsEchoedCentredInCapitals) {
    c.Type("SD");
    RunToQuestion();
    EXPECT_EQ(c.Row(3), Blank80);
    EXPECT_EQ(c.Row(5), Blank80);
    EXPECT_TRUE(TextIs(c.screen, 4, 11, "Description: "));

    test::FakeProgram g;
    g.program.EntryTable = test::PrintFixtureEntries();
    g.console.SetColours(Colour::White, Colour::Blue, 0);
    g.console.Type("SD").Line("air");
    EXPECT_THROW(PrintOut(g.program), OutOfKeys);
    EXPECT_EQ(g.console.Row(3), std::string(37, ' ') + "AIR" + std::string(40, ' '));
    // Three letters start at column 38, which is (80 - 3) / 2 rounded down.
    EXPECT_TRUE(CellsAre(g.console.screen, 3, 38, "AIR", 15, 1));
    EXPECT_EQ(g.console.Row(4), std::string(28, ' ') + "Is this correct? (y/n)" + std::string(30, ' '));
    EXPECT_TRUE(TextIs(g.console.screen, 5, 32, "<ESC> to cancel"));
}

TEST_F(PrintOutTest, CriterionTooLongToCentreStartsAtColumnOneAndKeepsToItsRow) {
    std::string typed(100, 'k');
    c.Type("SD").Line(typed);
    RunToQuestion();
    // Of the 100 letters 80 are shown; the other 20 must not run on into row 4, where the
    // confirmation stands.
    EXPECT_EQ(c.Row(3), std::string(80, 'K'));
    EXPECT_EQ(c.Row(4), std::string(28, ' ') + "Is this correct? (y/n)" + std::string(30, ' '));
}

TEST_F(PrintOutTest, DescriptionPrintOutSelectsByBeginningInAnyCase) {
    c.Type("SD").Line("aIr").Type("Y ");
    PrintOut(p);
    // Entries 1 and 2, "air traffic" and "Air base north", differ in case from each other and from
    // the typed "aIr". The heading is in capitals, with no date.
    EXPECT_EQ(c.printed, Join({"Entries Under: AIR", ""}, EntryLines(p, {1, 2})));
    EXPECT_EQ(c.jobTitles, Lines{"TALVINOR: entries by description"});
    EXPECT_EQ(c.jobsEnded, 1);
    EXPECT_EQ(c.Row(4), Blank80);
    EXPECT_EQ(p.TrapInForce, TrapEntry::PrinterTrap);
}

TEST_F(PrintOutTest, DescriptionCriteriaAtTheEdges) {
    struct Case {
        std::string typed;
        Lines printed;
    };
    // 11 letters and 31 blanks make 42, the full width of a description on an entry line.
    const std::string full = "Coast guard" + std::string(31, ' ');
    // An empty criterion selects every entry. One blank after "coast guard" still fits entry 4,
    // through its padding, and entry 7, "Coast guard 2"; the full 42 characters fit entry 4 alone.
    // A 43rd character matches nothing, and then, as with "zzz", the heading is printed by itself.
    const Case cases[] = {
        {"", Join({"Entries Under: ", ""}, EntryLines(p, {1, 2, 3, 4, 5, 6, 7}))},
        {"coast guard ", Join({"Entries Under: COAST GUARD ", ""}, EntryLines(p, {4, 7}))},
        {full, Join({"Entries Under: " + UpperCase(full), ""}, EntryLines(p, {4}))},
        {full + " ", {"Entries Under: " + UpperCase(full) + " ", ""}},
        {"zzz", {"Entries Under: ZZZ", ""}},
    };
    for (const auto& k : cases) {
        test::FakeProgram g;
        g.program.EntryTable = test::PrintFixtureEntries();
        g.console.Type("SD").Line(k.typed).Type("Y ");
        PrintOut(g.program);
        EXPECT_EQ(g.console.printed, k.printed) << '"' << k.typed << '"';
    }
}

TEST_F(PrintOutTest, NoAtTheDescriptionConfirmationAsksAgain) {
    c.Type("SD").Line("x").Type("N");
    RunToQuestion();
    // The echoed criterion and the Esc hint must be gone before the question is put again.
    for (int row : {3, 5}) EXPECT_EQ(c.Row(row), Blank80);
    EXPECT_TRUE(TextIs(c.screen, 4, 11, "Description: "));
}

// A printer that fails `times` times on printed line `line` (0-based) of a print-out.
void FailLine(FakeConsole& c, size_t line, ErrorKind kind, int times) {
    c.printerFaults.push_back({line, kind, times});
}

TEST_F(PrintOutTest, SpaceAtThePrinterMessageRetriesTheFailedLineAndPrintingGoesOn) {
    FailLine(c, 4, ErrorKind::PrinterOutOfPaper, 2); // the second entry
    // "x" is the key the loop takes after the first entry; then the trap reads its keys:
    // q and a lower-case letter do nothing, Space retries (twice, the printer fails twice).
    c.Type("A ").Type("x").Type("qp ").Type(" ");
    PrintOut(p);
    // The failed line appears once and in its place: a retry neither skips it nor prints it twice.
    EXPECT_EQ(c.printed,
              Join(Heading(" 7 entries as of March 9, 2026"), EntryLines(p, {1, 2, 3, 4, 5, 6, 7})));
    EXPECT_EQ(c.tones, (std::vector<ToneRecord>{Tones::PrinterNotReady, Tones::PrinterNotReady}));
    EXPECT_TRUE(CellsAre(c.screen, 3, 25, "    The printer is not ready!    ", 30, 1));
    // Retrying goes on within the job already open instead of starting another.
    EXPECT_EQ(c.jobTitles.size(), 1u);
    EXPECT_EQ(c.jobsEnded, 1);
    EXPECT_TRUE(c.keys.empty());
}

TEST_F(PrintOutTest, EscAtThePrinterMessageAbandonsThePrintOutAndEndsItsJob) {
    FailLine(c, 1, ErrorKind::PrinterDeviceFault, 1); // "Maximum: ..."
    c.Type("SF").Line("100").Line("200").Type("Y ").Esc();
    // Esc here leaves PrintOut by an exception, not by a return, so the job has to be ended on
    // that way out as well. The line printed before the fault stays printed.
    EXPECT_THROW(PrintOut(p), ContinueAtMainScreenEntry);
    EXPECT_EQ(c.printed, Lines{"Minimum:  100.0000"});
    EXPECT_EQ(c.jobsEnded, 1);
    EXPECT_EQ(c.Row(5), Blank80);
    EXPECT_EQ(p.TrapInForce, TrapEntry::PrinterTrap);
}

TEST_F(PrintOutTest, PrinterNotReadyOnTheFirstLineOfEachKind) {
    // The first line differs by kind: the entry itself, the blank above the dated heading,
    // "Entries Under: " and the minimum. No entry lies between 1 and 2, yet the heading alone is
    // enough to meet the fault.
    for (const char* script : {"P ", "A ", "SD\rY ", "SF1\r2\rY "}) {
        test::FakeProgram g;
        g.program.EntryTable = test::PrintFixtureEntries();
        g.program.CurrentEntry = 1;
        FailLine(g.console, 0, ErrorKind::PrinterDeviceFault, 1);
        g.console.Type(script).Esc();
        EXPECT_THROW(PrintOut(g.program), ContinueAtMainScreenEntry) << script;
        EXPECT_TRUE(g.console.printed.empty()) << script;
        // The job is opened before its first line is sent, so it must be ended even though nothing
        // was printed.
        EXPECT_EQ(g.console.jobsEnded, 1) << script;
        EXPECT_TRUE(TextIs(g.console.screen, 4, 25, "    Please check your printer    ")) << script;
    }
}

} // namespace
} // namespace talvinor
