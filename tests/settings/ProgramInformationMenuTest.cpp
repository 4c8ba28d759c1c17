/*
 * Plays scripted keys into ChangeInfo on a fake console and checks the text, colours, palette and
 * settings it leaves. The fixture fills rows 1 to 24 with '#', so that a row the command blanks
 * can be told from one it leaves alone. RunToEndOfScript gives true when the command still wanted
 * a key at the end of the script and false when it returned. Each run starts the command afresh,
 * while the console and the settings carry over within a test.
 */
#include "console/Prompts.h"
#include "settings/ChangeInfo.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

using test::Backgrounds;
using test::Blank80;
using test::Foregrounds;
using test::Repeat;

class ChangeInfoTest : public ::testing::Test {
protected:
    // Must stay ahead of console and settings: they are references into it, and members are
    // initialised in the order of declaration.
    test::FakeProgram f;
    FakeConsole& console = f.console;
    SettingsRecord& settings = f.program.Settings;

    // Two tests call this again on each pass to repaint the rows. It makes no new FakeProgram, so
    // palette colours stored by the last pass remain.
    void SetUp() override {
        SetDisplayType(settings, "EGA");
        // Something of the main screen under the rows the command draws on.
        console.SetColours(Colour::White, Colour::Blue, 0);
        console.ClearScreen();
        for (int row = 1; row <= 24; ++row) WriteAt(console, row, 1, Colour::Yellow, Repeat(80, '#'));
        console.SetColours(Colour::White);
    }
    bool RunToEndOfScript() {
        return test::WaitsForMoreKeys([&] { ChangeInfo(f.program); });
    }
    // The main screen's rows the command must not touch.
    void ExpectUntouched(std::initializer_list<int> rows) {
        for (int row : rows) EXPECT_EQ(console.Row(row), Repeat(80, '#')) << row;
    }
};

TEST_F(ChangeInfoTest, TheMenuTakesRowsTwoToFive) {
    ASSERT_TRUE(RunToEndOfScript());
    ExpectUntouched({1, 6, 24});
    EXPECT_EQ(console.Row(2), Blank80);
    EXPECT_EQ(console.Row(3), Repeat(26, ' ') + "Change Program Information " + Repeat(27, ' '));
    EXPECT_EQ(console.Row(4), Blank80);
    EXPECT_EQ(console.Row(5), Repeat(20, ' ') + "User defined keys    Palette    Cancel" + Repeat(22, ' '));
    EXPECT_EQ(Foregrounds(console, 3, 27, 27), Repeat(27, 'f'));
    // U, P and C, the letters that choose, stand at columns 21, 42 and 53 in yellow (e); the rest
    // is white (f).
    EXPECT_EQ(Foregrounds(console, 5, 21, 38),
              "e" + Repeat(20, 'f') + "e" + Repeat(10, 'f') + "e" + Repeat(5, 'f'));
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(Backgrounds(console, row), Repeat(80, '1')) << row;
    EXPECT_TRUE(console.paletteChanges.empty());
}

TEST_F(ChangeInfoTest, CancelAndEscBlankRowsThreeAndFive) {
    for (std::string_view leave : {"c", "C", "\x1b"}) {
        SetUp();
        // x, Enter and F1 choose nothing here: if one of them ended the command, the leaving key
        // would remain in console.keys and fail the check below.
        console.Type("x\r").Press(Scan::F1).Type(leave);
        ASSERT_FALSE(RunToEndOfScript()) << leave;
        EXPECT_TRUE(console.keys.empty());
        EXPECT_EQ(console.Row(3), Blank80) << leave;
        EXPECT_EQ(console.Row(5), Blank80) << leave;
        ExpectUntouched({1, 6});
        EXPECT_TRUE(console.tones.empty());
        EXPECT_TRUE(console.paletteChanges.empty());
    }
}

TEST_F(ChangeInfoTest, UserDefinedKeysOpensTheEditorAndEndsWithIt) {
    console.Type("u");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Text(2, 35, 12), "CHANGE  KEYS");

    // The run above was cut off inside the editor, so this one begins at the menu and needs its
    // own U. Esc must end the whole command; a return to the menu would ask for another key and
    // give true.
    console.Type("U").Esc();
    ASSERT_FALSE(RunToEndOfScript());
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.Row(row), Blank80) << row;
    EXPECT_EQ(console.Row(25), Repeat(80, '\xb2'));
}

TEST_F(ChangeInfoTest, WithoutAPaletteF7GoesStraightToTheEditor) {
    SetDisplayType(settings, "CGA");
    // No key is scripted, so the editor can only be showing if the menu was skipped.
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Text(2, 35, 12), "CHANGE  KEYS");
    EXPECT_EQ(console.Text(5, 26, 28), "Key    Description    Cancel");

    console.Esc();
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_TRUE(console.paletteChanges.empty());
}

TEST_F(ChangeInfoTest, TheChooserOffersEightPalettesAndCannotBeLeftWithoutOne) {
    console.Type("P").Esc().Type("c90x");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(3), Repeat(26, ' ') + "Change Program Information " + Repeat(27, ' '));
    EXPECT_EQ(console.Row(5), Repeat(19, ' ') + "Select Palette >  1  2  3  4  5  6  7  8" + Repeat(21, ' '));
    EXPECT_EQ(Foregrounds(console, 5, 20, 40), Repeat(18, 'f') + Repeat(22, 'e'));
    EXPECT_TRUE(console.paletteChanges.empty());
    EXPECT_TRUE(console.tones.empty());
}

// The table's colours land on attributes 1-6, 14 and 15; 0 and 7-13 keep the default.
TEST_F(ChangeInfoTest, EachChoiceRemapsItsEightAttributes) {
    struct Case {
        char choice;
        std::array<int16_t, 8> colours;
    };
    const Case cases[] = {
        {'2', {37, 1, 44, 52, 4, 9, 54, 63}}, {'3', {8, 1, 1, 36, 31, 38, 54, 63}},
        {'4', {0, 1, 56, 0, 50, 48, 52, 54}}, {'5', {36, 1, 4, 9, 39, 8, 54, 63}},
        {'6', {0, 1, 54, 0, 52, 9, 13, 36}},  {'7', {33, 1, 40, 13, 15, 45, 31, 63}},
        {'8', {0, 1, 38, 0, 9, 63, 9, 36}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The passes share one console, so a change left by the last choice would otherwise
        // satisfy the non-empty check below.
        console.paletteChanges.clear();
        console.Type("P").Type(std::string(1, c.choice));
        ASSERT_FALSE(RunToEndOfScript()) << c.choice;
        EXPECT_EQ(settings.PaletteColours, c.colours) << c.choice;
        const auto& v = c.colours;
        auto at = [&](int i) { return static_cast<uint8_t>(v[static_cast<size_t>(i)]); };
        const Palette expected = {0,  at(0), at(1), at(2), at(3), at(4), at(5), 7,
                                  56, 57,    58,    59,    60,    61,    at(6), at(7)};
        EXPECT_EQ(console.CurrentPalette(), expected) << c.choice;
        ASSERT_FALSE(console.paletteChanges.empty());
        EXPECT_EQ(console.paletteChanges.back(), expected) << c.choice;
        // Row 5 is blanked after the choice; the heading stays until the main screen is drawn.
        EXPECT_EQ(console.Row(5), Blank80) << c.choice;
        EXPECT_EQ(console.Text(3, 27, 27), "Change Program Information ") << c.choice;
    }
}

TEST_F(ChangeInfoTest, ChoiceOneRestoresTheDefaultAndMarksItWithAZero) {
    console.Type("P5");
    ASSERT_FALSE(RunToEndOfScript());
    console.Type("p1");
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_EQ(console.CurrentPalette(), DefaultPalette);
    // These are palette 5's values except for the second, which is 0 instead of 1. Choices 2 to 8
    // all store 1 there, so the 0 tells choice 1 apart. Choosing 5 first makes sure there is
    // something to restore.
    EXPECT_EQ(settings.PaletteColours, (std::array<int16_t, 8>{36, 0, 4, 9, 39, 8, 54, 63}));

    // The same palette twice gives the same colours.
    console.Type("P4");
    ASSERT_FALSE(RunToEndOfScript());
    const Palette once = console.CurrentPalette();
    console.Type("P4");
    ASSERT_FALSE(RunToEndOfScript());
    EXPECT_EQ(console.CurrentPalette(), once);
    EXPECT_EQ(settings.PaletteColours, (std::array<int16_t, 8>{0, 1, 56, 0, 50, 48, 52, 54}));
}

} // namespace
} // namespace talvinor
