#include "app/FolderLock.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace talvinor {
namespace {

TEST(FolderLock, ASecondCopyInTheSameFolderIsToldAndTheFolderStaysUntouched) {
    test::TempFolder folder;
    std::string whyNot;
    auto first = LockFolder(folder.path(), whyNot);
    ASSERT_TRUE(first.has_value()) << whyNot;

    // Another process, as a second copy of the program would be.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string reason;
        const bool locked = LockFolder(folder.path(), reason).has_value();
        _exit(!locked && reason == "TALVINOR is already running in this folder." ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())); // no lock file either

    // Another folder is free, and this one is free again once the first copy lets go.
    test::TempFolder other;
    EXPECT_TRUE(LockFolder(other.path(), whyNot).has_value());
    first.reset();
    EXPECT_TRUE(LockFolder(folder.path(), whyNot).has_value()) << whyNot;
}

TEST(FolderLock, AFolderThatCannotBeOpenedIsReportedWithTheReason) {
    test::TempFolder folder;
    std::string whyNot;
    EXPECT_FALSE(LockFolder(folder / "missing", whyNot).has_value());
    EXPECT_NE(whyNot.find("No such file or directory"), std::string::npos) << whyNot;
}

} // namespace
} // namespace talvinor
