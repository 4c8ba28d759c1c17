/*
 * Checks line input on a fake console: what ReadLine returns, what its echo leaves on the screen
 * and where the cursor ends. The tests queue their keystrokes before the call, so ReadLine finds
 * the whole line and its Enter waiting.
 */
#include "console/FakeConsole.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

TEST(ReadLine, EchoesAfterThePromptAndEndsOnTheNextRow) {
    FakeConsole c;
    c.SetColours(15, 1);
    c.SetCursor(7, 2);
    c.Line("146.52 ");
    EXPECT_EQ(c.ReadLine("Frequency: "), "146.52 "); // blanks kept, Enter not
    EXPECT_EQ(c.Text(7, 2, 19), "Frequency: 146.52  ");
    // The prompt's 11 characters take columns 2 to 12, so the typed text starts at 13 and its
    // second character is at 14.
    EXPECT_EQ(c.screen.At(7, 14), (Cell{'4', 15, 1}));
    EXPECT_EQ(c.screen.CursorRow(), 8);
    EXPECT_EQ(c.screen.CursorCol(), 1);
    EXPECT_FALSE(c.cursorVisible);
}

TEST(ReadLine, BackspaceTakesBackTheLastCharacterButNeverThePrompt) {
    FakeConsole c;
    c.SetCursor(3, 1);
    // Two of the three backspaces after x find nothing left to take.
    c.Type("ab\b\bx\b\b\bcd").Enter();
    EXPECT_EQ(c.ReadLine("> "), "cd");
    EXPECT_EQ(c.Text(3, 1, 6), "> cd  ");
}

TEST(ReadLine, TheEchoWrapsAndBackspaceFollowsItBack) {
    FakeConsole c;
    c.SetCursor(5, 75);
    // Columns 75 to 80 take 123456 and row 6 takes 7890; six backspaces leave 1234, so X lands in
    // column 79.
    c.Type("1234567890");
    c.Type("\b\b\b\b\b\b"); // back over the wrap to column 79
    c.Type("XY").Enter();
    EXPECT_EQ(c.ReadLine(""), "1234XY");
    EXPECT_EQ(c.Text(5, 75, 6), "1234XY");
    EXPECT_EQ(c.Text(6, 1, 5), "     ");
    EXPECT_EQ(c.screen.CursorRow(), 6);
}

TEST(ReadLine, EightyCharactersAndEnterFillOneRow) {
    FakeConsole c;
    c.SetCursor(10, 1);
    c.Line(std::string(80, 'z'));
    EXPECT_EQ(c.ReadLine(""), std::string(80, 'z'));
    EXPECT_EQ(c.screen.CursorRow(), 11);
    EXPECT_EQ(c.screen.CursorCol(), 1);
}

TEST(ReadLine, TypingOnRow24ScrollsLikeWriteText) {
    FakeConsole c;
    c.SetCursor(3, 1);
    c.WriteText("third");
    c.SetCursor(24, 78);
    c.Line("abcde");
    EXPECT_EQ(c.ReadLine(""), "abcde");
    EXPECT_EQ(c.Row(1).substr(0, 5), "third"); // the wrap and the Enter each scrolled once
    // The wrap lifts abc from row 24 to 23; Enter then lifts it to 22 and de to 23.
    EXPECT_EQ(c.Text(22, 78, 3), "abc");
    EXPECT_EQ(c.Text(23, 1, 2), "de");
    EXPECT_EQ(c.screen.CursorRow(), 24);
}

TEST(ReadLine, KeepsToTheLongestLineAndLeavesOutKeysThatAreNotText) {
    FakeConsole c;
    c.SetCursor(1, 1);
    c.Type("a").Press(Scan::Left).Press(Scan::F1).Type("\x1b\x01\tb");
    c.Type(std::string(300, 'q')).Enter();
    std::string line = c.ReadLine("");
    EXPECT_EQ(line.size(), Console::LongestLine);
    EXPECT_EQ(line.substr(0, 3), "a\tb");
    // The surplus q's must be consumed too, or the next read would start with them.
    EXPECT_TRUE(c.keys.empty());
}

} // namespace
} // namespace talvinor
