// INSTRUCT.EXE: the instructions of TALVINOR, page by page; Esc hands back to TALVINOR.
#include "HandBack.h"
#include "InstructionPages.h"
#include "InstructionsReader.h"
#include "app/BackupCopy.h"
#include "app/ChainProgram.h"
#include "app/CrashSignals.h"
#include "app/StopSignals.h"
#include "console/TerminalConsole.h"
#include "print/CupsPrinter.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

#ifndef TALVINOR_VERSION
#error "the build gives the version"
#endif

namespace {

// Options only say what this program is: it takes no arguments, so anything else is a usage
// error. Returns the exit status when the command line answered, nothing when the pages run.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
    CLI::App app{"INSTRUCT.EXE, the instructions of TALVINOR: every screen and key, page by page.\n"
                 "PgDn or Space turns to the next page, PgUp to the one before, and Esc starts\n"
                 "talvinor again at its opening screen. TALVINOR's opening screen runs it on Enter.",
                 "INSTRUCT.EXE"};
    app.set_version_flag("--version", std::string("INSTRUCT.EXE ") + TALVINOR_VERSION,
                         "Print the version and exit");
    app.footer("See talvinor(1).");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "INSTRUCT.EXE: " << e.what() << "\n"
                  << CLI::Formatter().make_usage(&app, "INSTRUCT.EXE") << std::flush;
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace talvinor;
    if (auto status = AnswerCommandLine(argc, argv)) return *status;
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
