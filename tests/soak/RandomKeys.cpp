// The random-keys run: the real program in an 80 x 25 pseudo-terminal, typed at with a seeded
// random mix of every key it knows, restarted with the files it left after every exit, with a
// private print scheduler or none, with INSTRUCT.EXE beside it or not, on terminals with and
// without a palette, with a receiver to tune (a real rigctld, one that never answers, an
// address where nobody listens) or none, now and then told to stop or hung up on. After every
// exit: the program ended by its own exit (or by the stop, which saves first), TALVI.DAT is
// whole records, no file was left behind, and every entry seen stored is still there or was
// deleted or rewritten by an answer the run gave. A screen that does not change for 10 s while
// keys are sent is a hang.
//
//   random_keys [--minutes M] [--seed S] [--sabotage]
//
// A failure prints its seed; the same seed replays the same keys. --sabotage removes one
// stored entry behind the program's back, to show that the run sees a loss.

#include "EntryLedger.h"
#include "KeyMix.h"
#include "ProgramState.h"
#include "Questions.h"
#include "core/ExitStatus.h"
#include "print/PrivateScheduler.h"
#include "store/FrequencyEntry.h"
#include "support/PtySession.h"
#include "support/Rigctld.h"
#include "support/ScriptedPeer.h"
#include "support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace talvinor;
using namespace talvinor::soak;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto HangTime = 10s;

// Texts that show the run reached a screen, counted once per run of the program that showed it.
constexpr const char* Screens[] = {
    "ADD  ENTRIES",
    "EDIT ENTRY",
    "DELETE",
    "Sort Entries",
    "PRINT  OUT",
    "The printer is not ready!",
    "Change Program Information",
    "Select Palette",
    "CHANGE  KEYS",
    "Cannot find the file INSTRUCT.EXE!",
    "Page 1 of",
    "Put your back-up disk",
    "did not succeed. Press any key...", // the back-up copy failed, as it does here: no drive is set up
    "Already exists.",
    "Invalid Entry",
    "Not found. Search again?",
    "Receiver tuned to",
    "No answer from the receiver at",
    "No receiver at",
};
constexpr size_t FailedBackUpScreen = 12;
static_assert(std::string_view(Screens[FailedBackUpScreen]).starts_with("did not succeed"));

struct Options {
    double minutes = 2;
    uint64_t seed = 0;
    bool sabotage = false;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    o.seed = static_cast<uint64_t>(Clock::now().time_since_epoch().count()) % 1000000007u;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc)
            o.minutes = std::stod(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            o.seed = std::stoull(argv[++i]);
        else if (a == "--sabotage")
            o.sabotage = true;
        else
            throw std::invalid_argument("usage: random_keys [--minutes M] [--seed S] [--sabotage]");
    }
    return o;
}

std::string Describe(const KeyPress& key) {
    if (!key.name.empty()) return key.name;
    std::string text = key.bytes;
    if (!text.empty() && text.back() == '\r') text.back() = '|';
    return "\"" + text + "\"";
}

// A list to start from: long enough to scroll and to be searched, every frequency different.
std::string StartingList(KeyMix& mix) {
    std::string bytes;
    std::set<float> used;
    while (used.size() < 25) {
        float f = static_cast<float>(1 + mix.Below(129999)) / 100.0f;
        if (!used.insert(f).second) continue;
        FrequencyEntry e = MakeEntry(f, "Station " + std::to_string(used.size()));
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    return bytes;
}

std::string FileOrEmpty(const fs::path& file) {
    return fs::exists(file) ? test::ReadBytes(file) : std::string();
}

enum class Await { KeyWait, Ended, Stuck };

// Until the program has read the key just sent and waits for the next, with its screen read.
Await AwaitKeyWait(test::PtySession& s, std::optional<uint64_t> readBefore, size_t sent) {
    auto since = Clock::now();
    std::string screen = s.ScreenText();
    for (;;) {
        s.WaitFor([] { return true; }, 0ms);
        if (!s.Running()) return Await::Ended;
        const pid_t pid = s.Pid();
        if (WaitingForKey(pid)) {
            auto read = BytesRead(pid);
            // A program that replaced itself (the instructions and back) counts from 0 again.
            bool taken = !readBefore || !read || *read >= *readBefore + sent || *read < *readBefore;
            if (taken) {
                s.WaitFor([] { return true; }, 0ms);
                if (WaitingForKey(pid)) return Await::KeyWait;
            }
        }
        if (Clock::now() - since > HangTime) {
            // Busy and showing it (a long print-out) is no hang.
            if (s.ScreenText() == screen) return Await::Stuck;
            screen = s.ScreenText();
            since = Clock::now();
        }
        std::this_thread::sleep_for(1ms);
    }
}

struct Session {
    bool instructions = false;
    std::string printer; // "scheduler", "paused" or "none"
    std::string terminal;
    std::string receiver; // "rigctld", "silent", "nobody" or "none"
};

class Run {
public:
    explicit Run(Options options) : options_(options), mix_(options.seed) {}

    int Main() {
        std::cout << "random-keys: seed " << options_.seed << ", " << options_.minutes << " minutes"
                  << std::endl;
        fs::create_directories(data_);
        fs::create_directories(home_);
        fs::create_directories(bin_);
        // A copy of the program with no INSTRUCT.EXE beside it.
        fs::copy_file(TALVINOR_BINARY, bin_ / "talvinor");
        StartScheduler();
        StartReceiver();
        test::WriteBytes(data_ / "TALVI.DAT", StartingList(mix_));
        ledger_.Seen(test::ReadBytes(data_ / "TALVI.DAT"));
        if (options_.sabotage) {
            // The program never sees this entry, so no answer of the run can account for it.
            std::string entries = test::ReadBytes(data_ / "TALVI.DAT");
            entries.resize(entries.size() - EntryRecordSize);
            test::WriteBytes(data_ / "TALVI.DAT", entries);
            std::cout << "random-keys: sabotage: one stored entry removed behind the program's back"
                      << std::endl;
        }

        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double, std::ratio<60>>(options_.minutes));
        while (failures_.empty()) {
            const bool last = Clock::now() >= end;
            RunSession(end);
            if (last || Clock::now() >= end) break;
        }
        if (!failures_.empty()) {
            std::cout << "random-keys: FAILED in run " << sessions_ << " after " << keys_ << " keys (seed "
                      << options_.seed << ")\n";
            for (const auto& f : failures_) std::cout << "  " << f << "\n";
            std::cout << "last keys:";
            for (const auto& k : history_) std::cout << " " << k;
            std::cout << "\nscreen:\n"
                      << lastScreen_ << "\nreplay: scripts/random-keys.sh " << options_.minutes << " "
                      << options_.seed << std::endl;
            return 1;
        }
        std::cout << "random-keys: no fault in " << sessions_ << " runs of the program, " << keys_
                  << " keys, " << changes_ << " answers that delete or rewrite an entry (" << untold_
                  << " of them on an entry that could not be told), " << ledger_.Stored()
                  << " entries stored at the end (seed " << options_.seed << ")\nruns that showed:";
        for (size_t i = 0; i < std::size(Screens); ++i)
            std::cout << " \"" << Screens[i] << "\" " << reached_[i] << ";";
        std::cout << std::endl;
        return 0;
    }

private:
    void StartScheduler() {
        if (auto why = test::PrivateScheduler::Unavailable(); !why.empty()) {
            std::cout << "random-keys: no print scheduler: " << why << std::endl;
            return;
        }
        try {
            scheduler_ = std::make_unique<test::PrivateScheduler>();
        } catch (const std::exception& e) {
            std::cout << "random-keys: no print scheduler: " << e.what() << std::endl;
        }
    }

    void StartReceiver() {
        try {
            rigctld_ = std::make_unique<test::Rigctld>();
        } catch (const std::exception& e) {
            std::cout << "random-keys: no rigctld: " << e.what() << std::endl;
        }
    }

    std::string ReceiverAddress(const std::string& receiver) const {
        if (receiver == "rigctld") return rigctld_->Address();
        if (receiver == "silent") return silent_.Address();
        if (receiver == "nobody") return nobody_.Address();
        return "";
    }

    Session ChooseSession() {
        Session s;
        s.instructions = mix_.Below(2) == 0;
        const char* printers[] = {"none", "scheduler", "paused"};
        s.printer = scheduler_ ? printers[mix_.Below(3)] : "none";
        const char* terminals[] = {"truecolour", "256 colours", "16 colours"};
        s.terminal = terminals[mix_.Below(3)];
        const char* receivers[] = {"none", "rigctld", "silent", "nobody"};
        s.receiver = receivers[mix_.Below(4)];
        if (s.receiver == "rigctld" && !rigctld_) s.receiver = "none";
        return s;
    }

    test::PtyOptions OptionsFor(const Session& session) const {
        test::PtyOptions o;
        o.folder = data_;
        if (!session.instructions) o.program = (bin_ / "talvinor").string();
        o.env = {{"HOME", home_.string()}};
        // Never the machine's own printing: a scheduler of the run's own, or a socket where none listens.
        o.env.emplace_back("CUPS_SERVER", session.printer == "none" ? (root_ / "no-scheduler").string()
                                                                    : scheduler_->Socket());
        if (session.terminal != "truecolour") o.env.emplace_back("COLORTERM", "");
        if (session.terminal == "16 colours") o.env.emplace_back("TERM", "xterm");
        // Only ever a receiver of the run's own on 127.0.0.1; and none that the environment of
        // the run may name.
        o.env.emplace_back("TALVINOR_RIG", ReceiverAddress(session.receiver));
        return o;
    }

    void RunSession(Clock::time_point end) {
        ++sessions_;
        const Session session = ChooseSession();
        if (session.printer == "paused") scheduler_->Pause();
        int stopped = 0; // the signal sent to end the program, if any
        bool backUpFailed = false;
        std::optional<int> status;
        {
            test::PtySession s(OptionsFor(session));
            std::optional<uint64_t> readBefore;
            size_t sent = 0;
            std::string screen;
            auto changed = Clock::now();
            std::vector<bool> shown(std::size(Screens), false);
            for (;;) {
                Await state = AwaitKeyWait(s, readBefore, sent);
                lastScreen_ = s.ScreenText();
                for (size_t i = 0; i < std::size(Screens); ++i)
                    if (!shown[i] && lastScreen_.find(Screens[i]) != std::string::npos) shown[i] = true;
                if (state == Await::Ended) break;
                if (state == Await::Stuck) {
                    Fail("hang: the program took no key for " + std::to_string(HangTime.count()) +
                         " s and its screen did not change");
                    break;
                }
                if (lastScreen_ != screen) {
                    screen = lastScreen_;
                    changed = Clock::now();
                } else if (Clock::now() - changed > HangTime) {
                    Fail("hang: the screen did not change for " + std::to_string(HangTime.count()) +
                         " s while keys were sent");
                    break;
                }
                // Time is up, or now and then a hang-up or a stop at any screen: the way out of
                // every screen, which saves as the exit sequence does.
                if (Clock::now() >= end || mix_.Below(2000) == 0) {
                    stopped = Clock::now() < end && mix_.Below(2) ? SIGHUP : SIGTERM;
                    s.Signal(stopped);
                    history_.push_back(stopped == SIGHUP ? "(SIGHUP)" : "(SIGTERM)");
                    break;
                }
                const KeyPress key = mix_.Next(s.CursorVisible());
                if (key.bytes == "y" || key.bytes == "Y") {
                    if (auto entry = EntryAYesWouldChange(s)) {
                        if (entry->frequency.empty()) ++untold_;
                        ledger_.MayChange(*entry);
                        ++changes_;
                    }
                }
                readBefore = BytesRead(s.Pid());
                sent = key.bytes.size();
                s.Send(key.bytes);
                ++keys_;
                history_.push_back(Describe(key));
                if (history_.size() > 40) history_.pop_front();
            }
            for (size_t i = 0; i < std::size(Screens); ++i) reached_[i] += shown[i] ? 1 : 0;
            backUpFailed = shown[FailedBackUpScreen];
            status = s.WaitExit(10s);
            s.WaitFor([] { return true; }, 0ms);
            lastScreen_ = s.ScreenText();
        }
        if (session.printer == "paused") scheduler_->Resume();
        if (!failures_.empty()) return;
        CheckAfterExit(session, status, stopped, backUpFailed);
    }

    void CheckAfterExit(const Session& session, std::optional<int> status, int stopped, bool backUpFailed) {
        const std::string how = " (" + session.terminal + ", printer " + session.printer + ", INSTRUCT.EXE " +
                                (session.instructions ? "present" : "absent") + ", receiver " +
                                session.receiver + ")";
        const int expected = stopped ? 128 + stopped : backUpFailed ? ExitBackupFailed : 0;
        if (!status)
            Fail("the program did not end" + how);
        else if (*status != expected)
            Fail("the program ended with status " + std::to_string(*status) + ", not " +
                 std::to_string(expected) + how);

        for (const auto& item : fs::directory_iterator(data_)) {
            const std::string name = item.path().filename().string();
            if (name != "TALVI.DAT" && name != "TALVINOR.DAT") Fail("a file left behind: " + name + how);
        }
        const std::string settings = FileOrEmpty(data_ / "TALVINOR.DAT");
        if (settings.size() != 0 && settings.size() != 280)
            Fail("TALVINOR.DAT is " + std::to_string(settings.size()) + " bytes" + how);

        for (const auto& problem : ledger_.Check(FileOrEmpty(data_ / "TALVI.DAT"))) Fail(problem + how);
    }

    void Fail(std::string what) { failures_.push_back(std::move(what)); }

    Options options_;
    KeyMix mix_;
    test::TempFolder folder_;
    fs::path root_ = folder_.path();
    fs::path data_ = root_ / "data", home_ = root_ / "home", bin_ = root_ / "bin";
    std::unique_ptr<test::PrivateScheduler> scheduler_;
    std::unique_ptr<test::Rigctld> rigctld_;
    test::ScriptedPeer silent_{test::ScriptedPeer::Silent()};
    test::RefusingPort nobody_;
    EntryLedger ledger_;
    std::vector<std::string> failures_;
    std::deque<std::string> history_;
    std::string lastScreen_;
    int sessions_ = 0;
    long keys_ = 0;
    int changes_ = 0;
    int untold_ = 0;
    std::vector<int> reached_ = std::vector<int>(std::size(Screens), 0);
};

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(ParseOptions(argc, argv)).Main();
    } catch (const std::exception& e) {
        std::cerr << "random-keys: " << e.what() << std::endl;
        return 2;
    }
}
