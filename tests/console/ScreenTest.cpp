/*
 * Pins down how Screen wraps, scrolls and clears, with row 25 left out of both scrolling and
 * clearing. The second argument of Write says whether a line end follows the text.
 */
#include "console/FakeConsole.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

TEST(Screen, EightyCharactersAndALineEndFillOneRow) {
    Screen s;
    s.SetCursor(3, 1);
    // The cursor waits past column 80 instead of wrapping at once, so the line end moves down one
    // row, not two.
    s.Write(std::string(80, 'x'), true);
    EXPECT_EQ(s.CursorRow(), 4);
    EXPECT_EQ(s.CursorCol(), 1);
    EXPECT_EQ(s.Text(3), std::string(80, 'x'));
}

TEST(Screen, TextPastColumnEightyWrapsToTheNextRow) {
    Screen s;
    s.SetCursor(5, 79);
    s.Write("abc", false);
    EXPECT_EQ(s.Text(5, 79, 2), "ab");
    EXPECT_EQ(s.Text(6, 1, 1), "c");
    EXPECT_EQ(s.CursorCol(), 2);
}

TEST(Screen, LineEndOnRow25ScrollsRowsOneTo24AndKeepsRow25) {
    Screen s;
    s.SetColours(15, 1, 0);
    s.SetCursor(2, 1);
    s.Write("second", false);
    s.SetCursor(25, 1);
    s.Write(std::string(80, '\xb2'), true);
    EXPECT_EQ(s.Text(25), std::string(80, '\xb2'));
    // One scroll took row 2 to row 1; the cursor ends on row 24, the blank row scrolled in, not on
    // 25.
    EXPECT_EQ(s.Text(1, 1, 6), "second");
    EXPECT_EQ(s.CursorRow(), 24);
    EXPECT_EQ(s.CursorCol(), 1);
    EXPECT_EQ(s.At(24, 1).bg, 1); // the row scrolled in takes the colours in force
}

TEST(Screen, ClearLeavesRow25) {
    Screen s;
    s.SetCursor(25, 1);
    s.Write("bar", false);
    s.SetColours(15, 1, 0);
    s.Clear();
    EXPECT_EQ(s.Text(25, 1, 3), "bar");
    EXPECT_EQ(s.At(24, 80), (Cell{' ', 15, 1}));
    EXPECT_EQ(s.CursorRow(), 1);
}

} // namespace
} // namespace talvinor
