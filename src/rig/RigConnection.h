#pragma once
// The receiver's end of the rigctl protocol, as rigctld, gqrx and SDR++ speak it over TCP:
// "F <Hz>" sets the frequency and is answered "RPRT 0", or "RPRT" and a negative code when
// the receiver will not. The connection is opened when first needed and kept; one that broke
// is opened again at the next request. Every request, the connecting included, is over within
// its bound, whatever the other end does. Knows nothing of the screens.

#include "core/Receiver.h"
#include "rig/HostLookup.h"
#include "rig/RigAddress.h"

#include <chrono>
#include <cstdint>

namespace talvinor {

class RigConnection {
public:
    static constexpr std::chrono::milliseconds AnswerBound{1000};
    static constexpr size_t LongestAnswer = 256; // "RPRT -11" and its like are a dozen bytes

    explicit RigConnection(RigAddress address) : address_(std::move(address)) {}
    ~RigConnection() { Close(); }
    RigConnection(const RigConnection&) = delete;
    RigConnection& operator=(const RigConnection&) = delete;

    const RigAddress& Address() const { return address_; }
    bool IsOpen() const { return fd_ >= 0; }

    RigAnswer SetFrequency(int64_t hertz, std::chrono::milliseconds bound = AnswerBound);

private:
    using Clock = std::chrono::steady_clock;
    bool Open(Clock::time_point deadline);
    bool SendAll(std::string_view bytes, Clock::time_point deadline, RigOutcome& failure);
    RigAnswer ReadAnswer(Clock::time_point deadline);
    void DropIfStale();
    void Close();

    RigAddress address_;
    int fd_ = -1;
    HostLookup lookup_;
};

// The answer's line (without its line end) read as "RPRT n": the outcome and code.
RigAnswer ReadReport(std::string_view line);

// The program's link to the receiver behind `connection`, which must outlive it.
ReceiverLink LinkTo(RigConnection& connection);

} // namespace talvinor
