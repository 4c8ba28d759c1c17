#pragma once
// What the tests of the main screen, the command loop, start-up and leaving share: lists of
// entries that tell themselves apart on the screen, and the main screen as a repaint must leave it.

#include "app/MainScreen.h"
#include "console/Screen.h"
#include "core/Program.h"
#include "store/FrequencyEntry.h"
#include "support/ScreenCells.h"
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

inline std::string Bytes(int code, int times) {
    return std::string(static_cast<size_t>(times), static_cast<char>(code));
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
