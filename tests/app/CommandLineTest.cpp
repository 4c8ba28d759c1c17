// The command line's receiver: --rig HOST:PORT, or TALVINOR_RIG in the environment.

#include "app/CommandLine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

// The environment variable stands in for the option; the option wins over it. A command other
// than the screens takes no receiver, and pays no heed to the environment's.
TEST(RigCommandLine, OptionOrEnvironment) {
    struct Case {
        std::vector<std::string> args;
        const char* environment; // nullptr: unset
        int status;
        std::optional<std::string> rig;
        // The default lets the rows that succeed leave this out.
        std::string complaint = {}; // what standard error names, when the status is 2
    };
    // A faulty option is not made good by the environment: --rig localhost:0 with a valid
    // TALVINOR_RIG still gives status 2. The export row succeeds with port 99999 in the
    // environment, since that command does not look at the variable.
    const std::vector<Case> cases = {
        {{}, nullptr, 0, std::nullopt},
        {{}, "", 0, std::nullopt},
        {{"--rig", "localhost:4532"}, nullptr, 0, "localhost:4532"},
        {{"--rig=[::1]:7356", "data"}, nullptr, 0, "[::1]:7356"},
        {{}, "127.0.0.1:4532", 0, "127.0.0.1:4532"},
        {{"--rig", "localhost:4532"}, "127.0.0.1:7356", 0, "localhost:4532"},
        {{"--rig", "localhost"}, nullptr, 2, std::nullopt, "--rig: give the receiver as HOST:PORT"},
        {{}, "localhost:99999", 2, std::nullopt, "TALVINOR_RIG: the port must be a number from 1 to 65535"},
        {{"--rig", "localhost:0"}, "localhost:4532", 2, std::nullopt, "--rig: the port"},
        {{"--rig"}, nullptr, 2, std::nullopt, "--rig"},
        {{"export", "csv", "list.csv"}, "localhost:99999", 0, std::nullopt},
        {{"import", "list.csv"}, "127.0.0.1:4532", 0, std::nullopt},
        {{"--rig", "localhost:4532", "export", "csv", "list.csv"},
         nullptr,
         2,
         std::nullopt,
         "--rig is for the screens"},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& a : c.args) args += " " + a;
        SCOPED_TRACE(args + (c.environment ? std::string(", TALVINOR_RIG=") + c.environment : ""));
        // Each row sets or clears the variable itself, so nothing carries over from the row before
        // or from the shell that started the tests.
        if (c.environment)
            ::setenv("TALVINOR_RIG", c.environment, 1);
        else
            ::unsetenv("TALVINOR_RIG");
        // The capture spans the parse alone, so the text examined is what parsing wrote.
        testing::internal::CaptureStderr();
        ParsedCommandLine parsed = ParseCommandLine(c.args);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.status, c.status);
        // Standard error must be empty exactly when the status is 0: a silent failure and a
        // warning on success both fail here.
        EXPECT_EQ(errors.empty(), c.status == 0) << errors;
        if (c.status != 0) {
            // The complaint need only be the beginning of the message after the program's name, so
            // a row may give as little as "--rig".
            EXPECT_NE(errors.find("talvinor: " + c.complaint), std::string::npos) << errors;
        }
        if (c.status == 0) {
            // An assertion that stops the test, because the line is dereferenced next.
            ASSERT_TRUE(parsed.line);
            // The receiver is reduced to its text so that "none given" compares as nullopt.
            std::optional<std::string> rig;
            if (parsed.line->screens.rig) rig = parsed.line->screens.rig->text;
            EXPECT_EQ(rig, c.rig);
        }
    }
    ::unsetenv("TALVINOR_RIG");
}

TEST(RigCommandLine, HelpNamesTheOptionAndTheVariable) {
    // Help that was asked for goes to standard output with status 0, unlike the complaints above,
    // which go to standard error.
    testing::internal::CaptureStdout();
    ParsedCommandLine parsed = ParseCommandLine({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(parsed.status, 0);
    EXPECT_NE(help.find("--rig HOST:PORT"), std::string::npos) << help;
    EXPECT_NE(help.find("TALVINOR_RIG=HOST:PORT"), std::string::npos) << help;
}

} // namespace
} // namespace talvinor::test
