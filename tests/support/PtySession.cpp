#include "PtySession.h"

#include "console/Cp437.h"
#include "console/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" {
#include <vterm.h>
}

namespace talvinor::test {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

std::string KeyBytes(std::string_view name) {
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
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* state = nullptr;
    bool cursorVisible = true;
    std::string output;

    // Reads what the program wrote, waiting up to `wait`; false when nothing came.
    bool Pump(std::chrono::milliseconds wait) {
        if (eof) return false;
        pollfd p{master, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, wait.count())));
        if (n <= 0) return false;
        char buffer[8192];
        ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
            eof = true; // the program has closed the terminal: it has ended
            return false;
        }
        output.append(buffer, static_cast<size_t>(got));
        vterm_input_write(vt, buffer, static_cast<size_t>(got));
        vterm_screen_flush_damage(screen);
        return true;
    }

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

    VTermScreenCell CellAt(int row, int col) const {
        VTermScreenCell cell{};
        VTermPos pos{row - 1, col - 1};
        vterm_screen_get_cell(screen, pos, &cell);
        return cell;
    }

    Rgb Colour(VTermColor colour) const {
        // libvterm's colour cube is not the one terminals agree on (0, 95, 135, ... 255 and
        // the grey ramp 8, 18, ... 238): those are worked out here.
        if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx >= 16)
            return Xterm256Rgb(colour.indexed.idx);
        vterm_screen_convert_color_to_rgb(screen, &colour);
        return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
    }

    static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<State*>(user)->cursorVisible = value->boolean != 0;
        return 1;
    }

    static void Reply(const char* bytes, size_t length, void* user) {
        // What the terminal answers to the program's queries goes back as typed.
        auto* self = static_cast<State*>(user);
        while (length > 0) {
            ssize_t n = ::write(self->master, bytes, length);
            if (n <= 0) return;
            bytes += n;
            length -= static_cast<size_t>(n);
        }
    }
};

PtySession::PtySession(PtyOptions options) : state_(new State) {
    State& s = *state_;
    s.options = std::move(options);

    // Everything the child needs is made before the fork.
    std::map<std::string, std::string> env;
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
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(s.master, F_SETFL, ::fcntl(s.master, F_GETFL) | O_NONBLOCK);

    s.vt = vterm_new(s.options.rows, s.options.cols);
    vterm_set_utf8(s.vt, 1);
    vterm_output_set_callback(s.vt, &State::Reply, &s);
    s.screen = vterm_obtain_screen(s.vt);
    s.state = vterm_obtain_state(s.vt);
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, &State::SetTermProp, nullptr, nullptr, nullptr, nullptr,
    };
    vterm_screen_set_callbacks(s.screen, &callbacks, &s);
    // A terminal's usual default pen: light grey on black.
    VTermColor fg, bg;
    vterm_color_rgb(&fg, 0xAA, 0xAA, 0xAA);
    vterm_color_rgb(&bg, 0, 0, 0);
    vterm_state_set_default_colors(s.state, &fg, &bg);
    // The 16 ANSI colours as the classic text-mode palette that terminals such as the Linux
    // console use, so that a 16-colour screen reads as the display colours it stands for.
    constexpr int Ega[16] = {0, 4, 2, 20, 1, 5, 3, 7, 56, 60, 58, 62, 57, 61, 59, 63}; // ANSI order
    for (int i = 0; i < 16; ++i) {
        Rgb rgb = EgaRgb(Ega[i]);
        VTermColor c;
        vterm_color_rgb(&c, rgb.r, rgb.g, rgb.b);
        vterm_state_set_palette_color(s.state, i, &c);
    }
    vterm_screen_reset(s.screen, 1);
}

PtySession::~PtySession() {
    State& s = *state_;
    s.Reap(false);
    if (!s.exitStatus && s.pid > 0) {
        ::kill(s.pid, SIGTERM);
        auto until = Clock::now() + 2s;
        while (!s.exitStatus && Clock::now() < until) {
            s.Pump(10ms);
            s.Reap(false);
        }
        if (!s.exitStatus) {
            ::kill(s.pid, SIGKILL);
            s.Reap(true);
        }
    }
    if (s.master >= 0) ::close(s.master);
    if (s.vt) vterm_free(s.vt);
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
        while (state_->Pump(0ms)) {
        }
        if (condition()) return true;
        auto now = Clock::now();
        if (now >= until || state_->eof) return condition();
        state_->Pump(std::min<std::chrono::milliseconds>(
            50ms, std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

bool PtySession::WaitForText(int row, int col, std::string_view utf8, std::chrono::milliseconds timeout) {
    int cells =
        static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return WaitFor([&] { return Text(row, col, cells) == utf8; }, timeout);
}

bool PtySession::WaitForScreenContaining(std::string_view utf8, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return ScreenText().find(utf8) != std::string::npos; }, timeout);
}

void PtySession::Settle(std::chrono::milliseconds quiet) {
    auto until = Clock::now() + 10s; // a program that never stops writing does not hold a test forever
    while (Clock::now() < until && state_->Pump(quiet)) {
    }
}

std::string PtySession::RowText(int row) const { return Text(row, 1, state_->options.cols); }

std::string PtySession::Text(int row, int col, int length) const {
    std::string out;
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
    return ch == 0 || ch == 0xFFFFFFFF ? U' ' : static_cast<char32_t>(ch);
}

uint8_t PtySession::Cp437At(int row, int col) const { return UnicodeToCp437(Glyph(row, col)).value_or('?'); }

Rgb PtySession::Foreground(int row, int col) const {
    VTermScreenCell cell = state_->CellAt(row, col);
    return state_->Colour(cell.attrs.reverse ? cell.bg : cell.fg);
}

Rgb PtySession::Background(int row, int col) const {
    VTermScreenCell cell = state_->CellAt(row, col);
    return state_->Colour(cell.attrs.reverse ? cell.fg : cell.bg);
}

bool PtySession::Blinking(int row, int col) const { return state_->CellAt(row, col).attrs.blink != 0; }

int PtySession::CursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_->state, &pos);
    return pos.row + 1;
}

int PtySession::CursorCol() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_->state, &pos);
    return pos.col + 1;
}

bool PtySession::CursorVisible() const { return state_->cursorVisible; }

void PtySession::Resize(int rows, int cols) {
    State& s = *state_;
    while (s.Pump(0ms)) {
    }
    s.options.rows = rows;
    s.options.cols = cols;
    vterm_set_size(s.vt, rows, cols);
    vterm_screen_flush_damage(s.screen);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(s.master, TIOCSWINSZ, &size); // the kernel tells the program with SIGWINCH
}

pid_t PtySession::Pid() const { return state_->pid; }

void PtySession::Signal(int signalNumber) {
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
