// The opening screen, the instructions program and a terminal without colours, as the built
// program shows them on a pseudo-terminal.

#include "console/EgaColour.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;

// The menu line gets ten seconds because the program may still be starting. The title is looked
// for only once that line is there, so one second is enough for it.
bool AtOpeningScreen(PtySession& s) {
    return s.WaitForText(14, 27, "<SPACE BAR>   Continue", 10s) && s.WaitForText(5, 35, "TALVINOR", 1s);
}

// The order of the tests matters, as the red box lies inside the blue one. Row 16, column 40
// passes both tests and must give Red; row 4, column 6 passes only the second; row 3, column 6
// passes neither and is Brown.
Rgb ExpectedBackground(int row, int col) {
    if (row >= 13 && row <= 19 && col >= 25 && col <= 54) return Red;
    if (row >= 4 && row <= 22 && col >= 6 && col <= 75) return Blue;
    return Brown;
}

TEST(TrapE2E, OpeningScreenCellsAndColoursOnTheTerminal) {
    TempFolder folder;
    auto s = Start(folder.path());
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();
    // The two texts waited for do not prove that the last cell has been drawn, so the output is
    // left to come to rest before every cell is compared.
    s->Settle(100ms);

    // ASSERT ends the test at the first wrong cell. With EXPECT a shifted box could print hundreds
    // of failures out of the 1920 cells.
    for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(s->Background(row, col), ExpectedBackground(row, col)) << row << "," << col;
    struct Glyph {
        int row, col;
        uint8_t ch;
        Rgb fg;
    };
    // In code page 437 0xDB is the full block, 0xDC the lower half and 0xDF the upper half. Rows 3
    // and 23 lie just outside the blue area, so half blocks there make the cyan edge reach half a
    // row beyond it.
    const Glyph glyphs[] = {{3, 6, 0xDC, Cyan},     {3, 75, 0xDC, Cyan},    {23, 40, 0xDF, Cyan},
                            {4, 6, 0xDB, Cyan},     {22, 75, 0xDB, Cyan},   {13, 25, 0xDB, Yellow},
                            {13, 26, 0xDF, Yellow}, {19, 53, 0xDC, Yellow}, {16, 54, 0xDB, Yellow},
                            {5, 35, 'T', White},    {7, 25, 'A', White},    {14, 41, 'C', Yellow}};
    for (const Glyph& g : glyphs) {
        EXPECT_EQ(s->Cp437At(g.row, g.col), g.ch) << g.row << "," << g.col;
        EXPECT_EQ(s->Foreground(g.row, g.col), g.fg) << g.row << "," << g.col;
    }
    EXPECT_EQ(s->Text(7, 25, 29), "A Radio Frequency Database by");
    EXPECT_EQ(s->Text(16, 27, 26), "  <ENTER>     Instructions");
    EXPECT_EQ(s->Text(18, 27, 25), "   <ESC>      Exit to DOS");

    s->Key("Space");
    EXPECT_TRUE(s->WaitForScreenContaining("<F1> Add", 10s)) << s->ScreenText();
}

TEST(TrapE2E, EscAtOnceInAnEmptyFolderEndsOnTheClosingNoticeAndLoadsNothing) {
    TempFolder folder;
    auto s = Start(folder.path());
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();
    s->Key("F1"); // ignored
    s->Send("x");
    // Gives the program time to act on the two keys. Read at once, the menu line would still be
    // there even if one of them had changed the screen.
    s->Settle(100ms);
    EXPECT_EQ(s->Text(14, 27, 22), "<SPACE BAR>   Continue");
    s->Key("Esc");

    // Waiting for the end comes first, so that the cells and the cursor read below are those the
    // program leaves behind.
    EXPECT_EQ(s->WaitExit(10s), 0);
    EXPECT_EQ(s->Cp437At(5, 5), 0xC9);
    EXPECT_EQ(s->Background(5, 40), Red);
    EXPECT_EQ(s->Background(20, 40), EgaRgb(0));
    EXPECT_EQ(s->CursorRow(), 17);
    EXPECT_EQ(s->CursorCol(), 1);
    // ASSERT, because file_size throws when the file is missing. Leaving from the opening screen
    // has created the data file but put nothing in it.
    ASSERT_TRUE(fs::exists(folder / "TALVINOR.DAT"));
    EXPECT_EQ(fs::file_size(folder / "TALVINOR.DAT"), 0u);
    EXPECT_FALSE(fs::exists(folder / "TALVI.DAT"));
}

TEST(TrapE2E, EnterWithoutInstructShowsTheNoticeThenTheOpeningScreenEachTime) {
    // A copy of the program with no INSTRUCT.EXE beside it, run from a folder without one.
    if (fs::exists(TALVINOR_CONFIGURED_INSTRUCT))
        GTEST_SKIP() << "this build's installation is on the machine: " << TALVINOR_CONFIGURED_INSTRUCT;
    TempFolder place;
    fs::create_directory(place / "bin");
    fs::create_directory(place / "data");
    fs::copy_file(TALVINOR_BINARY, place / "bin" / "talvinor");
    auto s = Start(place / "data", {}, (place / "bin" / "talvinor").string());
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();

    // The second pass shows that coming back from the notice leaves the opening screen able to
    // take Enter again.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        s->Key("Enter");
        ASSERT_TRUE(s->WaitForText(8, 24, "Cannot find the file INSTRUCT.EXE!")) << s->ScreenText();
        EXPECT_EQ(s->Background(7, 1), Red);
        EXPECT_EQ(s->Foreground(8, 30), Yellow);
        EXPECT_EQ(s->Text(11, 26, 28), "Press any key to continue...");
        EXPECT_EQ(s->Text(5, 35, 8), "TALVINOR"); // the rest of the opening screen stays
        s->Key("Down");
        // Row 8, column 30 lies under the text of the notice and belongs to the blue area, so its
        // turning Blue is the sign that the notice has gone. The title on row 5 could not tell, as
        // it stays throughout.
        ASSERT_TRUE(s->WaitFor([&] { return s->Background(8, 30) == Blue; })) << s->ScreenText();
        EXPECT_EQ(s->Cp437At(13, 25), 0xDB);
        EXPECT_EQ(s->Text(14, 27, 22), "<SPACE BAR>   Continue");
    }
    s->Key("Space");
    EXPECT_TRUE(s->WaitForScreenContaining("<F1> Add", 10s)) << s->ScreenText();
}

TEST(TrapE2E, EnterWithInstructShowsItsFirstPageAndEscBringsTheOpeningScreenBack) {
    TempFolder folder;
    auto s = Start(folder.path());
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();
    s->Key("Enter");
    ASSERT_TRUE(s->WaitForScreenContaining("Page 1 of", 10s)) << s->ScreenText();
    EXPECT_TRUE(s->WaitForScreenContaining("Welcome to TALVINOR", 1s)) << s->ScreenText();
    EXPECT_EQ(s->Background(10, 10), Blue);
    EXPECT_EQ(s->Cp437At(5, 3), 0xC9);
    s->Key("PgDn");
    ASSERT_TRUE(s->WaitForScreenContaining("Page 2 of", 5s)) << s->ScreenText();
    s->Key("Esc");

    // TALVINOR again, from the start: and it takes the folder again, the lock let go.
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();
    // Going on to the main screen makes the difference to the file: ended from the opening screen
    // it has 0 bytes, while here it holds 280 after leaving.
    ASSERT_TRUE(ReachMainScreen(*s));
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
    EXPECT_EQ(fs::file_size(folder / "TALVINOR.DAT"), 280u);
}

TEST(TrapE2E, TheInstructionsEndOnAStopRequestWithTheTerminalPutBack) {
    TempFolder folder;
    auto s = Start(folder.path());
    ASSERT_TRUE(AtOpeningScreen(*s)) << s->ScreenText();
    s->Key("Enter");
    ASSERT_TRUE(s->WaitForScreenContaining("Page 1 of", 10s)) << s->ScreenText();
    s->Signal(SIGTERM);
    // A shell reports 128 plus the signal number for a program ended by a signal, so SIGTERM,
    // which is 15, gives 143.
    EXPECT_EQ(s->WaitExit(10s), 128 + SIGTERM);
    EXPECT_TRUE(s->CursorVisible());
    // The main screen was never reached, so the data file is still as empty as after Esc on the
    // opening screen.
    EXPECT_EQ(fs::file_size(folder / "TALVINOR.DAT"), 0u);
}

// A terminal without colours, or one that cannot place the cursor, is sent the two lines as
// plain text and its own bell, nothing else: no escape sequence, no screen of blanks.
TEST(TrapE2E, AColourlessTerminalGetsTheMessageAsPlainLinesAndNothingIsWritten) {
    // The two names cover both reasons for refusing: a dumb terminal cannot place the cursor, and
    // a vt100 can but has no colours.
    for (const char* term : {"dumb", "vt100"}) {
        TempFolder folder;
        auto s = Start(folder.path(), {{"TERM", term}, {"COLORTERM", ""}});
        ASSERT_TRUE(s->WaitForScreenContaining("Press any key to return to DOS", 10s))
            << term << s->ScreenText();
        // Anything sent late has time to arrive, so the exact comparison below also catches output
        // that follows the message.
        s->Settle(300ms);
        EXPECT_TRUE(s->Running()) << term;
        const std::string message = "Sorry, you must have CGA to run this program.\r\n"
                                    "Press any key to return to DOS\r\n";
        EXPECT_EQ(s->Output(), "\a" + message) << term;
        s->Key("Space");

        const auto status = s->WaitExit(10s);
        // The status is empty if the program has not ended in time, so this must hold before it is
        // dereferenced.
        ASSERT_TRUE(status.has_value()) << term;
        EXPECT_NE(*status, 0) << term;
        EXPECT_EQ(s->Output(), "\a" + message) << term; // nor anything on the way out
        EXPECT_EQ(fs::file_size(folder / "TALVINOR.DAT"), 0u) << term;
        EXPECT_FALSE(fs::exists(folder / "TALVI.DAT")) << term;
    }
}

} // namespace
} // namespace talvinor::test
