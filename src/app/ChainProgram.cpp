/*
 * Replaces the running process with the first candidate from ChainPlaces that is an executable
 * regular file; execv comes back only on failure, and the loop then tries the next place.
 */
#include "app/ChainProgram.h"

#include "app/ChainPlaces.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace talvinor {

namespace {

bool IsProgram(const std::filesystem::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

bool ChainTo(std::string_view programName, const std::function<void()>& handOver,
             const std::function<void()>& takeBack) {
    std::string name(programName);
    std::error_code error;
    // When this link cannot be read, self stays empty and ChainPlaces leaves out the places
    // derived from it.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self.clear();
    for (const auto& place : ChainPlaces(name, self)) {
        if (!IsProgram(place)) continue;
        handOver();
        char* argv[] = {name.data(), nullptr};
        ::execv(place.c_str(), argv);
        // It would not start after all: this program goes on as before.
        takeBack();
    }
    return false;
}

} // namespace talvinor
