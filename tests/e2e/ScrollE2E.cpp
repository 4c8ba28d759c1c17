// A full list scrolled on real terminals: after every Up and Down the terminal shows exactly
// the frame the program drew, in libvterm and in tmux; keys typed ahead make one frame; and a
// program killed in the middle of a frame leaves the terminal's scroll region whole.

#include "app/MainScreen.h"
#include "console/Cp437.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "core/Program.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talvinor::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int FullList = EntryLimit;

// Entry i of the list: frequencies up the band, descriptions of every length, no two
// neighbours alike, so that each move changes most cells of the window.
std::vector<FrequencyEntry> ListEntries() {
    std::vector<FrequencyEntry> entries;
    entries.reserve(FullList);
    uint32_t seed = 2026;
    for (int i = 0; i < FullList; ++i) {
        std::string description;
        size_t length = 12 + static_cast<size_t>(i % 31);
        while (description.size() < length) {
            seed = seed * 1103515245u + 12345u;
            description.push_back(static_cast<char>('A' + (seed >> 16) % 26));
        }
        entries.push_back(MakeEntry(0.01f + 0.0346f * static_cast<float>(i), description));
    }
    return entries;
}

// The program's own frames, drawn by its own drawing code on a fake console.
class ExpectedFrames {
public:
    ExpectedFrames() { program_.EntryTable = ListEntries(); }
    const Screen& MainScreenAt(int current) {
        program_.CurrentEntry = current;
        ShowMainScreen(program_);
        DrawEntryList(program_);
        return console_.screen;
    }

private:
    FakeConsole console_;
    Program program_{console_, "."};
};

struct ListFolder {
    TempFolder folder;
    ListFolder() {
        std::ofstream out(folder / "TALVI.DAT", std::ios::binary);
        std::string bytes = RecordBytes(ListEntries());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Up moves to the next entry, Down to the one before, both wrapping around.
int After(int current, bool up) { return up ? current % FullList + 1 : (current + FullList - 2) % FullList + 1; }

// The first cell where the terminal of the session does not show `want` (24-bit colours);
// empty when it shows it all. A blank's foreground cannot be seen.
std::string FirstDifference(const PtySession& s, const Screen& want) {
    for (int r = 1; r <= Screen::Rows; ++r) {
        for (int c = 1; c <= Screen::Cols; ++c) {
            const Cell& cell = want.At(r, c);
            bool blank = cell.ch == ' ' || cell.ch == 0;
            char32_t glyph = blank ? U' ' : Cp437ToUnicode(cell.ch);
            bool ok = s.Glyph(r, c) == glyph && s.Background(r, c) == EgaRgb(DefaultPalette[cell.bg & 7]) &&
                      (blank || s.Foreground(r, c) == EgaRgb(DefaultPalette[cell.fg & 15]));
            if (!ok) {
                std::ostringstream o;
                o << "row " << r << " col " << c << " (row reads \"" << s.RowText(r) << "\", wanted \""
                  << Cp437ToUtf8(want.Text(r)) << "\")";
                return o.str();
            }
        }
    }
    return {};
}

TEST(ScrollE2E, AFullListScrolledUpAndDownShowsEachFrameInTheTerminal) {
    ListFolder list;
    ExpectedFrames frames;
    auto s = Start(list.folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));
    int current = 1;
    ASSERT_TRUE(s->WaitFor([&] { return FirstDifference(*s, frames.MainScreenAt(current)).empty(); }))
        << FirstDifference(*s, frames.MainScreenAt(current));
    size_t before = s->Output().size();
    for (int key = 0; key < 400; ++key) {
        bool up = key < 200;
        s->Key(up ? "Up" : "Down");
        current = After(current, up);
        const Screen& want = frames.MainScreenAt(current);
        ASSERT_TRUE(s->WaitFor([&] { return FirstDifference(*s, want).empty(); }))
            << "after key " << key + 1 << " (" << (up ? "Up" : "Down") << "): " << FirstDifference(*s, want);
    }
    // The window moved by the terminal's scroll region, at a fraction of the bytes of drawing it.
    std::string sent = s->Output().substr(before);
    size_t regions = 0;
    for (size_t at = sent.find("\x1b[r"); at != std::string::npos; at = sent.find("\x1b[r", at + 1)) ++regions;
    EXPECT_GE(regions, 390u);
    EXPECT_LT(sent.size() / 400, 400u);
    EXPECT_TRUE(s->ScrollRegionIsWhole());
}

TEST(ScrollE2E, TwoHundredUpKeysInOneReadMakeOneFrame) {
    ListFolder list;
    ExpectedFrames frames;
    auto s = Start(list.folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));
    ASSERT_TRUE(s->WaitFor([&] { return FirstDifference(*s, frames.MainScreenAt(1)).empty(); }));
    s->Settle(100ms);
    size_t before = s->Output().size();
    std::string keys;
    for (int i = 0; i < 200; ++i) keys += KeyBytes("Up");
    s->Send(keys);
    const Screen& want = frames.MainScreenAt(201);
    ASSERT_TRUE(s->WaitFor([&] { return FirstDifference(*s, want).empty(); })) << FirstDifference(*s, want);
    s->Settle(200ms);
    // One frame for the window 200 entries on draws its 14 rows and the entry number once;
    // a frame for each key would be some 200 times the bytes of one move.
    size_t sent = s->Output().size() - before;
    EXPECT_LT(sent, 2000u) << sent << " bytes";
    EXPECT_GT(sent, 500u) << sent << " bytes";
}

// Keys typed ahead skip the frames in between, but a busy notice is drawn before its work
// whatever is waiting.
TEST(ScrollE2E, KeysTypedAheadStillShowTheSortsBusyNotice) {
    TempFolder folder;
    WriteBytes(folder / "TALVI.DAT", Stations(100));
    auto s = Start(folder.path());
    ASSERT_TRUE(ReachMainScreen(*s));
    s->Settle(100ms);
    size_t before = s->Output().size();
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += KeyBytes("Up");
    keys += KeyBytes("F4") + "d";
    s->Send(keys);
    // Sorted by description, entry 1 is "Station 1", then "Station 10".
    ASSERT_TRUE(s->WaitFor([&] {
        return s->ScreenText().find("Working...") == std::string::npos &&
               s->Output().size() > before && s->ScreenText().find("Station 10 ") != std::string::npos &&
               s->ScreenText().find("Entry # 1 ") != std::string::npos;
    })) << s->ScreenText();
    std::string sent = s->Output().substr(before);
    size_t working = sent.find("Working...");
    ASSERT_NE(working, std::string::npos) << "the busy notice was never sent";
    // No frame went out for the Up keys one by one (each would have scrolled the list): the
    // first frame out is the one with the notice.
    EXPECT_EQ(sent.substr(0, working).find("\x1b[r"), std::string::npos)
        << testing::PrintToString(sent.substr(0, working));
}

// A cell as tmux keeps it: its character and its colours as the program set them.
struct TmuxCell {
    char32_t ch = U' ';
    int fg = -1, bg = -1; // a 256-colour index; -1: the terminal's own
};

// One row of `tmux capture-pane -p -e -N`: text with SGR sequences where the colours change,
// from the colours the row before ended in.
std::vector<TmuxCell> ParseCapturedRow(const std::string& line, int& fg, int& bg) {
    std::vector<TmuxCell> cells;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
            size_t end = line.find('m', i);
            if (end == std::string::npos) break;
            std::vector<int> params;
            std::stringstream list(line.substr(i + 2, end - i - 2));
            std::string part;
            while (std::getline(list, part, ';')) params.push_back(part.empty() ? 0 : std::stoi(part));
            if (params.empty()) params.push_back(0);
            for (size_t p = 0; p < params.size(); ++p) {
                int v = params[p];
                if (v == 0) fg = bg = -1;
                else if (v == 39) fg = -1;
                else if (v == 49) bg = -1;
                else if ((v == 38 || v == 48) && p + 2 < params.size() && params[p + 1] == 5) {
                    (v == 38 ? fg : bg) = params[p + 2];
                    p += 2;
                }
            }
            i = end + 1;
            continue;
        }
        Utf8Character ch = FirstUtf8Character(std::string_view(line).substr(i));
        cells.push_back({ch.codePoint.value_or(U'?'), fg, bg});
        i += ch.length;
    }
    return cells;
}

class Tmux {
public:
    explicit Tmux(const std::filesystem::path& folder) : socket_("talvinor-scroll-" + std::to_string(::getpid())) {
        std::ofstream conf(folder / "tmux.conf");
        conf << "set -g default-terminal tmux-256color\nset -g status off\n";
        conf.close();
        std::string command = "cd '" + folder.string() + "' && exec env -u COLORTERM LANG=C.UTF-8 '" +
                              std::string(TALVINOR_BINARY) + "'";
        ok_ = Run("-f '" + (folder / "tmux.conf").string() + "' new-session -d -s list -x 80 -y 25 \"" + command +
                  "\"") == 0;
    }
    ~Tmux() { Run("kill-server"); }
    bool Started() const { return ok_; }
    void Key(const std::string& name) { Run("send-keys -t list " + name); }
    std::vector<std::vector<TmuxCell>> Capture() {
        std::string text = Output("capture-pane -p -e -N -t list");
        std::vector<std::vector<TmuxCell>> rows;
        std::stringstream lines(text);
        std::string line;
        int fg = -1, bg = -1;
        while (std::getline(lines, line)) rows.push_back(ParseCapturedRow(line, fg, bg));
        return rows;
    }

private:
    std::string Prefix() const { return "tmux -L " + socket_ + " "; }
    int Run(const std::string& args) { return std::system((Prefix() + args + " >/dev/null 2>&1").c_str()); }
    std::string Output(const std::string& args) {
        std::string result;
        FILE* pipe = ::popen((Prefix() + args + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.append(buffer, n);
        ::pclose(pipe);
        return result;
    }
    std::string socket_;
    bool ok_ = false;
};

// The first cell tmux holds otherwise than `want` (256 colours); empty when none.
std::string FirstDifference(const std::vector<std::vector<TmuxCell>>& shown, const Screen& want) {
    if (shown.size() < static_cast<size_t>(Screen::Rows)) return "only " + std::to_string(shown.size()) + " rows";
    for (int r = 1; r <= Screen::Rows; ++r) {
        const auto& row = shown[static_cast<size_t>(r - 1)];
        for (int c = 1; c <= Screen::Cols; ++c) {
            const Cell& cell = want.At(r, c);
            TmuxCell got = static_cast<size_t>(c) <= row.size() ? row[static_cast<size_t>(c - 1)] : TmuxCell{};
            bool blank = cell.ch == ' ' || cell.ch == 0;
            bool ok = got.ch == (blank ? U' ' : Cp437ToUnicode(cell.ch)) &&
                      got.bg == Nearest256(DefaultPalette[cell.bg & 7]) &&
                      (blank || got.fg == Nearest256(DefaultPalette[cell.fg & 15]));
            if (!ok)
                return "row " + std::to_string(r) + " col " + std::to_string(c) + " holds U+" +
                       std::to_string(static_cast<uint32_t>(got.ch)) + " in " + std::to_string(got.fg) + " on " +
                       std::to_string(got.bg) + " (wanted \"" + Cp437ToUtf8(want.Text(r)) + "\")";
        }
    }
    return {};
}

TEST(ScrollE2E, AFullListScrolledUpAndDownShowsEachFrameInTmux) {
    ListFolder list;
    ExpectedFrames frames;
    Tmux tmux(list.folder.path());
    ASSERT_TRUE(tmux.Started()) << "tmux is needed";
    auto settled = [&](const Screen& want, std::chrono::milliseconds timeout) {
        auto until = Clock::now() + timeout;
        std::string wrong;
        do {
            wrong = FirstDifference(tmux.Capture(), want);
            if (wrong.empty()) return wrong;
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < until);
        return wrong;
    };
    // Past the opening screen.
    auto until = Clock::now() + 20s;
    while (Clock::now() < until) {
        auto rows = tmux.Capture();
        std::string text;
        for (const auto& row : rows)
            for (const auto& cell : row) AppendUtf8(text, cell.ch);
        if (text.find("<SPACE BAR>") != std::string::npos) break;
        std::this_thread::sleep_for(20ms);
    }
    tmux.Key("Space");
    int current = 1;
    ASSERT_EQ(settled(frames.MainScreenAt(current), 20s), "");
    for (int key = 0; key < 400; ++key) {
        bool up = key < 200;
        tmux.Key(up ? "Up" : "Down");
        current = After(current, up);
        std::string wrong = settled(frames.MainScreenAt(current), 3s);
        ASSERT_EQ(wrong, "") << "after key " << key + 1 << " (" << (up ? "Up" : "Down") << ")";
    }
}

// The system call a process is blocked in, from /proc; -1 when it runs or cannot be read.
long BlockedIn(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(in >> number)) return -1;
    return number;
}

pid_t OnlyChild(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = -1;
    in >> child;
    return child;
}

// Where the last narrowing of the scroll region in `out` is not followed by its reset: the
// bytes stopped inside a scroll.
bool EndsInsideAScroll(const std::string& out) {
    size_t narrowed = std::string::npos;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 2)) {
        size_t end = at + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end < out.size() && out[end] == 'r') narrowed = end == at + 2 ? std::string::npos : at;
    }
    return narrowed != std::string::npos;
}

// SIGKILL runs no handler: nothing can put the terminal back after it. What keeps the
// terminal whole is that a frame narrows the region only for its own scroll, a few bytes,
// and makes it whole again at once; and that the next start makes it whole in any case.
TEST(ScrollE2E, AKillInTheMiddleOfAFrameLeavesTheScrollRegionWhole) {
    ListFolder list;
    PtyOptions options = In(list.folder.path());
    options.program = "/bin/sh";
    std::string program = TALVINOR_BINARY;
    options.args = {"-c", "'" + program + "'; read line; exec '" + program + "'"};
    PtySession s(options);
    ASSERT_TRUE(ReachMainScreen(s));
    pid_t talvinor = OnlyChild(s.Pid());
    ASSERT_GT(talvinor, 0);

    // Keys, while nobody reads the terminal: its buffer fills, and the program stops in the
    // middle of writing a frame.
    bool blocked = false;
    for (int key = 0; key < 3000 && !blocked; ++key) {
        s.Send(KeyBytes(key % 400 < 200 ? "Up" : "Down"));
        std::this_thread::sleep_for(1ms);
        if (key % 20 == 19 && BlockedIn(talvinor) == 1) { // write
            std::this_thread::sleep_for(20ms);
            blocked = BlockedIn(talvinor) == 1;
        }
    }
    ASSERT_TRUE(blocked) << "the program never stopped in a write";
    ASSERT_EQ(::kill(talvinor, SIGKILL), 0);
    // What it had written, up to where it was cut, reaches the terminal.
    s.Settle(300ms);

    // Every narrowing is made whole again a few bytes on, in the same frame.
    const std::string& out = s.Output();
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 2)) {
        size_t end = at + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end >= out.size() || out[end] != 'r' || end == at + 2) continue;
        size_t reset = out.find("\x1b[r", end);
        if (reset != std::string::npos) {
            EXPECT_LT(reset - end, 16u) << "a region narrowed for long";
        }
    }
    bool cutInScroll = EndsInsideAScroll(out);
    std::printf("killed after %zu bytes; %s\n", out.size(),
                cutInScroll ? "the cut fell inside a scroll" : "the cut fell outside any scroll");
    if (!cutInScroll) {
        EXPECT_TRUE(s.ScrollRegionIsWhole()) << "right after the kill";
    }

    // The next start makes it whole whatever the cut was.
    s.Send("\n");
    ASSERT_TRUE(s.WaitForScreenContaining("<SPACE BAR>", 20s));
    s.Settle(200ms);
    EXPECT_TRUE(s.ScrollRegionIsWhole()) << "after the next start";
}

} // namespace
} // namespace talvinor::test
