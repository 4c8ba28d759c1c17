#include "console/TerminalConsole.h"

#include "console/Cp437.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvinor {

namespace {

// What RestoreTerminal needs lives here, ready before any signal can ask for it.
struct termios g_saved;
volatile sig_atomic_t g_rawOn = 0;
char g_restoreBytes[64] = "\x1b[0m\x1b[?25h";
size_t g_restoreLength = std::strlen("\x1b[0m\x1b[?25h");
int g_wake[2] = {-1, -1};            // the window-change handler wakes the key wait through this pipe
volatile sig_atomic_t g_resized = 1; // the size is checked before the first frame
bool g_atExitRegistered = false;

void WriteFully(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return; // the terminal is gone: nobody is left to read it
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

extern "C" void OnWindowChange(int) {
    int saved = errno;
    g_resized = 1;
    if (g_wake[1] >= 0) {
        char byte = 'w';
        [[maybe_unused]] ssize_t ignored = ::write(g_wake[1], &byte, 1);
    }
    errno = saved;
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void EnableRawMode() {
    if (g_rawOn) return;
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    struct termios raw = g_saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
    g_rawOn = 1;
    if (!g_atExitRegistered) {
        std::atexit(RestoreAtExit);
        g_atExitRegistered = true;
    }
}

void DrainWakePipe() {
    char buffer[64];
    while (g_wake[0] >= 0 && ::read(g_wake[0], buffer, sizeof buffer) > 0) {
    }
}

std::string TerminfoString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool TerminfoFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::vector<KeyDecoder::KeyString> TerminfoKeys() {
    struct Named {
        const char* name;
        uint8_t scan;
    };
    static constexpr Named Names[] = {
        {"kcuu1", Scan::Up},   {"kcud1", Scan::Down}, {"kcub1", Scan::Left}, {"kcuf1", Scan::Right},
        {"khome", Scan::Home}, {"kend", Scan::End},   {"kpp", Scan::PgUp},   {"knp", Scan::PgDn},
        {"kich1", Scan::Ins},  {"kdch1", Scan::Del},  {"kf1", Scan::F1},     {"kf2", Scan::F2},
        {"kf3", Scan::F3},     {"kf4", Scan::F4},     {"kf5", Scan::F5},     {"kf6", Scan::F6},
        {"kf7", Scan::F7},     {"kf8", Scan::F8},     {"kf9", Scan::F9},     {"kf10", Scan::F10},
        {"kf11", Scan::F11},   {"kf12", Scan::F12},
    };
    std::vector<KeyDecoder::KeyString> keys;
    for (const auto& n : Names) {
        std::string bytes = TerminfoString(n.name);
        if (!bytes.empty()) keys.push_back({bytes, KeyEvent{true, n.scan}});
    }
    return keys;
}

struct TerminalDescription {
    ColourMode mode = ColourMode::None;
    std::vector<KeyDecoder::KeyString> keys;
    bool linuxConsole = false;
};

TerminalDescription DescribeTerminal() {
    TerminalDescription d;
    const char* term = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    bool haveEntry = false;
    int colours = -1;
    bool rgb = false;
    int error = 0;
    if (term != nullptr && *term != '\0' && setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
        haveEntry = true;
        colours = tigetnum(const_cast<char*>("colors"));
        rgb = TerminfoFlag("RGB") || TerminfoFlag("Tc");
        d.keys = TerminfoKeys();
    }
    d.mode = DetectColourMode(term, colorterm, haveEntry, colours, rgb);
    d.linuxConsole = term != nullptr && std::strcmp(term, "linux") == 0;
    return d;
}

// The one command the program gives: "copy TALVI*.DAT A:" (or B:). Gives the drive.
std::optional<char> BackupDrive(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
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
        if (::fnmatch(pattern, entry->d_name, 0) == 0 && ::stat(entry->d_name, &st) == 0 &&
            S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// What a command printed, made fit for the screen: its own line ends, no control bytes.
std::string ScreenText(const std::string& output) {
    std::string clean;
    for (char c : output) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\t')
            clean.push_back(' ');
        else if (c == '\n' || (b >= 32 && b != 127))
            clean.push_back(c);
    }
    return Utf8ToCp437(clean);
}

std::string RunMcopy(const std::vector<std::string>& files, char drive) {
    std::vector<std::string> args = {"mcopy", "-o"};
    for (const auto& f : files) args.push_back("./" + f); // never read as a drive or an option
    args.push_back(std::string(1, drive) + ":");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::string("The back-up copy could not start: ") + std::strerror(errno) + "\n";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, "mcopy", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        if (rc == ENOENT) return "The back-up copy needs mcopy (from mtools), which is not installed.\n";
        return std::string("The back-up copy could not start: ") + std::strerror(rc) + "\n";
    }
    std::string output;
    char buffer[4096];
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
    if (output.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        output = "The back-up copy failed.\n";
    return ScreenText(output);
}

bool IsProgram(const std::filesystem::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

void RestoreTerminal() {
    if (!g_rawOn) return;
    g_rawOn = 0;
    WriteFully(STDOUT_FILENO, g_restoreBytes, g_restoreLength);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

ColourMode DetectColourMode(const char* term, const char* colorterm, bool haveEntry, int terminfoColours,
                            bool terminfoRgb) {
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return ColourMode::None;
    // A described terminal with fewer than 8 colours has none worth the name.
    if (haveEntry && terminfoColours < 8) return ColourMode::None;
    if (colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourMode::TrueColour;
    if (!haveEntry) return ColourMode::None;
    if (terminfoRgb) return ColourMode::TrueColour;
    if (terminfoColours >= 256) return ColourMode::TwoFiftySix;
    return ColourMode::Sixteen;
}

TerminalConsole::TerminalConsole() {
    stackTop_ = static_cast<char*>(__builtin_frame_address(0));
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        stackSize_ = static_cast<size_t>(limit.rlim_cur);
    TerminalDescription d = DescribeTerminal();
    renderer_ = Renderer(d.mode);
    decoder_ = KeyDecoder(std::move(d.keys));
    linuxConsole_ = d.linuxConsole;
    if (linuxConsole_) { // the bell's pitch and length go back to the console's own
        std::strcpy(g_restoreBytes, "\x1b[0m\x1b[?25h\x1b[10]\x1b[11]");
        g_restoreLength = std::strlen(g_restoreBytes);
    }

    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnWindowChange;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // the key wait must wake up to repaint
    ::sigaction(SIGWINCH, &action, nullptr);
    g_resized = 1;
    EnableRawMode();
}

TerminalConsole::~TerminalConsole() {
    RestoreTerminal();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGWINCH, &action, nullptr);
}

void TerminalConsole::WriteOut(std::string_view bytes) {
    WriteFully(STDOUT_FILENO, bytes.data(), bytes.size());
}

void TerminalConsole::WaitUntilLargeEnough() {
    for (;;) {
        g_resized = 0;
        DrainWakePipe();
        struct winsize size {};
        bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
        if (!known || (size.ws_row >= Screen::Rows && size.ws_col >= Screen::Cols)) {
            // Whatever the terminal did with its old content on the resize, it is drawn anew.
            WriteOut("\x1b[0m\x1b[H\x1b[2J");
            renderer_.Invalidate();
            return;
        }
        char request[160];
        std::snprintf(
            request, sizeof request,
            "\x1b[0m\x1b[?25l\x1b[H\x1b[2JPlease make this terminal at least 80 x 25 (it is %d x %d).",
            size.ws_col, size.ws_row);
        WriteOut(request);
        renderer_.Invalidate();
        // Keys typed now are not meant for a screen nobody can see.
        while (!g_resized) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
            int n = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, -1);
            if (n < 0) {
                if (errno == EINTR && OnSignal) OnSignal();
                continue;
            }
            if (fds[0].revents != 0) {
                char buffer[256];
                ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) TerminalGone();
                decoder_.Reset();
            }
        }
    }
}

void TerminalConsole::Present() {
    if (g_resized) WaitUntilLargeEnough();
    frame_.clear();
    renderer_.Render(screen, palette_, cursorVisible, frame_);
    if (!frame_.empty()) WriteOut(frame_);
}

bool TerminalConsole::ReadInput(int timeoutMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    int n = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, timeoutMs);
    if (n < 0) {
        if (errno == EINTR && OnSignal) OnSignal();
    } else if (n > 0) {
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char buffer[4096];
            ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0)
                decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), KeyDecoder::Clock::now());
            else if (got == 0 || (errno != EINTR && errno != EAGAIN))
                return false;
        }
    }
    if (g_resized) Present();
    decoder_.Tick(KeyDecoder::Clock::now());
    return true;
}

void TerminalConsole::TerminalGone() {
    // Nobody can type any more: the hang-up is handled as the signal would be.
    ::raise(SIGHUP);
    if (OnSignal) OnSignal();
    throw ProgramEnded{128 + SIGHUP};
}

KeyEvent TerminalConsole::NextKey() {
    for (;;) {
        if (auto key = decoder_.Next()) return *key;
        int timeout = -1;
        if (auto deadline = decoder_.Deadline()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        if (!ReadInput(timeout)) TerminalGone();
    }
}

std::optional<KeyEvent> TerminalConsole::NextKeyNow() {
    if (auto key = decoder_.Next()) return key;
    if (!ReadInput(0)) TerminalGone();
    return decoder_.Next();
}

void TerminalConsole::Sound(int hertz, int ticks) {
    std::string bytes;
    if (linuxConsole_) {
        long ms = std::lround(ticks * 1000.0 / 18.2);
        bytes = "\x1b[10;" + std::to_string(std::max(hertz, 1)) + "]\x1b[11;" +
                std::to_string(std::max(ms, 1L)) + "]";
    }
    bytes += '\a';
    WriteOut(bytes);
}

void TerminalConsole::StandardBeep() { WriteOut(linuxConsole_ ? "\x1b[10]\x1b[11]\a" : "\a"); }

bool TerminalConsole::CanRemapPalette() const {
    return renderer_.Mode() == ColourMode::TrueColour || renderer_.Mode() == ColourMode::TwoFiftySix;
}

std::string CarryOutCommand(std::string_view commandLine) {
    auto drive = BackupDrive(commandLine);
    if (!drive)
        return "This program can run only its back-up copy, not \"" + std::string(commandLine) + "\".\n";
    std::vector<std::string> files = MatchingFiles("TALVI*.DAT");
    if (files.empty()) return "No file matches TALVI*.DAT.\n";
    return RunMcopy(files, *drive);
}

std::string TerminalConsole::Execute(std::string_view commandLine) { return CarryOutCommand(commandLine); }

bool TerminalConsole::Chain(std::string_view programName) {
    std::string name(programName);
    if (name.empty() || name.find('/') != std::string::npos) return false;
    std::vector<std::filesystem::path> places = {std::filesystem::path(".") / name};
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back(self.parent_path() / name);
    for (const auto& place : places) {
        if (!IsProgram(place)) continue;
        RestoreTerminal();
        char* argv[] = {name.data(), nullptr};
        ::execv(place.c_str(), argv);
        // It would not start after all: this program goes on as before.
        EnableRawMode();
        g_resized = 1;
    }
    return false;
}

std::string TerminalConsole::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

size_t TerminalConsole::FreeReserve() {
    auto* here = static_cast<char*>(__builtin_frame_address(0));
    size_t used = stackTop_ > here ? static_cast<size_t>(stackTop_ - here) : 0;
    return used >= stackSize_ ? 0 : stackSize_ - used;
}

void TerminalConsole::Finish(int /*status*/) { RestoreTerminal(); }

} // namespace talvinor
