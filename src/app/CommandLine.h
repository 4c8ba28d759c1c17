#pragma once
// What talvinor is asked to do from the shell: run the screens on a folder's list (no
// command), or one of the commands that need no terminal. Parsing prints --help, --version
// and usage errors itself.

#include "rig/RigAddress.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvinor {

// The screens, on the list in `folder`, as if started there.
struct ScreenOptions {
    std::filesystem::path folder = ".";
    std::optional<RigAddress> rig; // the receiver Enter tunes (--rig or TALVINOR_RIG)
};

// talvinor import: a list file's entries added to the folder's list.
struct ImportOptions {
    std::filesystem::path folder = ".";
    std::string file;                  // "-" for standard input
    std::optional<std::string> format; // gqrx, chirp, sdrpp, csv; told from the content when none
    std::optional<std::string> list;   // the list of a whole SDR++ configuration
    bool dryRun = false;
    bool quiet = false;
};

// talvinor export: the folder's list written whole in a format.
struct ExportOptions {
    std::filesystem::path folder = ".";
    std::string format;
    std::string file;                // "-" for standard output
    std::optional<std::string> mode; // one mode for every entry instead of the band's
    bool quiet = false;
};

struct CommandLine {
    enum class Command { Screens, Import, Export };
    Command command = Command::Screens;
    ScreenOptions screens;
    ImportOptions import;
    ExportOptions exportList;
};

// The parsed command line, or the exit status when parsing already answered (0 after
// --help or --version, 2 after a usage error, with its message on standard error).
struct ParsedCommandLine {
    std::optional<CommandLine> line;
    int status = 0;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string VersionText(); // "talvinor 1.0.0"

} // namespace talvinor
