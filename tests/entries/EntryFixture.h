#pragma once
// What the entry commands' tests share: a program on the fake console as the main screen
// leaves it, tables of entries and the file they are kept in.

#include "console/Prompts.h"
#include "support/ScreenCells.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor::test {

inline std::string Padded(std::string_view text, size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// Entries 1..n with frequencies 101, 102, ... and descriptions "Entry 1", "Entry 2", ...
inline std::vector<FrequencyEntry> NumberedEntries(int n) {
    std::vector<FrequencyEntry> entries;
    for (int k = 1; k <= n; ++k)
        entries.push_back(MakeEntry(static_cast<float>(100 + k), "Entry " + std::to_string(k)));
    return entries;
}

struct EntryCommandTest {
    FakeProgram f;
    FakeConsole& console = f.console;
    Program& program = f.program;

    EntryCommandTest() {
        console.SetColours(Colour::White, Colour::Blue, 0); // as the main screen leaves them
        console.ClearScreen();
    }
    void UseTable(std::vector<FrequencyEntry> entries, int current) {
        program.EntryTable = std::move(entries);
        program.CurrentEntry = current;
    }
    // Also writes the table to TALVI.DAT, as a file that held it since start-up.
    void UseStoredTable(std::vector<FrequencyEntry> entries, int current) {
        WriteBytes(program.EntriesPath(), RecordBytes(entries));
        UseTable(std::move(entries), current);
    }
    std::string FileBytes() const { return ReadBytes(program.EntriesPath()); }
    bool FileExists() const { return std::filesystem::exists(program.EntriesPath()); }

    // Runs the command on the script; true when it was still waiting for a key at its end,
    // so that a test can look at the screen in the middle of the command.
    bool StopsWaiting(const std::function<void(Program&)>& command) {
        return WaitsForMoreKeys([&] { command(program); });
    }
    // Rows 1 to 24 blank in white on blue, the yellow bar on row 25.
    bool LeftClearedWithBar() const {
        for (int row = 1; row <= 24; ++row)
            if (console.Row(row) != std::string(80, ' ') || Backgrounds(console, row) != std::string(80, '1'))
                return false;
        return console.Row(25) == std::string(80, '\xb2') &&
               Foregrounds(console, 25, 1, 80) == std::string(80, 'e');
    }
};

} // namespace talvinor::test
