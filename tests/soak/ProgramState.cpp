#include "ProgramState.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talvinor::soak {

namespace {

std::string ReadProc(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool WaitingForKey(pid_t pid) {
    // "nr arg1 ... arg6 sp pc" while the process is in a system call, "running" otherwise.
    std::istringstream fields(ReadProc(pid, "syscall"));
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 4) return false;
    constexpr const char* Poll = "7";
    constexpr const char* Ppoll = "271";
    if (words[0] == Poll) {
        if (words[3] == "0xffffffff" || words[3] == "0xffffffffffffffff") return true;
        // A notice that stays until a key or the end of its time polls the keyboard and the
        // wake-up pipe (two descriptors) far longer than a lone Esc is waited for.
        const unsigned long timeout = std::stoul(words[3], nullptr, 16);
        return words[2] == "0x2" && timeout > 500 && timeout <= 60'000;
    }
    if (words[0] == Ppoll) return words[3] == "0x0";
    return false;
}

std::optional<uint64_t> BytesRead(pid_t pid) {
    std::istringstream lines(ReadProc(pid, "io"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("rchar:", 0) == 0) return std::stoull(line.substr(6));
    return std::nullopt;
}

} // namespace talvinor::soak
