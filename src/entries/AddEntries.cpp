#include "entries/AddEntries.h"

#include "console/Prompts.h"
#include "core/FileErrorNotice.h"
#include "entries/EntryScreen.h"
#include "entries/FrequencyRule.h"
#include "entries/ShortCuts.h"
#include "numbers/NumberForms.h"
#include "store/EntryFile.h"

#include <algorithm>
#include <deque>
#include <string>

namespace talvinor {

namespace {

// The input row runs from 16 to 21; from the sixth entry on it stays at 21 and rows 16 to 20
// show the last five entries stored.
constexpr int FirstInputRow = 16;
constexpr int LastRecentRow = 20;
constexpr size_t RecentShown = 5;

struct AddRun {
    Program& program;
    Console& c;
    std::deque<FrequencyEntry> RecentEntries; // oldest first
    int row = FirstInputRow - 1;
};

void WriteCountLine(AddRun& run) {
    const int count = run.program.EntryCount();
    const int width = static_cast<int>(std::to_string(count).size()) + 1;
    WriteAt(run.c, 5, HalfToEven(60 - width), Colour::White,
            "There are now" + PlainNumber(count) + "entries");
}

void Remember(AddRun& run, const FrequencyEntry& entry) {
    run.RecentEntries.push_back(entry);
    if (run.RecentEntries.size() > RecentShown) run.RecentEntries.pop_front();
}

void ShowRecentEntries(AddRun& run) {
    int row = FirstInputRow;
    for (const auto& entry : run.RecentEntries) {
        WriteAt(run.c, row, 2, Colour::White, "Frequency: " + FrequencyFormat(entry.Frequency));
        WriteAt(run.c, row, 25, Colour::White, "Description: " + DescriptionText(entry));
        ++row;
    }
}

std::string ReadDescription(AddRun& run) {
    run.c.SetColours(Colour::White);
    const std::string typed = TypedLine(run.c, run.row, 25, "Description: ");
    int key = 0;
    std::string description = ExpandShortCut(run.program.Settings, typed, &key);
    if (key != 0) WriteAt(run.c, run.row, 38, Colour::White, description);
    return description;
}

// The typed frequency is that of entry `d`: N asks again on the same row, Y gives the entry
// a new description and keeps everything else.
void DuplicateDialogue(AddRun& run, int d, float frequency) {
    Console& c = run.c;
    FrequencyEntry& entry = run.program.EntryTable[static_cast<size_t>(d - 1)];
    Sound(c, Tones::Duplicate);
    WriteAt(c, 23, 2, Colour::White, "Frequency: ");
    WriteAt(c, 23, 13, Colour::Yellow, FrequencyFormat(entry.Frequency));
    WriteAt(c, 23, 25, Colour::White, "Description: ");
    WriteAt(c, 23, 38, Colour::Yellow, DescriptionText(entry));
    WriteAt(c, 22, 2, Colour::BlinkingYellow, "\x0f");
    const char answer = YesNoQuestion(c, " Already exists. Overwrite? (");
    BlankRow(c, 22);
    BlankRow(c, 23);
    if (answer == 'N') {
        --run.row;
        return;
    }
    entry.Frequency = frequency;
    SetDescription(entry, ReadDescription(run));
    Remember(run, entry);
    WriteCountLine(run);
}

void StoreNewEntry(AddRun& run, float frequency) {
    Program& p = run.program;
    const FrequencyEntry entry = MakeEntry(frequency, ReadDescription(run));
    p.EntryTable.push_back(entry);
    Remember(run, entry);
    p.CurrentEntry = p.EntryCount();
    WriteCountLine(run);
}

// One pass of the entry loop; false when an empty frequency line ends the command.
bool EnterOne(AddRun& run) {
    Console& c = run.c;
    if (++run.row > LastRecentRow) {
        ShowRecentEntries(run);
        run.row = LastRecentRow + 1;
    }
    const int r = run.row;
    BlankRow(c, r);
    double value = 0;
    for (;;) {
        c.SetColours(Colour::White);
        const std::string line = TypedLine(c, r, 2, "Frequency: ");
        if (line.empty()) return false;
        value = NumberValue(line);
        // The value goes up before the range test, so a refused text shows what it read as:
        // the number read, not yet made single, and cut at the row's end rather than wrapped
        // onto the rows below.
        std::string echo = "Frequency: " + FrequencyFormat(value);
        echo.resize(std::min<size_t>(echo.size(), Screen::Cols - 1));
        WriteAt(c, r, 2, Colour::White, echo);
        if (IsValidFrequency(value)) break;
        InvalidEntryNotice(c, r, 25);
    }
    WriteAt(c, r, 25, Colour::White, std::string(50, ' '));

    const float frequency = ToSingle(value);
    if (const int d = FindFrequency(run.program, frequency))
        DuplicateDialogue(run, d, frequency);
    else
        StoreNewEntry(run, frequency);
    return true;
}

} // namespace

void AddEntries(Program& program) {
    AddRun run{program, program.console, {}};
    DrawEntryScreenFrame(program, "ADD  ENTRIES");
    WriteCountLine(run);
    DrawShortCutPanel(program);

    while (EnterOne(run)) {
    }

    if (auto error = SaveEntries(program.EntriesPath(), program.EntryTable)) ReportFileError(program, *error);
    ClearToBar(program);
}

} // namespace talvinor
