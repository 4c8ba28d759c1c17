// The renderer's bytes are played into a terminal emulator (libvterm's, over cells of the
// test's own), and what it then shows is compared with the Screen, cell by cell.

#include "console/Renderer.h"

#include "console/Cp437.h"
#include "console/EgaColour.h"
#include "support/TerminalModel.h"

#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace talvinor {
namespace {

using test::TerminalModel;
using Terminal = TerminalModel;

// The terminal descriptions the renderer meets, as terminfo writes them.
TerminalCaps XtermLike() {
    TerminalCaps c;
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.indn = "\x1b[%p1%dS";
    c.rin = "\x1b[%p1%dT";
    c.el = "\x1b[K";
    c.ech = "\x1b[%p1%dX";
    c.hpa = "\x1b[%i%p1%dG";
    c.vpa = "\x1b[%i%p1%dd";
    c.bce = true;
    return c;
}
TerminalCaps ConsoleLike() { // scroll region and bce, one line at a time
    TerminalCaps c = XtermLike();
    c.indn = c.rin = "";
    return c;
}
TerminalCaps MultiplexerLike() { // scroll region, no bce, no ech
    TerminalCaps c = XtermLike();
    c.bce = false;
    c.ech = "";
    return c;
}
TerminalCaps AnsiLike() { // no scroll region at all
    TerminalCaps c = XtermLike();
    c.csr = c.ri = "";
    c.bce = false;
    return c;
}
struct Description {
    const char* name;
    TerminalCaps caps;
};
const Description Descriptions[] = {{"xterm-like", XtermLike()},     {"console-like", ConsoleLike()},
                                    {"multiplexer-like", MultiplexerLike()}, {"ansi-like", AnsiLike()},
                                    {"bare", TerminalCaps{}}};

void ExpectShows(const Terminal& t, const Screen& s, ColourMode mode, const Palette& palette, const char* when) {
    std::string wrong = t.FirstDifference(s, mode, palette);
    EXPECT_EQ(wrong, "") << when;
}

// Every byte of the code page in every colour pair, blinking or not.
void FillWithEverything(Screen& s) {
    for (int i = 0; i < Screen::Rows * Screen::Cols; ++i) {
        int r = 1 + i / Screen::Cols, c = 1 + i % Screen::Cols;
        s.At(r, c) = Cell{static_cast<uint8_t>(i % 256), static_cast<uint8_t>((i / 7) % 32),
                          static_cast<uint8_t>((i / 3) % 8)};
    }
    s.TouchAll();
}

const ColourMode ColourModes[] = {ColourMode::TrueColour, ColourMode::TwoFiftySix, ColourMode::Sixteen};

TEST(Renderer, AFirstFrameShowsEveryCellInEveryColourMode) {
    for (ColourMode mode : ColourModes) {
        Screen s;
        FillWithEverything(s);
        Renderer renderer(mode);
        Terminal t(false);
        std::string out;
        renderer.Render(s, DefaultPalette, false, out);
        t.Play(out);
        ExpectShows(t, s, mode, DefaultPalette, "first frame");
        for (char c : out) // no byte of the screen reaches the terminal as a control
            ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\x1b') << int(c);
    }
}

TEST(Renderer, OnlyChangedCellsAreSent) {
    Screen s;
    FillWithEverything(s);
    Renderer renderer(ColourMode::TrueColour);
    Terminal t(false);
    std::string out;
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);

    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    EXPECT_EQ(out, "") << "nothing changed";

    // Cells written again with what they already hold are not sent either.
    s.SetColours(s.At(5, 10).fg, s.At(5, 10).bg, 0);
    s.SetCursor(5, 10);
    s.Put(s.At(5, 10).ch);
    s.SetCursor(1, 1);
    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    EXPECT_EQ(out, "");

    s.At(12, 40) = Cell{'Q', 14, 1};
    s.At(12, 41) = Cell{'R', 14, 1};
    s.TouchAll(); // touched, but only two cells differ
    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);
    EXPECT_NE(out.find("QR"), std::string::npos);
    EXPECT_LT(out.size(), 64u) << testing::PrintToString(out); // a move, one pen, two glyphs, the cursor back
    ExpectShows(t, s, ColourMode::TrueColour, DefaultPalette, "after two cells");
}

TEST(Renderer, APaletteChangeRepaintsEveryCell) {
    for (ColourMode mode : {ColourMode::TrueColour, ColourMode::TwoFiftySix}) {
        Screen s;
        FillWithEverything(s);
        Renderer renderer(mode);
        Terminal t(false);
        std::string out;
        renderer.Render(s, DefaultPalette, false, out);
        t.Play(out);
        Palette changed = DefaultPalette;
        changed[1] = 36; // blue shows as another colour; no cell of the Screen changed
        changed[14] = 8;
        out.clear();
        renderer.Render(s, changed, false, out);
        t.Play(out);
        EXPECT_GT(out.size(), size_t{Screen::Rows * Screen::Cols});
        ExpectShows(t, s, mode, changed, "after the palette change");
    }
}

TEST(Renderer, SixteenColoursUseTheTerminalsOrder) {
    struct Case {
        uint8_t fg, bg;
        const char* sgr;
    };
    // Blue is 1 on the old screen and 4 on the terminal, red the other way round.
    const Case cases[] = {
        {1, 4, "\x1b[0;34;41m"},  {4, 1, "\x1b[0;31;44m"}, {6, 3, "\x1b[0;33;46m"},
        {14, 0, "\x1b[0;93;40m"}, {9, 7, "\x1b[0;94;47m"}, {30, 1, "\x1b[0;93;44;5m"},
    };
    for (const auto& c : cases) {
        Screen s;
        s.SetColours(c.fg, c.bg, 0);
        s.Clear();
        Renderer renderer(ColourMode::Sixteen);
        std::string out;
        renderer.Render(s, DefaultPalette, false, out);
        EXPECT_NE(out.find(c.sgr), std::string::npos)
            << int(c.fg) << "/" << int(c.bg) << ": " << testing::PrintToString(out.substr(0, 40));
    }
}

TEST(Renderer, ColourFormsOfEachMode) {
    Screen s;
    s.SetColours(14, 1, 0);
    s.Clear();
    std::string out;
    Renderer(ColourMode::TrueColour).Render(s, DefaultPalette, false, out);
    EXPECT_NE(out.find("\x1b[0;38;2;255;255;85;48;2;0;0;170m"), std::string::npos);
    out.clear();
    Renderer(ColourMode::TwoFiftySix).Render(s, DefaultPalette, false, out);
    EXPECT_NE(out.find("\x1b[0;38;5;227;48;5;19m"), std::string::npos)
        << testing::PrintToString(out.substr(0, 40));
    out.clear();
    Renderer(ColourMode::None).Render(s, DefaultPalette, false, out);
    EXPECT_EQ(out.find("38;"), std::string::npos);
    EXPECT_EQ(out.find("48;"), std::string::npos);
    EXPECT_EQ(out.find("[0;"), std::string::npos);
}

TEST(Renderer, NearestOfThe256Colours) {
    // The four levels of a display colour channel fall on the cube's 0, 95, 175 and 255; greys
    // go to the grey ramp, which comes closer.
    EXPECT_EQ(Xterm256Rgb(Nearest256(0)), (Rgb{0, 0, 0}));
    EXPECT_EQ(Xterm256Rgb(Nearest256(1)), (Rgb{0, 0, 175}));
    EXPECT_EQ(Xterm256Rgb(Nearest256(20)), (Rgb{175, 95, 0}));
    EXPECT_EQ(Xterm256Rgb(Nearest256(63)), (Rgb{255, 255, 255}));
    EXPECT_EQ(Xterm256Rgb(Nearest256(56)), (Rgb{88, 88, 88}));
    EXPECT_EQ(Xterm256Rgb(Nearest256(7)), (Rgb{168, 168, 168}));
    for (int colour = 0; colour < 64; ++colour) EXPECT_GE(Nearest256(colour), 16);
}

TEST(Renderer, CursorGoesWhereTheScreensIsAndShowsOnlyWhenAsked) {
    Screen s;
    Renderer renderer;
    Terminal t(false);
    std::string out;
    s.SetCursor(17, 1);
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);
    EXPECT_FALSE(t.cursorVisible);
    EXPECT_EQ(t.Cursor().row, 16);
    EXPECT_EQ(t.Cursor().col, 0);

    s.SetCursor(3, 1);
    s.Write(std::string(80, 'x'), false); // the cursor waits past column 80
    out.clear();
    renderer.Render(s, DefaultPalette, true, out);
    t.Play(out);
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_EQ(t.Cursor().row, 2);
    EXPECT_EQ(t.Cursor().col, 79);

    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);
    EXPECT_FALSE(t.cursorVisible);
}

TEST(Renderer, InvalidateSendsEverythingAgain) {
    Screen s;
    FillWithEverything(s);
    Renderer renderer(ColourMode::TwoFiftySix);
    std::string out;
    renderer.Render(s, DefaultPalette, false, out);
    renderer.Invalidate();
    Terminal fresh(false); // a terminal that has lost what it showed
    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    fresh.Play(out);
    ExpectShows(fresh, s, ColourMode::TwoFiftySix, DefaultPalette, "after Invalidate");
}

// Random writes, scrolls, clears and palette changes, frame after frame: the terminal always
// shows exactly the Screen.
TEST(Renderer, FrameAfterFrameTheTerminalShowsTheScreen) {
    for (const Description& d : Descriptions)
    for (ColourMode mode : ColourModes) {
        SCOPED_TRACE(d.name);
        std::mt19937 random(2026);
        Screen s;
        Renderer renderer(mode, d.caps);
        Terminal t(d.caps.bce);
        Palette palette = DefaultPalette;
        for (int frame = 0; frame < 150; ++frame) {
            int edits = 1 + static_cast<int>(random() % 6);
            for (int e = 0; e < edits; ++e) {
                switch (random() % 10) {
                case 0:
                    s.Clear();
                    break;
                case 1:
                    if (mode != ColourMode::Sixteen)
                        palette[random() % 16] = static_cast<uint8_t>(random() % 64);
                    break;
                case 2:
                    s.SetCursor(24, 1);
                    s.LineEnd();
                    break; // a scroll
                default: {
                    s.SetColours(static_cast<int>(random() % 32), static_cast<int>(random() % 8), 0);
                    s.SetCursor(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
                    std::string text;
                    int length = static_cast<int>(random() % 100);
                    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(random() % 256));
                    s.Write(text, random() % 2 == 0);
                }
                }
            }
            std::string out;
            renderer.Render(s, palette, random() % 3 == 0, out);
            t.Play(out);
            std::string when = "frame " + std::to_string(frame);
            ExpectShows(t, s, mode, palette, when.c_str());
            if (HasFailure()) return;
        }
    }
}

// A screen as the program's screens look: stretches of text in a few colour pairs on a
// background that fills most of each row, blanks between them, now and then a blinking one.
void DrawRandomRow(Screen& s, int row, std::mt19937& random) {
    static constexpr uint8_t Backgrounds[] = {1, 1, 1, 4, 6, 3, 0};
    static constexpr uint8_t Foregrounds[] = {15, 14, 5, 7, 30, 0, 11};
    uint8_t bg = Backgrounds[random() % std::size(Backgrounds)];
    int col = 1;
    while (col <= Screen::Cols) {
        int length = 1 + static_cast<int>(random() % 20);
        bool text = random() % 3 != 0;
        uint8_t fg = Foregrounds[random() % std::size(Foregrounds)];
        uint8_t cellBg = random() % 5 == 0 ? Backgrounds[random() % std::size(Backgrounds)] : bg;
        for (int i = 0; i < length && col <= Screen::Cols; ++i, ++col) {
            uint8_t ch = text ? static_cast<uint8_t>(random() % 4 == 0 ? random() % 256 : 'A' + random() % 26) : ' ';
            s.At(row, col) = Cell{ch, fg, cellBg};
        }
    }
}

// The next frame from this one: blocks of rows moved up or down (whole rows, or only some of
// their columns, which no scroll region can move), rows partly changed, rows drawn anew.
void NextFrame(Screen& s, std::mt19937& random) {
    int changes = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < changes; ++k) {
        switch (random() % 6) {
        case 0:
        case 1:
        case 2: { // a block moved by some rows
            int top = 1 + static_cast<int>(random() % 24);
            int bottom = top + 1 + static_cast<int>(random() % (25 - top));
            int height = bottom - top + 1;
            int by = 1 + static_cast<int>(random() % std::min(5, height - 1));
            bool up = random() % 2 == 0;
            bool wholeWidth = random() % 4 != 0;
            int from = wholeWidth ? 1 : 1 + static_cast<int>(random() % 40);
            int to = wholeWidth ? Screen::Cols : from + static_cast<int>(random() % (Screen::Cols - from + 1));
            Screen before = s;
            for (int r = top; r <= bottom; ++r) {
                int source = up ? r + by : r - by;
                if (source < top || source > bottom) {
                    Screen fresh = s;
                    DrawRandomRow(fresh, r, random);
                    for (int c = from; c <= to; ++c) s.At(r, c) = fresh.At(r, c);
                } else {
                    for (int c = from; c <= to; ++c) s.At(r, c) = before.At(source, c);
                }
            }
            break;
        }
        case 3: { // a few cells of some rows
            int rows = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < rows; ++i) {
                int row = 1 + static_cast<int>(random() % 25);
                int col = 1 + static_cast<int>(random() % 80);
                int length = 1 + static_cast<int>(random() % 12);
                for (int c = col; c < col + length && c <= Screen::Cols; ++c) {
                    Cell& cell = s.At(row, c);
                    if (random() % 2 == 0) cell.ch = static_cast<uint8_t>('a' + random() % 26);
                    else cell.fg = static_cast<uint8_t>(random() % 32);
                    if (random() % 4 == 0) cell.bg = static_cast<uint8_t>(random() % 8);
                }
            }
            break;
        }
        case 4:
            DrawRandomRow(s, 1 + static_cast<int>(random() % 25), random);
            break;
        default: // the row that stays put while the rest scrolls
            s.SetCursor(24, 1);
            s.LineEnd();
            break;
        }
    }
    s.SetCursor(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 81));
    s.TouchAll();
}

// The final bytes of the control sequences in `out`, and whether it moved the terminal's
// lines itself (a line feed, a reverse index, a scroll).
struct Controls {
    std::string finals;
    bool scrolls = false;
};
Controls ControlsIn(const std::string& out) {
    Controls c;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') c.scrolls = true;
        if (out[i] != '\x1b' || i + 1 >= out.size()) continue;
        if (out[i + 1] == 'M' || out[i + 1] == 'D') c.scrolls = true;
        if (out[i + 1] != '[') continue;
        size_t j = i + 2;
        while (j < out.size() && static_cast<unsigned char>(out[j]) >= 0x20 && static_cast<unsigned char>(out[j]) <= 0x3F) ++j;
        if (j < out.size()) {
            c.finals += out[j];
            if (out[j] == 'S' || out[j] == 'T') c.scrolls = true;
        }
        i = j;
    }
    return c;
}

const ColourMode EveryMode[] = {ColourMode::TrueColour, ColourMode::TwoFiftySix, ColourMode::Sixteen,
                                ColourMode::None};

// Frame after frame of moved blocks and changed rows, in every colour mode, on every kind
// of terminal description, on a terminal of the screen's size and on a wider one: what the
// terminal shows is the screen, always; where the description has no scroll region no
// scroll is ever sent; where it has one, the region is whole again after every frame.
TEST(Renderer, MovedBlocksShowExactlyTheScreenOnEveryTerminal) {
    for (const Description& d : Descriptions) {
        for (int cols : {80, 100}) {
            for (ColourMode mode : EveryMode) {
                std::string what = std::string(d.name) + ", " + std::to_string(cols) + " columns, mode " +
                                   std::to_string(static_cast<int>(mode));
                SCOPED_TRACE(what);
                TerminalCaps caps = d.caps;
                caps.cols = cols;
                Renderer renderer(mode, caps);
                TerminalModel t(caps.bce, 25, cols);
                std::mt19937 random(14 + cols);
                Screen s;
                for (int r = 1; r <= Screen::Rows; ++r) DrawRandomRow(s, r, random);
                s.TouchAll();
                std::string history;
                int scrollingFrames = 0;
                for (int frame = 0; frame < 120; ++frame) {
                    if (frame > 0) NextFrame(s, random);
                    std::string out;
                    renderer.Render(s, DefaultPalette, frame % 3 == 0, out);
                    t.Play(out);
                    history += out;
                    ASSERT_EQ(t.FirstDifference(s, mode, DefaultPalette), "") << "frame " << frame << testing::PrintToString(out);
                    for (int r = 1; r <= Screen::Rows; ++r)
                        for (int c = Screen::Cols + 1; c <= cols; ++c)
                            ASSERT_TRUE(t.At(r, c).ownBackground && t.At(r, c).ch == U' ')
                                << "frame " << frame << ": row " << r << " col " << c << " was drawn";
                    Controls controls = ControlsIn(out);
                    if (controls.finals.find('r') != std::string::npos) ++scrollingFrames;
                    if (d.caps.csr.empty()) {
                        ASSERT_FALSE(controls.scrolls) << "frame " << frame;
                        ASSERT_EQ(controls.finals.find('r'), std::string::npos) << "frame " << frame;
                    }
                    if (frame % 20 == 19) {
                        TerminalModel replay(caps.bce, 25, cols);
                        replay.Play(history);
                        ASSERT_TRUE(replay.RegionIsWhole()) << "frame " << frame;
                    }
                }
                if (!d.caps.csr.empty()) {
                    EXPECT_GT(scrollingFrames, 10);
                }
            }
        }
    }
}

// The list's own move: the window of a long list one entry on, both ways, with the highlight
// in the middle. The rows move with the region, and the frame is far smaller than drawing them.
TEST(Renderer, AListWindowMovedByOneScrollsTheRegion) {
    auto drawList = [](Screen& s, int first) {
        for (int row = 9; row <= 22; ++row) {
            bool highlight = row == 15;
            uint8_t fg = highlight ? 5 : 15, bg = highlight ? 3 : 1;
            std::string text = " " + std::to_string(1000 + first + row) + ".5000 | Station " +
                               std::string(static_cast<size_t>((first + row) % 23), 'x');
            text.resize(57, ' ');
            s.At(row, 11) = Cell{179, 14, 1};
            for (int c = 0; c < 57; ++c) s.At(row, 12 + c) = Cell{static_cast<uint8_t>(text[c]), fg, bg};
            s.At(row, 69) = Cell{179, 14, 1};
        }
    };
    for (ColourMode mode : {ColourMode::TrueColour, ColourMode::TwoFiftySix}) {
        for (int step : {1, -1}) {
            Screen s;
            s.SetColours(15, 1, 0);
            s.Clear();
            drawList(s, 100);
            Renderer renderer(mode, XtermLike());
            Terminal t(true);
            std::string out;
            renderer.Render(s, DefaultPalette, false, out);
            t.Play(out);
            drawList(s, 100 + step);
            s.TouchAll();
            out.clear();
            renderer.Render(s, DefaultPalette, false, out);
            t.Play(out);
            ExpectShows(t, s, mode, DefaultPalette, "after the move");
            EXPECT_NE(out.find(step > 0 ? "\x1b[9;22r\x1b[22H\n" : "\x1b[9;22r\x1b[9H\x1bM"), std::string::npos)
                << testing::PrintToString(out);
            EXPECT_NE(out.find("\x1b[r"), std::string::npos) << "the region is made whole in the same frame";
            EXPECT_LT(out.size(), 400u) << testing::PrintToString(out);
        }
    }
}

// The capabilities come from terminfo strings of every usual shape; a string the renderer
// cannot fill in without the terminfo interpreter counts as absent.
TEST(Renderer, TerminalDescriptionsAreReadFromTerminfo) {
    struct Case {
        const char* terminfo;
        int params, first, second;
        const char* expected; // nullptr: absent
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dr", 2, 8, 21, "\x1b[9;22r"},
        {"\x1b[%p1%dS", 1, 3, 0, "\x1b[3S"},
        {"\x1b[%p1%dX", 1, 42, 0, "\x1b[42X"},
        {"\x1bM$<5>", 0, 0, 0, "\x1bM"},
        {"\x1b[%i%p1%dG", 1, 79, 0, "\x1b[80G"},
        {"%p1%c\x1b[%p2%{1}%-%db", 2, 65, 10, nullptr},
        {"", 1, 1, 0, nullptr},
    };
    for (const auto& c : cases) {
        ParamString p = ParamString::From(c.terminfo, c.params);
        if (c.expected == nullptr) {
            EXPECT_FALSE(p.Present()) << testing::PrintToString(std::string(c.terminfo));
            continue;
        }
        ASSERT_TRUE(p.Present()) << testing::PrintToString(std::string(c.terminfo));
        std::string out;
        p.Append(out, c.first, c.second);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(p.Length(c.first, c.second), out.size());
    }

    ReadyCaps xterm(TerminalCaps::Named("xterm-256color"));
    EXPECT_TRUE(xterm.CanScrollUp() && xterm.CanScrollDown() && xterm.bce && xterm.indn.Present());
    EXPECT_EQ(xterm.ResetRegion(), "\x1b[r");
    ReadyCaps ansi(TerminalCaps::Named("ansi"));
    EXPECT_FALSE(ansi.CanScrollUp() || ansi.CanScrollDown());
    EXPECT_EQ(ansi.ResetRegion(), "");
    ReadyCaps unknown(TerminalCaps::Named("no-such-terminal-anywhere"));
    EXPECT_FALSE(unknown.CanScrollUp() || unknown.ech.Present() || unknown.bce);
}

} // namespace
} // namespace talvinor
