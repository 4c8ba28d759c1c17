/*
 * Starts rigctld as a child process on a loopback port and asks it for its frequency through
 * rigctl, run as a second child. The constructor picks a port, spawns the daemon and tries to
 * connect until that succeeds, so a finished object has a port that took a connection. Frequency
 * collects the client's output through a pipe and parses it as one whole number.
 */
#include "support/Rigctld.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvinor::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The port is left 0 in the bind, so the kernel picks a free one, and getsockname reads back
// which. Closing the socket gives it up again for rigctld to bind.
uint16_t FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Runs a program with its output (standard output and error) to `out`, or to /dev/null.
pid_t Spawn(std::vector<std::string> args, int out) {
    // The pointers lead into the strings of args, which is taken by value so that they are
    // writable and live until the spawn has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        // The copy made by dup2 does not carry close-on-exec, so the child keeps its standard
        // output while the pipe's own descriptors close in it.
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // Errors are dropped even when `out` is given, so warnings cannot mix with the number that
    // Frequency parses.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(args[0] + " would not start (is libhamlib-utils installed?)");
    return pid;
}

// Does not block: waitpid gives 0 while the child runs, and its pid on the call that collects it.
bool Exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Asks with SIGTERM and looks every 10 ms; after 5 s it sends SIGKILL, which cannot be caught, so
// the blocking wait that follows ends.
void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (!Exited(pid)) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

Rigctld::Rigctld() {
    // A port found free may be taken before rigctld binds it: then another one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        pid_ = Spawn({"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)}, -1);
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            if (Exited(pid_)) break;
            if (Accepts(port_)) return;
            std::this_thread::sleep_for(20ms);
        }
        Stop(pid_);
    }
    pid_ = -1;
    throw std::runtime_error("rigctld did not listen on 127.0.0.1");
}

Rigctld::~Rigctld() {
    if (pid_ > 0) Stop(pid_);
}

std::optional<int64_t> Rigctld::Frequency() const {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    // The parent closes its write end right after this; while it held one, the read below would
    // not see the end of the output when rigctl exits.
    pid_t pid = Spawn({"rigctl", "-m", "2", "-r", Address(), "f"}, out[1]);
    ::close(out[1]);
    std::string text;
    const auto deadline = Clock::now() + 10s;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        // The 10 s cover the whole reply, not each poll. Time run out must end the loop here, as a
        // negative timeout would make poll wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    Stop(pid);
    try {
        size_t used = 0;
        const long long hz = std::stoll(text, &used);
        // Only blanks and line ends may follow the number: "145000000\n" gives 145000000, "14.5\n"
        // stops at the point and gives nothing, and text without a leading number makes stoll
        // throw.
        if (text.find_first_not_of(" \r\n", used) != std::string::npos) return std::nullopt;
        return hz;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace talvinor::test
