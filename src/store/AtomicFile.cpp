#include "store/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace talvinor {

namespace {

// Starts with a dot and does not end in .DAT, so the back-up copy of TALVI*.DAT never takes
// a half-written save along.
constexpr const char* TemporaryPattern = ".talvinor-save-XXXXXX";
constexpr std::string_view TemporaryPrefix = ".talvinor-save-";

FileError ErrorFor(const std::filesystem::path& file, std::string reason) {
    return FileError{file.filename().string(), std::move(reason)};
}

FileError ErrnoError(const std::filesystem::path& file, int err) {
    return ErrorFor(file, std::strerror(err));
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A file or folder with no write bit at all was marked read-only by its owner; the superuser
// would be let through by the system, but the mark is what the user meant.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& p, const struct stat& st,
                                          const char* marked) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return std::string(marked);
    if (faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
}

std::optional<FileError> CheckFolderWritable(const std::filesystem::path& file) {
    std::filesystem::path folder = FolderOf(file);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return ErrnoError(file, errno);
    if (auto why = WhyNotWritable(folder, st, "The folder is read-only")) return ErrorFor(file, *why);
    return std::nullopt;
}

// After a rename or an unlink, the folder itself must reach the disk for the change to last.
std::optional<FileError> FlushFolder(const std::filesystem::path& file) {
    int fd = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrnoError(file, errno);
    int result = fsync(fd);
    int err = errno;
    close(fd);
    // Some file systems cannot flush a folder and say so; there is nothing more to do there.
    if (result != 0 && err != EINVAL && err != ENOTSUP) return ErrnoError(file, err);
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

std::optional<FileError> ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
    if (auto error = CheckFolderWritable(file)) return error;

    // The new file keeps the old one's permissions; a first save gets those of a plain create.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            if (auto why = WhyNotWritable(file, st, "The file is read-only")) return ErrorFor(file, *why);
            mode = st.st_mode & 07777;
        }
    } else if (errno != ENOENT) {
        return ErrnoError(file, errno);
    }

    std::string temporary = (FolderOf(file) / TemporaryPattern).string();
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoError(file, errno);

    auto fail = [&](int err) {
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        return std::optional<FileError>(ErrnoError(file, err));
    };

    if (fchmod(fd, mode) != 0) return fail(errno);
    if (!WriteAll(fd, bytes)) return fail(errno);
    if (fsync(fd) != 0) return fail(errno);
    int closed = close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (rename(temporary.c_str(), file.c_str()) != 0) return fail(errno);
    return FlushFolder(file);
}

std::optional<FileError> RemoveFile(const std::filesystem::path& file) {
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return ErrnoError(file, errno);
    }
    if (auto error = CheckFolderWritable(file)) return error;
    if (S_ISREG(st.st_mode))
        if (auto why = WhyNotWritable(file, st, "The file is read-only")) return ErrorFor(file, *why);
    if (unlink(file.c_str()) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return ErrnoError(file, errno);
    }
    return FlushFolder(file);
}

std::optional<FileError> ReadOrCreate(const std::filesystem::path& file,
                                      const std::function<std::span<char>(uint64_t length)>& bufferFor) {
    // Non-blocking, so that a pipe put in the file's place cannot hang the start.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = open(file.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoError(file, errno);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};

    struct stat st {};
    if (fstat(fd, &st) != 0) return ErrnoError(file, errno);
    if (S_ISDIR(st.st_mode)) return ErrnoError(file, EISDIR);
    if (!S_ISREG(st.st_mode)) return ErrorFor(file, "Not a plain file");

    std::span<char> buffer = bufferFor(static_cast<uint64_t>(st.st_size));
    size_t done = 0;
    while (done < buffer.size()) {
        ssize_t n = read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoError(file, errno);
        if (n == 0) break; // the file got shorter since fstat: the rest stays as it was
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

void RemoveLeftoverSaves(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = item.path().filename().string();
        if (name.size() == TemporaryPrefix.size() + 6 && name.starts_with(TemporaryPrefix) &&
            item.is_regular_file(ignored))
            std::filesystem::remove(item.path(), ignored);
    }
}

} // namespace talvinor
