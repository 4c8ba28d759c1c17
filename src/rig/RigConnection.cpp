#include "rig/RigConnection.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace talvinor {

namespace {

using Clock = std::chrono::steady_clock;

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // where it is missing, SO_NOSIGPIPE below keeps SIGPIPE away
#endif

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits for `events` on the socket until the deadline; a signal does not cut the wait short.
// The revents, or 0 when the deadline came first.
short WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0) return p.revents;
        if (n == 0 || errno != EINTR) {
            if (n == 0 && Clock::now() < deadline) continue; // poll's rounding woke it early
            return 0;
        }
    }
}

bool Connect(int fd, const Endpoint& e, Clock::time_point deadline) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&e.address), e.length) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (WaitFor(fd, POLLOUT, deadline) == 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

int OpenSocket(int family) {
#ifdef SOCK_NONBLOCK
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
#else
    int fd = ::socket(family, SOCK_STREAM, 0);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
#endif
    if (fd < 0) return fd;
#ifdef SO_NOSIGPIPE
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

} // namespace

RigAnswer ReadReport(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    constexpr std::string_view Report = "RPRT ";
    if (line.substr(0, Report.size()) != Report) return {RigOutcome::Unreadable};
    line.remove_prefix(Report.size());
    int code = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (line.empty() || error != std::errc{} || end != line.data() + line.size())
        return {RigOutcome::Unreadable};
    return {code == 0 ? RigOutcome::Tuned : RigOutcome::Refused, code};
}

void RigConnection::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Between requests the other end has nothing to say. A connection it closed, or one it
// still sends on (the rest of an answer given up on), is dropped, so that no old answer can
// be taken for the next one.
void RigConnection::DropIfStale() {
    if (fd_ < 0) return;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) != 0) Close();
}

bool RigConnection::Open(Clock::time_point deadline) {
    auto endpoints = LookUpHost(lookup_, address_, deadline);
    if (!endpoints) return false;
    for (const Endpoint& e : *endpoints) {
        int fd = OpenSocket(e.family);
        if (fd < 0) continue;
        if (Connect(fd, e, deadline)) {
            int on = 1; // the request is one short line, sent at once
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            fd_ = fd;
            return true;
        }
        ::close(fd);
        if (Clock::now() >= deadline) break;
    }
    return false;
}

bool RigConnection::SendAll(std::string_view bytes, Clock::time_point deadline, RigOutcome& failure) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(fd_, POLLOUT, deadline) == 0) {
                failure = RigOutcome::NoAnswer;
                return false;
            }
            continue;
        }
        failure = RigOutcome::Closed;
        return false;
    }
    return true;
}

RigAnswer RigConnection::ReadAnswer(Clock::time_point deadline) {
    std::string line;
    char buffer[LongestAnswer + 1];
    for (;;) {
        // Never more than the longest answer: a line without end is given up on, not read.
        const size_t room = LongestAnswer + 1 - line.size();
        ssize_t n = ::recv(fd_, buffer, room, 0);
        if (n > 0) {
            line.append(buffer, static_cast<size_t>(n));
            const size_t end = line.find('\n');
            if (end != std::string::npos) {
                // What follows the first line would be an answer to nothing; DropIfStale
                // sees to it before the next request.
                return ReadReport(std::string_view(line).substr(0, end));
            }
            if (line.size() > LongestAnswer) return {RigOutcome::Unreadable};
            continue;
        }
        if (n == 0) return {RigOutcome::Closed};
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return {RigOutcome::Closed};
        if (WaitFor(fd_, POLLIN, deadline) == 0) return {RigOutcome::NoAnswer};
    }
}

RigAnswer RigConnection::SetFrequency(int64_t hertz, std::chrono::milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    DropIfStale();
    if (fd_ < 0 && !Open(deadline)) return {RigOutcome::NoReceiver};

    const std::string request = "F " + std::to_string(hertz) + "\n";
    RigOutcome failure = RigOutcome::Closed;
    RigAnswer answer = SendAll(request, deadline, failure) ? ReadAnswer(deadline) : RigAnswer{failure};
    // After any answer but a report, nobody knows where the next one would begin.
    if (answer.outcome != RigOutcome::Tuned && answer.outcome != RigOutcome::Refused) Close();
    return answer;
}

ReceiverLink LinkTo(RigConnection& connection) {
    return {connection.Address().text,
            [&connection](int64_t hertz) { return connection.SetFrequency(hertz); }};
}

} // namespace talvinor
