#pragma once
// The built program run as a shell runs it: arguments, standard input from a file, a folder to
// run in; its exit status and what it printed come back.

#include <filesystem>
#include <string>
#include <vector>

namespace talvinor::test {

struct Outcome {
    int status = -1; // 128 + N when a signal N ended it
    std::string out;
    std::string err;
};

// talvinor with `arguments`, in `where`. It must end within a minute.
Outcome Talvinor(const std::vector<std::string>& arguments, const std::filesystem::path& where,
                 const std::string& input = "/dev/null");

} // namespace talvinor::test
