// INSTRUCT.EXE: the instructions of TALVINOR, page by page; Esc hands back to TALVINOR.
#include "app/BackupCopy.h"
#include "app/ChainProgram.h"
#include "app/CrashSignals.h"
#include "app/StopSignals.h"
#include "console/TerminalConsole.h"
#include "HandBack.h"
#include "InstructionPages.h"
#include "InstructionsReader.h"
#include "print/CupsPrinter.h"

#include <cstdio>
#include <unistd.h>

int main() {
    using namespace talvinor;
    if (!::isatty(STDIN_FILENO)) {
        std::fputs("INSTRUCT.EXE: standard input is not a terminal; run it in one.\n", stderr);
        return 1;
    }
    InstallCrashHandlers(RestoreTerminal);
    InstallStopSignals();
    CupsPrinter printer;
    TerminalConsole console(printer, CarryOutCommand, ChainTo);
    // Nothing here is worth saving: a hang-up or SIGTERM only ends the reading.
    console.BeforeKeyWait = console.OnSignal = [&console] {
        if (const int signal = StopSignal()) console.EndProgram(128 + signal);
    };
    int status = 0;
    try {
        ReadInstructions(console, InstructionPages());
        HandBackToTalvinor(console);
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    RestoreTerminal();
    return status;
}
