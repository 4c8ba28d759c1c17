#include "console/TerminalConsole.h"
#include "core/CrashSignals.h"
#include "core/FolderLock.h"
#include "core/Program.h"
#include "core/Startup.h"
#include "core/StopSignals.h"
#include "store/AtomicFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main() {
    using namespace talvinor;
    if (!::isatty(STDIN_FILENO)) {
        std::fputs("talvinor: standard input is not a terminal; run it in one.\n", stderr);
        return 1;
    }
    std::string whyNot;
    auto lock = LockFolder(".", whyNot);
    if (!lock) {
        std::fprintf(stderr, "%s\n", whyNot.c_str());
        return 1;
    }
    RemoveLeftoverSaves(".");
    InstallCrashHandlers(RestoreTerminal);
    InstallStopSignals();
    TerminalConsole console;
    Program program(console, ".");
    console.BeforeKeyWait = console.OnSignal = StopCheck(program);
    int status = RunProgram(program);
    RestoreTerminal();
    if (!program.FailureReport.empty()) std::fprintf(stderr, "%s\n", program.FailureReport.c_str());
    return status;
}
