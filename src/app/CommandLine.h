#pragma once
// What talvinor is asked to do from the shell: run the screens on a folder's list (no
// command), or one of the commands that need no terminal. Parsing prints --help, --version
// and usage errors itself.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvinor {

// The screens, on the list in `folder`, as if started there.
struct ScreenOptions {
    std::filesystem::path folder = ".";
};

struct CommandLine {
    enum class Command { Screens };
    Command command = Command::Screens;
    ScreenOptions screens;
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
