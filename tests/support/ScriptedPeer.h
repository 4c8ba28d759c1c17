#pragma once
// A receiver's end of a TCP connection on 127.0.0.1 that does what a test tells it: answer each
// line it is sent, answer nothing, answer garbage or a line without end, close at once. It
// records every line and connection, and runs on a thread of its own until it is destroyed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvinor::test {

class ScriptedPeer {
public:
    // What to send back for a request line (without its line end); "" sends nothing.
    using Answer = std::function<std::string(const std::string& line)>;

    static Answer Always(std::string text) {
        return [text = std::move(text)](const std::string&) { return text; };
    }
    static Answer Silent() { return Always(""); }

    explicit ScriptedPeer(Answer answer, bool closeAtOnce = false);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int Connections() const { return connections_; }
    std::vector<std::string> Lines() const;
    // Closes every connection it holds, as a receiver that was switched off would.
    void DropConnections() { dropRequested_ = true; }

private:
    void Run();

    Answer answer_;
    bool closeAtOnce_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> dropRequested_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread thread_;
};

// A port on 127.0.0.1 where connections are refused: bound, so that nobody else takes it,
// and never listened on.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    uint16_t Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace talvinor::test
