/*
 * Exercises ReplaceFile, RemoveFile and RemoveLeftoverSaves on real files, with a temporary folder
 * for each case. The first two give back something that tests false on success, so ASSERT_FALSE
 * marks a call that must work and ASSERT_TRUE one that must be refused. After a refusal the old
 * bytes are read again, and for ReplaceFile the folder is listed too, so that a temporary left
 * behind shows as an extra name. The folder's mode, the umask and the file size limit are put back
 * before the checks that follow them.
 */
#include "store/AtomicFile.h"

#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace talvinor {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

// Lists files and folders alike, hidden names included, without going into subfolders. A set
// compares equal whatever order the directory is read in.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

const std::set<std::string> OnlyTheFile = {"TALVI.DAT"};

TEST(ReplaceFile, WritesNewAndReplacesOld) {
    TempFolder folder;
    fs::path file = folder / "TALVI.DAT";
    // The length 11 carries the zero byte in the middle; made from the bare literal, the string
    // would stop at "first".
    ASSERT_FALSE(ReplaceFile(file, std::string("first\0bytes", 11)));
    EXPECT_EQ(ReadBytes(file), std::string("first\0bytes", 11));
    ASSERT_FALSE(ReplaceFile(file, "2nd"));
    EXPECT_EQ(ReadBytes(file), "2nd");
    EXPECT_EQ(Names(folder.path()), OnlyTheFile);
}

TEST(RemoveLeftoverSaves, RemovesOnlyTheTemporariesOfCutShortSaves) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", "list");
    WriteBytes(folder / ".talvinor-save-a1B2c3", "half a save");
    WriteBytes(folder / ".talvinor-save-notes.txt", "the user's own");
    // Dir123 has the same six-character shape as a1B2c3 above, so only its being a folder can keep
    // it from being removed.
    fs::create_directory(folder / ".talvinor-save-Dir123");
    RemoveLeftoverSaves(folder.path());
    EXPECT_EQ(Names(folder.path()),
              (std::set<std::string>{"TALVI.DAT", ".talvinor-save-notes.txt", ".talvinor-save-Dir123"}));
}

TEST(ReplaceFile, KeepsTheOldFilesPermissions) {
    TempFolder folder;
    fs::path file = folder / "TALVI.DAT";
    WriteBytes(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(ReplaceFile(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A first save gets what a plain create would give under the user's mask.
    mode_t old = umask(022);
    fs::path fresh = folder / "TALVINOR.DAT";
    auto error = ReplaceFile(fresh, "x");
    // The mask belongs to the whole process, so it goes back before an assertion can leave the
    // test. Under 022 a plain create's 0666 becomes 0644, the mode expected below.
    umask(old);
    ASSERT_FALSE(error);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
}

// Each way of failing leaves the old file whole, no temporary file behind, and says why.
TEST(ReplaceFile, FailuresLeaveTheOldFileWhole) {
    {
        TempFolder folder;
        fs::path file = folder / "TALVI.DAT";
        WriteBytes(file, "old content");
        // Without write permission on the folder no name can be made or renamed in it; read and
        // search stay, so the file can still be found.
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        auto error = ReplaceFile(file, "new content");
        fs::permissions(folder.path(), fs::perms::owner_all);
        ASSERT_TRUE(error) << "read-only folder";
        EXPECT_EQ(error->Message(), "TALVI.DAT: The folder is read-only");
        EXPECT_EQ(ReadBytes(file), "old content");
        EXPECT_EQ(Names(folder.path()), OnlyTheFile);
    }
    {
        TempFolder folder;
        fs::path file = folder / "TALVI.DAT";
        WriteBytes(file, "old content");
        // A rename needs write permission on the folder, not on the file it replaces, so the
        // refusal has to come from a check ReplaceFile makes itself.
        fs::permissions(file, fs::perms::owner_read);
        auto error = ReplaceFile(file, "new content");
        ASSERT_TRUE(error) << "read-only file";
        EXPECT_EQ(error->Message(), "TALVI.DAT: The file is read-only");
        EXPECT_EQ(ReadBytes(file), "old content");
        EXPECT_EQ(Names(folder.path()), OnlyTheFile);
    }
    {
        // The rename is refused: a folder with something in it stands in the file's place.
        TempFolder folder;
        fs::path file = folder / "TALVI.DAT";
        fs::create_directory(file);
        WriteBytes(file / "inside", "kept");
        auto error = ReplaceFile(file, "new content");
        ASSERT_TRUE(error) << "folder in the way";
        EXPECT_EQ(error->file, "TALVI.DAT");
        EXPECT_EQ(error->reason, "Is a directory");
        EXPECT_EQ(ReadBytes(file / "inside"), "kept");
        EXPECT_EQ(Names(folder.path()), OnlyTheFile);
    }
}

// A disk that fills up in the middle of the write, made with a file size limit: the system
// refuses the write past the limit as it would on a full disk.
TEST(ReplaceFile, WriteThatRunsOutOfRoomFails) {
    TempFolder folder;
    fs::path file = folder / "TALVI.DAT";
    WriteBytes(file, "old content");

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Past the limit the kernel sends SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with EFBIG instead, the "File too large" expected below.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit goes down; the hard one stays, so the old value can be set again without
    // privilege.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto error = ReplaceFile(file, std::string(10000, 'n'));
    // Restored before any check, since the limit holds for every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "TALVI.DAT: File too large");
    EXPECT_EQ(ReadBytes(file), "old content");
    EXPECT_EQ(Names(folder.path()), OnlyTheFile);
}

TEST(RemoveFile, RemovesButRefusesAReadOnlyFile) {
    TempFolder folder;
    fs::path file = folder / "TALVI.DAT";
    EXPECT_FALSE(RemoveFile(file)) << "a missing file is no error";
    WriteBytes(file, "x");
    ASSERT_FALSE(RemoveFile(file));
    EXPECT_FALSE(fs::exists(file));

    WriteBytes(file, "kept");
    fs::permissions(file, fs::perms::owner_read);
    auto error = RemoveFile(file);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "TALVI.DAT: The file is read-only");
    EXPECT_EQ(ReadBytes(file), "kept");
}

} // namespace
} // namespace talvinor
