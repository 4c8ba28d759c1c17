#pragma once
// What the store's file operations give back when they fail.

#include <string>

namespace talvinor {

// A file operation that failed: which file, and why, in plain words.
struct FileError {
    std::string file;
    std::string reason;
    std::string Message() const { return file + ": " + reason; }
};

} // namespace talvinor
