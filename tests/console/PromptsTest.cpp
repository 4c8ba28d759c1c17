/*
 * Checks the prompt helpers on a FakeConsole: a test sets colours and cursor, queues keys, calls
 * one helper and compares its answer, the keys left over, the tones and single cells. Rows and
 * columns count from 1. Foreground 15 is white and 14 yellow, and adding 16 makes a colour blink,
 * so 30 is blinking yellow. The colours set before a call matter, because the helpers draw on the
 * background in force and some of them change the foreground.
 */
#include "console/Prompts.h"

#include "console/FakeConsole.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

TEST(ChoiceKey, UpperCasesAndSilentlyDropsKeysOutsideTheSet) {
    FakeConsole c;
    c.SetColours(15, 1);
    c.Type("xq1 p");
    // A copy taken before the call, to show that the four dropped keys neither drew anything nor
    // moved the cursor.
    const Screen before = c.screen;
    EXPECT_EQ(ChoiceKey(c, "ASPC", true), 'P');
    EXPECT_TRUE(c.keys.empty());
    EXPECT_TRUE(c.tones.empty());
    EXPECT_EQ(c.beeps, 0);
    for (int r = 1; r <= Screen::Rows; ++r) EXPECT_EQ(c.Row(r), before.Text(r)) << r;
    EXPECT_EQ(c.screen.CursorRow(), before.CursorRow());
    EXPECT_EQ(c.screen.CursorCol(), before.CursorCol());
}

TEST(ChoiceKey, AnExtendedKeyArrivesAsZeroThenItsScanCode) {
    struct Case {
        uint8_t scan;
        const char* accepted;
        char answer;
    };
    // The leading 0 is in no set and is dropped, then the scan code is matched as if it were a
    // typed character. Down's 80 is the ASCII code of P, so Down picks P wherever P is accepted.
    const Case cases[] = {
        {Scan::Down, "ASPC", 'P'}, // scan code 80
        {Scan::F7, "UPCA", 'A'},   // 65
        {Scan::F9, "FDC", 'C'},    // 67
        {Scan::F10, "FDC", 'D'},   // 68
    };
    for (const auto& k : cases) {
        FakeConsole c;
        c.Press(k.scan);
        EXPECT_EQ(ChoiceKey(c, k.accepted, true), k.answer) << int(k.scan);
    }
    // A scan code no set holds is dropped like any key, and the next key answers.
    FakeConsole c;
    // Up has scan code 72, the letter H, which is not in "YN".
    c.Press(Scan::Up).Type("y");
    EXPECT_EQ(ChoiceKey(c, "YN"), 'Y');
}

TEST(ChoiceKey, EscAnswersOnlyWhereItIsAccepted) {
    FakeConsole c;
    c.Esc();
    EXPECT_EQ(ChoiceKey(c, "FDC", true), '\x1b');
    c.Esc().Type("n");
    EXPECT_EQ(ChoiceKey(c, "YN"), 'N');
}

TEST(YesNoQuestion, ShowsTheLettersInLowerCaseAndIgnoresEscWithoutIt) {
    FakeConsole c;
    c.SetColours(15, 1);
    c.SetCursor(5, 20);
    c.Esc().Type("Y");
    EXPECT_EQ(YesNoQuestion(c, "Are you sure? ("), 'Y');
    EXPECT_EQ(c.Text(5, 20, 19), "Are you sure? (y/n)");
    struct Colour {
        int col, fg;
    };
    // The question's 15 characters fill columns 20 to 34, which puts y at 35, the slash at 36, n
    // at 37 and the bracket at 38. Only the two letters are yellow.
    for (auto [col, fg] :
         {Colour{20, 15}, Colour{34, 15}, Colour{35, 14}, Colour{36, 15}, Colour{37, 14}, Colour{38, 15}})
        EXPECT_EQ(c.screen.At(5, col).fg, fg) << col;
    EXPECT_EQ(c.screen.At(5, 35).bg, 1);
    EXPECT_EQ(c.screen.Foreground(), 15);

    c.Esc();
    EXPECT_EQ(YesNoQuestion(c, "Is this correct? (", true), '\x1b');
}

TEST(InitialMenu, OneRunFromAColumn) {
    FakeConsole c;
    c.SetColours(15, 1);
    InitialMenuRun(c, 5, 25, {{"F", "requency  "}, {"D", "escription  "}, {"C", "ancel"}});
    EXPECT_EQ(c.Text(5, 25, 30), "Frequency  Description  Cancel");
    // F stands at 25 and its 10 further characters fill 26 to 35, so D falls on 36; 12 more fill
    // 37 to 48, so C falls on 49. The next loop checks the first and last cell of each remainder.
    for (int col : {25, 36, 49}) EXPECT_EQ(c.screen.At(5, col).fg, 14) << col;
    for (int col : {26, 35, 37, 48, 50, 54}) EXPECT_EQ(c.screen.At(5, col).fg, 15) << col;
    EXPECT_EQ(c.screen.CursorRow(), 6);
    EXPECT_EQ(c.screen.CursorCol(), 1);
}

TEST(InitialMenu, EachChoiceAtItsOwnColumn) {
    FakeConsole c;
    c.SetColours(15, 1);
    InitialMenuSpread(c, 5, {{"F", "requency", 20}, {"D", "escription", 35}, {"Q", "uit edting", 52}});
    EXPECT_EQ(c.Text(5, 20, 9), "Frequency");
    EXPECT_EQ(c.Text(5, 35, 11), "Description");
    EXPECT_EQ(c.Text(5, 52, 11), "Quit edting");
    // Frequency ends at column 28 and Description starts at 35, so six cells between them stay
    // blank.
    EXPECT_EQ(c.Text(5, 29, 6), "      ");
    EXPECT_EQ(c.screen.At(5, 52).fg, 14);
    EXPECT_EQ(c.screen.At(5, 53).fg, 15);
    EXPECT_EQ(c.Row(6), std::string(80, ' ')); // each line end only moved the cursor
    EXPECT_EQ(c.screen.CursorRow(), 6);
}

TEST(BlankRow, EightyBlanksInTheColoursInForceThenTheNextRow) {
    FakeConsole c;
    c.SetCursor(3, 1);
    c.WriteText(std::string(80, 'x'));
    // Set after the row was filled, so the cells can have these colours only if BlankRow drew them
    // again.
    c.SetColours(15, 4);
    BlankRow(c, 3);
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(c.screen.At(3, col), (Cell{' ', 15, 4})) << col;
    // Row 4 and not 5: filling column 80 and ending the line move the cursor down once in all.
    EXPECT_EQ(c.screen.CursorRow(), 4);
    EXPECT_EQ(c.screen.CursorCol(), 1);
}

TEST(InvalidEntryNotice, ToneThenBlinkingNoticeThenWhiteAgain) {
    FakeConsole c;
    c.SetColours(14, 1);
    InvalidEntryNotice(c, 9, 30);
    EXPECT_EQ(c.tones, (std::vector<ToneRecord>{{600, 2}}));
    EXPECT_EQ(c.Text(9, 30, 13), "Invalid Entry");
    EXPECT_EQ(c.screen.At(9, 30), (Cell{'I', 30, 1}));
    EXPECT_EQ(c.screen.At(9, 42).fg, 30);
    // The caller's yellow is not restored; the notice leaves white behind.
    EXPECT_EQ(c.screen.Foreground(), 15);
    EXPECT_EQ(c.screen.CursorRow(), 10);
    EXPECT_EQ(c.screen.CursorCol(), 1);

    InvalidEntryNotice(c, 6, 20, "           Invalid Entry");
    EXPECT_EQ(c.Text(6, 20, 24), "           Invalid Entry");
    EXPECT_EQ(c.screen.At(6, 31).ch, 'I');
}

TEST(BusyNotice, ShowsAtOnceInBlinkingYellow) {
    FakeConsole c;
    c.SetColours(15, 1);
    int framesBefore = c.frames;
    BusyNotice(c, 5, 35, "Working...");
    EXPECT_EQ(c.frames, framesBefore + 1); // sent while the long step runs, not after it
    EXPECT_EQ(c.Text(5, 35, 10), "Working...");
    EXPECT_EQ(c.screen.At(5, 35), (Cell{'W', 30, 1}));
    EXPECT_EQ(c.screen.CursorRow(), 6);
}

TEST(ContinueOrCancel, ThreeRowsThenSpaceOrEsc) {
    FakeConsole c;
    c.SetColours(14, 1);
    c.Type("xy ");
    EXPECT_EQ(ContinueOrCancel(c, {10, 25}, {12, 24}, {14, 32}), ' ');
    EXPECT_EQ(c.Text(10, 25, 30), "Make sure the printer is ready");
    EXPECT_EQ(c.Text(12, 24, 31), "Press the space bar to continue");
    EXPECT_EQ(c.Text(14, 32, 15), "<ESC> to cancel");
    // White, although yellow was in force before the call.
    EXPECT_EQ(c.screen.At(14, 32).fg, 15);
    c.Esc();
    EXPECT_EQ(ContinueOrCancel(c, {10, 25}, {12, 24}, {14, 32}), '\x1b');
}

TEST(AnyKeyWait, TakesAWholeKeyOrdinaryOrExtended) {
    FakeConsole c;
    c.Press(Scan::F1).Type("a");
    AnyKeyWait(c);
    // Had the wait taken just the 0, this would return F1's scan code, 59.
    EXPECT_EQ(c.WaitKey(), 'a'); // the scan code went with its 0
}

TEST(TypedLine, AtThePositionGiven) {
    FakeConsole c;
    c.Line(" 12 ");
    EXPECT_EQ(TypedLine(c, 18, 20, "Minimum: "), " 12 ");
    EXPECT_EQ(c.Text(18, 20, 13), "Minimum:  12 ");
}

TEST(CentredColumn, RoundsHalvesToEvenAndNeverLeavesTheRow) {
    // The column is 40 less half the length, with the half rounded to even and the result held at
    // 1 or more. Length 5 gives 40 - 2 = 38, 7 gives 40 - 4 = 36, and 79 would give 0 and is
    // raised to 1.
    const std::pair<int, int> cases[] = {
        {0, 40},  {1, 40}, {2, 39}, {3, 38}, {5, 38}, {7, 36}, {18, 31},
        {42, 19}, {77, 2}, {78, 1}, {79, 1}, {80, 1}, {81, 1}, {255, 1},
    };
    for (auto [length, col] : cases) EXPECT_EQ(CentredColumn(length), col) << "length " << length;
}

TEST(HalfToEven, AnOddNumbersHalfGoesToTheEvenNeighbourOnBothSidesOfZero) {
    // Plain integer division would differ here, since it cuts towards zero: 3 / 2 is 1, but 1.5
    // goes to the even 2, while 2.5 goes down to 2.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 0},  {3, 2},   {4, 2},   {5, 2},  {7, 4},
                                         {49, 24}, {-1, 0}, {-3, -2}, {-5, -2}, {-6, -3}};
    for (auto [n, half] : cases) EXPECT_EQ(HalfToEven(n), half) << n;
}

} // namespace
} // namespace talvinor
