// The program on a real pseudo-terminal: what the terminal shows, how keys arrive, and the
// terminal left as it was found.

#include "console/EgaColour.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace talvinor::test {
namespace {

TEST(PtyHarness, ReadsGlyphsColoursCursorAndExitStatus) {
    TempFolder folder;
    PtyOptions options = In(folder.path());
    options.program = "/bin/sh";
    options.args = {
        "-c", "printf '\\033[2;3H\\033[38;2;255;85;85;48;2;0;0;170;5m\\342\\225\\224x\\033[0m"
              "\\033[3;1H\\033[38;5;202;48;5;255mc\\033[33;44ma\\033[93;100mb\\033[0m\\033[2;5H\\033[?25l'; "
              "read line; printf '%s|%s' \"$line\" \"$TERM\"; exit 3"};
    PtySession s(options);
    ASSERT_TRUE(s.WaitForText(2, 3, "╔x"));
    EXPECT_EQ(s.Cp437At(2, 3), 0xC9);
    EXPECT_EQ(s.Foreground(2, 3), (Rgb{255, 85, 85}));
    EXPECT_EQ(s.Background(2, 3), (Rgb{0, 0, 170}));
    EXPECT_TRUE(s.Blinking(2, 3));
    EXPECT_FALSE(s.Blinking(2, 1));
    EXPECT_EQ(s.Background(2, 1), (Rgb{0, 0, 0}));
    // 256 colours as every such terminal has them, and the 16 as the text-mode colours.
    EXPECT_EQ(s.Foreground(3, 1), (Rgb{255, 95, 0}));
    EXPECT_EQ(s.Background(3, 1), (Rgb{238, 238, 238}));
    EXPECT_EQ(s.Foreground(3, 2), EgaRgb(20)); // brown
    EXPECT_EQ(s.Background(3, 2), EgaRgb(1));
    EXPECT_EQ(s.Foreground(3, 3), EgaRgb(62)); // yellow
    EXPECT_EQ(s.Background(3, 3), EgaRgb(56));
    ASSERT_TRUE(s.WaitFor([&] { return !s.CursorVisible(); }));
    EXPECT_EQ(s.CursorRow(), 2);
    EXPECT_EQ(s.CursorCol(), 5);
    s.TypeLine("héllo");
    ASSERT_TRUE(s.WaitForScreenContaining("héllo|xterm-256color"));
    EXPECT_EQ(s.WaitExit(), 3);
    EXPECT_FALSE(s.Running());
}

TEST(PtyHarness, TellsANarrowedScrollRegionFromAWholeOne) {
    struct Case {
        const char* region;
        bool whole;
    };
    const Case cases[] = {{"", true}, {"\\033[5;12r", false}, {"\\033[1;24r", false}, {"\\033[2;25r", false},
                          {"\\033[5;12r\\033[r", true}};
    for (const auto& c : cases) {
        TempFolder folder;
        PtyOptions options = In(folder.path());
        options.program = "/bin/sh";
        options.args = {"-c", std::string("printf '") + c.region + "x'; read line"};
        PtySession s(options);
        ASSERT_TRUE(s.WaitForText(1, 1, "x"));
        EXPECT_EQ(s.ScrollRegionIsWhole(), c.whole) << c.region;
    }
}

TEST(TerminalE2E, StandardInputNotATerminalIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    std::string command = "cd '" + folder.path().string() + "' && '" + TALVINOR_BINARY +
                          "' </dev/null 2>stderr.txt >stdout.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string error = ReadBytes(folder / "stderr.txt");
    EXPECT_NE(error.find("terminal"), std::string::npos);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(ReadBytes(folder / "stdout.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "TALVI.DAT"));
    EXPECT_FALSE(std::filesystem::exists(folder / "TALVINOR.DAT"));
}

TEST(TerminalE2E, SmallTerminalAsksToBeEnlargedThenShowsTheScreen) {
    TempFolder folder;
    PtyOptions options = In(folder.path());
    options.rows = 20;
    options.cols = 70;
    PtySession s(options);
    ASSERT_TRUE(s.WaitForScreenContaining("80 x 25"));
    EXPECT_NE(s.ScreenText().find("70 x 20"), std::string::npos) << s.ScreenText();
    s.Key("Enter"); // keys typed meanwhile are dropped, not acted on
    s.Resize(30, 100);
    ASSERT_TRUE(ReachMainScreen(s));
    EXPECT_EQ(s.ScreenText().find("80 x 25"), std::string::npos);
    // The screen sits at the top left; the rest of the larger terminal stays blank.
    EXPECT_EQ(s.Text(26, 1, 100), std::string(100, ' '));
    EXPECT_EQ(s.Text(1, 81, 20), std::string(20, ' '));
    EXPECT_EQ(s.Background(25, 1), EgaRgb(1));
}

// The short list's highlight is magenta on cyan; the other rows are white on blue.
int HighlightedRow(const PtySession& s, int entries) {
    for (int i = 1; i <= entries; ++i)
        if (s.Background(8 + i, 30) == EgaRgb(3)) return i;
    return 0;
}

TEST(TerminalE2E, KeysArriveWhateverFormTheTerminalSends) {
    TempFolder folder;
    std::string entries;
    for (int i = 1; i <= 5; ++i)
        entries += Record(100.0f + static_cast<float>(i), "Entry " + std::to_string(i));
    WriteBytes(folder / "TALVI.DAT", entries);
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));
    ASSERT_TRUE(s.WaitFor([&] { return HighlightedRow(s, 5) == 1; }));

    struct Step {
        const char* what;
        std::vector<std::string> writes; // each written on its own, 10 ms apart
        int highlighted;                 // the current entry afterwards
    };
    // Up makes the next entry current and Down the one before, wrapping at both ends.
    const Step steps[] = {
        {"CSI down", {"\x1b[B"}, 5},
        {"SS3 down", {"\x1bOB"}, 4},
        {"down with a modifier", {"\x1b[1;5B"}, 3},
        {"down split after Esc", {"\x1b", "[B"}, 2},
        {"down split inside", {"\x1b[", "1;", "2B"}, 1},
        {"SS3 up split after O", {"\x1bO", "A"}, 2},
        {"unknown sequences are dropped whole", {"\x1b[99~", "\x1b[?1;2c", "\x1b[1;5Z", "\x1b[[Z"}, 2},
        {"two ups in one read", {"\x1b[A\x1b[A"}, 4},
    };

    for (const auto& step : steps) {
        for (const auto& w : step.writes) {
            s.Send(w);
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_TRUE(s.WaitFor([&] { return HighlightedRow(s, 5) == step.highlighted; }, 2s))
            << step.what << ": row " << HighlightedRow(s, 5);
        s.Settle(100ms);
        EXPECT_EQ(HighlightedRow(s, 5), step.highlighted) << step.what;
    }
    // Esc alone, with nothing after it, still reaches the program: the exit sequence asks.
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitForScreenContaining("(y/n)?")) << s.ScreenText();
    s.Send("n");
    EXPECT_EQ(s.WaitExit(10s), 0);
}

TEST(TerminalE2E, TypedUnicodeBecomesItsCodePageByte) {
    TempFolder folder;
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));
    s.Key("F1");
    ASSERT_TRUE(s.WaitForScreenContaining("Frequency: "));
    s.TypeLine("146.52");
    ASSERT_TRUE(s.WaitForScreenContaining("Description: "));
    // Code page 437 has é, ½ and ░; it has no € and no Chinese, which are dropped.
    s.TypeLine("Café €中½░");
    ASSERT_TRUE(s.WaitForScreenContaining("Café ½░"));
    s.TypeLine(""); // an empty frequency ends the command, which saves the list
    ASSERT_TRUE(s.WaitForScreenContaining("<F1> Add"));
    ASSERT_TRUE(LeaveWithoutBackUp(s));
    std::string file = ReadBytes(folder / "TALVI.DAT");
    ASSERT_EQ(file.size(), 46u);
    EXPECT_EQ(file.substr(4, 7), "Caf\x82 \xab\xb0");
}

TEST(TerminalE2E, ControlBytesInAFileAreDrawnAsGlyphsNeverSentRaw) {
    TempFolder folder;
    const std::string description = std::string("A\x07"
                                                "B\x1b[2JC") +
                                    '\0' + "D\r\n\x7f\x9b";
    WriteBytes(folder / "TALVI.DAT", Record(146.52f, description));
    PtySession s(In(folder.path()));
    ASSERT_TRUE(ReachMainScreen(s));
    ASSERT_TRUE(s.WaitForScreenContaining("A•B←[2JC D♪◙⌂¢")) << s.ScreenText();
    for (char c : s.Output()) {
        auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 32 || b == 0x1b) << "raw byte " << int(b);
    }
    ASSERT_TRUE(LeaveWithoutBackUp(s));
}

// A refused value sounds 600 Hz for 2 ticks: the bell, and on the Linux console its pitch and
// length first, which go back to the console's own when the program ends.
TEST(TerminalE2E, TonesRingTheBell) {
    struct Case {
        const char* term;
        const char* tone;
    };
    for (const auto& c : {Case{"xterm-256color", "\a"}, Case{"linux", "\x1b[10;600]\x1b[11;110]\a"}}) {
        TempFolder folder;
        PtySession s(In(folder.path(), {{"TERM", c.term}, {"COLORTERM", ""}}));
        ASSERT_TRUE(ReachMainScreen(s)) << c.term;
        s.Key("F1");
        ASSERT_TRUE(s.WaitForScreenContaining("Frequency: "));
        s.Settle();
        size_t before = s.Output().size();
        s.TypeLine("2000");
        ASSERT_TRUE(s.WaitForScreenContaining("Invalid Entry"));
        std::string after = s.Output().substr(before);
        EXPECT_NE(after.find(c.tone), std::string::npos) << c.term << ": " << testing::PrintToString(after);
        EXPECT_EQ(std::count(after.begin(), after.end(), '\a'), 1) << c.term;
        s.TypeLine("");
        ASSERT_TRUE(s.WaitForScreenContaining("<F1> Add"));
        ASSERT_TRUE(LeaveWithoutBackUp(s));
        bool onLinuxConsole = std::string_view(c.term) == "linux";
        EXPECT_EQ(s.Output().ends_with("\x1b[10]\x1b[11]"), onLinuxConsole)
            << testing::PrintToString(s.Output().substr(s.Output().size() - 30));
    }
}

TEST(TerminalE2E, TheTerminalIsPutBackWhenTheProgramEnds) {
    TempFolder folder;
    PtyOptions options = In(folder.path());
    options.program = "/bin/sh";
    // The shell notes the terminal's modes before and after, then prints a mark in the pen left
    // behind. Whatever scroll region the program found, it leaves the whole terminal one.
    options.args = {"-c",
                    std::string("printf '\\033[5;12r'; before=$(stty -g); '") + TALVINOR_BINARY +
                        "'; status=$?; after=$(stty -g); "
                        "[ \"$before\" = \"$after\" ] && m=SAME || m=CHANGED; printf '%s:%s' $m $status; "
                        "read ignored"};
    PtySession s(options);
    ASSERT_TRUE(ReachMainScreen(s));
    EXPECT_FALSE(s.CursorVisible());
    s.Key("Esc");
    ASSERT_TRUE(s.WaitForScreenContaining("(y/n)?"));
    s.Send("n");
    ASSERT_TRUE(s.WaitForText(17, 1, "SAME:0")) << s.ScreenText();
    // The closing notice stays above the mark, the cursor shows and the colours are the terminal's own.
    EXPECT_NE(s.ScreenText().find("TALVINOR"), std::string::npos);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.Foreground(17, 1), (Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(s.Background(17, 1), (Rgb{0, 0, 0}));
    EXPECT_FALSE(s.Blinking(17, 1));
    // And the terminal is cooked again: a typed line reaches the shell with its echo.
    s.TypeLine("typed");
    EXPECT_TRUE(s.WaitForScreenContaining("SAME:0typed"));
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(s.ScrollRegionIsWhole());
}

} // namespace
} // namespace talvinor::test
