// Terminal input of any bytes: the keys are the same whether the bytes come in one read, in
// two at any point, or one at a time; and only keys of the program's key model come out.

#include "FuzzSupport.h"
#include "console/KeyDecoder.h"

#include <vector>

using namespace talvinor;
using namespace talvinor::fuzz;
using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

namespace {

// Key strings as terminal descriptions give them: an xterm's, and the Linux console's.
std::vector<KeyDecoder::KeyString> TerminalKeys(uint8_t which) {
    auto ext = [](uint8_t scan) { return KeyEvent{true, scan}; };
    switch (which % 3) {
    case 1:
        return {{"\x1bOA", ext(Scan::Up)},   {"\x1bOB", ext(Scan::Down)},  {"\x1bOP", ext(Scan::F1)},
                {"\x1b[15~", ext(Scan::F5)}, {"\x1b[24~", ext(Scan::F12)}, {"\x1bOH", ext(Scan::Home)},
                {"\x1b[3~", ext(Scan::Del)}, {"\x1b[1;2P", ext(Scan::F1)}};
    case 2:
        return {{"\x1b[[A", ext(Scan::F1)},
                {"\x1b[[E", ext(Scan::F5)},
                {"\x1b[1~", ext(Scan::Home)},
                {"\x1b[A", ext(Scan::Up)},
                {"\x1b[G", ext(Scan::End)}};
    default:
        return {};
    }
}

std::vector<KeyEvent> Drain(KeyDecoder& d) {
    std::vector<KeyEvent> keys;
    while (auto k = d.Next()) keys.push_back(*k);
    return keys;
}

// The bytes in reads that end at `cuts`, each read coming before the Esc wait is over; then
// long enough for every wait to end.
std::vector<KeyEvent> Decode(uint8_t which, std::string_view bytes, const std::vector<size_t>& cuts) {
    KeyDecoder d(TerminalKeys(which));
    Clock::time_point t{};
    size_t from = 0;
    std::vector<KeyEvent> keys;
    for (size_t cut : cuts) {
        d.Feed(bytes.substr(from, cut - from), t);
        t += 10ms;
        d.Tick(t); // not yet settled: the wait starts again with every read
        for (auto k : Drain(d)) keys.push_back(k);
        from = cut;
    }
    d.Feed(bytes.substr(from), t);
    d.Tick(t + 1s);
    Check(!d.Deadline(), "nothing waits once the wait is over");
    for (auto k : Drain(d)) keys.push_back(k);
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<KeyEvent> whole = Decode(which, bytes, {});
    for (const KeyEvent& key : whole) {
        if (key.extended) {
            Check(key.code != 0, "an extended key has a scan code");
        } else {
            // Character 0 is where an extended key starts, so no typed key may be it.
            Check(key.code != 0, "no ordinary key is character 0");
        }
    }
    for (size_t cut = 1; cut < bytes.size(); ++cut)
        Check(Decode(which, bytes, {cut}) == whole, "the same keys when the bytes come in two reads");
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < bytes.size(); ++cut) everyByte.push_back(cut);
    Check(Decode(which, bytes, everyByte) == whole, "the same keys when the bytes come one at a time");
    return 0;
}
