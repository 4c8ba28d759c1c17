#pragma once
// A real rigctld driving Hamlib's dummy radio, on a free port of 127.0.0.1 for one test, and
// its frequency read back by Hamlib's own client, rigctl.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace talvinor::test {

class Rigctld {
public:
    Rigctld(); // throws when no rigctld would start and listen within a few seconds
    ~Rigctld();
    Rigctld(const Rigctld&) = delete;
    Rigctld& operator=(const Rigctld&) = delete;

    uint16_t Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // What `rigctl f` says the radio is tuned to, in Hz; nothing when it would not say.
    std::optional<int64_t> Frequency() const;

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

} // namespace talvinor::test
