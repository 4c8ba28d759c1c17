#pragma once
// The 80 x 25 text screen as the program sees it: cells of one code page 437 byte and one
// colour attribute, the cursor and the colours in force. Every console operation writes
// here; the terminal renderer only copies what changed to the terminal.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvinor {

struct Cell {
    uint8_t ch = ' ';
    uint8_t fg = 7; // 0-15, plus 16 when the cell blinks
    uint8_t bg = 0; // 0-7
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int Rows = 25;
    static constexpr int Cols = 80;
    static constexpr int ScrollRows = 24; // rows 1-24 scroll, row 25 stays

    Screen();

    // 1-based row and column, as the program's screens name them.
    Cell& At(int row, int col) { return cells_[row - 1][col - 1]; }
    const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }

    int CursorRow() const { return row_; }
    // 81 after a write into column 80: the next character or line end starts a new row.
    int CursorCol() const { return col_; }
    int Foreground() const { return fg_; }
    int Background() const { return bg_; }
    int Border() const { return border_; }

    void SetCursor(int row, int col);
    void SetColours(int fg, int bg, int border);
    void Clear();                  // rows 1-24 in the colours in force, cursor home
    void Put(uint8_t ch);          // one character at the cursor, wrapping past column 80
    void LineEnd();                // column 1 of the next row, scrolling from rows 24 and 25
    void Write(std::string_view text, bool lineEnd);
    void EraseLastTyped();         // the line editor's Backspace

    // Text of a row or part of one, for tests and diagnostics.
    std::string Text(int row, int col = 1, int length = Cols) const;

    // Columns of each row touched since the renderer last looked (min > max: none).
    struct Touched {
        int min = Cols + 1;
        int max = 0;
    };
    const std::array<Touched, Rows>& TouchedRows() const { return touched_; }
    void ClearTouched();
    void TouchAll();

private:
    void Touch(int row, int col);
    void ScrollUp();

    std::array<std::array<Cell, Cols>, Rows> cells_{};
    std::array<Touched, Rows> touched_{};
    int row_ = 1;
    int col_ = 1;
    int fg_ = 7;
    int bg_ = 0;
    int border_ = 0;
};

} // namespace talvinor
