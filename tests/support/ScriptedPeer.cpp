/*
 * Plays a line-based TCP server on loopback from a single thread that polls its listener, its
 * clients and a stop pipe. Received bytes gather per client until a line is complete; the line is
 * recorded, passed to the answer function, and the reply queued and sent as the socket takes it.
 * The test's thread shares only the recorded lines, under a mutex, and two atomics: the connection
 * count and the drop request.
 */
#include "support/ScriptedPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace talvinor::test {

namespace {

uint16_t BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then tells which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

struct Client {
    int fd;
    std::string in;
    std::string out;
};

} // namespace

ScriptedPeer::ScriptedPeer(Answer answer, bool closeAtOnce)
    : answer_(std::move(answer)), closeAtOnce_(closeAtOnce) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    port_ = BindLoopback(listener_);
    ::listen(listener_, 16);
    if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // Started last, since Run uses the listener and the stop pipe. The socket listens already, so
    // a client may connect as soon as the constructor returns.
    thread_ = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
    char byte = 's';
    [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &byte, 1);
    // The byte in the pipe wakes the poll and ends Run. The descriptors may be closed only after
    // the join, as the thread polls them until then.
    thread_.join();
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
}

std::vector<std::string> ScriptedPeer::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void ScriptedPeer::Run() {
    std::vector<Client> clients;
    for (;;) {
        // Reads and clears the request in one step, so one made meanwhile is kept for the next
        // round. Nothing wakes the poll for it; the 20 ms timeout bounds the delay.
        if (dropRequested_.exchange(false)) {
            for (Client& c : clients) ::close(c.fd);
            clients.clear();
        }
        std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        // Client i sits at fds[i + 2]. POLLOUT is asked for only with output waiting, as an idle
        // socket is nearly always writable and the loop would spin.
        for (const Client& c : clients)
            fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), 20) < 0 && errno != EINTR) break;
        if (fds[0].revents != 0) break;
        for (size_t i = 0; i + 2 < fds.size(); ++i) {
            Client& c = clients[i];
            const short revents = fds[i + 2].revents;
            bool gone = false;
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.in.append(buffer, static_cast<size_t>(n));
                    // One read may hold several lines or part of one: "a\nb" yields "a" and keeps
                    // "b" for the next read. A '\r' before the line feed stays in the line.
                    for (size_t end; (end = c.in.find('\n')) != std::string::npos;) {
                        std::string line = c.in.substr(0, end);
                        c.in.erase(0, end + 1);
                        {
                            // Recorded before the answer goes out, so a client that has its reply
                            // finds the line in Lines(). The lock is released before answer_ runs,
                            // which may thus call Lines() itself.
                            std::lock_guard lock(mutex_);
                            lines_.push_back(line);
                        }
                        c.out += answer_(line);
                    }
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    gone = true;
                }
            }
            if (!gone && !c.out.empty()) {
                // May take only part of the output; the rest stays queued for a later round.
                // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would
                // end the test.
                ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                if (n > 0)
                    c.out.erase(0, static_cast<size_t>(n));
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    gone = true;
            }
            if (gone) {
                ::close(c.fd);
                // Only marked here and erased after the loop, because erasing now would shift the
                // clients against their entries in fds.
                c.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
        if (fds[1].revents & POLLIN) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                // Counted before the choice below, so connections closed at once count too.
                ++connections_;
                if (closeAtOnce_)
                    ::close(fd);
                else
                    clients.push_back({fd, {}, {}});
            }
        }
    }
    for (Client& c : clients) ::close(c.fd);
}

RefusingPort::RefusingPort() {
    // Kept open for the object's life, as closing it would release the port.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    port_ = BindLoopback(fd_);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

} // namespace talvinor::test
