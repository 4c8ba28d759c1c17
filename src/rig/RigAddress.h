#pragma once
// Where the receiver listens: HOST:PORT as the user gives it, "[::1]:4532" for an IPv6
// address. Knows nothing of the screens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

struct RigAddress {
    std::string host; // without the brackets of an IPv6 address
    uint16_t port = 0;
    std::string text; // as given, for the notices
    bool operator==(const RigAddress&) const = default;
};

// The address, or nothing with `why` saying what is wrong with the text.
std::optional<RigAddress> ParseRigAddress(std::string_view text, std::string& why);

} // namespace talvinor
