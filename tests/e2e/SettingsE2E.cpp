// F7 on a real terminal: the palette chooser repaints the whole screen in the chosen colours,
// the palette comes back at the next start, and a terminal without a palette goes straight to
// the short-cut keys editor.

#include "console/EgaColour.h"
#include "support/E2EFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

void WriteThreeEntries(const TempFolder& folder) {
    WriteBytes(folder / "TALVI.DAT", Record(146.52f, "Calling channel") + Record(121.5f, "Air distress") +
                                         Record(156.8f, "Marine 16"));
}

// Past the opening screen to the main screen with the three entries listed.
::testing::AssertionResult ReachTheList(PtySession& s) {
    if (auto reached = ReachMainScreen(s); !reached) return reached;
    if (!s.WaitForText(10, 25, "Air distress")) return ScreenFailure(s, "the list is not shown");
    return ::testing::AssertionSuccess();
}

// The colour each attribute shows with palette 4 of the chooser.
constexpr std::array<int, 16> Palette4 = {0, 0, 1, 56, 0, 50, 48, 7, 56, 57, 58, 59, 60, 61, 52, 54};

struct CellColours {
    int row, col;
    int fg, bg; // attributes; fg -1 for a blank whose pen colour is of no account
};
// Cells of the main screen in each of its colour pairs, the list's highlight among them, and
// rows 24 and 25, which the frame's repaint after a command does not draw again.
const CellColours MainScreenCells[] = {
    {1, 40, 15, 6},  // title
    {2, 7, 14, 4},   // <F1>
    {3, 12, 15, 4},  // " Search"
    {4, 1, 6, 1},    // upper half blocks
    {6, 11, 14, 1},  // corner of the box
    {7, 13, 15, 1},  // "Frequency"
    {9, 12, 5, 3},   // the highlighted first entry
    {10, 26, 15, 1}, // "Air distress"
    {15, 68, 14, 1}, // the box's right side
    {24, 40, -1, 1}, // never written after the first frame
    {25, 1, 14, 1},  // bottom bar
};

void ExpectColours(const PtySession& s, const std::array<int, 16>& palette, const std::string& when) {
    for (const auto& c : MainScreenCells) {
        if (c.fg >= 0) {
            EXPECT_EQ(s.Foreground(c.row, c.col), EgaRgb(palette[c.fg]))
                << when << " row " << c.row << " col " << c.col;
        }
        EXPECT_EQ(s.Background(c.row, c.col), EgaRgb(palette[c.bg]))
            << when << " row " << c.row << " col " << c.col;
    }
}

TEST(SettingsE2E, AChosenPaletteShowsOnTheWholeScreenAndAgainAtTheNextStart) {
    TempFolder folder;
    WriteThreeEntries(folder);
    const auto yellowOf = [](const std::array<int, 16>& palette) { return EgaRgb(palette[14]); };
    constexpr std::array<int, 16> defaults = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    {
        PtySession s(In(folder.path()));
        ASSERT_TRUE(ReachTheList(s));
        ExpectColours(s, defaults, "before F7");

        s.Key("F7");
        ASSERT_TRUE(s.WaitForText(3, 27, "Change Program Information"));
        s.Send("p");
        ASSERT_TRUE(s.WaitForText(5, 20, "Select Palette >  1  2  3  4  5  6  7  8"));
        s.Key("Esc"); // no way out but a choice
        s.Settle();
        EXPECT_EQ(s.Text(5, 20, 16), "Select Palette >");
        EXPECT_EQ(s.Foreground(6, 11), yellowOf(defaults));

        s.Send("4");
        ASSERT_TRUE(s.WaitFor([&] { return s.Foreground(6, 11) == yellowOf(Palette4); }));
        s.Settle();
        ExpectColours(s, Palette4, "after choice 4");
        ASSERT_TRUE(LeaveWithoutBackUp(s));
    }
    const std::string settings = ReadBytes(folder / "TALVINOR.DAT");
    ASSERT_EQ(settings.size(), 280u);
    EXPECT_EQ(settings.substr(260, 16), std::string("\0\0\1\0\x38\0\0\0\x32\0\x30\0\x34\0\x36\0", 16));
    EXPECT_EQ(settings.substr(277), "EGA");
    {
        PtySession s(In(folder.path()));
        ASSERT_TRUE(s.WaitForScreenContaining("<SPACE BAR>"));
        s.Settle();
        // The opening screen: white on the blue panel, yellow on the red box, the brown around.
        EXPECT_EQ(s.Foreground(5, 35), EgaRgb(Palette4[15]));
        EXPECT_EQ(s.Background(5, 35), EgaRgb(Palette4[1]));
        EXPECT_EQ(s.Foreground(14, 27), EgaRgb(Palette4[14]));
        EXPECT_EQ(s.Background(14, 27), EgaRgb(Palette4[4]));
        EXPECT_EQ(s.Background(1, 1), EgaRgb(Palette4[6]));
        ASSERT_TRUE(ReachTheList(s));
        ExpectColours(s, Palette4, "next start");
        ASSERT_TRUE(LeaveWithoutBackUp(s));
    }
}

// A terminal of 256 colours shows each display colour as the nearest of its own.
TEST(SettingsE2E, On256ColoursEachDisplayColourIsItsNearest) {
    TempFolder folder;
    WriteThreeEntries(folder);
    PtySession s(In(folder.path(), {{"COLORTERM", ""}, {"TERM", "xterm-256color"}}));
    ASSERT_TRUE(ReachTheList(s));
    s.Key("F7");
    ASSERT_TRUE(s.WaitForText(3, 27, "Change Program Information"));
    s.Send("P4");
    const bool shown = s.WaitFor([&] { return s.Foreground(6, 11) == Rgb{255, 95, 0}; }); // 52: ff5500
    ASSERT_TRUE(shown) << s.ScreenText();
    s.Settle();
    EXPECT_EQ(s.Background(6, 11), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.Foreground(1, 40), (Rgb{255, 255, 0})); // 54: ffff00
    EXPECT_EQ(s.Background(1, 40), (Rgb{95, 95, 0}));   // 48: 555500
    EXPECT_EQ(s.Foreground(9, 12), (Rgb{95, 255, 0}));  // 50: 55ff00
    EXPECT_EQ(s.Background(9, 12), (Rgb{88, 88, 88}));  // 56: 555555, from the grey ramp
    ASSERT_TRUE(LeaveWithoutBackUp(s));
}

TEST(SettingsE2E, WithoutAPaletteF7OpensTheKeysEditorAndTheKeyIsSaved) {
    TempFolder folder;
    WriteThreeEntries(folder);
    {
        PtySession s(In(folder.path(), {{"COLORTERM", ""}, {"TERM", "xterm-16color"}}));
        ASSERT_TRUE(ReachTheList(s));
        s.Key("F7");
        ASSERT_TRUE(s.WaitForText(2, 35, "CHANGE  KEYS"));
        EXPECT_TRUE(s.WaitForText(5, 26, "Key    Description    Cancel"));
        EXPECT_EQ(s.ScreenText().find("Change Program Information"), std::string::npos);

        s.Send("k");
        ASSERT_TRUE(s.WaitForText(17, 9, "Which key would you like to change?"));
        s.TypeLine("1");
        ASSERT_TRUE(s.WaitForText(19, 35, "New key #1"));
        s.TypeLine("x");
        ASSERT_TRUE(s.WaitForText(10, 4, "1   X"));
        s.Key("Esc");
        ASSERT_TRUE(s.WaitForText(10, 25, "Air distress"));
        ASSERT_TRUE(LeaveWithoutBackUp(s));
    }
    const std::string settings = ReadBytes(folder / "TALVINOR.DAT");
    ASSERT_EQ(settings.size(), 280u);
    EXPECT_EQ(settings[0], 'X');
    EXPECT_EQ(settings.substr(260, 16), std::string(16, '\0')); // the palette is left alone
    EXPECT_EQ(settings.substr(277), "CGA");
}

} // namespace
} // namespace talvinor::test
