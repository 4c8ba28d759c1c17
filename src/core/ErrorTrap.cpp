/*
 * Turns a console failure into one of four recoveries, chosen by the kind of error and the entry
 * point in force. InstallTrap records that entry and routes the console's failures to ErrorTrap,
 * which walks the chain from there to its end. A handler that returns asks for a retry; the others
 * throw a control exception or end the program.
 */
#include "core/ErrorTrap.h"

#include "console/Prompts.h"
#include "core/ControlFlow.h"

#include <array>

namespace talvinor {

namespace {

// The order matters: an entry also covers those after it, but not those before. With PrinterTrap
// in force a missing file still reaches InstructionsMissing; with ColourTrap in force it is
// unhandled.
constexpr std::array<TrapEntry, 4> Chain = {TrapEntry::PrinterTrap, TrapEntry::InstructionsTrap,
                                            TrapEntry::ColourTrap, TrapEntry::PaletteTrap};

void PrinterNotReady(Program& p) {
    Console& c = p.console;
    Sound(c, Tones::PrinterNotReady);
    BlankRow(c, 2);
    WriteAt(c, 3, 25, Colour::BlinkingYellow, "    The printer is not ready!    ");
    WriteAt(c, 4, 25, Colour::White, "    Please check your printer    ");
    WriteAt(c, 5, 16, Colour::White, "Press the space bar to continue, <ESC> to cancel");
    if (ChoiceKey(c, " ", true) == ' ') return; // the failed line is printed again
    BlankRow(c, 5);
    throw ContinueAtMainScreenEntry{};
}

void InstructionsMissing(Program& p) {
    MissingProgramNotice(
        p.console, {"                       Cannot find the file INSTRUCT.EXE!                       ",
                    "            INSTRUCT.EXE and TALVINOR.EXE must be in the same directory         ",
                    "              in order to get instructions from the opening screen.             ",
                    "                         Press any key to continue...                           "});
    throw ContinueAtOpeningScreen{};
}

[[noreturn]] void NoColours(Program& p) {
    Console& c = p.console;
    p.SaveOnStop = false; // this way out writes no file, also when a stop comes meanwhile
    c.Beep();
    c.WriteText("Sorry, you must have CGA to run this program.", true);
    c.WriteText("Press any key to return to DOS", true);
    AnyKeyWait(c);
    c.ClearScreen();
    c.EndProgram(1);
}

[[noreturn]] void NoPalette(Program& p) {
    SetDisplayType(p.Settings, "CGA");
    throw ContinueAfterPaletteStep{};
}

} // namespace

void InstallTrap(Program& program, TrapEntry entry) {
    program.TrapInForce = entry;
    // The handler keeps a reference, so the program must outlive the console's use of it.
    program.console.ErrorHandler = [&program](ErrorKind kind) { ErrorTrap(program, kind); };
}

void ErrorTrap(Program& program, ErrorKind kind) {
    // An entry that is not in the chain, such as None, leaves start at 4, so no handler runs and
    // the error is thrown on.
    size_t start = 0;
    while (start < Chain.size() && Chain[start] != program.TrapInForce) ++start;
    for (size_t i = start; i < Chain.size(); ++i) {
        switch (Chain[i]) {
        case TrapEntry::PrinterTrap:
            if (kind == ErrorKind::PrinterDeviceFault || kind == ErrorKind::PrinterOutOfPaper)
                return PrinterNotReady(program);
            break;
        case TrapEntry::InstructionsTrap:
            if (kind == ErrorKind::FileNotFound) return InstructionsMissing(program);
            break;
        case TrapEntry::ColourTrap:
            if (kind == ErrorKind::IllegalFunctionCall) NoColours(program);
            break;
        // Reached with IllegalFunctionCall only when PaletteTrap itself is in force: from an
        // earlier entry, NoColours takes that error first and does not return.
        case TrapEntry::PaletteTrap:
            if (kind == ErrorKind::IllegalFunctionCall) NoPalette(program);
            break;
        case TrapEntry::None:
            break;
        }
    }
    throw UnhandledError{kind};
}

} // namespace talvinor
