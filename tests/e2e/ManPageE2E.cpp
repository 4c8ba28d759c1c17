// The manual page as built: clean for both man page checkers, and naming everything the
// command line offers, so that an option added to the program without a word in the page is
// caught here.
#include "support/CommandRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace talvinor::test {
namespace {

const std::string Page = TALVINOR_MAN_PAGE;

// The options and commands a --help text lists: "  -h,--help ...", "  --folder TEXT ...",
// and the names under "Subcommands:".
void ReadHelp(const std::string& help, std::set<std::string>& options, std::set<std::string>& commands) {
    std::istringstream lines(help);
    std::string line;
    bool inCommands = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != ' ') inCommands = line.rfind("Subcommands:", 0) == 0;
        const auto start = line.find_first_not_of(' ');
        if (start == 0 || start == std::string::npos) continue;
        const std::string first = line.substr(start, line.find(' ', start) - start);
        if (first[0] == '-') {
            std::istringstream names(first);
            std::string name;
            while (std::getline(names, name, ','))
                if (name.rfind("--", 0) == 0) options.insert(name);
        } else if (inCommands) {
            commands.insert(first);
        }
    }
}

TEST(ManPageE2E, MandocFindsNothingToWarnAbout) {
    const Outcome run = RunCommand({"mandoc", "-T", "lint", "-W", "warning", Page});
    ASSERT_GE(run.status, 0) << "mandoc did not end";
    // scdoc opens every paragraph with .PP, also right after a heading, where it is redundant
    // and dropped: that is how the generator writes, not a fault of the page.
    std::istringstream lines(run.out + run.err);
    std::string line, faults;
    while (std::getline(lines, line))
        if (line.find("skipping paragraph macro: PP") == std::string::npos) faults += line + "\n";
    EXPECT_EQ(faults, "");
    EXPECT_LE(run.status, 2) << run.out << run.err; // 3 and above: errors, or mandoc failed
}

TEST(ManPageE2E, ManShowsItWithoutWarnings) {
    const Outcome run =
        RunCommand({"man", "--warnings", "-l", Page},
                   {.folder = ".", .env = {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("THE INSTRUCTIONS PROGRAM"), std::string::npos);
}

TEST(ManPageE2E, NamesEveryOptionAndCommandOfTheCommandLine) {
    const std::string roff = ReadBytes(Page);
    ASSERT_FALSE(roff.empty());
    std::set<std::string> options, commands;
    for (const auto& program : {std::string(TALVINOR_BINARY), std::string(INSTRUCT_BINARY)}) {
        const Outcome run = RunCommand({program, "--help"});
        ASSERT_EQ(run.status, 0) << program;
        ReadHelp(run.out, options, commands);
    }
    for (const auto& command : std::set<std::string>(commands)) {
        const Outcome run = RunCommand({TALVINOR_BINARY, command, "--help"});
        ASSERT_EQ(run.status, 0) << command;
        ReadHelp(run.out, options, commands);
    }
    EXPECT_TRUE(options.count("--version")); // the reading of the help text works
    for (const auto& option : options)
        EXPECT_NE(roff.find("\\fB" + option + "\\fR"), std::string::npos)
            << option << " is not in the manual page";
    for (const auto& command : commands)
        EXPECT_NE(roff.find("\\fB" + command), std::string::npos) << command << " is not in the manual page";
}

} // namespace
} // namespace talvinor::test
