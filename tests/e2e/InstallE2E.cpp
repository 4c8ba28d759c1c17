// The installed programs, as a user gets them from `cmake --install`: talvinor on the PATH,
// INSTRUCT.EXE off it in a folder of the program's own, and each finding the other from any
// folder. The prefix is chosen at install time, unlike the one the build was configured with.
#include "support/CommandRun.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;

// The program a running session shows now: chaining replaces the program in the same process.
fs::path RunningProgram(PtySession& s) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(s.Pid()) + "/exe", error);
}

// The opening screen's own line: the instruction pages show "<SPACE BAR>" too.
bool AtOpeningScreen(PtySession& s) { return s.WaitForText(14, 27, "<SPACE BAR>   Continue", 10s); }

bool Executable(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0111;
}

// Two ways to stage an installation: a prefix of its own, or DESTDIR under another prefix,
// as a package build does.
struct Staging {
    const char* what;
    bool destdir;
};
void PrintTo(const Staging& staging, std::ostream* out) { *out << staging.what; }

class InstallE2E : public ::testing::TestWithParam<Staging> {
protected:
    void SetUp() override {
        std::vector<std::string> command = {CMAKE_COMMAND_PATH, "--install", TALVINOR_BUILD_DIR, "--prefix"};
        CommandOptions options{.folder = ".", .env = {}, .timeout = std::chrono::seconds(60)};
        if (GetParam().destdir) {
            command.push_back("/opt/talvinor");
            options.env = {{"DESTDIR", stage.string()}};
            prefix = stage / "opt" / "talvinor";
        } else {
            command.push_back(stage.string());
        }
        const Outcome run = RunCommand(command, options);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        bindir = prefix / TALVINOR_REL_BINDIR;
        programdir = prefix / TALVINOR_REL_PROGRAMDIR;
    }

    TempFolder place;
    const fs::path stage = place / "stage";
    fs::path prefix = stage;
    fs::path bindir, programdir;
};

INSTANTIATE_TEST_SUITE_P(Staged, InstallE2E,
                         ::testing::Values(Staging{"prefix", false}, Staging{"destdir", true}),
                         [](const auto& staged) { return std::string(staged.param.what); });

TEST_P(InstallE2E, PutsTalvinorOnThePathAndTheInstructionsInAFolderOfTheirOwn) {
    EXPECT_TRUE(Executable(bindir / "talvinor"));
    EXPECT_TRUE(Executable(programdir / "INSTRUCT.EXE"));
    EXPECT_FALSE(fs::exists(bindir / "INSTRUCT.EXE"));
    EXPECT_TRUE(fs::is_regular_file(prefix / TALVINOR_REL_MANDIR / "man1" / "talvinor.1.gz"));
    EXPECT_TRUE(fs::is_regular_file(prefix / TALVINOR_REL_DATADIR / "applications" / "talvinor.desktop"));

    // Found by name on a PATH of the installed folder alone, from anywhere.
    const Outcome run =
        RunCommand({"talvinor", "--version"}, {.folder = place.path(), .env = {{"PATH", bindir.string()}}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("talvinor ") + TALVINOR_VERSION + "\n");
}

TEST_P(InstallE2E, EnterReachesTheInstalledInstructionsAndEscComesBackFromAnyFolder) {
    fs::create_directory(place / "list");
    PtyOptions options = In(place / "list", {{"PATH", bindir.string()}});
    options.program = (bindir / "talvinor").string();
    PtySession s(options);
    ASSERT_TRUE(AtOpeningScreen(s)) << s.ScreenText();

    s.Key("Enter");
    ASSERT_TRUE(s.WaitForScreenContaining("Page 1 of", 10s)) << s.ScreenText();
    EXPECT_TRUE(s.WaitForScreenContaining("Welcome to TALVINOR", 1s)) << s.ScreenText();
    EXPECT_EQ(RunningProgram(s), programdir / "INSTRUCT.EXE");

    s.Key("Esc");
    ASSERT_TRUE(AtOpeningScreen(s)) << s.ScreenText();
    EXPECT_EQ(RunningProgram(s), bindir / "talvinor");
    ASSERT_TRUE(ReachMainScreen(s));
    ASSERT_TRUE(LeaveWithoutBackUp(s));
    EXPECT_EQ(fs::file_size(place / "list" / "TALVINOR.DAT"), 280u);
}

TEST_P(InstallE2E, ACopyOfTheInstructionsBesideTheListStillWins) {
    fs::create_directory(place / "list");
    // A stand-in that shows where it was started from, then waits to be ended.
    WriteBytes(place / "list" / "INSTRUCT.EXE",
               "#!/bin/sh\necho 'the copy in the list folder'\nexec sleep 30\n");
    fs::permissions(place / "list" / "INSTRUCT.EXE", fs::perms::owner_all);
    PtyOptions options = In(place / "list", {{"PATH", bindir.string() + ":/usr/bin:/bin"}});
    options.program = (bindir / "talvinor").string();
    PtySession s(options);
    ASSERT_TRUE(AtOpeningScreen(s)) << s.ScreenText();
    s.Key("Enter");
    EXPECT_TRUE(s.WaitForScreenContaining("the copy in the list folder", 10s)) << s.ScreenText();
}

} // namespace
} // namespace talvinor::test
