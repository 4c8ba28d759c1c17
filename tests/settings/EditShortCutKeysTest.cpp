/*
 * Runs the short cut key editor on scripted keystrokes and checks what it leaves on the fake
 * screen, in the settings record and in the list of tones. A script that does not leave the editor
 * ends with it waiting for a key, so a test can look at a question half answered. Within a test,
 * settings and tones carry over from one run to the next, while each run starts again at the menu.
 * Where cases must not affect each other, a new FakeProgram is made for each.
 */
#include "settings/EditShortCutKeys.h"

#include "console/Prompts.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace talvinor {
namespace {

using test::Backgrounds;
using test::Blank80;
using test::Foregrounds;
using test::Repeat;
using test::RowWith;

class EditShortCutKeysTest : public ::testing::Test {
protected:
    // Declared before the two references below, which are bound to its members.
    test::FakeProgram f;
    FakeConsole& console = f.console;
    SettingsRecord& settings = f.program.Settings;

    void SetUp() override {
        console.SetColours(Colour::White, Colour::Blue, 0); // as the main screen leaves them
        // Only the first and the last key are set: they stand in different columns of the table,
        // and 10 is the one number with two digits. The rest show how unset keys are drawn.
        test::SetKey(settings, 1, 'A', "Police");
        test::SetKey(settings, 10, 'Z', "Marine band");
    }
    // Runs the editor on the script; true when it was still waiting for a key at its end.
    bool RunToEndOfScript() {
        return test::WaitsForMoreKeys([&] { EditShortCutKeys(f.program); });
    }
    std::string Description(int k) { return KeyDescription(settings, k); }
    std::vector<ToneRecord> NoTones() { return {}; }
};

TEST_F(EditShortCutKeysTest, DrawsTheWholeScreenCellForCell) {
    ASSERT_TRUE(RunToEndOfScript());

    // Built by count, since a literal handed over as a C string would end at its first zero byte.
    const std::string nul25(25, '\0'), nul1(1, '\0');
    EXPECT_EQ(console.Row(1), Repeat(80, '\xdf'));
    EXPECT_EQ(console.Row(2), Repeat(34, ' ') + "CHANGE  KEYS" + Repeat(34, ' '));
    EXPECT_EQ(console.Row(3), Repeat(80, '\xdc'));
    // Foregrounds and Backgrounds give one character per cell for its colour, so a whole row can
    // be compared as a string.
    for (int row : {1, 3}) EXPECT_EQ(Foregrounds(console, row, 1, 80), Repeat(80, '6')) << row;
    EXPECT_EQ(Foregrounds(console, 2, 1, 80), Repeat(80, 'f'));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Backgrounds(console, row), Repeat(80, '4')) << row;

    EXPECT_EQ(console.Row(4), Blank80);
    EXPECT_EQ(console.Row(5), RowWith({{26, "Key    Description    Cancel"}}));
    // The three cells in the other colour, columns 26, 33 and 48, are the first letters of the
    // words: K, D and C are the keys that choose them.
    EXPECT_EQ(Foregrounds(console, 5, 26, 28),
              "e" + Repeat(6, 'f') + "e" + Repeat(14, 'f') + "e" + Repeat(5, 'f'));
    EXPECT_EQ(console.Row(6), Blank80);

    // With its two ends and the divider a line is 1 + 36 + 1 + 39 + 1 = 78 cells, columns 2 to 79.
    // The divider falls in column 39, where the rows of keys have theirs.
    const std::string left(36, '\xcd'), right(39, '\xcd');
    EXPECT_EQ(console.Row(7), RowWith({{2, "\xc9" + Repeat(76, '\xcd') + "\xbb"}}));
    EXPECT_EQ(console.Row(8), RowWith({{2, "\xba"}, {26, "User Defined Short Cut Keys"}, {79, "\xba"}}));
    EXPECT_EQ(console.Row(9), RowWith({{2, "\xcc" + left + "\xcb" + right + "\xb9"}}));
    EXPECT_EQ(console.Row(15), RowWith({{2, "\xc8" + left + "\xca" + right + "\xbc"}}));
    for (int row : {7, 9, 15}) EXPECT_EQ(Foregrounds(console, row, 2, 78), Repeat(78, 'e')) << row;
    EXPECT_EQ(Foregrounds(console, 8, 26, 27), Repeat(27, 'f'));

    // Keys never set are byte 0 in the record and reach the screen as such (drawn blank).
    auto keyRow = [&](int leftKeyNo, std::string_view leftKey, int rightKeyNo, std::string_view rightKey) {
        const std::string leftNo = std::to_string(leftKeyNo) + "   ";
        // A number takes four cells with its blanks, so 10 gets one blank less and its key still
        // stands in column 45.
        const std::string rightNo = rightKeyNo < 10 ? std::to_string(rightKeyNo) + "   " : "10  ";
        return RowWith({{2, "\xba"},
                        {4, leftNo},
                        {8, leftKey},
                        {39, "\xba"},
                        {41, rightNo},
                        {45, rightKey},
                        {79, "\xba"}});
    };
    // Keys 1 to 5 stand on the left in row 9 + k, keys 6 to 10 on the right in row 4 + k, so 3 and
    // 8 share row 12. Each is one character, two blanks and a description of 25, 28 cells in all:
    // Police is filled with 19 blanks.
    EXPECT_EQ(console.Row(10), keyRow(1, "A  Police" + Repeat(19, ' '), 6, nul1 + "  " + nul25));
    EXPECT_EQ(console.Row(12), keyRow(3, nul1 + "  " + nul25, 8, nul1 + "  " + nul25));
    EXPECT_EQ(console.Row(14), keyRow(5, nul1 + "  " + nul25, 10, "Z  Marine band" + Repeat(14, ' ')));
    // The number colour covers all four cells of a number, blanks included, at columns 4 to 7 and
    // 41 to 44; the frame keeps its colour at 2, 39 and 79.
    const std::string keyColours = "f" + Repeat(1, 'e') + "f" + Repeat(4, 'e') + Repeat(28, 'f') + "fff" +
                                   "e" + "f" + Repeat(4, 'e') + Repeat(28, 'f') + Repeat(6, 'f') + "e" + "f";
    for (int row = 10; row <= 14; ++row) EXPECT_EQ(Foregrounds(console, row, 1, 80), keyColours) << row;

    for (int row = 16; row <= 24; ++row) EXPECT_EQ(console.Row(row), Blank80) << row;
    for (int row = 4; row <= 25; ++row) EXPECT_EQ(Backgrounds(console, row), Repeat(80, '1')) << row;
    EXPECT_EQ(console.Row(25), Repeat(80, '\xb2'));
    EXPECT_EQ(Foregrounds(console, 25, 1, 80), Repeat(80, 'e'));
}

TEST_F(EditShortCutKeysTest, CancelAndEscLeaveACleanScreenWithTheBar) {
    for (std::string_view leave : {"C", "c", "\x1b"}) {
        test::FakeProgram g;
        g.console.SetColours(Colour::White, Colour::Blue, 0);
        // The letter x, the digit, Enter and F1 are not on the menu: they must be passed over
        // without a tone or a change before the last key leaves.
        g.console.Type("x7\r").Press(Scan::F1).Type(leave);
        EditShortCutKeys(g.program);
        // An empty queue shows that the editor read every key up to the one that leaves.
        EXPECT_TRUE(g.console.keys.empty()) << leave;
        EXPECT_TRUE(g.console.tones.empty()) << leave;
        for (int row = 1; row <= 24; ++row) {
            EXPECT_EQ(g.console.Row(row), Blank80) << leave << " row " << row;
            EXPECT_EQ(Backgrounds(g.console, row), Repeat(80, '1')) << leave << " row " << row;
        }
        EXPECT_EQ(g.console.Row(25), Repeat(80, '\xb2'));
        EXPECT_EQ(Foregrounds(g.console, 25, 1, 80), Repeat(80, 'e'));
    }
}

TEST_F(EditShortCutKeysTest, KeyQuestionAndNewKeyPrompt) {
    console.Type("K").Line(" 3");
    ASSERT_TRUE(RunToEndOfScript());
    // Two blanks stand before the 3: one ends the question, the other was typed.
    EXPECT_EQ(console.Row(17),
              RowWith({{9, "Which key would you like to change? 1 2 3 4 5 6 7 8 9 or 10:  3"}}));
    EXPECT_EQ(Foregrounds(console, 17, 9, 61), Repeat(36, 'f') + Repeat(18, 'e') + "fff" + "ee" + "ff");
    // The answer keeps its blank; the new key is typed two cells on.
    EXPECT_EQ(console.Row(19), RowWith({{35, "New key # 3"}}));
    EXPECT_EQ(console.screen.CursorRow(), 19);
    // The new key is typed in column 47 whether the number has a blank or not: the prompt ends in
    // column 45 for a typed blank and 3, and in 44 for a plain 4.
    EXPECT_EQ(console.screen.CursorCol(), 47);
}

TEST_F(EditShortCutKeysTest, ChangingAKeyStoresItUpperCasedAndRewritesItsLine) {
    // The menu takes k as well as K, and the blank before the 4 does not keep it from being read
    // as 4.
    console.Type("k").Line(" 4").Line("m").Type("K").Line("10").Line("q");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(KeyCharacter(settings, 4), 'M');
    EXPECT_EQ(KeyCharacter(settings, 10), 'Q');
    // Key 4 stands in row 13 on the left and key 10 in row 14 on the right, each rewritten in
    // place.
    EXPECT_EQ(console.Text(13, 4, 7), "4   M  ");
    EXPECT_EQ(console.Text(14, 41, 7), "10  Q  ");
    EXPECT_EQ(Foregrounds(console, 13, 4, 5), "eeeef");
    // Both question rows are cleared once the key is stored, background included.
    EXPECT_EQ(console.Row(17), Blank80);
    EXPECT_EQ(console.Row(19), Blank80);
    EXPECT_EQ(Backgrounds(console, 17), Repeat(80, '1'));
    EXPECT_EQ(console.tones, NoTones());
}

TEST_F(EditShortCutKeysTest, AKeyInUseIsRefusedWhicheverItsCaseAndWhicheverKeyIsChanged) {
    console.Type("K").Line("4").Line("b");           // key 4 becomes B
    console.Type("K").Line("4").Line("b").Line("a"); // B again, for key 4 itself; A is key 1's
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.tones, (std::vector<ToneRecord>{Tones::KeyInUse, Tones::KeyInUse}));
    // The message follows the refused character, and the cursor goes back to column 47 for another
    // try.
    EXPECT_EQ(console.Text(19, 35, 37), "New key #4  a< Duplicate entry       ");
    EXPECT_EQ(console.screen.CursorCol(), 47);
    EXPECT_EQ(KeyCharacter(settings, 4), 'B');
    EXPECT_EQ(KeyCharacter(settings, 1), 'A');

    // The first run ended inside the new key question, so this one opens it again from the menu. A
    // free key is stored, and the count of two tones shows that none was added.
    console.Type("K").Line("4").Line("c");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(KeyCharacter(settings, 4), 'C');
    EXPECT_EQ(console.tones.size(), 2u);
}

TEST_F(EditShortCutKeysTest, ANewKeyMustBeOneCharacter) {
    console.Type("K").Line("2").Line("ab");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.tones, (std::vector<ToneRecord>{Tones::KeyTooLong}));
    // The message covers the second typed character; the question is asked again at column 47.
    EXPECT_EQ(console.Text(19, 35, 40), "New key #2  a< Must be one character    ");
    EXPECT_EQ(console.screen.CursorCol(), 47);

    // Enter alone is no character and is refused like two of them. The first tone in the list is
    // still that of the earlier run.
    console.Type("K").Line("2").Enter().Line("x");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.tones, (std::vector<ToneRecord>{Tones::KeyTooLong, Tones::KeyTooLong}));
    EXPECT_EQ(KeyCharacter(settings, 2), 'X');
}

TEST_F(EditShortCutKeysTest, ANumberBetweenTheWholeOnesPassesButChangesNothing) {
    const SettingsRecord before = settings;
    // 2.5 lies between 1 and 10 and so passes the range check, but no key has that number, so
    // neither the m nor the description is stored.
    console.Type("K").Line("2.5").Line("m").Type("D").Line("2.5").Line("Never stored");
    ASSERT_TRUE(RunToEndOfScript());
    // Comparing the whole record would also show a change to some field other than the keys.
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
    EXPECT_EQ(console.Row(17), Blank80);
    EXPECT_EQ(console.Row(19), Blank80);
    EXPECT_EQ(console.tones, NoTones());
}

// Both number questions refuse the same answers: erased from the screen and asked again.
TEST_F(EditShortCutKeysTest, OutOfRangeNumbersAreErasedAndAskedAgain) {
    struct Question {
        std::string menuKey;
        // The first column after the question: that for K starts in column 9 and is 61 cells long,
        // giving 70; that for D starts in 5 and is 69 long, giving 74.
        int answerCol;
    };
    for (const Question& q : {Question{"K", 70}, Question{"D", 74}}) {
        // The limits hold for the value as typed: 0.999 is just too small, and 10.5 is too large
        // although its whole part is 10.
        for (std::string_view answer : {"0", "11", "-3", "word", "10.5", "0.999"}) {
            test::FakeProgram g;
            g.console.SetColours(Colour::White, Colour::Blue, 0);
            g.console.Type(q.menuKey).Line(answer);
            ASSERT_TRUE(test::WaitsForMoreKeys([&] { EditShortCutKeys(g.program); }));
            const std::string where = q.menuKey + " " + std::string(answer);
            EXPECT_EQ(g.console.Text(17, q.answerCol - 2, 2), ": ") << where;
            // From the answer to column 80 there are 81 - answerCol cells, 11 for K and 7 for D;
            // all must be blank while the question before them stays.
            EXPECT_EQ(g.console.Text(17, q.answerCol, 81 - q.answerCol), Repeat(81 - q.answerCol, ' '))
                << where;
            EXPECT_EQ(g.console.screen.CursorRow(), 17) << where;
            EXPECT_EQ(g.console.screen.CursorCol(), q.answerCol) << where;
            // The second question must not have been asked yet, and unlike a refused new key, a
            // refused number makes no sound.
            EXPECT_EQ(g.console.Row(19), Blank80) << where;
            EXPECT_TRUE(g.console.tones.empty()) << where;
        }
    }
}

TEST_F(EditShortCutKeysTest, AnEmptyNumberAnswerGoesBackToTheMenu) {
    SettingsRecord expected = settings;
    // The array counts from 0, so index 2 is key 3, the only change expected in the record.
    expected.KeyCharacters[2] = 'R';
    // Were the empty answers not taken back to the menu, D and K would be read as answers.
    console.Type("K").Enter().Type("D").Enter().Type("K").Line("3").Line("r");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(17), Blank80);
    EXPECT_EQ(std::memcmp(&expected, &settings, sizeof settings), 0);
}

TEST_F(EditShortCutKeysTest, DescriptionsAreCutOrFilledToTwentyFiveAndKeepTheirCase) {
    console.Type("D").Line("3");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(console.Row(17),
              RowWith({{5, "Which description would you like to change? 1 2 3 4 5 6 7 8 9 or 10: 3"}}));
    EXPECT_EQ(console.Row(19), RowWith({{5, "New description #3"}}));
    EXPECT_EQ(console.screen.CursorCol(), 25);

    // Three answers in one run: 30 characters are cut to 25, Enter alone replaces Marine band with
    // 25 blanks instead of being refused as for a key, and fire is filled with 21 blanks.
    console.Type("D")
        .Line("3")
        .Line("Amateur Radio 2m Band Repeater")
        .Type("D")
        .Line("10")
        .Enter()
        .Type("d")
        .Line("7")
        .Line("fire");
    ASSERT_TRUE(RunToEndOfScript());
    EXPECT_EQ(Description(3), "Amateur Radio 2m Band Rep");
    EXPECT_EQ(Description(10), Repeat(25, ' '));
    EXPECT_EQ(Description(7), "fire" + Repeat(21, ' '));
    EXPECT_EQ(KeyCharacter(settings, 10), 'Z'); // a description leaves its key alone
    // Key 3 has a description but still no character, so its byte 0 stands between the number and
    // the text: 4 + 1 + 2 + 25 = 32 cells.
    EXPECT_EQ(console.Text(12, 4, 32), std::string("3   ") + '\0' + "  Amateur Radio 2m Band Rep");
    EXPECT_EQ(console.Text(14, 45, 28), "Z  " + Repeat(25, ' '));
    // Key 7 is in row 11 on the right; its description starts in column 48, three cells after its
    // character.
    EXPECT_EQ(console.Text(11, 48, 25), "fire" + Repeat(21, ' '));
    EXPECT_EQ(console.Row(17), Blank80);
    EXPECT_EQ(console.Row(19), Blank80);
    EXPECT_EQ(console.tones, NoTones());
}

} // namespace
} // namespace talvinor
