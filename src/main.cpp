#include "console/TerminalConsole.h"
#include "core/Program.h"
#include "core/Startup.h"

#include <cstdio>
#include <unistd.h>

int main() {
    using namespace talvinor;
    if (!::isatty(STDIN_FILENO)) {
        std::fputs("talvinor: standard input is not a terminal; run it in one.\n", stderr);
        return 1;
    }
    TerminalConsole console;
    Program program(console, ".");
    int status = RunProgram(program);
    RestoreTerminal();
    if (!program.FailureReport.empty()) std::fprintf(stderr, "%s\n", program.FailureReport.c_str());
    return status;
}
