// Reading keys: the terminal's bytes fed to the decoder, a wait that a resize or a signal
// cuts short, and a terminal that went away handled as a hang-up.
#include "console/TerminalConsole.h"
#include "console/TerminalMode.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace talvinor {

bool TerminalConsole::ReadInput(int timeoutMs) {
    using namespace terminal;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    int n = ::poll(fds, WakeFd() >= 0 ? 2 : 1, timeoutMs);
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
    if (ResizePending()) Present();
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

} // namespace talvinor
