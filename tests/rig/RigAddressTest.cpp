// Where the receiver listens: HOST:PORT as the user gives it.

#include "rig/RigAddress.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

// An accepted address keeps the host without brackets, the port, and the whole text as given:
// [::1]:4532 yields ::1, 4532 and [::1]:4532.
TEST(RigAddress, HostAndPort) {
    struct Case {
        const char* text;
        std::optional<RigAddress> want;
    };
    // The port is plain digits from 1 to 65535. An IPv6 host needs its brackets, as in ::1:4532
    // nothing marks where the port begins. A blank or an escape character in the host is refused.
    const std::vector<Case> cases = {
        {"localhost:4532", RigAddress{"localhost", 4532, "localhost:4532"}},
        {"127.0.0.1:7356", RigAddress{"127.0.0.1", 7356, "127.0.0.1:7356"}},
        {"[::1]:4532", RigAddress{"::1", 4532, "[::1]:4532"}},
        {"rig.example:1", RigAddress{"rig.example", 1, "rig.example:1"}},
        {"h:65535", RigAddress{"h", 65535, "h:65535"}},
        {"localhost", std::nullopt},
        {"localhost:", std::nullopt},
        {":4532", std::nullopt},
        {"[]:4532", std::nullopt},
        {"::1:4532", std::nullopt},
        {"localhost:0", std::nullopt},
        {"localhost:65536", std::nullopt},
        {"localhost:+4532", std::nullopt},
        {"localhost:45x", std::nullopt},
        {"local host:4532", std::nullopt},
        {"local\x1b[2Jhost:4532", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        auto got = ParseRigAddress(c.text, why);
        EXPECT_EQ(got, c.want) << c.text;
        // A reason is given exactly when the text is refused, so it must stay empty on success.
        EXPECT_EQ(why.empty(), got.has_value()) << c.text;
    }
}

} // namespace
} // namespace talvinor::test
