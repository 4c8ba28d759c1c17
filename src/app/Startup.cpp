#include "app/Startup.h"

#include "app/CommandLoop.h"
#include "app/ExitSequence.h"
#include "app/OpeningScreen.h"
#include "console/Prompts.h"
#include "core/ControlFlow.h"
#include "core/ErrorTrap.h"
#include "store/EntryFile.h"
#include "store/SettingsFile.h"

#include <string>

namespace talvinor {

namespace {

std::string ErrorWords(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::IllegalFunctionCall:
        return "the display refused an operation";
    case ErrorKind::PrinterDeviceFault:
        return "the printer reported a device fault";
    case ErrorKind::PrinterOutOfPaper:
        return "the printer is out of paper";
    case ErrorKind::FileNotFound:
        return "a program to start was not found";
    }
    return "an unknown device error";
}

void PaletteStep(Program& p) {
    InstallTrap(p, TrapEntry::PaletteTrap);
    try {
        ApplyStartupPalette(p);
    } catch (const ContinueAfterPaletteStep&) {
    }
}

void OpeningScreenStep(Program& p) {
    for (;;) {
        try {
            ShowOpeningScreen(p);
            return;
        } catch (const ContinueAtOpeningScreen&) {
        }
    }
}

// More entries than the program takes: the user is told, and the run ends through the
// exit sequence with the table as loaded.
void LimitScreen(Program& p) {
    Console& c = p.console;
    c.ClearScreen();
    c.WriteText("", true);
    c.WriteText("       There are 37,501 entries in TALVI.DAT!", true);
    c.WriteText("37,500 entries is the limit. Please archive TALVI.DAT and start over", true);
    c.WriteText("                          Press any key...", true);
    AnyKeyWait(c);
    c.ClearScreen();
    RunExitSequence(p);
}

int Run(Program& p) {
    p.EntryTable.clear();
    p.CurrentEntry = 0;

    if (auto error = LoadSettings(p.SettingsPath(), p.Settings)) {
        p.FailureReport = "Cannot start: " + error->Message();
        return 1;
    }
    PaletteStep(p);

    InstallTrap(p, TrapEntry::ColourTrap);
    p.console.SetColours(Colour::White, Colour::Blue, 0);
    p.console.ClearScreen();

    OpeningScreenStep(p);

    if (auto error = LoadEntries(p.EntriesPath(), p.EntryTable)) {
        p.FailureReport = "Cannot start: " + error->Message();
        return 1;
    }
    if (p.EntryCount() > EntryLimit) {
        LimitScreen(p);
        // Only a failed save comes back, after its notice; each file is whole, old or new.
        p.FailureReport =
            "TALVI.DAT holds more than 37,500 entries, and the files could not be saved on leaving";
        return 1;
    }

    for (;;) {
        try {
            MainScreenEntry(p);
            CommandLoop(p);
        } catch (const ContinueAtMainScreenEntry&) {
        }
    }
}

} // namespace

// A refusal goes to the trap in force (PaletteTrap at start-up), which records "CGA" and goes
// on after this step; so "EGA" is set only when every change went through.
void ApplyStartupPalette(Program& program) {
    Console& console = program.console;
    const auto& colours = program.Settings.PaletteColours;
    for (size_t i = 0; i < PaletteAttributes.size(); ++i)
        console.SetPaletteSlot(PaletteAttributes[i], colours[i]);
    // Attribute 2 at colour 0 marks a record that keeps the display's own palette.
    if (colours[1] == 0) console.ResetPalette();
    SetDisplayType(program.Settings, "EGA");
}

int RunProgram(Program& program) {
    try {
        return Run(program);
    } catch (const ProgramEnded& ended) {
        return ended.status;
    } catch (const UnhandledError& error) {
        program.FailureReport = "The program cannot go on: " + ErrorWords(error.kind) + " (error " +
                                std::to_string(static_cast<int>(error.kind)) + ")";
        return 1;
    }
}

} // namespace talvinor
