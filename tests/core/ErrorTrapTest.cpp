/*
 * Makes console calls fail and checks where the error trap takes the program: back into the failed
 * call, to another screen by an exception, or to its end. The usual order is to install an entry
 * point, queue the keys that the message will read, then make the failing call, because the
 * handler runs inside that call and a wait with no key left throws. A table pairs error kinds with
 * entry points, and the tests after it check each message's text, colours, tones and keys. The
 * last two run the whole start-up without installing a trap themselves.
 */
#include "core/ErrorTrap.h"

#include "app/Startup.h"
#include "console/Prompts.h"
#include "core/ControlFlow.h"
#include "support/KeyWaitScreens.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

using test::FakeProgram;

// Retry is the one outcome in which the failed call returns normally; the others are told apart by
// the type of the exception that leaves it.
enum class Outcome { Retry, MainScreenEntry, OpeningScreen, EndedNoColours, ContinueCga, Unhandled };

// Makes the console raise `kind` the way the program meets it: a refused colour change, a
// printer that fails one line, or a program to chain to that is not there.
void RaiseThroughConsole(FakeConsole& c, ErrorKind kind) {
    // A kind without a case here would raise nothing, and RaiseAndSee would then report it as
    // Retry.
    switch (kind) {
    case ErrorKind::IllegalFunctionCall:
        c.coloursAvailable = false;
        c.SetColours(Colour::White, Colour::Blue, 0);
        return;
    case ErrorKind::PrinterDeviceFault:
    case ErrorKind::PrinterOutOfPaper:
        // The fault reads as: after 0 good lines, fail with `kind`, 1 time. A single retry
        // therefore gets the line printed.
        c.printerFaults.push_back({0, kind, 1});
        c.PrinterWrite("line one");
        return;
    case ErrorKind::FileNotFound:
        c.ChainProgram("INSTRUCT.EXE");
        return;
    }
}

Outcome RaiseAndSee(FakeProgram& f, ErrorKind kind) {
    try {
        RaiseThroughConsole(f.console, kind);
        // Reached only when the console call came back, which for a printer fault means that the
        // handler asked for another try and the line went out.
        return Outcome::Retry;
    } catch (const ContinueAtMainScreenEntry&) {
        return Outcome::MainScreenEntry;
    } catch (const ContinueAtOpeningScreen&) {
        return Outcome::OpeningScreen;
    } catch (const ContinueAfterPaletteStep&) {
        return Outcome::ContinueCga;
    } catch (const ProgramEnded&) {
        return Outcome::EndedNoColours;
    } catch (const UnhandledError& e) {
        // The error must come through the chain with its own kind, not that of the last test it
        // was compared with.
        EXPECT_EQ(e.kind, kind);
        return Outcome::Unhandled;
    }
}

// One row of the table: E53 entering at PrinterTrap passes the printer test and matches at the
// instructions test, so OpeningScreen; entering at ColourTrap it is already past that test, so
// Unhandled.
struct ChainCase {
    TrapEntry entry;
    ErrorKind kind;
    Outcome outcome;
};

constexpr ErrorKind E5 = ErrorKind::IllegalFunctionCall, E25 = ErrorKind::PrinterDeviceFault,
                    E27 = ErrorKind::PrinterOutOfPaper, E53 = ErrorKind::FileNotFound;

// Each error kind entering at each entry point: the first test at or below the entry point
// that matches decides.
const ChainCase ChainCases[] = {
    {TrapEntry::PrinterTrap, E25, Outcome::Retry},
    {TrapEntry::PrinterTrap, E27, Outcome::Retry},
    {TrapEntry::PrinterTrap, E53, Outcome::OpeningScreen},
    {TrapEntry::PrinterTrap, E5, Outcome::EndedNoColours},
    {TrapEntry::InstructionsTrap, E25, Outcome::Unhandled},
    {TrapEntry::InstructionsTrap, E27, Outcome::Unhandled},
    {TrapEntry::InstructionsTrap, E53, Outcome::OpeningScreen},
    {TrapEntry::InstructionsTrap, E5, Outcome::EndedNoColours},
    {TrapEntry::ColourTrap, E25, Outcome::Unhandled},
    {TrapEntry::ColourTrap, E27, Outcome::Unhandled},
    {TrapEntry::ColourTrap, E53, Outcome::Unhandled},
    {TrapEntry::ColourTrap, E5, Outcome::EndedNoColours},
    {TrapEntry::PaletteTrap, E25, Outcome::Unhandled},
    {TrapEntry::PaletteTrap, E27, Outcome::Unhandled},
    {TrapEntry::PaletteTrap, E53, Outcome::Unhandled},
    {TrapEntry::PaletteTrap, E5, Outcome::ContinueCga},
    {TrapEntry::None, E25, Outcome::Unhandled},
    {TrapEntry::None, E27, Outcome::Unhandled},
    {TrapEntry::None, E53, Outcome::Unhandled},
    {TrapEntry::None, E5, Outcome::Unhandled},
};

TEST(ErrorTrap, EachKindAtEachEntryPointEndsInItsHandlerAndKeepsTheRest) {
    for (const auto& row : ChainCases) {
        SCOPED_TRACE(testing::Message()
                     << "entry " << static_cast<int>(row.entry) << ", error " << static_cast<int>(row.kind));
        // A new program for each row, so that no trap, fault or unread key carries over from the
        // row before.
        FakeProgram f;
        f.program.EntryTable = {MakeEntry(146.52f, "Calling"), MakeEntry(7.1f, "Forty metres")};
        f.program.CurrentEntry = 2;
        // Starts as EGA so that the change to CGA shows; the key character and palette slot set
        // below are marks that a handler resetting either would wipe out.
        SetDisplayType(f.program.Settings, "EGA");
        f.program.Settings.KeyCharacters[0] = 'r';
        f.console.SetPaletteSlot(1, 9);
        const Palette palette = f.console.CurrentPalette();
        // Copied before the error is raised, as the handler may change the settings in place.
        const SettingsRecord before = f.program.Settings;
        if (row.entry != TrapEntry::None) InstallTrap(f.program, row.entry);
        // One space serves both kinds of wait: it is the retry key at the printer message, whose
        // fault lasts one attempt, and it counts as any key elsewhere.
        f.console.Type(" ");

        EXPECT_EQ(RaiseAndSee(f, row.kind), row.outcome);

        // Nothing is written by any handler, and only PaletteTrap changes anything: DisplayType.
        EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
        EXPECT_EQ(f.program.EntryCount(), 2);
        EXPECT_EQ(f.program.CurrentEntry, 2);
        EXPECT_EQ(f.console.CurrentPalette(), palette);
        // Handling an error does not disarm the trap: the same entry point is still in force for
        // the next one.
        EXPECT_EQ(f.program.TrapInForce, row.entry);
        SettingsRecord expected = before;
        if (row.outcome == Outcome::ContinueCga) SetDisplayType(expected, "CGA");
        // Comparing the whole record as bytes catches a change in any stored field, not just in
        // DisplayType.
        EXPECT_EQ(test::SettingsBytes(f.program.Settings), test::SettingsBytes(expected));
        if (row.outcome == Outcome::Retry) {
            EXPECT_EQ(f.console.printed, std::vector<std::string>{"line one"});
        }
    }
}

// The retry happens inside PrinterWrite, so the caller writes each line once and still gets all
// three in order.
TEST(ErrorTrap, PrinterNotReadyMessageRetriesOnSpaceUntilThePrinterIsReady) {
    FakeProgram f;
    InstallTrap(f.program, TrapEntry::PrinterTrap);
    f.console.SetColours(Colour::White, Colour::Blue, 0);
    // Lets "first" through, then fails "second" twice. The keys up to the first space answer the
    // first failure, and "a " answers the second.
    f.console.printerFaults.push_back({1, ErrorKind::PrinterOutOfPaper, 2});
    // Lower-case letters, Enter and extended keys do nothing at the message.
    f.console.Type("xq\r").Press(Scan::F1).Type(" ").Type("a ");

    f.console.PrinterWrite("first");
    f.console.PrinterWrite("second");
    f.console.PrinterWrite("third");

    EXPECT_EQ(f.console.printed, (std::vector<std::string>{"first", "second", "third"}));
    // One tone for each failed attempt; the keys ignored at the message sound nothing.
    EXPECT_EQ(f.console.tones, (std::vector<ToneRecord>{{600, 3}, {600, 3}}));
    EXPECT_TRUE(f.console.keys.empty());
    // The message is not wiped when the printer recovers, so it can be read from the final screen.
    const Screen& s = f.console.screen;
    EXPECT_EQ(f.console.Row(2), std::string(80, ' '));
    EXPECT_EQ(s.At(2, 1).bg, Colour::Blue);
    EXPECT_EQ(f.console.Text(3, 25, 33), "    The printer is not ready!    ");
    EXPECT_EQ(s.At(3, 30).fg, Colour::BlinkingYellow);
    EXPECT_EQ(s.At(3, 30).bg, Colour::Blue);
    EXPECT_EQ(f.console.Text(4, 25, 33), "    Please check your printer    ");
    EXPECT_EQ(s.At(4, 30).fg, Colour::White);
    EXPECT_EQ(f.console.Text(5, 16, 48), "Press the space bar to continue, <ESC> to cancel");
    EXPECT_EQ(s.At(5, 16).fg, Colour::White);
}

TEST(ErrorTrap, PrinterNotReadyEscBlanksRowFiveAndGoesToTheMainScreen) {
    FakeProgram f;
    InstallTrap(f.program, TrapEntry::PrinterTrap);
    f.console.SetColours(Colour::White, Colour::Blue, 0);
    // Five failures are queued but Esc leaves at the first, so the line is given up and not tried
    // again.
    f.console.printerFaults.push_back({0, ErrorKind::PrinterDeviceFault, 5});
    f.console.Type("n").Esc();

    EXPECT_THROW(f.console.PrinterWrite("never"), ContinueAtMainScreenEntry);
    EXPECT_TRUE(f.console.printed.empty());
    // Only the key prompt is blanked; the message on row 4 stays until something else draws over
    // it.
    EXPECT_EQ(f.console.Row(5), std::string(80, ' '));
    EXPECT_EQ(f.console.screen.At(5, 20).bg, Colour::Blue);
    EXPECT_EQ(f.console.Text(4, 25, 33), "    Please check your printer    ");
}

TEST(ErrorTrap, MissingInstructionsShowsSixRedRowsAndWaitsForAnyKey) {
    FakeProgram f;
    InstallTrap(f.program, TrapEntry::InstructionsTrap);
    f.console.Press(Scan::Down); // an extended key counts

    EXPECT_THROW(f.console.ChainProgram("INSTRUCT.EXE"), ContinueAtOpeningScreen);
    EXPECT_EQ(f.console.tones, (std::vector<ToneRecord>{{700, 3}}));
    EXPECT_TRUE(f.console.keys.empty());
    // Each row is a full 80 columns, so the comparison also proves that the red band reaches both
    // edges.
    const char* rows[] = {
        "                                                                                ",
        "                       Cannot find the file INSTRUCT.EXE!                       ",
        "            INSTRUCT.EXE and TALVINOR.EXE must be in the same directory         ",
        "              in order to get instructions from the opening screen.             ",
        "                         Press any key to continue...                           ",
        "                                                                                ",
    };
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(f.console.Row(7 + r), rows[r]);
        for (int col : {1, 40, 80}) {
            EXPECT_EQ(f.console.screen.At(7 + r, col).fg, Colour::Yellow);
            EXPECT_EQ(f.console.screen.At(7 + r, col).bg, Colour::Red);
        }
    }
    // Written without line breaks: nothing scrolled, and rows around stay as they were.
    EXPECT_EQ(f.console.screen.At(6, 1).bg, Colour::Black);
    // The band covers rows 7 to 12; a line break after the last full row would have moved the
    // screen and shown here.
    EXPECT_EQ(f.console.screen.At(13, 1).bg, Colour::Black);
    EXPECT_EQ(f.program.TrapInForce, TrapEntry::InstructionsTrap);
}

TEST(ErrorTrap, NoColoursWritesTwoLinesAtTheCursorInTheScreensColoursThenClearsAndEnds) {
    // The handler clears the screen before it ends the program, so the message can only be checked
    // on the copy kept at the key wait.
    test::KeyWaitProgram f;
    f.console.SetColours(Colour::LightGrey, Colour::Black, 0);
    f.console.SetCursor(4, 10);
    // Six characters from column 10 leave the cursor at column 16, where the message must begin: 6
    // + 45 characters make the 51 compared below.
    f.console.WriteText("before");
    InstallTrap(f.program, TrapEntry::ColourTrap);
    // Switched off only now, because the SetColours call above has to succeed to give the screen
    // its light grey on black.
    f.console.coloursAvailable = false;
    f.console.Type("z");

    try {
        f.console.SetColours(Colour::White, Colour::Blue, 0);
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_NE(ended.status, 0);
    }
    EXPECT_EQ(f.console.beeps, 1);
    ASSERT_EQ(f.console.atWaits.size(), 1u);
    const Screen& message = f.console.atWaits[0];
    EXPECT_EQ(message.Text(4, 10, 51), "beforeSorry, you must have CGA to run this program.");
    EXPECT_EQ(message.Text(5), "Press any key to return to DOS" + std::string(50, ' '));
    EXPECT_EQ(message.At(4, 16).fg, Colour::LightGrey);
    EXPECT_EQ(message.At(5, 1).bg, Colour::Black);
    // The second line ends with a line break too, which puts the cursor at the start of row 6.
    EXPECT_EQ(message.CursorRow(), 6);
    EXPECT_EQ(message.CursorCol(), 1);

    for (int row = 1; row <= 24; ++row) EXPECT_EQ(f.console.Row(row), std::string(80, ' '));
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

// The whole start-up on displays that lack colours or a palette.
TEST(ErrorTrap, StartUpWithoutColoursEndsOnTheMessageAndWritesNothing) {
    FakeProgram f;
    f.console.coloursAvailable = false;
    f.console.paletteAvailable = false;
    f.console.Type(" ");

    EXPECT_NE(RunProgram(f.program), 0);
    EXPECT_EQ(f.console.beeps, 1);
    // The single space was used up by the message, so start-up stopped there and asked for nothing
    // more.
    EXPECT_TRUE(f.console.keys.empty());
    EXPECT_EQ(f.console.Row(1), std::string(80, ' '));
    // TALVINOR.DAT is the empty file of the settings step; nothing was saved.
    EXPECT_EQ(test::ReadBytes(f.program.SettingsPath()), "");
    EXPECT_FALSE(std::filesystem::exists(f.program.EntriesPath()));
}

TEST(ErrorTrap, StartUpWithoutPaletteRunsAsCga) {
    FakeProgram f;
    f.console.paletteAvailable = false;
    f.console.Type(" ").Esc().Type("n"); // continue, leave, no back-up copy

    EXPECT_EQ(RunProgram(f.program), 0);
    EXPECT_FALSE(IsEga(f.program.Settings));
    // After the refused palette step the run continues as CGA and no palette change reaches the
    // console.
    EXPECT_TRUE(f.console.paletteChanges.empty());
    const std::string settings = test::ReadBytes(f.program.SettingsPath());
    ASSERT_EQ(settings.size(), 280u);
    // The display type takes the last three of the 280 bytes, offsets 277 to 279, so the CGA
    // fallback is saved on leaving as well as held in memory.
    EXPECT_EQ(settings.substr(277), "CGA");
    EXPECT_EQ(f.console.Text(5, 5, 1), "\xC9"); // the closing notice
}

} // namespace
} // namespace talvinor
