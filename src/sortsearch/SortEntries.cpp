#include "sortsearch/SortEntries.h"

#include "console/Prompts.h"
#include "core/FileErrorNotice.h"
#include "sortsearch/ExchangeOrder.h"
#include "store/EntryFile.h"

namespace talvinor {

// Sorts the whole table by frequency or by description, in exactly the order the program's
// exchange sort has always left equal keys in, and writes it out.
void SortEntries(Program& program) {
    if (program.EntryCount() < 1) return;
    Console& c = program.console;
    for (int row = 2; row <= 5; ++row) BlankRow(c, row);
    WriteAt(c, 3, 34, Colour::White, "Sort Entries", true);
    InitialMenuRun(c, 5, 25, {{"F", "requency  "}, {"D", "escription  "}, {"C", "ancel"}});

    const char choice = ChoiceKey(c, "FDC", true);
    BlankRow(c, 5);
    if (choice != 'F' && choice != 'D') return;

    BusyNotice(c, 5, 35, "Working...");
    ExchangeSort(program.EntryTable, choice == 'F' ? SortKey::Frequency : SortKey::Description);
    // The table is sorted whether or not the file could be written; the notice says so.
    if (auto error = SaveEntries(program.EntriesPath(), program.EntryTable)) ReportFileError(program, *error);
    BlankRow(c, 5);
    program.CurrentEntry = 1;
}

} // namespace talvinor
