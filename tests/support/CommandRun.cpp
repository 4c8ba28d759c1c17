/*
 * Runs a program in a child process, collects what it prints through two pipes and turns its wait
 * status into one number as a shell does. RunCommand reads both pipes until they close or the
 * deadline passes, kills the child's group in the second case, and reaps the child last. Talvinor
 * is the same run with the built binary and a minute's limit, and adds a test failure when the
 * status is still negative.
 */
#include "support/CommandRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace talvinor::test {

Outcome RunCommand(const std::vector<std::string>& command, const CommandOptions& options) {
    if (command.empty()) throw std::invalid_argument("no command");
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the spare pipe ends out of the program; the copies dup2 makes as 1 and 2
    // do not carry the flag.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        ::setsid(); // no controlling terminal, and a group of its own to end at the timeout
        // Opened before the chdir, so a relative input path is taken from the caller's folder and
        // not from options.folder.
        const int in = ::open(options.input.c_str(), O_RDONLY);
        if (in < 0) ::_exit(121);
        ::dup2(in, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (::chdir(options.folder.c_str()) != 0) ::_exit(120);
        for (const auto& [name, value] : options.env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open = 2;
    bool timedOut = false;
    // Both pipes are served in one loop: a program blocked on a full error pipe would never finish
    // its output.
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll passes over a negative descriptor, so the closed pipe can keep its place in
                // the array.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    // The minus sign addresses the whole group that setsid made, so processes the program started
    // end with it.
    if (timedOut) ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a timeout the status stays -1; decoded, the SIGKILL would read as 137, like a kill
    // from elsewhere.
    if (!timedOut) {
        if (WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            outcome.status = 128 + WTERMSIG(status);
    }
    return outcome;
}

Outcome Talvinor(const std::vector<std::string>& arguments, const std::filesystem::path& where,
                 const std::string& input) {
    std::vector<std::string> command = {TALVINOR_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Outcome run = RunCommand(
        command, {.folder = where, .env = {}, .timeout = std::chrono::seconds(60), .input = input});
    if (run.status < 0) ADD_FAILURE() << "talvinor did not end";
    return run;
}

} // namespace talvinor::test
