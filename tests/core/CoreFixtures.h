#pragma once
// What the tests of the main screen, the command loop, start-up and leaving share: lists of
// entries that tell themselves apart on the screen, and checks of runs of cells.

#include "console/Screen.h"
#include "core/MainScreen.h"
#include "core/Program.h"
#include "store/FrequencyEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor::test {

// Entry i (1-based) of the fixture lists: a frequency of its own and "Station i".
inline FrequencyEntry FixtureEntry(int i) {
    return MakeEntry(static_cast<float>(i % 1300) + 0.25f, "Station " + std::to_string(i));
}

inline void FillTable(Program& program, int count, int current = 1) {
    program.EntryTable.clear();
    program.EntryTable.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) program.EntryTable.push_back(FixtureEntry(i));
    program.CurrentEntry = current;
}

inline std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

inline std::string Repeat(int code, int times) {
    return std::string(static_cast<size_t>(times), static_cast<char>(code));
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

// The first of the screens kept at key waits that shows `text` at (row, col).
inline const Screen* FirstScreenWith(const std::vector<Screen>& screens, int row, int col,
                                     std::string_view text) {
    for (const Screen& s : screens)
        if (s.Text(row, col, static_cast<int>(text.size())) == text) return &s;
    return nullptr;
}

// Every cell that the loop's repaint owns is as a fresh main screen of the same table shows it.
inline void ExpectRepaintedMainScreen(const Program& program, const Screen& got) {
    FakeProgram fresh;
    fresh.program.EntryTable = program.EntryTable;
    fresh.program.CurrentEntry = program.CurrentEntry;
    ShowMainScreen(fresh.program);
    if (fresh.program.EntryCount() >= 1) DrawEntryList(fresh.program);

    const Screen& want = fresh.console.screen;
    for (int row : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25})
        EXPECT_EQ(got.Text(row), want.Text(row)) << "row " << row;
    for (int row = 1; row <= 25; ++row) {
        if (row == 5 || row == 24) continue;
        for (int col = 1; col <= 80; ++col) {
            if (got.At(row, col) == want.At(row, col)) continue;
            ADD_FAILURE() << "row " << row << ", column " << col << " differs in colour";
            return;
        }
    }
    const int count = program.EntryCount();
    const int col = count < 10 ? 28 : count < 100 ? 27 : 26;
    EXPECT_TRUE(TextIs(got, 5, col, want.Text(5, col, 30)));
}

inline void ExpectRepaintedMainScreen(FakeProgram& f) {
    ExpectRepaintedMainScreen(f.program, f.console.screen);
}

} // namespace talvinor::test
