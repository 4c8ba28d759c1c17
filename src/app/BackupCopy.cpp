/*
 * Carries out one fixed command by running mcopy as a child process. CarryOutCommand passes the
 * line through BackupDrive, which yields the drive letter or refuses; MatchingFiles then expands
 * the pattern, as no shell is there to do it, and RunMcopy starts the child and gathers what it
 * prints through a pipe. A refusal or an early failure comes back as a message with the outcome
 * false.
 */
#include "app/BackupCopy.h"

#include "console/Cp437.h"
#include "console/TerminalCharset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvinor {

namespace {

// The one command the program gives: "copy TALVI*.DAT A:" (or B:). Gives the drive.
std::optional<char> BackupDrive(std::string_view commandLine) {
    // Words are upper-cased and runs of spaces skipped, so "copy  talvi*.dat b:" is accepted too
    // and gives 'B'.
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no promised content, so it is emptied before the next word.
            word.clear();
        } else {
            word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    if (words.size() != 3 || words[0] != "COPY" || words[1] != "TALVI*.DAT") return std::nullopt;
    if (words[2] != "A:" && words[2] != "B:") return std::nullopt;
    return words[2][0];
}

// Files of the current folder matching the pattern, as a DOS copy would find them.
std::vector<std::string> MatchingFiles(const char* pattern) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) return names;
    while (dirent* entry = ::readdir(dir)) {
        struct stat st;
        // fnmatch without flags heeds case; TALVI.DAT and TALVINOR.DAT both match. stat follows
        // links, so a link to a regular file counts, while a folder does not.
        if (::fnmatch(pattern, entry->d_name, 0) == 0 && ::stat(entry->d_name, &st) == 0 &&
            S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// What a command printed, made fit for the screen: its own line ends, no control bytes, and
// its characters read in the locale's code set, as the terminal's are.
std::string ScreenText(const std::string& output) {
    std::string clean;
    for (char c : output) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\t')
            clean.push_back(' ');
        else if (c == '\n' || (b >= 32 && b != 127))
            clean.push_back(c);
    }
    const TerminalCharset& charset = CurrentTerminalCharset();
    if (charset.utf8) return Utf8ToCp437(clean);
    std::string text;
    // ASCII passes unchanged; a high byte is looked up from 0x80 on, so 0xE4 reads slot 100, and
    // one without an entry is dropped.
    for (char c : clean) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            text.push_back(c);
        else if (auto ch = charset.typedHigh[b - 0x80])
            text.push_back(static_cast<char>(*ch));
    }
    return text;
}

CommandOutcome RunMcopy(const std::vector<std::string>& files, char drive) {
    std::vector<std::string> args = {"mcopy", "-o"};
    for (const auto& f : files) args.push_back("./" + f); // never read as a drive or an option
    args.push_back(std::string(1, drive) + ":");
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {std::string("The back-up copy could not start: ") + std::strerror(errno) + "\n", false};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so the messages below go by
    // rc.
    int rc = ::posix_spawnp(&pid, "mcopy", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        if (rc == ENOENT) return {"The back-up copy needs mcopy (from mtools), which is not installed.\n", false};
        return {std::string("The back-up copy could not start: ") + std::strerror(rc) + "\n", false};
    }
    std::string output;
    char buffer[4096];
    // The read reaches end of file only when no write end is open, which is why the parent has
    // closed out[1] first. Waiting before reading could hang: a child facing a full pipe would
    // never exit.
    for (;;) {
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as a failure too.
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (output.empty() && !succeeded) output = "The back-up copy failed.\n";
    return {ScreenText(output), succeeded};
}

} // namespace

CommandOutcome CarryOutCommand(std::string_view commandLine) {
    auto drive = BackupDrive(commandLine);
    if (!drive)
        return {"This program can run only its back-up copy, not \"" + std::string(commandLine) + "\".\n", false};
    std::vector<std::string> files = MatchingFiles("TALVI*.DAT");
    if (files.empty()) return {"No file matches TALVI*.DAT.\n", false};
    return RunMcopy(files, *drive);
}

} // namespace talvinor
