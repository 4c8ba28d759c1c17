#include "rig/HostLookup.h"

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>

namespace talvinor {

struct PendingLookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<Endpoint> found;
};

namespace {

// nullopt: the text is not a numeric address and needs the name service.
std::optional<std::vector<Endpoint>> Resolve(const std::string& host, uint16_t port, bool numericOnly) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc == EAI_NONAME && numericOnly) return std::nullopt;
    std::vector<Endpoint> found;
    if (rc != 0) return found;
    for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Endpoint e;
        std::memcpy(&e.address, a->ai_addr, a->ai_addrlen);
        e.length = a->ai_addrlen;
        e.family = a->ai_family;
        found.push_back(e);
    }
    ::freeaddrinfo(list);
    return found;
}

void StartLookup(const std::shared_ptr<PendingLookup>& pending, std::string host, uint16_t port) {
    // The thread takes no signal: a stop or a window change must reach the thread that
    // waits for keys.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    auto finish = [pending](std::vector<Endpoint> found) {
        std::lock_guard lock(pending->mutex);
        pending->found = std::move(found);
        pending->done = true;
        pending->finished.notify_all();
    };
    try {
        std::thread([finish, host, port] { finish(*Resolve(host, port, false)); }).detach();
    } catch (const std::system_error&) {
        finish({}); // no thread to be had: as good as no such host, and said at once
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

} // namespace

std::optional<std::vector<Endpoint>> LookUpHost(HostLookup& lookup, const RigAddress& address,
                                                std::chrono::steady_clock::time_point deadline) {
    if (!lookup.pending) {
        if (auto numeric = Resolve(address.host, address.port, true)) return numeric;
        lookup.pending = std::make_shared<PendingLookup>();
        StartLookup(lookup.pending, address.host, address.port);
    }
    std::shared_ptr<PendingLookup> pending = lookup.pending;
    std::unique_lock lock(pending->mutex);
    if (!pending->finished.wait_until(lock, deadline, [&] { return pending->done; })) return std::nullopt;
    // Each connection looks the name up afresh: the host may have moved in the meantime.
    lookup.pending.reset();
    return std::move(pending->found);
}

} // namespace talvinor
