#include "app/OpeningScreen.h"

#include "app/ExitSequence.h"
#include "console/Prompts.h"
#include "core/ErrorTrap.h"

#include <string>

namespace talvinor {

namespace {

constexpr char FullBlock = '\xDB';
constexpr char LowerHalf = '\xDC';
constexpr char UpperHalf = '\xDF';

std::string Bar(char side, int inner) { return side + std::string(static_cast<size_t>(inner), ' ') + side; }

void DrawOpeningScreen(Console& c) {
    c.SetColours(Colour::White, Colour::Brown, 0);
    c.ClearScreen();

    // The blue panel with cyan sides, and its thin cyan top and bottom against the brown.
    c.SetColours(Colour::White, Colour::Blue, 0);
    c.SetColours(Colour::Cyan);
    for (int row = 3; row <= 23; ++row) WriteAt(c, row, 6, Bar(FullBlock, 68));
    c.SetColours(Colour::Cyan, Colour::Brown);
    WriteAt(c, 3, 6, std::string(70, LowerHalf));
    WriteAt(c, 23, 6, std::string(70, UpperHalf));

    c.SetColours(Colour::White, Colour::Blue, 0);
    WriteAt(c, 5, 35, "TALVINOR");
    WriteAt(c, 7, 25, "A Radio Frequency Database by");
    WriteAt(c, 9, 31, "The TALVINOR Project");
    WriteAt(c, 10, 26, "Home: the TALVINOR source tree");
    WriteAt(c, 11, 25, "Help: INSTRUCT.EXE and README.md");
    WriteAt(c, 21, 20, "Kept up by the TALVINOR Project, for listeners");

    // The red box of the key legend, framed in yellow.
    c.SetColours(Colour::Yellow, Colour::Red, 0);
    for (int row = 13; row <= 19; ++row) WriteAt(c, row, 25, Bar(FullBlock, 28));
    WriteAt(c, 13, 26, std::string(28, UpperHalf));
    WriteAt(c, 19, 26, std::string(28, LowerHalf));
    WriteAt(c, 14, 27, "<SPACE BAR>   Continue");
    WriteAt(c, 16, 27, "  <ENTER>     Instructions");
    WriteAt(c, 18, 27, "   <ESC>      Exit to DOS");
}

} // namespace

void ShowOpeningScreen(Program& program) {
    Console& c = program.console;
    DrawOpeningScreen(c);
    switch (ChoiceKey(c, " \r", true)) {
    case ' ':
        c.SetColours(Colour::LightGrey, Colour::Black, 0);
        c.ClearScreen();
        // Start-up loads the list next; from there on a stop request has something to save.
        program.SaveOnStop = true;
        return;
    case '\r':
        // When INSTRUCT.EXE is missing the trap reports it and start-up shows this screen again.
        InstallTrap(program, TrapEntry::InstructionsTrap);
        c.ChainProgram("INSTRUCT.EXE");
        return;
    default: // Esc
        if (IsEga(program.Settings)) c.ResetPalette();
        c.SetColours(Colour::LightGrey, Colour::Black, 0);
        c.ClearScreen();
        ShowClosingNotice(program);
    }
}

} // namespace talvinor
