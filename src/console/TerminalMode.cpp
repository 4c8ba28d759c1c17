// Raw mode and resizes: the terminal taken and given back, and the screen asked to be large
// enough before a frame is drawn.
#include "console/TerminalConsole.h"
#include "console/TerminalMode.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace talvinor {

namespace {

// What RestoreTerminal needs lives here, ready before any signal can ask for it.
struct termios g_saved;
volatile sig_atomic_t g_rawOn = 0;
char g_restoreBytes[160] = "\x1b[0m\x1b[?25h";
size_t g_restoreLength = std::strlen("\x1b[0m\x1b[?25h");
int g_wake[2] = {-1, -1};            // the window-change handler wakes the key wait through this pipe
volatile sig_atomic_t g_resized = 1; // the size is checked before the first frame
bool g_atExitRegistered = false;
struct sigaction g_previousWindowChange {}; // the handler found, put back at the end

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

} // namespace

namespace terminal {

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

void EnableRawMode() {
    if (g_rawOn) return;
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    struct termios raw = g_saved;
    // BRKINT: a break is a byte, not a SIGINT; ICRNL: Enter arrives as 13, as the program
    // expects, not turned into 10; INPCK, ISTRIP: all eight bits of a byte, for UTF-8 and Alt;
    // IXON: Ctrl+S and Ctrl+Q are keys, not flow control.
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    // OPOST: the frames' bytes go out as they are, a line feed not turned into CR LF.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8; // eight-bit characters
    // ECHO: the program draws what is typed; ICANON: each key at once, not a line at a time;
    // IEXTEN: Ctrl+V and Ctrl+O are keys; ISIG: Ctrl+C, Ctrl+Z and Ctrl+\ are keys, not signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1; // a read waits for one byte at least, with no timer
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
    g_rawOn = 1;
    if (!g_atExitRegistered) {
        std::atexit(RestoreAtExit);
        g_atExitRegistered = true;
    }
}

void SetRestoreBytes(const char* bytes) {
    if (std::strlen(bytes) >= sizeof g_restoreBytes) return; // the plain reset it has is better than none
    std::strcpy(g_restoreBytes, bytes);
    g_restoreLength = std::strlen(g_restoreBytes);
}

void WatchResizes() {
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnWindowChange;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // the key wait must wake up to repaint
    ::sigaction(SIGWINCH, &action, &g_previousWindowChange);
    g_resized = 1;
}

// Whoever watched the window's size before goes on doing so.
void StopWatchingResizes() { ::sigaction(SIGWINCH, &g_previousWindowChange, nullptr); }

bool ResizePending() { return g_resized != 0; }
void NoteResize() { g_resized = 1; }
void ClearResize() { g_resized = 0; }
int WakeFd() { return g_wake[0]; }

void DrainWakePipe() {
    char buffer[64];
    while (g_wake[0] >= 0 && ::read(g_wake[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace terminal

void RestoreTerminal() {
    if (!g_rawOn) return;
    g_rawOn = 0;
    terminal::WriteFully(STDOUT_FILENO, g_restoreBytes, g_restoreLength);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

void TerminalConsole::WaitUntilLargeEnough() {
    using namespace terminal;
    for (;;) {
        ClearResize();
        DrainWakePipe();
        struct winsize size {};
        bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
        if (known) renderer_.SetTerminalSize(size.ws_row, size.ws_col);
        if (!known || (size.ws_row >= Screen::Rows && size.ws_col >= Screen::Cols)) {
            // Whatever the terminal did with its old content on the resize, it is drawn anew;
            // a run killed in the middle of a scroll may have left the region narrowed.
            WriteOut(renderer_.Caps().ResetRegion() + "\x1b[0m\x1b[H\x1b[2J");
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
        while (!ResizePending()) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
            int n = ::poll(fds, WakeFd() >= 0 ? 2 : 1, -1);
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

} // namespace talvinor
