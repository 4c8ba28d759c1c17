#pragma once
// A program run to its end as a shell runs it, without a terminal: arguments, standard input
// from a file, a folder to run in, a session of its own; its exit status and what it printed
// come back. For the tests of the commands, the install and the package.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace talvinor::test {

struct Outcome {
    int status = -1; // 128 + N when a signal N ended it; -1 when it was killed at the timeout
    std::string out;
    std::string err;
};

struct CommandOptions {
    std::filesystem::path folder = ".";
    // Set on top of this process's environment; an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env;
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    std::string input = "/dev/null";
};

// `command` is the program (looked for on the PATH when it has no slash) and its arguments.
Outcome RunCommand(const std::vector<std::string>& command, const CommandOptions& options = {});

// talvinor with `arguments`, in `where`. It must end within a minute.
Outcome Talvinor(const std::vector<std::string>& arguments, const std::filesystem::path& where,
                 const std::string& input = "/dev/null");

} // namespace talvinor::test
