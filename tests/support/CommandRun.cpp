#include "support/CommandRun.h"

#include "support/TestSupport.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talvinor::test {

// The real program with `arguments`, standard input from `input`, in the folder `where`.
Outcome Talvinor(const std::vector<std::string>& arguments, const std::filesystem::path& where,
                 const std::string& input) {
    TempFolder capture;
    const std::string out = (capture / "out").string(), err = (capture / "err").string();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(where.c_str()) != 0) _exit(120);
        int in = open(input.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0) _exit(121);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv = {const_cast<char*>(TALVINOR_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TALVINOR_BINARY, argv.data());
        _exit(127);
    }
    Outcome run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "talvinor did not end";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}


} // namespace talvinor::test
