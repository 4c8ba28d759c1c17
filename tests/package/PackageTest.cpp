// The Debian package that CPack makes from this build: its control fields, every file with
// its place, mode and owner, the files' own content where the package's users depend on it,
// and lintian's verdict where lintian is installed.
#include "support/CommandRun.h"
#include "support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The name is handed over as $0, so the shell takes it as data and not as part of the script.
// Status 0 means that the shell found the command.
bool Have(const std::string& program) {
    return RunCommand({"sh", "-c", "command -v \"$0\" >/dev/null", program}).status == 0;
}

// dpkg ends its answer with a line feed, which must go because the result becomes part of a file
// name and is compared with a control field: "amd64\n" becomes "amd64".
std::string Architecture() {
    std::string arch = RunCommand({"dpkg", "--print-architecture"}).out;
    while (!arch.empty() && arch.back() == '\n') arch.pop_back();
    return arch;
}

// The package is built once for all the tests here: it takes a few seconds.
class PackageTest : public ::testing::Test {
protected:
    // Makes the package in a folder of its own and keeps what cpack wrote. No test fails here:
    // when anything goes wrong deb_ stays empty, and SetUp then fails each test with the kept
    // report.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>();
        const Outcome run = RunCommand({CPACK_COMMAND_PATH, "-G", "DEB", "-B", folder_->path().string(),
                                        "--config", std::string(TALVINOR_BUILD_DIR) + "/CPackConfig.cmake"},
                                       {.folder = folder_->path(), .env = {}, .timeout = 120s});
        cpackReport_ = run.out + run.err;
        // The name must match cpack's exactly, so version 1.2.3 on amd64 would be looked for as
        // talvinor_1.2.3_amd64.deb.
        const fs::path deb =
            folder_->path() / ("talvinor_" + std::string(TALVINOR_VERSION) + "_" + Architecture() + ".deb");
        if (run.status == 0 && fs::exists(deb)) deb_ = deb;
    }
    // Without this the static pointer would hold the folder until the whole test program ends.
    static void TearDownTestSuite() { folder_.reset(); }

    // A fatal failure here keeps the test body from running, so the bodies can use deb_ without
    // checking it.
    void SetUp() override { ASSERT_FALSE(deb_.empty()) << "cpack made no package:\n" << cpackReport_; }

    // Returns the value from the first line that starts with the name and ": " after any indent,
    // or an empty string if there is none. In " Package: talvinor" the name starts at 1, and
    // skipping 7 + 2 characters leaves "talvinor". Continuation lines are not joined, so
    // Description gives only its first line.
    static std::string Field(const std::string& info, const std::string& name) {
        std::istringstream lines(info);
        std::string line;
        while (std::getline(lines, line)) {
            const auto start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, name.size() + 2, name + ": ") == 0)
                return line.substr(start + name.size() + 2);
        }
        return {};
    }

    // Streams one file out of the archive without unpacking the rest. The path must be written as
    // the archive has it, with the leading "./". The status is not looked at: a file that is not
    // there comes back as empty text, which the callers' own checks then reject.
    static std::string FileInPackage(const std::string& path) {
        return RunCommand(
                   {"sh", "-c", "dpkg-deb --fsys-tarfile \"$0\" | tar -xOf - \"$1\"", deb_.string(), path})
            .out;
    }

    // Static because the suite's setup runs before any fixture object exists, and each test gets a
    // new object.
    static inline std::unique_ptr<TempFolder> folder_;
    static inline fs::path deb_;
    static inline std::string cpackReport_;
};

TEST_F(PackageTest, ControlFieldsNameTheProgramItsVersionAndWhatItNeeds) {
    const Outcome run = RunCommand({"dpkg-deb", "--info", deb_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& info = run.out;
    EXPECT_EQ(Field(info, "Package"), "talvinor");
    EXPECT_EQ(Field(info, "Version"), TALVINOR_VERSION);
    EXPECT_EQ(Field(info, "Architecture"), Architecture());
    EXPECT_EQ(Field(info, "Section"), "hamradio");
    EXPECT_EQ(Field(info, "Recommends"), "mtools, cups-client");
    EXPECT_NE(Field(info, "Maintainer"), "");
    EXPECT_EQ(Field(info, "Description"), "keyboard-driven database of radio frequencies") << info;
    // Two spaces start the line: one marks a continuation line in the control file, the other is
    // the indent that dpkg-deb adds to its listing.
    EXPECT_NE(info.find("\n  TALVINOR keeps one user's list"), std::string::npos) << info;
    // Worked out from the libraries the programs are linked with.
    const std::string depends = Field(info, "Depends");
    // Searched as substrings, since the order of the libraries and the version bounds beside them
    // may differ between build machines.
    for (const char* library : {"libc6", "libcups2", "libtinfo6", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
}

TEST_F(PackageTest, HoldsEachFileInItsPlaceWithItsMode) {
    const Outcome run = RunCommand({"dpkg-deb", "--contents", deb_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // "-rwxr-xr-x root/root 12345 2026-12-21 02:30 ./usr/bin/talvinor"
    std::map<std::string, std::string> modes;
    std::istringstream lines(run.out);
    std::string mode, owner, size, date, time, path;
    while (lines >> mode >> owner >> size >> date >> time >> path) {
        std::string rest;
        // Takes what is left of the line, such as the " -> target" of a link, which would
        // otherwise be read as the next line's mode and shift every column after it.
        std::getline(lines, rest);
        EXPECT_EQ(owner, "root/root") << path;
        EXPECT_TRUE(path.rfind("./usr/", 0) == 0 || path == "./") << path << " is outside /usr";
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x") << path;
        } else {
            // Only files are collected. Comparing the whole map below then catches a missing file,
            // an extra one and a wrong mode alike.
            modes[path] = mode;
        }
    }
    const std::map<std::string, std::string> expected = {
        {"./usr/bin/talvinor", "-rwxr-xr-x"},
        {"./usr/libexec/talvinor/INSTRUCT.EXE", "-rwxr-xr-x"},
        {"./usr/share/man/man1/talvinor.1.gz", "-rw-r--r--"},
        {"./usr/share/applications/talvinor.desktop", "-rw-r--r--"},
        {"./usr/share/doc/talvinor/copyright", "-rw-r--r--"},
        {"./usr/share/doc/talvinor/changelog.gz", "-rw-r--r--"},
    };
    EXPECT_EQ(modes, expected) << run.out;
}

TEST_F(PackageTest, TheDesktopEntryStartsTheProgramInATerminal) {
    const std::string entry = FileInPackage("./usr/share/applications/talvinor.desktop");
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the text starts with the header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    // The line feeds on both sides make each a whole line: "TryExec=talvinor" or "Exec=talvinor
    // --help" would not match.
    for (const char* line : {"\nType=Application\n", "\nExec=talvinor\n", "\nTerminal=true\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    if (Have("desktop-file-validate")) {
        TempFolder check;
        WriteBytes(check / "talvinor.desktop", entry);
        const Outcome run = RunCommand({"desktop-file-validate", (check / "talvinor.desktop").string()});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // Stricter than the status, since the validator can print warnings and still end with 0.
        EXPECT_EQ(run.out + run.err, "");
    }
}

TEST_F(PackageTest, TheManualPageIsCompressedAndReadable) {
    const std::string gz = FileInPackage("./usr/share/man/man1/talvinor.1.gz");
    ASSERT_GE(gz.size(), 2u);
    // The two bytes that every gzip file starts with.
    EXPECT_EQ(gz.substr(0, 2), "\x1f\x8b");
    TempFolder check;
    WriteBytes(check / "talvinor.1.gz", gz);
    const Outcome run = RunCommand({"sh", "-c", "gzip -dc \"$0\"", (check / "talvinor.1.gz").string()});
    EXPECT_EQ(run.out, ReadBytes(TALVINOR_MAN_PAGE));
}

// Lintian reads every file of the package and checks each against Debian's policy: its
// errors fail the test, its warnings are shown. It takes several seconds.
TEST_F(PackageTest, LintianFindsNoErrors) {
    if (!Have("lintian")) GTEST_SKIP() << "lintian is not installed";
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = RunCommand({"lintian", "--fail-on", "error", "--no-tag-display-limit", deb_.string()},
                                   {.folder = folder_->path(), .env = {}, .timeout = 240s});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run cut off at its time limit shows as a negative status. It is told apart first, so that
    // it is not reported as errors found by lintian.
    ASSERT_GE(run.status, 0) << "lintian took longer than its bound";
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::cout << "lintian took " << seconds << " s\n" << run.out;
}

// What the package holds works where it is unpacked, without touching this machine: both
// programs answer, and man finds the page in the package's own layout.
TEST_F(PackageTest, UnpackedItRunsAndItsManualPageIsFound) {
    TempFolder root;
    // Extracting with -x runs no maintainer scripts and leaves dpkg's database alone.
    const Outcome unpack = RunCommand({"dpkg-deb", "-x", deb_.string(), root.path().string()});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    const fs::path bin = root / "usr" / "bin";
    // PATH holds the unpacked folder alone, so a copy installed on this machine is not in it.
    const Outcome version =
        RunCommand({"talvinor", "--version"}, {.folder = root.path(), .env = {{"PATH", bin.string()}}});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("talvinor ") + TALVINOR_VERSION + "\n");
    // Called by its full path because libexec is not on the PATH.
    const Outcome help = RunCommand({(root / "usr/libexec/talvinor/INSTRUCT.EXE").string(), "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    const Outcome page =
        RunCommand({"man", "-w", "talvinor"},
                   {.folder = root.path(), .env = {{"MANPATH", (root / "usr/share/man").string()}}});
    // man -w prints where it found the page, so a page from the machine's own folders would not
    // match.
    EXPECT_EQ(page.out, (root / "usr/share/man/man1/talvinor.1.gz").string() + "\n") << page.err;
}

// Installing changes the machine itself, so only where that machine is thrown away after the
// run: a container or a CI machine of its own, said so by TALVINOR_THROWAWAY_MACHINE=1.
TEST_F(PackageTest, InstalledItRunsAndItsManualPageIsFound) {
    const char* throwaway = std::getenv("TALVINOR_THROWAWAY_MACHINE");
    // The null check must come before the string is built from the pointer. Only the exact value
    // "1" counts: "yes" still skips.
    if (::geteuid() != 0 || !throwaway || std::string(throwaway) != "1")
        GTEST_SKIP() << "installs only as root on a throw-away machine (TALVINOR_THROWAWAY_MACHINE=1)";
    // dpkg does not fetch dependencies, so the libraries named in Depends must already be
    // installed or this step fails.
    const Outcome install =
        RunCommand({"dpkg", "-i", deb_.string()}, {.folder = ".", .env = {}, .timeout = 120s});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const Outcome version =
        RunCommand({"talvinor", "--version"}, {.folder = "/", .env = {{"PATH", "/usr/bin:/bin"}}});
    EXPECT_EQ(version.out, std::string("talvinor ") + TALVINOR_VERSION + "\n");
    // No MANPATH is given this time: the page must be found through man's usual search.
    const Outcome page = RunCommand({"man", "-w", "talvinor"});
    EXPECT_EQ(page.out, "/usr/share/man/man1/talvinor.1.gz\n") << page.err;
    // The checks since the install are not fatal, so the package is removed even when one of them
    // fails.
    const Outcome purge =
        RunCommand({"dpkg", "--purge", "talvinor"}, {.folder = ".", .env = {}, .timeout = 120s});
    EXPECT_EQ(purge.status, 0) << purge.out << purge.err;
}

} // namespace
} // namespace talvinor::test
