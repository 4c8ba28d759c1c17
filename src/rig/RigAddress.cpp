/*
 * Cuts HOST:PORT in two and checks the host before the port; the first fault found sets `why` and
 * ends the parse, while a good address leaves `why` untouched.
 */
#include "rig/RigAddress.h"

#include <charconv>

namespace talvinor {

std::optional<RigAddress> ParseRigAddress(std::string_view text, std::string& why) {
    // The last colon, so that "[::1]:4532" gives "[::1]" and "4532"; a bare "::1" leaves ":" as
    // the host, which is refused below.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        why = "give the receiver as HOST:PORT, for instance localhost:4532";
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        // Without brackets nobody can tell where an IPv6 address ends and the port begins.
        why = "write an IPv6 address in brackets, as [::1]:4532";
        return std::nullopt;
    }
    if (host.empty()) {
        why = "the host is missing before the port";
        return std::nullopt;
    }
    for (char c : host) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '[' || c == ']' || c == '/') {
            why = "the host holds a character no host name has";
            return std::nullopt;
        }
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so "4532x" fails on `end`; the
    // range check keeps the cast to uint16_t from losing bits.
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 1 ||
        value > 65535) {
        why = "the port must be a number from 1 to 65535";
        return std::nullopt;
    }
    return RigAddress{std::string(host), static_cast<uint16_t>(value), std::string(text)};
}

} // namespace talvinor
