#pragma once
// Only one copy of the program works in a folder at a time. The folder itself is locked
// (flock on the directory), so no lock file is left behind, and the system lets go of the
// lock when the program ends in any way, a crash included.

#include <filesystem>
#include <optional>
#include <string>

namespace talvinor {

class FolderLock {
public:
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock& operator=(FolderLock&&) = delete;
    ~FolderLock();

private:
    int fd_;
};

// The lock, or nothing with the one-line reason in `whyNot` (another copy runs there, or the
// folder cannot be opened). The lock does not pass to a program chained to.
std::optional<FolderLock> LockFolder(const std::filesystem::path& folder, std::string& whyNot);

} // namespace talvinor
