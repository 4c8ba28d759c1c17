// talvinor: the command line decides what runs; without a command, the screens run on a real
// terminal with the real devices handed to them here.
#include "app/BackupCopy.h"
#include "app/ChainProgram.h"
#include "app/CommandLine.h"
#include "app/CrashSignals.h"
#include "app/ExportCommand.h"
#include "app/FolderLock.h"
#include "app/ImportCommand.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "console/TerminalConsole.h"
#include "core/ExitStatus.h"
#include "core/Program.h"
#include "print/CupsPrinter.h"
#include "rig/RigConnection.h"
#include "store/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace talvinor;

// Everything the program does, from the chaining back from INSTRUCT.EXE to the back-up
// copy's pattern, works on the current folder, so a folder named on the command line is
// simply made current.
bool EnterFolder(const std::filesystem::path& folder) {
    if (folder == ".") return true;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        std::fprintf(stderr, "talvinor: %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "talvinor: %s is not a folder\n", folder.c_str());
        return false;
    }
    if (::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "talvinor: cannot enter %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

int RunScreens(const ScreenOptions& options) {
    if (!EnterFolder(options.folder)) return ExitFailure;
    if (!::isatty(STDIN_FILENO)) {
        std::fputs("talvinor: standard input is not a terminal; run it in one.\n", stderr);
        return ExitFailure;
    }
    std::string whyNot;
    auto lock = LockFolder(".", whyNot);
    if (!lock) {
        std::fprintf(stderr, "%s\n", whyNot.c_str());
        return ExitFailure;
    }
    RemoveLeftoverSaves(".");
    InstallCrashHandlers(RestoreTerminal);
    InstallStopSignals();
    CupsPrinter printer;
    TerminalConsole console(printer, CarryOutCommand, ChainTo);
    std::optional<RigConnection> rig;
    if (options.rig) rig.emplace(*options.rig);
    Program program(console, ".");
    if (rig) program.Receiver = LinkTo(*rig);
    console.BeforeKeyWait = console.OnSignal = StopCheck(program);
    int status = RunProgram(program);
    RestoreTerminal();
    if (!program.FailureReport.empty()) std::fprintf(stderr, "%s\n", program.FailureReport.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.line) return parsed.status;
    switch (parsed.line->command) {
    case CommandLine::Command::Screens:
        return RunScreens(parsed.line->screens);
    case CommandLine::Command::Import:
        return RunImport(parsed.line->import);
    case CommandLine::Command::Export:
        return RunExport(parsed.line->exportList);
    }
    return ExitFailure;
}
