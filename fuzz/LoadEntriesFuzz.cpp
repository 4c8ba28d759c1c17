// TALVI.DAT of any length and content: it loads to the nearest whole number of records with
// the missing bytes zero, every entry can be shown, printed and searched, and saving writes
// back exactly the table.

#include "app/MainScreen.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "FuzzSupport.h"
#include "numbers/FrequencyText.h"
#include "numbers/NumberForms.h"
#include "print/PrintLines.h"
#include "store/EntryFile.h"

#include <cmath>
#include <cstring>

using namespace talvinor;
using namespace talvinor::fuzz;

namespace {

// Draws the list with entry `current`, counted from 1, as the current one, and checks the bytes of
// that frame alone, since `out` starts empty. The renderer is the caller's, so one renderer sends
// all three positions in turn.
void ShowListAt(Program& program, int current, Renderer& renderer) {
    program.CurrentEntry = current;
    DrawEntryList(program);
    std::string out;
    renderer.Render(program.console.screen, program.console.CurrentPalette(), false, out);
    CheckTerminalBytes(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PrivateFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FakeConsole console;
    Program program(console, folder.path());
    WriteWhole(program.EntriesPath(), bytes);

    Check(!LoadEntries(program.EntriesPath(), program.EntryTable), "a readable file loads");
    // The nearest whole number of records, halves to even.
    const auto count = static_cast<size_t>(std::lrint(static_cast<double>(size) / EntryRecordSize));
    // A file of 2.4 records gives 2 and its tail is dropped; one of 2.6 gives 3, the last
    // completed with zeros.
    Check(program.EntryTable.size() == count, "the record count is the length rounded");
    // Points into the table's own storage and is used again after the save, so nothing in between
    // may resize the table.
    const char* table = reinterpret_cast<const char*>(program.EntryTable.data());
    const size_t loaded = count * EntryRecordSize;
    const size_t fromFile = std::min(loaded, size);
    // With nothing to compare, either pointer may be null, which memcmp does not allow even for
    // length 0.
    Check(fromFile == 0 || std::memcmp(table, data, fromFile) == 0, "records hold the file's bytes");
    for (size_t i = fromFile; i < loaded; ++i)
        Check(table[i] == 0, "a record cut short is completed with zeros");

    if (count > 0) {
        Renderer renderer(static_cast<ColourMode>(size % 4)); // every kind of terminal
        ShowMainScreen(program);
        ShowListAt(program, 1, renderer);
        ShowListAt(program, static_cast<int>(count), renderer);
        // Stays within 1 to count: 1 entry gives 1, 2 give 2, 5 give 3.
        ShowListAt(program, static_cast<int>(count / 2 + 1), renderer);
    }
    for (const FrequencyEntry& entry : program.EntryTable) {
        const float f = entry.Frequency;
        const std::string shown = FrequencyFormat(f);
        // NaN and the infinities fail this test, so their width is left unchecked; -998.5 has a
        // sign and three digits, 9998.5 four digits.
        if (f > -999.0f && f < 9999.0f)
            Check(shown.size() == 9, "four integer positions, a sign taking one, fit the column");
        Check(EntryLine(entry).size() == shown.size() + 2 + DescriptionLength, "an entry line is its parts");
        Check(!FrequencyText(f).empty(), "every frequency has a text to search");
    }

    Check(!SaveEntries(program.EntriesPath(), program.EntryTable), "the table saves");
    // WriteWhole made the file even for empty input, so with an empty table it must be gone after
    // the save.
    if (count > 0)
        Check(ReadWhole(program.EntriesPath()) == std::string_view(table, loaded),
              "the file holds the table");
    else
        Check(!std::filesystem::exists(program.EntriesPath()), "an empty table leaves no file");
    return 0;
}
