// Reading keys: the terminal's bytes fed to the decoder, a wait that a resize or a signal
// cuts short, a terminal that went away handled as a hang-up, and frames held back while
// keys are already waiting.
#include "console/TerminalConsole.h"
#include "console/TerminalMode.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace talvinor {

bool TerminalConsole::InputWaiting() const {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

void TerminalConsole::PresentBeforeKey() {
    // Keys typed ahead come first: over a slow link a held key ends on the right screen
    // without the frames in between. Busy notices and tones still present at once.
    if (decoder_.HasKey() || InputWaiting()) {
        frameHeld_ = true;
        return;
    }
    Present();
}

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
    if (ResizePending() && !plain_) Present();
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
        // What was waiting made no whole key: the screen must not wait with it.
        if (frameHeld_ && !InputWaiting()) Present();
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

bool TerminalConsole::KeyArrives(std::chrono::milliseconds limit) {
    using Clock = KeyDecoder::Clock;
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        if (decoder_.HasKey()) return true;
        const Clock::time_point now = Clock::now();
        const auto settle = decoder_.Deadline();
        // A sequence half come at the end of the limit is still waited for: it is a key.
        if (now >= end && !settle) return false;
        Clock::time_point wake = now >= end ? *settle : settle ? std::min(end, *settle) : end;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
        if (!ReadInput(static_cast<int>(std::max<long long>(0, left.count())))) TerminalGone();
    }
}

} // namespace talvinor
