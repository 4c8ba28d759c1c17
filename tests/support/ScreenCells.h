#pragma once
// Reading a fake console's cells back as text, so a row's colours compare like its characters,
// checks of runs of cells, and stopping a screen where its key script ends.

#include "console/FakeConsole.h"
#include "console/Screen.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace talvinor::test {

// One hex digit a cell: the foreground (0-f; blinking cells show their colour without the 16).
inline std::string Foregrounds(const FakeConsole& console, int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out.push_back("0123456789abcdef"[console.screen.At(row, c).fg & 15]);
    return out;
}

inline std::string Backgrounds(const FakeConsole& console, int row, int col = 1, int length = 80) {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out.push_back(static_cast<char>('0' + console.screen.At(row, c).bg));
    return out;
}

inline std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

inline const std::string Blank80(80, ' ');

// An 80-column row of blanks with texts placed at 1-based columns.
inline std::string RowWith(std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::string row = Blank80;
    for (auto [col, text] : texts) row.replace(static_cast<size_t>(col - 1), text.size(), text);
    return row;
}

// The cells from (row, col) hold `text`, each in fg on bg.
inline ::testing::AssertionResult CellsAre(const Screen& screen, int row, int col, std::string_view text,
                                           int fg, int bg) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        const Cell& cell = screen.At(row, c);
        if (cell.ch != static_cast<uint8_t>(text[i]) || cell.fg != fg || cell.bg != bg) {
            return ::testing::AssertionFailure()
                   << "row " << row << ", column " << c << ": byte " << int(cell.ch) << " in " << int(cell.fg)
                   << " on " << int(cell.bg) << ", wanted byte " << int(static_cast<uint8_t>(text[i]))
                   << " in " << fg << " on " << bg << " (row reads \"" << screen.Text(row) << "\")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The same, for the characters only.
inline ::testing::AssertionResult TextIs(const Screen& screen, int row, int col, std::string_view text) {
    std::string shown = screen.Text(row, col, static_cast<int>(text.size()));
    if (shown == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " from column " << col << " reads \"" << shown
                                         << "\", wanted \"" << text << "\"";
}

// Runs a command on the keys scripted so far: true when it was still waiting for one at
// their end (so that the screen can be read at that point), false when it returned.
template <typename Command> bool WaitsForMoreKeys(Command&& command) {
    try {
        command();
        return false;
    } catch (const OutOfKeys&) {
        return true;
    }
}

} // namespace talvinor::test
