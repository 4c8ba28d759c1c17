// The renderer's bytes are played into a real terminal emulator (libvterm), and what it then
// shows is compared with the Screen, cell by cell.

#include "console/Renderer.h"

#include "console/Cp437.h"
#include "console/EgaColour.h"
#include "support/VirtualTerminal.h"

#include <gtest/gtest.h>
#include <random>

namespace talvinor {
namespace {

// The renderer's frames played into the tests' terminal emulator, read back as glyphs and colours.
class Terminal : public test::VirtualTerminal {
public:
    Terminal() : VirtualTerminal(Screen::Rows, Screen::Cols) {}
    char32_t Glyph(int row, int col) const { return CellAt(row, col).chars[0]; }
    Rgb Fg(int row, int col) const { return Colour(CellAt(row, col).fg); }
    Rgb Bg(int row, int col) const { return Colour(CellAt(row, col).bg); }
    bool Blink(int row, int col) const { return CellAt(row, col).attrs.blink != 0; }
    void Play(const std::string& bytes) { VirtualTerminal::Play(bytes); }
};

// What the terminal should show for an attribute in each mode.
Rgb Expected(ColourMode mode, const Palette& palette, int attribute) {
    switch (mode) {
    case ColourMode::TrueColour:
        return EgaRgb(palette[attribute]);
    case ColourMode::TwoFiftySix:
        return Xterm256Rgb(Nearest256(palette[attribute]));
    default:
        return EgaRgb(DefaultPalette[attribute]); // the palette cannot change here
    }
}

void ExpectShows(const Terminal& t, const Screen& s, ColourMode mode, const Palette& palette,
                 const char* when) {
    int wrong = 0;
    for (int r = 1; r <= Screen::Rows && wrong < 5; ++r) {
        for (int c = 1; c <= Screen::Cols && wrong < 5; ++c) {
            const Cell& cell = s.At(r, c);
            char32_t want = cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch);
            bool ok = t.Glyph(r, c) == want && t.Blink(r, c) == ((cell.fg & 16) != 0);
            if (mode != ColourMode::None)
                ok = ok && t.Fg(r, c) == Expected(mode, palette, cell.fg & 15) &&
                     t.Bg(r, c) == Expected(mode, palette, cell.bg & 7);
            if (!ok) {
                ++wrong;
                ADD_FAILURE() << when << ": row " << r << " col " << c << " byte " << int(cell.ch) << " fg "
                              << int(cell.fg) << " bg " << int(cell.bg) << " shows U+" << std::hex
                              << uint32_t(t.Glyph(r, c));
            }
        }
    }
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
        Terminal t;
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
    Terminal t;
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
        Terminal t;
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
    Terminal t;
    std::string out;
    s.SetCursor(17, 1);
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);
    EXPECT_FALSE(t.CursorVisible());
    EXPECT_EQ(t.Cursor().row, 16);
    EXPECT_EQ(t.Cursor().col, 0);

    s.SetCursor(3, 1);
    s.Write(std::string(80, 'x'), false); // the cursor waits past column 80
    out.clear();
    renderer.Render(s, DefaultPalette, true, out);
    t.Play(out);
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_EQ(t.Cursor().row, 2);
    EXPECT_EQ(t.Cursor().col, 79);

    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    t.Play(out);
    EXPECT_FALSE(t.CursorVisible());
}

TEST(Renderer, InvalidateSendsEverythingAgain) {
    Screen s;
    FillWithEverything(s);
    Renderer renderer(ColourMode::TwoFiftySix);
    std::string out;
    renderer.Render(s, DefaultPalette, false, out);
    renderer.Invalidate();
    Terminal fresh; // a terminal that has lost what it showed
    out.clear();
    renderer.Render(s, DefaultPalette, false, out);
    fresh.Play(out);
    ExpectShows(fresh, s, ColourMode::TwoFiftySix, DefaultPalette, "after Invalidate");
}

// Random writes, scrolls, clears and palette changes, frame after frame: the terminal always
// shows exactly the Screen.
TEST(Renderer, FrameAfterFrameTheTerminalShowsTheScreen) {
    for (ColourMode mode : ColourModes) {
        std::mt19937 random(2026);
        Screen s;
        Renderer renderer(mode);
        Terminal t;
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

} // namespace
} // namespace talvinor
