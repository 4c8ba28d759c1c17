// The command line's receiver: --rig HOST:PORT, or TALVINOR_RIG in the environment.

#include "app/CommandLine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

// The environment variable stands in for the option; the option wins over it.
TEST(RigCommandLine, OptionOrEnvironment) {
    struct Case {
        std::vector<std::string> args;
        const char* environment; // nullptr: unset
        int status;
        std::optional<std::string> rig;
    };
    const std::vector<Case> cases = {
        {{}, nullptr, 0, std::nullopt},
        {{}, "", 0, std::nullopt},
        {{"--rig", "localhost:4532"}, nullptr, 0, "localhost:4532"},
        {{"--rig=[::1]:7356", "data"}, nullptr, 0, "[::1]:7356"},
        {{}, "127.0.0.1:4532", 0, "127.0.0.1:4532"},
        {{"--rig", "localhost:4532"}, "127.0.0.1:7356", 0, "localhost:4532"},
        {{"--rig", "localhost"}, nullptr, 2, std::nullopt},
        {{}, "localhost:99999", 2, std::nullopt},
        {{"--rig"}, nullptr, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment ? c.environment : "(no TALVINOR_RIG)");
        if (c.environment)
            ::setenv("TALVINOR_RIG", c.environment, 1);
        else
            ::unsetenv("TALVINOR_RIG");
        testing::internal::CaptureStderr();
        ParsedCommandLine parsed = ParseCommandLine(c.args);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.status, c.status);
        EXPECT_EQ(errors.empty(), c.status == 0) << errors;
        if (c.status == 0) {
            ASSERT_TRUE(parsed.line);
            std::optional<std::string> rig;
            if (parsed.line->screens.rig) rig = parsed.line->screens.rig->text;
            EXPECT_EQ(rig, c.rig);
        }
    }
    ::unsetenv("TALVINOR_RIG");
}

TEST(RigCommandLine, HelpNamesTheOptionAndTheVariable) {
    testing::internal::CaptureStdout();
    ParsedCommandLine parsed = ParseCommandLine({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(parsed.status, 0);
    EXPECT_NE(help.find("--rig HOST:PORT"), std::string::npos) << help;
    EXPECT_NE(help.find("TALVINOR_RIG=HOST:PORT"), std::string::npos) << help;
}

} // namespace
} // namespace talvinor::test
