/*
 * Checks the opening screen: its layout, the keys it obeys or ignores, and the state it leaves
 * behind. Keys are queued on a fake console before the call, which then runs through without a
 * person at the keyboard. The console keeps a copy of the screen at each wait for a key, and the
 * layout tests read those copies because the screen has changed by the time the call is over.
 * Space returns to the caller, while Esc and a successful hand-over to INSTRUCT.EXE end in
 * ProgramEnded. The test of a missing INSTRUCT.EXE goes through RunProgram, as the notice and the
 * return to the opening screen span more than one showing.
 */
#include "app/OpeningScreen.h"

#include "app/Startup.h"
#include "console/Prompts.h"
#include "core/ErrorTrap.h"
#include "support/KeyWaitScreens.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

using test::KeyWaitProgram;

// The opening screen's regions, told apart by their background: the brown surround, the
// blue panel (columns 6-75, rows 3-23, whose top and bottom rows are half blocks on brown),
// and the red key box (columns 25-54, rows 13-19).
int ExpectedBackground(int row, int col) {
    // The key box lies inside the panel, so it has to be asked about first: row 15, column 30 is
    // red and column 10 of that row blue. Rows 3 and 23 fall through to brown because their half
    // blocks let the surround show.
    if (row >= 13 && row <= 19 && col >= 25 && col <= 54) return Colour::Red;
    if (row >= 4 && row <= 22 && col >= 6 && col <= 75) return Colour::Blue;
    return Colour::Brown;
}

TEST(OpeningScreen, EveryCellOfRowsOneToTwentyFourHasItsRegionsColours) {
    KeyWaitProgram f;
    f.console.Type(" ");
    ShowOpeningScreen(f.program);
    // One key must mean one wait. The copy is needed because Space clears the live screen before
    // the call returns.
    ASSERT_EQ(f.console.atWaits.size(), 1u);
    const Screen& s = f.console.atWaits[0];

    for (int row = 1; row <= 24; ++row) {
        for (int col = 1; col <= 80; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
            const Cell& cell = s.At(row, col);
            EXPECT_EQ(cell.bg, ExpectedBackground(row, col));
            const bool panelEdge = col >= 6 && col <= 75 && (row == 3 || row == 23);
            const bool panelSide = (col == 6 || col == 75) && row >= 4 && row <= 22;
            const bool boxEdge = col >= 25 && col <= 54 && (row == 13 || row == 19);
            const bool boxSide = (col == 25 || col == 54) && row >= 14 && row <= 18;
            // The edges include the corners, so they are tested before the sides. The corners of
            // the box are full blocks, whereas the panel's top and bottom rows are half blocks
            // from column 6 to 75.
            if (boxEdge) {
                const uint8_t half = row == 13 ? 0xDF : 0xDC;
                EXPECT_EQ(cell.ch, col == 25 || col == 54 ? 0xDB : half);
                EXPECT_EQ(cell.fg, Colour::Yellow);
            } else if (boxSide) {
                EXPECT_EQ(cell.ch, 0xDB);
                EXPECT_EQ(cell.fg, Colour::Yellow);
            } else if (panelEdge) {
                // Byte 0xDC fills the lower half of a cell and 0xDF the upper half, so the cyan on
                // rows 3 and 23 lies against the panel. The box has them the other way round, with
                // its yellow on the outer halves of rows 13 and 19.
                EXPECT_EQ(cell.ch, row == 3 ? 0xDC : 0xDF);
                EXPECT_EQ(cell.fg, Colour::Cyan);
            } else if (panelSide) {
                EXPECT_EQ(cell.ch, 0xDB);
                EXPECT_EQ(cell.fg, Colour::Cyan);
            } else if (cell.ch != ' ') {
                // Text: white in the panel, yellow in the key box; nothing on the brown.
                EXPECT_EQ(cell.fg, cell.bg == Colour::Red ? Colour::Yellow : Colour::White);
                EXPECT_NE(cell.bg, Colour::Brown);
            }
        }
    }
}

TEST(OpeningScreen, TitleAndKeyLegendStandWhereTheyBelong) {
    KeyWaitProgram f;
    f.console.Type(" ");
    ShowOpeningScreen(f.program);
    const Screen& s = f.console.atWaits.at(0);

    EXPECT_EQ(s.Text(5, 35, 8), "TALVINOR");
    EXPECT_EQ(s.Text(7, 25, 29), "A Radio Frequency Database by");
    EXPECT_EQ(s.Text(14, 27, 22), "<SPACE BAR>   Continue");
    EXPECT_EQ(s.Text(16, 27, 26), "  <ENTER>     Instructions");
    EXPECT_EQ(s.Text(18, 27, 25), "   <ESC>      Exit to DOS");
    // The author and address lines start at their columns and stay inside the panel.
    for (auto [row, col] : {std::pair{9, 31}, {10, 26}, {11, 25}, {21, 20}}) {
        // A blank just before the start column shows that the text begins there, and a blank in
        // column 74 keeps it off the panel's side in column 75.
        EXPECT_NE(s.At(row, col).ch, ' ') << "row " << row;
        EXPECT_EQ(s.At(row, col - 1).ch, ' ') << "row " << row;
        EXPECT_EQ(s.At(row, 74).ch, ' ') << "row " << row;
    }
    EXPECT_NE(s.Text(9, 31, 40).find("TALVINOR"), std::string::npos);
}

TEST(OpeningScreen, SpaceLeavesAClearedLightGreyOnBlackScreen) {
    KeyWaitProgram f;
    f.console.Type(" ");
    ShowOpeningScreen(f.program);

    // The colours in force are checked as well as the cells, since the next text printed would
    // take them.
    EXPECT_EQ(f.console.screen.Foreground(), Colour::LightGrey);
    EXPECT_EQ(f.console.screen.Background(), Colour::Black);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(f.console.Row(row), std::string(80, ' '));
        EXPECT_EQ(f.console.screen.At(row, 40).bg, Colour::Black);
    }
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

TEST(OpeningScreen, OtherKeysAreIgnoredWithoutASound) {
    KeyWaitProgram f;
    // Mixes letters, a tab, a backspace and a digit with extended keys, which arrive as scan
    // codes. The space after them is what ends the call.
    f.console.Type("ainq\t\b0").Press(Scan::F1).Press(Scan::F10).Press(Scan::Up).Press(Scan::PgDn);
    f.console.Type(" ");
    ShowOpeningScreen(f.program);

    // An empty queue shows that each key was read and dropped, not left for the next screen to
    // find.
    EXPECT_TRUE(f.console.keys.empty());
    EXPECT_TRUE(f.console.tones.empty());
    EXPECT_EQ(f.console.beeps, 0);
    EXPECT_TRUE(f.console.chained.empty());
    // The screen did not change while the keys were ignored.
    for (size_t i = 1; i < f.console.atWaits.size(); ++i)
        EXPECT_EQ(f.console.atWaits[i].Text(14, 27, 22), "<SPACE BAR>   Continue");
}

TEST(OpeningScreen, EnterArmsTheInstructionsTrapAndHandsOverToInstruct) {
    KeyWaitProgram f;
    f.console.chainTargetExists = true;
    // Another trap is put in force first, so that finding InstructionsTrap afterwards proves the
    // change was made by the Enter key.
    InstallTrap(f.program, TrapEntry::ColourTrap);
    f.console.Enter();

    EXPECT_THROW(ShowOpeningScreen(f.program), ProgramEnded);
    EXPECT_EQ(f.program.TrapInForce, TrapEntry::InstructionsTrap);
    // Comparing the whole list also rules out a second attempt.
    EXPECT_EQ(f.console.chained, std::vector<std::string>{"INSTRUCT.EXE"});
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

TEST(OpeningScreen, EnterWithoutInstructShowsTheNoticeThenTheOpeningScreenAgainEachTime) {
    KeyWaitProgram f;
    // Enter, a key at the notice, Enter again, an extended key at the notice, then Esc.
    f.console.Enter().Type("k").Enter().Press(Scan::Down).Esc();

    EXPECT_EQ(RunProgram(f.program), 0);
    EXPECT_EQ(f.console.chained, (std::vector<std::string>{"INSTRUCT.EXE", "INSTRUCT.EXE"}));
    // One tone for each notice; the opening screen itself adds none.
    EXPECT_EQ(f.console.tones, (std::vector<ToneRecord>{{700, 3}, {700, 3}}));

    // Waits: opening, notice, opening, notice (the 0 and the scan code of Down), opening.
    const auto& w = f.console.atWaits;
    ASSERT_EQ(w.size(), 5u);
    for (size_t i : {0u, 2u, 4u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i].Text(5, 35, 8), "TALVINOR");
        // Row 9 lies under the notice, so the same text as at the first wait means that it was
        // drawn again and not just left standing.
        EXPECT_EQ(w[i].Text(9, 31, 8), w[0].Text(9, 31, 8)); // drawn again in full
        EXPECT_EQ(w[i].At(9, 7).bg, Colour::Blue);
        EXPECT_EQ(w[i].At(12, 7).bg, Colour::Blue);
    }
    for (size_t i : {1u, 3u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i].Text(8, 24, 34), "Cannot find the file INSTRUCT.EXE!");
        // The notice reaches the left edge of the screen, where the opening screen has its brown
        // surround.
        EXPECT_EQ(w[i].At(12, 1).bg, Colour::Red);
        EXPECT_EQ(w[i].Text(5, 35, 8), "TALVINOR"); // the notice covers rows 7 to 12 only
    }
    // Then Esc: the closing notice, and neither data file written.
    EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), "");
    EXPECT_FALSE(std::filesystem::exists(f.program.EntriesPath()));
}

TEST(OpeningScreen, EscOnEgaPutsTheDefaultPaletteBackAndShowsTheClosingNotice) {
    KeyWaitProgram f;
    SetDisplayType(f.program.Settings, "EGA");
    // Moves one slot away from its default beforehand; otherwise the comparison below would pass
    // even if Esc reset nothing.
    f.console.SetPaletteSlot(1, 9);
    f.console.Esc();

    EXPECT_THROW(ShowOpeningScreen(f.program), ProgramEnded);
    EXPECT_EQ(f.console.CurrentPalette(), DefaultPalette);
    // Byte 0xC9 is the upper left corner of a double-line box, here the corner of the closing
    // notice.
    EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
    // Two cells outside the notice and the blank row 20 show that the opening screen was cleared
    // away before the notice was drawn.
    EXPECT_EQ(f.console.screen.At(1, 1).bg, Colour::Black);
    EXPECT_EQ(f.console.screen.At(20, 40).bg, Colour::Black);
    EXPECT_EQ(f.console.Row(20), std::string(80, ' '));
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

TEST(OpeningScreen, EscOnCgaLeavesThePaletteAlone) {
    KeyWaitProgram f;
    SetDisplayType(f.program.Settings, "CGA");
    f.console.paletteAvailable = false; // a reset would fail with error 5
    f.console.Esc();

    EXPECT_THROW(ShowOpeningScreen(f.program), ProgramEnded);
    // No palette change may be recorded on this display, yet the closing notice must appear just
    // as it does on EGA.
    EXPECT_TRUE(f.console.paletteChanges.empty());
    EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9");
}

} // namespace
} // namespace talvinor
