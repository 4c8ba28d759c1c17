// The command line of both programs, run without a terminal as a script would: what each
// prints, its exit status, and that a refused folder leaves everything as it was.
#include "support/CommandRun.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;

// What the folder holds, name and bytes, to see that nothing was written.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> contents;
    // Paths are kept relative to the folder, and a directory is listed with a marker in place of
    // bytes, so a new empty directory shows up as surely as a new or changed file.
    for (const auto& item : fs::recursive_directory_iterator(folder))
        contents.emplace_back(fs::relative(item.path(), folder).string(),
                              item.is_regular_file() ? ReadBytes(item.path()) : "<folder>");
    // Directory iteration has no specified order, so two listings of an unchanged folder are sure
    // to compare equal only once sorted.
    std::sort(contents.begin(), contents.end());
    return contents;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1 and
// "a\nb\n" gives 2.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct CommandCase {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    // Compared exactly; a 2 also makes the test look for a usage line on standard error.
    int status;
    std::string outStart; // what standard output begins with ("" for nothing at all)
    std::string errStart; // the same for standard error
    int errLines;         // lines on standard error, -1 for any number
};

// Must stay above Cases: both are initialised at run time in the order they are defined, and the
// rows build their expected text from this string.
const std::string Version = TALVINOR_VERSION;

// One row a case.
// clang-format off
const CommandCase Cases[] = {
    {"help", TALVINOR_BINARY, {"--help"}, 0, "TALVINOR, a keyboard-driven", "", 0},
    {"short help", TALVINOR_BINARY, {"-h"}, 0, "TALVINOR, a keyboard-driven", "", 0},
    {"version", TALVINOR_BINARY, {"--version"}, 0, "talvinor " + Version + "\n", "", 0},
    {"unknown option", TALVINOR_BINARY, {"--colour"}, 2, "", "talvinor: ", 2},
    {"unknown short option", TALVINOR_BINARY, {"-x"}, 2, "", "talvinor: ", 2},
    {"two folders", TALVINOR_BINARY, {"one", "two"}, 2, "", "talvinor: ", 2},
    {"missing folder", TALVINOR_BINARY, {"no-such-folder"}, 1, "",
     "talvinor: no-such-folder: No such file or directory\n", 1},
    {"a file, not a folder", TALVINOR_BINARY, {"TALVI.DAT"}, 1, "", "talvinor: TALVI.DAT is not a folder\n", 1},
    {"inside a file", TALVINOR_BINARY, {"TALVI.DAT/x"}, 1, "", "talvinor: TALVI.DAT/x: Not a directory\n", 1},
    {"a folder, but no terminal", TALVINOR_BINARY, {"list"}, 1, "",
     "talvinor: standard input is not a terminal; run it in one.\n", 1},
    {"instructions help", INSTRUCT_BINARY, {"--help"}, 0, "INSTRUCT.EXE, the instructions of TALVINOR", "", 0},
    {"instructions version", INSTRUCT_BINARY, {"--version"}, 0, "INSTRUCT.EXE " + Version + "\n", "", 0},
    {"instructions unknown option", INSTRUCT_BINARY, {"--colour"}, 2, "", "INSTRUCT.EXE: ", 2},
    {"instructions argument", INSTRUCT_BINARY, {"page"}, 2, "", "INSTRUCT.EXE: ", 2},
};
// clang-format on

TEST(CommandLineE2E, EachCaseAnswersWithoutATerminalAndWritesNothing) {
    for (const CommandCase& c : Cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The rows rely on these names: TALVI.DAT is the file given where a folder belongs, and
        // "list" is a real folder, so that row gets as far as the terminal check. "no-such-folder"
        // must not be created here.
        WriteBytes(folder / "TALVI.DAT", Stations(2));
        fs::create_directory(folder / "list");
        WriteBytes(folder / "list" / "TALVI.DAT", Stations(3));
        const auto before = Contents(folder.path());

        std::vector<std::string> command = {c.program};
        command.insert(command.end(), c.args.begin(), c.args.end());
        // The C locale keeps system messages such as "Not a directory" in the English that the
        // rows compare literally.
        const Outcome run = RunCommand(
            command,
            {.folder = folder.path(), .env = {{"LC_ALL", "C"}}, .timeout = std::chrono::seconds(10)});

        EXPECT_EQ(run.status, c.status) << run.err;
        // An output shorter than the expected start gives a shorter substring and fails the
        // comparison. An empty expected start compares "" with "" and proves nothing, which is why
        // the empty cases are checked separately below.
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        if (c.outStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
        if (c.errStart.empty()) {
            EXPECT_EQ(run.err, "");
        }
        if (c.errLines >= 0) {
            EXPECT_EQ(LineCount(run.err), c.errLines) << run.err;
        }
        // A usage error says what was wrong on its first line and shows the usage on the next.
        if (c.status == 2) {
            // The newline in front means the usage cannot be the first line; with the two lines
            // counted above, it has to start the second.
            EXPECT_NE(run.err.find("\nUsage: "), std::string::npos) << run.err;
        }
        // The snapshot was taken after the fixtures were written, so a difference here can only
        // come from the run.
        EXPECT_EQ(Contents(folder.path()), before);
    }
}

TEST(CommandLineE2E, HelpNamesEveryOptionAndTheExitStatuses) {
    const Outcome run = RunCommand({TALVINOR_BINARY, "--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* text :
         {"Usage: talvinor", "DIR", "--help", "--version", "Exit status:", "3 the back-up copy"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
}

TEST(CommandLineE2E, AFolderOnTheCommandLineIsOpenedAsIfStartedThere) {
    TempFolder place;
    fs::create_directory(place / "elsewhere");
    fs::create_directory(place / "list");
    WriteBytes(place / "list" / "TALVI.DAT", Stations(3));
    // Start folder and named folder differ, so a file read from or written to the wrong one shows.
    PtyOptions options = In(place / "elsewhere");
    options.args = {(place / "list").string()};
    PtySession s(options);
    ASSERT_TRUE(ReachMainScreen(s));
    EXPECT_TRUE(s.WaitForScreenContaining("Station 3")) << s.ScreenText();
    ASSERT_TRUE(LeaveWithoutBackUp(s));
    // The test never creates this file, so finding it here shows that the settings went to the
    // named folder, too.
    EXPECT_EQ(fs::file_size(place / "list" / "TALVINOR.DAT"), 280u);
    EXPECT_EQ(ReadBytes(place / "list" / "TALVI.DAT"), Stations(3));
    EXPECT_TRUE(fs::is_empty(place / "elsewhere"));
}

} // namespace
} // namespace talvinor::test
