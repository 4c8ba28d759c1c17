#pragma once
// The addresses of the receiver's host, found within a deadline. A numeric address needs no
// lookup; a name is looked up on a thread of its own, so that a slow name server holds the
// screen no longer than the deadline. A lookup still running then goes on alone, and the
// next call waits for that one instead of starting another.

#include "rig/RigAddress.h"

#include <chrono>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <vector>

namespace talvinor {

struct Endpoint {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = 0;
};

struct PendingLookup; // a lookup that outlived the wait for it

struct HostLookup {
    std::shared_ptr<PendingLookup> pending;
};

// The host's endpoints (none: no such host), or nothing when the deadline came first.
std::optional<std::vector<Endpoint>> LookUpHost(HostLookup& lookup, const RigAddress& address,
                                                std::chrono::steady_clock::time_point deadline);

} // namespace talvinor
