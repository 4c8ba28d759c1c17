/*
 * Writes land in a grid of cells at the cursor and widen the touched column range of their row,
 * which the renderer reads and then clears. Wrapping is put off: a character in column 80 leaves
 * the cursor at 81, and the next character or line end moves it on. Clearing and scrolling stop at
 * row 24, so row 25 keeps its content.
 */
#include "console/Screen.h"

#include <algorithm>

namespace talvinor {

Screen::Screen() { TouchAll(); }

void Screen::SetCursor(int row, int col) {
    row_ = std::clamp(row, 1, Rows);
    col_ = std::clamp(col, 1, Cols);
}

void Screen::SetColours(int fg, int bg, int border) {
    fg_ = fg & 31;
    bg_ = bg & 7;
    border_ = border & 15;
}

void Screen::Clear() {
    const Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    for (int r = 0; r < ScrollRows; ++r) cells_[r].fill(blank);
    for (int r = 0; r < ScrollRows; ++r) touched_[r] = {1, Cols};
    row_ = 1;
    col_ = 1;
}

void Screen::Touch(int row, int col) {
    auto& t = touched_[row - 1];
    t.min = std::min(t.min, col);
    t.max = std::max(t.max, col);
}

void Screen::ClearTouched() { touched_.fill(Touched{}); }

void Screen::TouchAll() { touched_.fill(Touched{1, Cols}); }

void Screen::ScrollUp() {
    // Going down from the top reads each row before it is overwritten.
    for (int r = 0; r + 1 < ScrollRows; ++r) cells_[r] = cells_[r + 1];
    cells_[ScrollRows - 1].fill(Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)});
    for (int r = 0; r < ScrollRows; ++r) touched_[r] = {1, Cols};
}

void Screen::LineEnd() {
    // From row 25 the cursor lands on row 24 as well, after a scroll.
    if (row_ >= ScrollRows) {
        ScrollUp();
        row_ = ScrollRows;
    } else {
        ++row_;
    }
    col_ = 1;
}

void Screen::Put(uint8_t ch) {
    if (col_ > Cols) LineEnd();
    At(row_, col_) = Cell{ch, static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    Touch(row_, col_);
    ++col_;
}

void Screen::Write(std::string_view text, bool lineEnd) {
    for (char c : text) Put(static_cast<uint8_t>(c));
    if (lineEnd) LineEnd(); // a line end after column 80 only finishes the row it filled
}

void Screen::EraseLastTyped() {
    // With the wrap still pending, column 81 steps back to 80 and blanks the character just typed;
    // column 1 backs into column 80 of the row above.
    if (col_ > 1) {
        --col_;
    } else if (row_ > 1) {
        --row_;
        col_ = Cols;
    } else {
        return;
    }
    At(row_, col_) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    Touch(row_, col_);
}

std::string Screen::Text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length && c <= Cols; ++c) out.push_back(static_cast<char>(At(row, c).ch));
    return out;
}

} // namespace talvinor
