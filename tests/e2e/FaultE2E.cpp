// The built program meeting what goes wrong around it: a full disk, a read-only file or
// folder, a hang-up or stop request in the middle of a session, a kill during a save, a second
// copy in the same folder and a settings file that cannot be read. In every case no entry is
// lost.

#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvinor::test {
namespace {

namespace fs = std::filesystem;

// What the answers in TypeOneEntry become on disk; the tests append it to the old bytes to get the
// file they expect.
const std::string Added = Record(27.185f, "Citizens band 19");

// F1, one entry (27.185, "Citizens band 19"), and the add screen waits for the next one.
::testing::AssertionResult TypeOneEntry(PtySession& s, int countAfter) {
    // Each prompt is awaited before its answer is typed. On success the entry is taken but the add
    // screen is still open, so the caller chooses what ends it: an empty line, which saves, or a
    // signal.
    s.Key("F1");
    if (!s.WaitForScreenContaining("Frequency: ", 5s)) return ScreenFailure(s, "no add screen");
    s.TypeLine("27.185");
    if (!s.WaitForScreenContaining("Description: ", 5s)) return ScreenFailure(s, "no description prompt");
    s.TypeLine("Citizens band 19");
    // countAfter includes the new entry, so a list of 100 is awaited as 101.
    if (!s.WaitForScreenContaining("There are now " + std::to_string(countAfter) + " entries", 5s))
        return ScreenFailure(s, "the entry was not taken");
    s.Settle(100ms);
    return ::testing::AssertionSuccess();
}

// The notice of a failed save, a key, and the main screen again with `count` entries.
::testing::AssertionResult NoticeThenMainScreen(PtySession& s, std::string_view file, int count) {
    if (!s.WaitForScreenContaining("Cannot save " + std::string(file), 10s))
        return ScreenFailure(s, "no notice");
    if (!s.WaitForScreenContaining("Nothing is lost", 1s)) return ScreenFailure(s, "no reassurance");
    s.Key("Space");
    // The count comes from the list in memory, so it shows that the unsaved entry outlived the
    // failed save.
    if (!s.WaitForScreenContaining("to scroll " + std::to_string(count) + " entries", 10s))
        return ScreenFailure(s, "no main screen after the notice");
    s.Settle(100ms);
    return ::testing::AssertionSuccess();
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorted by byte value, so capitals come before small letters and "filler" follows both data
    // files in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

// TALVI*.DAT, in either case, as the back-up copy picks its files.
bool MatchesBackUpPattern(std::string name) {
    // The cast matters because toupper is undefined for a negative char, which a byte above 127
    // can be.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Five characters of prefix and four of suffix make nine, the length of TALVI.DAT itself,
    // where the star stands for nothing. Searching backwards from position 0 tests the start of
    // the name only.
    return name.size() >= 9 && name.rfind("TALVI", 0) == 0 && name.substr(name.size() - 4) == ".DAT";
}

// True only when the shell ran the command and it exited with 0. The command line is parsed by the
// shell, so callers quote their paths.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A small file system of its own, mounted over a folder, taken away at the end.
class Mount {
public:
    // A failure does not throw: it leaves the reason in why_ and at_ empty. at_ is set only after
    // the mount succeeded, so ok() and the destructor can both go by it.
    Mount(const fs::path& at, const std::string& type, const std::string& options, const char* source) {
        if (geteuid() != 0) {
            why_ = "mounting needs root";
            return;
        }
        if (::mount(source, at.c_str(), type.c_str(), 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount ") + type + ": " + std::strerror(errno);
            return;
        }
        at_ = at;
    }
    ~Mount() {
        // A detaching unmount works even while something still uses the mount, such as a process
        // whose current folder is there.
        if (!at_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool ok() const { return !at_.empty(); }
    const std::string& why() const { return why_; }

private:
    fs::path at_;
    std::string why_;
};

TEST(FaultE2E, ASaveOntoAFullDiskIsReportedAndNothingIsLost) {
    TempFolder folder;
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    // Declared after the folder and before the session, so on every way out the session goes
    // first, then the mount, then the folder. Files written before this line would be hidden under
    // the mount.
    Mount mount(disk, "tmpfs", "size=256k", "tmpfs");
    if (!mount.ok()) GTEST_SKIP() << "no small file system to fill: " << mount.why();

    const std::string old = Stations(100);
    WriteBytes(disk / "TALVI.DAT", old);
    // Both data files go in while there is still room; the filler then takes the rest.
    WriteBytes(disk / "TALVINOR.DAT", std::string(280, '\0'));
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        // Flushing after each block hands it to the file system at once, so a refused block puts
        // the stream in a failed state and the next write ends the loop.
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
    }

    auto s = Start(disk);
    ASSERT_TRUE(ReachMainScreen(*s));
    ASSERT_TRUE(TypeOneEntry(*s, 101));
    s->TypeLine(""); // the add command ends and saves
    ASSERT_TRUE(s->WaitForScreenContaining("No space left on device", 10s)) << s->ScreenText();
    // Checked while the notice is still on the screen, before any key could start another save.
    EXPECT_EQ(ReadBytes(disk / "TALVI.DAT"), old);
    ASSERT_TRUE(NoticeThenMainScreen(*s, "TALVI.DAT", 101));

    // Leaving while the disk is still full: refused, and the main screen again.
    s->Key("Esc");
    ASSERT_TRUE(NoticeThenMainScreen(*s, "TALVI.DAT", 101));
    // The exact list also shows that the refused saves left no partial file behind.
    EXPECT_EQ(FileNames(disk), (std::vector<std::string>{"TALVI.DAT", "TALVINOR.DAT", "filler"}));

    fs::remove(disk / "filler");
    ASSERT_TRUE(LeaveWithoutBackUp(*s));
    // The entry typed before two refused saves is written by the third, once there is room.
    EXPECT_EQ(ReadBytes(disk / "TALVI.DAT"), old + Added);
    EXPECT_EQ(fs::file_size(disk / "TALVINOR.DAT"), 280u);
}

// One way to make saving impossible. The test calls refuse before the program starts, allow once
// the refusals have been seen, and cleanUp last; a row whose refuse returns a reason is skipped
// and gets neither of the others.
struct Refusal {
    const char* name;
    std::function<std::string(const fs::path& folder)> refuse; // "" or why it cannot be done here
    std::function<void(const fs::path& folder)> allow;
    const char* file; // the first file whose save is refused
    std::function<void(const fs::path& folder)> cleanUp = [](const fs::path&) {};
};

const Refusal Refusals[] = {
    {"read-only TALVI.DAT",
     [](const fs::path& f) {
         // Replaces the whole mode, while the folder stays writable, so only the file's own mode
         // speaks against the save.
         fs::permissions(f / "TALVI.DAT",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::string();
     },
     [](const fs::path& f) {
         fs::permissions(f / "TALVI.DAT", fs::perms::owner_write, fs::perm_options::add);
     },
     "TALVI.DAT"},
    {"immutable TALVI.DAT",
     [](const fs::path& f) {
         // An immutable file cannot be written, renamed or deleted, so allow has to clear the flag
         // before the temporary folder can be removed.
         return Run("chattr +i '" + (f / "TALVI.DAT").string() + "'")
                    ? std::string()
                    : std::string("chattr +i does not work here");
     },
     [](const fs::path& f) { Run("chattr -i '" + (f / "TALVI.DAT").string() + "'"); }, "TALVI.DAT"},
    {"read-only folder",
     [](const fs::path& f) {
         // The opposite of the first row: the files keep their modes, but nothing can be created,
         // renamed or removed in the folder.
         fs::permissions(f, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return std::string();
     },
     [](const fs::path& f) { fs::permissions(f, fs::perms::owner_write, fs::perm_options::add); },
     "TALVI.DAT"},
    {"folder on a read-only mount",
     [](const fs::path& f) {
         if (geteuid() != 0) return std::string("a read-only bind mount needs root");
         // Binding the folder onto itself makes it a mount of its own, which can turn read-only
         // without affecting the file system around it.
         if (::mount(f.c_str(), f.c_str(), nullptr, MS_BIND, nullptr) != 0)
             return std::string("cannot bind-mount: ") + std::strerror(errno);
         // Read-only takes a second call, since a plain bind ignores that flag. If it fails, the
         // bind is undone here because a skipped row never reaches cleanUp.
         if (::mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
             ::umount2(f.c_str(), MNT_DETACH);
             return std::string("cannot make the bind mount read-only: ") + std::strerror(errno);
         }
         return std::string();
     },
     // Writable again in place: the program's current folder is on this very mount.
     [](const fs::path& f) { ::mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr); },
     "TALVI.DAT", [](const fs::path& f) { ::umount2(f.c_str(), MNT_DETACH); }},
};

TEST(FaultE2E, AReadOnlyFileOrFolderRefusesTheSaveAndNothingIsLost) {
    for (const Refusal& r : Refusals) {
        SCOPED_TRACE(r.name);
        TempFolder top;
        // A subfolder, so that modes and mounts change on it and not on the temporary folder
        // itself.
        const fs::path folder = top / "data";
        fs::create_directory(folder);
        const std::string old = Stations(3);
        WriteBytes(folder / "TALVI.DAT", old);
        WriteBytes(folder / "TALVINOR.DAT", std::string(280, '\0'));
        if (std::string why = r.refuse(folder); !why.empty()) {
            // GTEST_SKIP would leave the whole test, so a row that cannot be set up here is only
            // reported and the loop goes on.
            std::printf("[  SKIPPED ] %s: %s\n", r.name, why.c_str());
            continue;
        }
        // Lifts the refusal at most once, either by the call below or, when an ASSERT returns
        // early, by the destructor. It is declared after the temporary folder and so runs before
        // that is removed, which needs the folder writable and unmounted.
        struct Allow {
            const Refusal& r;
            fs::path f;
            bool done = false;
            void operator()() {
                if (!done) r.allow(f);
                done = true;
            }
            ~Allow() {
                (*this)();
                r.cleanUp(f);
            }
        } allow{r, folder};

        auto s = Start(folder);
        ASSERT_TRUE(ReachMainScreen(*s));
        ASSERT_TRUE(TypeOneEntry(*s, 4));
        s->TypeLine("");
        ASSERT_TRUE(NoticeThenMainScreen(*s, r.file, 4));
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), old);
        s->Key("Esc");
        ASSERT_TRUE(NoticeThenMainScreen(*s, r.file, 4));
        EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"TALVI.DAT", "TALVINOR.DAT"}));

        // Has to come before leaving, which saves again and would otherwise be refused a third
        // time.
        allow();
        ASSERT_TRUE(LeaveWithoutBackUp(*s));
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), old + Added);
    }
}

TEST(FaultE2E, AHangUpOrStopInTheMiddleOfASessionSavesWhatWasTyped) {
    for (int signal : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        WriteBytes(folder / "TALVI.DAT", Stations(2));
        auto s = Start(folder.path());
        ASSERT_TRUE(ReachMainScreen(*s));
        // An edit, kept in memory only; then an entry typed but not yet saved.
        s->Key("F2");
        ASSERT_TRUE(s->WaitForScreenContaining("uit edting", 5s)) << s->ScreenText();
        s->Send("d");
        ASSERT_TRUE(s->WaitForScreenContaining("Edit Description?", 5s)) << s->ScreenText();
        s->Send("y");
        ASSERT_TRUE(s->WaitForScreenContaining("New Description: ", 5s)) << s->ScreenText();
        s->TypeLine("Edited");
        s->Settle(100ms);
        s->Send("q");
        ASSERT_TRUE(s->WaitForScreenContaining("<F1> Add", 5s)) << s->ScreenText();
        // Two stations and the new entry make 3. The add screen is left open, so nothing has asked
        // for a save when the signal arrives.
        ASSERT_TRUE(TypeOneEntry(*s, 3));

        s->Signal(signal);
        EXPECT_EQ(s->WaitExit(10s), 128 + signal);
        // A record is 46 bytes, so substr(46) drops the first station and keeps the second. The
        // edited first record goes in front and the new one behind: 3 records, 138 bytes.
        const std::string expected = Record(101.0f, "Edited") + Stations(2).substr(46) + Added;
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), expected);
        EXPECT_EQ(fs::file_size(folder / "TALVINOR.DAT"), 280u);
        EXPECT_TRUE(s->CursorVisible()); // the terminal was put back
    }
}

TEST(FaultE2E, ACrashPutsTheTerminalBackAndEndsByItsSignal) {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        WriteBytes(folder / "TALVI.DAT", Stations(2));
        auto s = Start(folder.path());
        ASSERT_TRUE(ReachMainScreen(*s));
        // Without this, finding the cursor visible after the crash would prove nothing.
        ASSERT_FALSE(s->CursorVisible());
        // Marks the end of the output so far, so that a colour reset sent earlier is not mistaken
        // for the one at the crash.
        const size_t before = s->Output().size();

        s->Signal(signal);
        EXPECT_EQ(s->WaitExit(10s), 128 + signal);
        EXPECT_TRUE(s->CursorVisible());
        EXPECT_NE(s->Output().find("\x1b[0m", before), std::string::npos); // colours reset
        EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Stations(2));
    }
}

TEST(FaultE2E, AKillDuringTheSaveOfAFullListLeavesTheOldFileOrTheNewNeverAMix) {
    // 37,500 entries from the highest frequency down: sorting by frequency reverses them.
    constexpr int Count = 37500;
    std::string old, sorted;
    // The steps run from 1200.00 down to about 75.03 with no two frequencies alike, so only one
    // sorted order is possible. The file comes to 37,500 × 46 = 1,725,000 bytes, which gives the
    // write some length.
    for (int i = 0; i < Count; ++i)
        old += Record(1200.0f - 0.03f * static_cast<float>(i), "Station " + std::to_string(i));
    for (int i = Count - 1; i >= 0; --i) sorted += old.substr(static_cast<size_t>(i) * 46, 46);

    // The moments run from before the sort through the write of the new file to after it.
    int olds = 0, news = 0, halfWritten = 0;
    // Microseconds between the key that starts the sort and the kill, so the last is 50
    // milliseconds.
    for (int delay : {0, 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000, 6000, 10000, 50000}) {
        SCOPED_TRACE(delay);
        TempFolder folder;
        WriteBytes(folder / "TALVI.DAT", old);
        auto s = Start(folder.path());
        ASSERT_TRUE(ReachMainScreen(*s));
        s->Key("F4");
        ASSERT_TRUE(s->WaitForScreenContaining("requency", 5s)) << s->ScreenText();
        s->Send("f");
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        // SIGKILL cannot be caught, so the program gets no chance to finish or tidy up; what is on
        // disk at that moment is what stays.
        s->Signal(SIGKILL);
        ASSERT_EQ(s->WaitExit(10s), 128 + SIGKILL);

        const std::string now = ReadBytes(folder / "TALVI.DAT");
        EXPECT_TRUE(now == old || now == sorted)
            << "a file of " << now.size() << " bytes, neither old nor new";
        // These totals are printed and not asserted, because where each delay falls depends on the
        // speed of the machine.
        olds += now == old;
        news += now == sorted;
        // What a kill may leave behind is never taken for a data file by the back-up copy.
        for (const auto& name : FileNames(folder.path())) {
            // A leftover called "TALVI.DAT.tmp" would pass, while "talvi1.dat" would fail, since
            // it fits the back-up pattern.
            EXPECT_TRUE(name == "TALVI.DAT" || name == "TALVINOR.DAT" || !MatchesBackUpPattern(name)) << name;
            halfWritten += name != "TALVI.DAT" && name != "TALVINOR.DAT";
        }
    }
    std::printf("killed during the save: %d times the old file, %d times the new, %d a save half written\n",
                olds, news, halfWritten);
}

TEST(FaultE2E, ASecondCopyInTheSameFolderSaysSoAndTouchesNothing) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", Stations(5));
    auto first = Start(folder.path());
    // The first copy must be up before the second starts, or either of them could turn out to be
    // the one refused.
    ASSERT_TRUE(first->WaitForScreenContaining("<SPACE BAR>", 10s)) << first->ScreenText();
    // Read after the first copy has started, so that anything it wrote on starting is not blamed
    // on the second.
    const std::string settings = ReadBytes(folder / "TALVINOR.DAT");

    auto second = Start(folder.path());
    EXPECT_EQ(second->WaitExit(10s), 1);
    EXPECT_NE(second->Output().find("TALVINOR is already running in this folder."), std::string::npos)
        << second->Output();
    EXPECT_EQ(second->Output().find("<SPACE BAR>"), std::string::npos); // it never drew a screen
    EXPECT_EQ(ReadBytes(folder / "TALVINOR.DAT"), settings);
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Stations(5));

    // The refused copy must not have disturbed the first, which still runs through to a normal
    // exit.
    ASSERT_TRUE(ReachMainScreen(*first));
    ASSERT_TRUE(LeaveWithoutBackUp(*first));
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Stations(5));
}

TEST(FaultE2E, AnUnreadableSettingsFileEndsWithAOneLineReport) {
    TempFolder folder;
    fs::create_directory(folder / "TALVINOR.DAT"); // unreadable as a file, even for root
    WriteBytes(folder / "TALVI.DAT", Stations(2));
    auto s = Start(folder.path());

    EXPECT_EQ(s->WaitExit(10s), 1);
    s->Settle(100ms);
    const std::string screen = s->ScreenText();
    const auto at = screen.find("TALVINOR.DAT");
    ASSERT_NE(at, std::string::npos) << screen;
    // Cuts out the line around the match. With newlines at 80 and 161 it starts at 81 and is 80
    // long. On the first line rfind gives npos, and the unsigned arithmetic wraps to start 0 and
    // the right length; with no newline after the match, substr stops at the end.
    const std::string line =
        screen.substr(screen.rfind('\n', at) + 1, screen.find('\n', at) - screen.rfind('\n', at) - 1);
    EXPECT_NE(line.find("directory"), std::string::npos) << line; // the reason
    EXPECT_TRUE(s->CursorVisible());
    EXPECT_EQ(ReadBytes(folder / "TALVI.DAT"), Stations(2));
}

} // namespace
} // namespace talvinor::test
