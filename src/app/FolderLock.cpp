#include "app/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace talvinor {

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

std::optional<FolderLock> LockFolder(const std::filesystem::path& folder, std::string& whyNot) {
    // Close-on-exec: the instructions program hands back by starting this program anew, and
    // that copy must find the folder free.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        whyNot = "TALVINOR cannot lock this folder: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    int result;
    do result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        close(fd);
        whyNot = err == EWOULDBLOCK ? "TALVINOR is already running in this folder."
                                    : "TALVINOR cannot lock this folder: " + std::string(std::strerror(err));
        return std::nullopt;
    }
    return FolderLock(fd);
}

} // namespace talvinor
