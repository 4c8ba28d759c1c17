/*
 * Checks how one typed character is replaced by the description of a user-defined key, and how the
 * panel of those keys is drawn. Both read the ten keys from the settings record, which the tests
 * fill through SetKey with key numbers from 1 to 10.
 */
#include "entries/ShortCuts.h"

#include "entries/EntryFixture.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

using test::Backgrounds;
using test::Foregrounds;
using test::Padded;
using test::SetKey;

TEST(ExpandShortCut, OneTypedCharacterStandsForItsKeysDescription) {
    // Zeroing the record gives unset keys the byte 0. The last case types that very byte and must
    // still come back unchanged with key 0.
    SettingsRecord settings{};
    SetKey(settings, 1, '1', "Local repeater");
    SetKey(settings, 3, 'A', "Airband tower");
    SetKey(settings, 4, 'b', "lower-case key");
    SetKey(settings, 6, '\x82', "Accented key");
    // Key 3 already holds A, and the search takes the lowest key number, so this description must
    // not appear in a result.
    SetKey(settings, 7, 'A', "Second A, never reached");
    // keys 2, 5, 8, 9 and 10 were never set: byte 0

    const struct {
        std::string typed;
        std::string result;
        int key;
    } cases[] = {
        {"a", Padded("Airband tower", 25), 3},
        {"A", Padded("Airband tower", 25), 3},
        {"1", Padded("Local repeater", 25), 1},
        {"\x82", Padded("Accented key", 25), 6},
        {"b", "b", 0}, // upper-cased to B, which no key holds
        {"B", "B", 0},
        {"AB", "AB", 0},
        {"a ", "a ", 0},
        {" a", " a", 0},
        {"z", "z", 0},
        {"", "", 0},
        {std::string(1, '\0'), std::string(1, '\0'), 0},
    };
    for (const auto& c : cases) {
        // Starting at -1, which is no possible answer, shows that the call also writes the 0 when
        // nothing matches.
        int key = -1;
        EXPECT_EQ(ExpandShortCut(settings, c.typed, &key), c.result) << '"' << c.typed << '"';
        EXPECT_EQ(key, c.key) << '"' << c.typed << '"';
    }
}

TEST(DrawShortCutPanel, BoxHeadingAndTheTenKeys) {
    test::FakeProgram f;
    for (int k = 1; k <= 10; ++k)
        SetKey(f.program.Settings, k, static_cast<char>('A' + k - 1), "Key " + std::to_string(k));
    f.console.SetColours(Colour::White, Colour::Blue, 0);
    f.console.ClearScreen();
    DrawShortCutPanel(f.program);

    const std::string rule(36, '\xcd'), longRule(39, '\xcd');
    // One key takes 28 columns: its character, two blanks and a description padded to 25.
    auto key = [](char c, int k) {
        return std::string(1, c) + "  " + Padded("Key " + std::to_string(k), 25);
    };
    const std::string box[] = {
        ' ' + ('\xc9' + std::string(76, '\xcd') + '\xbb') + ' ',
        ' ' +
            ('\xba' + std::string(23, ' ') + "User Defined Short Cut Keys" + std::string(26, ' ') + '\xba') +
            ' ',
        ' ' + ('\xcc' + rule + '\xcb' + longRule + '\xb9') + ' ',
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.console.Row(7 + i), box[i]) << "row " << 7 + i;
    // Keys 1 to 5 stand on the left and 6 to 10 on the right, so row 10 shows A beside F. The left
    // half is 2 + 28 + 6 = 36 columns wide and the right 2 + 28 + 9 = 39, the lengths of the two
    // rules.
    for (int k = 1; k <= 5; ++k) {
        std::string row = " \xba  " + key(static_cast<char>('A' + k - 1), k) + std::string(6, ' ') + '\xba' +
                          "  " + key(static_cast<char>('A' + k + 4), k + 5) + std::string(9, ' ') + "\xba ";
        EXPECT_EQ(f.console.Row(9 + k), row) << "row " << 9 + k;
    }
    EXPECT_EQ(f.console.Row(15), ' ' + ('\xc8' + rule + '\xca' + longRule + '\xbc') + ' ');

    EXPECT_EQ(Foregrounds(f.console, 7, 2, 78), std::string(78, 'e'));
    EXPECT_EQ(Foregrounds(f.console, 8, 26, 27), std::string(27, 'f'));
    // Only the border in column 2 and the key's character in column 5 are yellow; the description
    // stays white. The right half repeats this from the middle border in column 39.
    EXPECT_EQ(Foregrounds(f.console, 10, 2, 32), "effe" + std::string(28, 'f'));
    EXPECT_EQ(Foregrounds(f.console, 10, 39, 31), "effe" + std::string(27, 'f'));
    // The whole row is compared, so columns 1 and 80 outside the box must keep the blue set before
    // the panel was drawn.
    for (int row = 7; row <= 15; ++row) EXPECT_EQ(Backgrounds(f.console, row), std::string(80, '1'));
}

} // namespace
} // namespace talvinor
