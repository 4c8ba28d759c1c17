#pragma once
// The receiver that Enter on the main screen tunes, as the commands see it: where it is, and
// what became of a frequency sent to it in whole Hz. rig/ speaks the protocol; the program's
// start hands the connection in when a receiver was given.

#include <cstdint>
#include <functional>
#include <string>

namespace talvinor {

enum class RigOutcome {
    Tuned,
    Refused,    // RPRT with a code other than 0
    NoReceiver, // no such host, nobody listening, or no connection within the bound
    NoAnswer,   // connected, but no whole answer within the bound
    Closed,     // the other end closed the connection or reset it
    Unreadable, // an answer that is no RPRT line, or a line longer than any answer
};

struct RigAnswer {
    RigOutcome outcome = RigOutcome::NoReceiver;
    int code = 0; // the RPRT code
    bool operator==(const RigAnswer&) const = default;
};

struct ReceiverLink {
    std::string where;                                    // HOST:PORT as the user gave it
    std::function<RigAnswer(int64_t hertz)> SetFrequency; // empty: no receiver was given
    explicit operator bool() const { return static_cast<bool>(SetFrequency); }
};

} // namespace talvinor
