#include "entries/DeleteEntry.h"

#include "console/Prompts.h"
#include "core/FileErrorNotice.h"
#include "core/ListWindow.h"
#include "entries/EntryScreen.h"
#include "store/EntryFile.h"

namespace talvinor {

// The file is written at once only when the last entry goes: deleting any other one leaves
// the file to its next whole rewrite.
void DeleteEntry(Program& program) {
    if (program.EntryCount() < 1) return;
    Console& c = program.console;
    for (int row = 2; row <= 5; ++row) BlankRow(c, row);
    Sound(c, Tones::DeleteQuestion);
    WriteAt(c, 3, 37, Colour::BlinkingYellow, "DELETE");
    c.SetCursor(5, 30);
    if (YesNoQuestion(c, "Are you sure? (") == 'N') return;

    auto& table = program.EntryTable;
    const bool last = program.CurrentEntry == program.EntryCount();
    table.erase(table.begin() + (program.CurrentEntry - 1));
    if (last) {
        if (auto error = SaveEntries(program.EntriesPath(), program.EntryTable)) ReportFileError(program, *error);
    }
    // A list that now fits the window is drawn anew on a cleared screen.
    if (program.EntryCount() <= ListWindowRows) ClearToBar(program);
    if (last) --program.CurrentEntry;
}

} // namespace talvinor
