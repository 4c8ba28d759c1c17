/*
 * Carries whole files between disk and memory for the shell commands, and reports trouble as a
 * returned value: an empty optional means success. The list itself goes through LoadEntries and
 * SaveEntries under a fixed name in the folder, while outside input is gathered from a descriptor
 * up to a size bound. Output goes straight to a stream or device, but a regular file is replaced
 * through ReplaceFile.
 */
#include "app/ListFiles.h"

#include "store/AtomicFile.h"
#include "store/EntryFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvinor {

namespace {

// The program's own data files, named as it names them.
constexpr const char* EntriesFileName = "TALVI.DAT";
constexpr const char* SettingsFileName = "TALVINOR.DAT";

FileError Failure(const std::string& file, int err) { return FileError{file, std::strerror(err)}; }

// One write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the other 6.
// An interrupted write is tried again.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> WhyNotFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return folder.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
    return std::nullopt;
}

// A folder without the file gives an empty list, not an error. lstat does not follow links, so a
// link that leads nowhere still counts as present and goes on to LoadEntries, as does a failure
// other than ENOENT.
std::optional<FileError> ReadListOf(const std::filesystem::path& folder, std::vector<FrequencyEntry>& list) {
    const std::filesystem::path file = folder / EntriesFileName;
    struct stat st {};
    // Reading must leave no TALVI.DAT behind where there was none.
    if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) {
        list.clear();
        return std::nullopt;
    }
    return LoadEntries(file, list);
}

std::optional<FileError> SaveListOf(const std::filesystem::path& folder, const std::vector<FrequencyEntry>& list) {
    return SaveEntries(folder / EntriesFileName, list);
}

// After an error `text` may hold the part read so far, so it is of use only when nothing is
// returned.
std::optional<FileError> ReadInput(const std::string& file, std::string& text) {
    const bool standard = file == StandardStream;
    const std::string name = standard ? "standard input" : file;
    int fd = standard ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure(name, errno);
    struct stat st {};
    // Opening a directory for reading succeeds, so it has to be turned away here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!standard) ::close(fd);
        return Failure(name, EISDIR);
    }
    text.clear();
    std::optional<FileError> error;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Failure(name, errno);
            break;
        }
        if (n == 0) break;
        // Checked before the append, so `text` never grows past the bound; an input of exactly 64
        // MB is still taken.
        if (text.size() + static_cast<size_t>(n) > LargestListFile) {
            error = FileError{name, "larger than " + std::to_string(LargestListFile >> 20) +
                                        " MB, which no list is: not read"};
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    // Standard input was not opened here and is left open.
    if (!standard) ::close(fd);
    return error;
}

std::optional<FileError> WriteOutput(const std::string& file, std::string_view bytes,
                                     const std::filesystem::path& listFolder) {
    if (file == StandardStream) {
        if (!WriteAll(STDOUT_FILENO, bytes)) return Failure("standard output", errno);
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path target = file;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        // A link is followed, so that a file kept elsewhere stays where it is kept.
        target = std::filesystem::canonical(file, error);
        if (error) return FileError{file, error.message()};
        if (S_ISDIR(st.st_mode)) return Failure(file, EISDIR);
        // A device or a pipe is written to as it is: there is nothing to replace.
        if (!S_ISREG(st.st_mode)) {
            int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return Failure(file, errno);
            const bool written = WriteAll(fd, bytes);
            // Kept before close, which may change errno.
            const int err = errno;
            ::close(fd);
            if (!written) return Failure(file, err);
            return std::nullopt;
        }
    }
    // Two tests, because each finds what the other cannot. Comparing resolved paths refuses the
    // name even where the data file does not exist yet, and sees through spellings such as
    // "x/../TALVI.DAT"; equivalent finds an existing data file under another name, such as a hard
    // link.
    for (const char* own : {EntriesFileName, SettingsFileName}) {
        const std::filesystem::path data = listFolder / own;
        if (std::filesystem::weakly_canonical(std::filesystem::absolute(target, error), error) ==
                std::filesystem::weakly_canonical(std::filesystem::absolute(data, error), error) ||
            std::filesystem::equivalent(target, data, error))
            return FileError{file, std::string("that is the list's own ") + own + ": not written over"};
    }
    // The error names the file as the user gave it, not the path a link led to.
    if (auto failed = ReplaceFile(target, bytes)) return FileError{file, failed->reason};
    return std::nullopt;
}

} // namespace talvinor
