/*
 * Runs a program on a pseudo-terminal and plays what it writes into a VirtualTerminal, so that a
 * test can press keys and look at cells. The program's output comes in through Pump alone, which
 * keeps the raw bytes and feeds the terminal. Nothing reads in the background: the screen moves on
 * only while a method that pumps is running, and the cell readers show it as the last one left it.
 * Reap does the same for the process, collecting its exit status once for WaitExit, Running,
 * Signal and the destructor.
 */
#include "PtySession.h"

#include "VirtualTerminal.h"

#include "console/Cp437.h"
#include "console/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


namespace talvinor::test {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// The sequences are those xterm sends, in keeping with the TERM the child gets. An unknown name
// throws, so a misspelt key fails the test instead of being typed as text.
std::string KeyBytes(std::string_view name) {
    // The transparent comparison, std::less<>, lets find take the string_view without making a
    // string of it.
    static const std::map<std::string, std::string, std::less<>> keys = {
        {"F1", "\x1bOP"},   {"F2", "\x1bOQ"},      {"F3", "\x1bOR"},    {"F4", "\x1bOS"},
        {"F5", "\x1b[15~"}, {"F6", "\x1b[17~"},    {"F7", "\x1b[18~"},  {"F8", "\x1b[19~"},
        {"F9", "\x1b[20~"}, {"F10", "\x1b[21~"},   {"F11", "\x1b[23~"}, {"F12", "\x1b[24~"},
        {"Up", "\x1b[A"},   {"Down", "\x1b[B"},    {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
        {"Home", "\x1b[H"}, {"End", "\x1b[F"},     {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
        {"Ins", "\x1b[2~"}, {"Del", "\x1b[3~"},    {"Enter", "\r"},     {"Esc", "\x1b"},
        {"Space", " "},     {"Backspace", "\x7f"}, {"Tab", "\t"},
    };
    auto it = keys.find(name);
    if (it == keys.end()) throw std::invalid_argument("no such key: " + std::string(name));
    return it->second;
}

struct PtySession::State {
    PtyOptions options;
    pid_t pid = -1;
    int master = -1;
    bool eof = false;
    std::optional<int> exitStatus;
    std::unique_ptr<VirtualTerminal> terminal;
    std::string output;

    // Reads what the program wrote, waiting up to `wait`; false when nothing came.
    bool Pump(std::chrono::milliseconds wait) {
        if (eof) return false;
        pollfd p{master, POLLIN, 0};
        // Clamped because a negative timeout would make poll wait without end.
        int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, wait.count())));
        if (n <= 0) return false;
        char buffer[8192];
        ssize_t got = ::read(master, buffer, sizeof buffer);
        // On Linux the master gives the error EIO, not a plain 0, once the last user of the other
        // side has closed it, so both count as the end.
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
            eof = true; // the program has closed the terminal: it has ended
            return false;
        }
        output.append(buffer, static_cast<size_t>(got));
        if (options.latin1) {
            std::string utf8;
            // Each byte is taken as a character of its own: 0xE9 reaches the terminal as C3 A9,
            // while output keeps the single byte.
            for (ssize_t i = 0; i < got; ++i) AppendUtf8(utf8, static_cast<uint8_t>(buffer[i]));
            terminal->Play(utf8);
        } else {
            terminal->Play(std::string_view(buffer, static_cast<size_t>(got)));
        }
        return true;
    }

    // With wait false this returns at once while the program runs, leaving exitStatus empty. Once
    // the status is collected the number may go to another process, so the first line stops a
    // second waitpid. An end by SIGTERM is stored as 128 + 15 = 143.
    void Reap(bool wait) {
        if (exitStatus || pid < 0) return;
        int status = 0;
        pid_t r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status))
                exitStatus = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                exitStatus = 128 + WTERMSIG(status);
        }
    }

    VTermScreenCell CellAt(int row, int col) const { return terminal->CellAt(row, col); }
    Rgb Colour(VTermColor colour) const { return terminal->Colour(colour); }

    // What the terminal answers to the program's queries goes back as typed.
    void Reply(std::string_view bytes) const {
        // Unlike Send, this does not pump when the terminal is full: it is the terminal's own
        // callback, and pumping would play new bytes into it in the middle of an answer. What
        // cannot be written is dropped.
        while (!bytes.empty()) {
            ssize_t n = ::write(master, bytes.data(), bytes.size());
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }
};

PtySession::PtySession(PtyOptions options) : state_(new State) {
    State& s = *state_;
    s.options = std::move(options);

    // Everything the child needs is made before the fork.
    std::map<std::string, std::string> env;
    // The environment starts empty and takes only PATH from this process, so other variables of
    // the user's cannot change a run. The session's options come last and can replace or remove
    // any of these values.
    if (const char* path = std::getenv("PATH"))
        env["PATH"] = path;
    else
        env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    env["HOME"] = s.options.folder.string();
    env["LANG"] = "C.UTF-8";
    env["TERM"] = "xterm-256color";
    env["COLORTERM"] = "truecolor";
    for (const auto& [name, value] : s.options.env) {
        if (value.empty())
            env.erase(name);
        else
            env[name] = value;
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers lead into the strings of envStrings, so that vector must be complete before
    // this loop; growing it later could move them. The same holds for argStrings.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {s.options.program};
    argStrings.insert(argStrings.end(), s.options.args.begin(), s.options.args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string folder = s.options.folder.string();

    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(s.options.rows);
    size.ws_col = static_cast<unsigned short>(s.options.cols);
    s.pid = ::forkpty(&s.master, nullptr, nullptr, &size);
    if (s.pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (s.pid == 0) {
        // Status 126 means that the folder could not be entered, 127 that the program could not be
        // started. execve does not search the PATH, so the program must be given as a path.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(s.master, F_SETFL, ::fcntl(s.master, F_GETFL) | O_NONBLOCK);

    s.terminal = std::make_unique<VirtualTerminal>(s.options.rows, s.options.cols);
    // The reference captured is to the State on the heap, not to a local, so it holds after the
    // constructor returns; State also owns the terminal that keeps the callback.
    s.terminal->OnReply([&s](std::string_view bytes) { s.Reply(bytes); });
    // A terminal's usual default pen: light grey on black.
    s.terminal->SetDefaultPen(Rgb{0xAA, 0xAA, 0xAA}, Rgb{0, 0, 0});
    s.terminal->Reset();
}

PtySession::~PtySession() {
    State& s = *state_;
    s.Reap(false);
    if (!s.exitStatus && s.pid > 0) {
        ::kill(s.pid, SIGTERM);
        // The program gets two seconds to end by itself after SIGTERM. Pumping meanwhile keeps it
        // from blocking on a full terminal while it writes its last output.
        auto until = Clock::now() + 2s;
        while (!s.exitStatus && Clock::now() < until) {
            s.Pump(10ms);
            s.Reap(false);
        }
        if (!s.exitStatus) {
            ::kill(s.pid, SIGKILL);
            // Waiting without a limit is possible here because SIGKILL can be neither caught nor
            // ignored.
            s.Reap(true);
        }
    }
    if (s.master >= 0) ::close(s.master);
    delete state_;
}

void PtySession::Send(std::string_view bytes) {
    State& s = *state_;
    while (!bytes.empty()) {
        ssize_t n = ::write(s.master, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            s.Pump(5ms); // the program may be waiting for us to read before it reads
        } else {
            return; // the program has gone
        }
    }
}

void PtySession::Key(std::string_view name) {
    Send(KeyBytes(name));
    // An Esc is told from the start of a sequence by a pause: give the program that pause,
    // so that the next key is not read as the rest of a sequence.
    if (name == "Esc") {
        // Pump returns early when output comes, so the loop goes on until the full 80 ms are over.
        // Rounding up keeps a rest of less than a millisecond from becoming a zero wait that
        // spins.
        auto until = Clock::now() + 80ms;
        while (Clock::now() < until)
            state_->Pump(std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()));
    }
}

void PtySession::TypeLine(std::string_view utf8) {
    Send(utf8);
    Send("\r");
}

bool PtySession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto until = Clock::now() + timeout;
    for (;;) {
        // All waiting output is played before the condition is asked, so it judges the newest
        // screen. It is asked at least once, even with a zero timeout, and once more at the
        // deadline or when the program has closed the terminal.
        while (state_->Pump(0ms)) {
        }
        if (condition()) return true;
        auto now = Clock::now();
        if (now >= until || state_->eof) return condition();
        // At most 50 ms at a time, so that a condition which depends on something other than
        // output is still asked again regularly.
        state_->Pump(std::min<std::chrono::milliseconds>(
            50ms, std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

bool PtySession::WaitForText(int row, int col, std::string_view utf8, std::chrono::milliseconds timeout) {
    // Counts characters, not bytes, by leaving out the UTF-8 continuation bytes (10xxxxxx): C3 A9
    // counts as one cell.
    int cells =
        static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return WaitFor([&] { return Text(row, col, cells) == utf8; }, timeout);
}

bool PtySession::WaitForScreenContaining(std::string_view utf8, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return ScreenText().find(utf8) != std::string::npos; }, timeout);
}

void PtySession::Settle(std::chrono::milliseconds quiet) {
    auto until = Clock::now() + 10s; // a program that never stops writing does not hold a test forever
    // Each Pump starts the quiet time afresh, so this ends at the first gap of that length, or at
    // once when the terminal is closed.
    while (Clock::now() < until && state_->Pump(quiet)) {
    }
}

std::string PtySession::RowText(int row) const { return Text(row, 1, state_->options.cols); }

std::string PtySession::Text(int row, int col, int length) const {
    std::string out;
    // Columns count from 1. A length that reaches past the right edge is cut there, so the result
    // can be shorter than asked for.
    for (int c = col; c < col + length && c <= state_->options.cols; ++c) AppendUtf8(out, Glyph(row, c));
    return out;
}

std::string PtySession::ScreenText() const {
    std::string out;
    for (int r = 1; r <= state_->options.rows; ++r) {
        if (r > 1) out.push_back('\n');
        out += RowText(r);
    }
    return out;
}

char32_t PtySession::Glyph(int row, int col) const {
    uint32_t ch = state_->CellAt(row, col).chars[0];
    // 0 is a cell with nothing written in it, and 0xFFFFFFFF is libvterm's mark for the second
    // half of a wide character. Both read as a blank, so each cell still gives one character.
    return ch == 0 || ch == 0xFFFFFFFF ? U' ' : static_cast<char32_t>(ch);
}

uint8_t PtySession::Cp437At(int row, int col) const { return UnicodeToCp437(Glyph(row, col)).value_or('?'); }

Rgb PtySession::Foreground(int row, int col) const {
    VTermScreenCell cell = state_->CellAt(row, col);
    // libvterm keeps reverse video as a flag beside the unswapped colours, so the swap is made
    // here and in Background to give the colours as seen.
    return state_->Colour(cell.attrs.reverse ? cell.bg : cell.fg);
}

Rgb PtySession::Background(int row, int col) const {
    VTermScreenCell cell = state_->CellAt(row, col);
    return state_->Colour(cell.attrs.reverse ? cell.fg : cell.bg);
}

bool PtySession::Blinking(int row, int col) const { return state_->CellAt(row, col).attrs.blink != 0; }

// The terminal counts rows and columns from 0, the session's methods from 1.
int PtySession::CursorRow() const { return state_->terminal->Cursor().row + 1; }

int PtySession::CursorCol() const { return state_->terminal->Cursor().col + 1; }

bool PtySession::CursorVisible() const { return state_->terminal->CursorVisible(); }

// Overwrites the screen with numbered rows, so it belongs after the checks of what the program
// drew. With 25 rows, the line feed at the bottom must leave "row 2." in row 1 and "row 25." in
// row 24; the reverse index at the top must then bring them to rows 2 and 25. A smaller region
// would leave one of them in place.
bool PtySession::ScrollRegionIsWhole() {
    State& s = *state_;
    const int rows = s.options.rows;
    // The full stop ends the number, so "row 2." cannot match the beginning of "row 25.".
    auto mark = [](int row) { return "row " + std::to_string(row) + "."; };
    std::string fill;
    for (int row = 1; row <= rows; ++row) fill += "\x1b[" + std::to_string(row) + "H\x1b[2K" + mark(row);
    s.terminal->Play(fill);
    // Up one: every row moves only when the region reaches from the first row to the last.
    s.terminal->Play("\x1b[" + std::to_string(rows) + "H\n");
    bool up = Text(1, 1, static_cast<int>(mark(2).size())) == mark(2) &&
              Text(rows - 1, 1, static_cast<int>(mark(rows).size())) == mark(rows);
    // And down one from the first row.
    s.terminal->Play("\x1b[H\x1bM");
    bool down = Text(2, 1, static_cast<int>(mark(2).size())) == mark(2) &&
                Text(rows, 1, static_cast<int>(mark(rows).size())) == mark(rows);
    return up && down;
}

void PtySession::Resize(int rows, int cols) {
    State& s = *state_;
    // Output already waiting was written for the old size, so it is played before the terminal
    // changes its shape.
    while (s.Pump(0ms)) {
    }
    s.options.rows = rows;
    s.options.cols = cols;
    s.terminal->Resize(rows, cols);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(s.master, TIOCSWINSZ, &size); // the kernel tells the program with SIGWINCH
}

pid_t PtySession::Pid() const { return state_->pid; }

void PtySession::Signal(int signalNumber) {
    // Reaping first notes a program that has already ended, so a signal is not sent to a number
    // that is no longer its own.
    state_->Reap(false);
    if (!state_->exitStatus) ::kill(state_->pid, signalNumber);
}

std::optional<int> PtySession::WaitExit(std::chrono::milliseconds timeout) {
    State& s = *state_;
    auto until = Clock::now() + timeout;
    for (;;) {
        s.Reap(false);
        if (s.exitStatus) break;
        if (Clock::now() >= until) return std::nullopt;
        // Reading keeps a program that writes its last frame from blocking on a full terminal.
        if (!s.Pump(10ms) && s.eof) std::this_thread::sleep_for(5ms);
    }
    // Output can still be waiting after the process has ended; it is played here so that the
    // screen and Output are complete when the status is returned.
    while (s.Pump(0ms)) {
    }
    return s.exitStatus;
}

bool PtySession::Running() {
    state_->Reap(false);
    return !state_->exitStatus;
}

const std::string& PtySession::Output() const { return state_->output; }

} // namespace talvinor::test
