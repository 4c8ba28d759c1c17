#pragma once
// The state every command shares: the entry table and its counters, the settings, the trap
// entry point in force and the console. Commands are functions of it and nothing else.

#include "console/Console.h"
#include "core/Receiver.h"
#include "store/FrequencyEntry.h"
#include "store/SettingsRecord.h"

#include <filesystem>
#include <string>
#include <vector>

namespace talvinor {

enum class TrapEntry { None, PrinterTrap, InstructionsTrap, ColourTrap, PaletteTrap };

struct Program {
    explicit Program(Console& c, std::filesystem::path folder = ".") : console(c), Folder(std::move(folder)) {}

    Console& console;
    std::filesystem::path Folder; // where TALVI.DAT and TALVINOR.DAT live
    std::vector<FrequencyEntry> EntryTable;
    int CurrentEntry = 0;
    SettingsRecord Settings{};
    TrapEntry TrapInForce = TrapEntry::None;
    std::string FailureReport; // why the run could not go on, for standard error after the end
    bool SaveOnStop = false;   // a hang-up or SIGTERM saves both files: set once the list is loaded
    ReceiverLink Receiver;     // the receiver Enter tunes: none unless one was given

    int EntryCount() const { return static_cast<int>(EntryTable.size()); }
    FrequencyEntry& Current() { return EntryTable[static_cast<size_t>(CurrentEntry - 1)]; }
    std::filesystem::path EntriesPath() const { return Folder / "TALVI.DAT"; }
    std::filesystem::path SettingsPath() const { return Folder / "TALVINOR.DAT"; }
};

} // namespace talvinor
