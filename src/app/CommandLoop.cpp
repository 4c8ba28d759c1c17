#include "app/CommandLoop.h"

#include "app/ExitSequence.h"
#include "app/MainScreen.h"
#include "entries/AddEntries.h"
#include "entries/DeleteEntry.h"
#include "entries/EditEntry.h"
#include "print/PrintOut.h"
#include "settings/ChangeInfo.h"
#include "sortsearch/SearchEntries.h"
#include "sortsearch/SortEntries.h"

namespace talvinor {

namespace {

constexpr size_t LowestReserve = 1000;

void ListRedraw(Program& p) {
    ReserveCheck(p);
    if (p.EntryCount() >= 1) DrawEntryList(p);
}

// The exit sequence came back because a file could not be saved: the user carries on
// with the list as it was, the same entry highlighted.
void AfterFailedExit(Program& p) {
    ShowMainScreen(p);
    ListRedraw(p);
}

using Command = void (*)(Program&);

Command CommandFor(uint8_t scanCode) {
    switch (scanCode) {
    case Scan::F1:
        return AddEntries;
    case Scan::F2:
        return EditEntry;
    case Scan::F3:
        return DeleteEntry;
    case Scan::F4:
        return SortEntries;
    case Scan::F5:
        return SearchEntries;
    case Scan::F6:
        return PrintOut;
    case Scan::F7:
        return ChangeInfo;
    default:
        return nullptr;
    }
}

} // namespace

void ReserveCheck(Program& program) {
    if (program.console.FreeReserve() >= LowestReserve) return;
    RunExitSequence(program);
    // Every caller draws the list next, so the main screen is whole again after this.
    ShowMainScreen(program);
}

void MainScreenEntry(Program& program) {
    program.CurrentEntry = 1;
    ReserveCheck(program);
    ShowMainScreen(program);
    if (program.EntryCount() >= 1) {
        ReserveCheck(program);
        DrawEntryList(program);
    }
}

void CommandLoop(Program& program) {
    for (;;) {
        KeyEvent key = program.console.WaitKeyEvent();
        if (!key.extended) {
            if (key.code == Key::Esc) {
                RunExitSequence(program);
                AfterFailedExit(program);
            }
            continue;
        }
        const int count = program.EntryCount();
        if (key.code == Scan::Up || key.code == Scan::Down) {
            if (count < 1) continue;
            int& current = program.CurrentEntry;
            if (key.code == Scan::Up) {
                current = current + 1 > count ? 1 : current + 1;
            } else {
                current = current - 1 < 1 ? count : current - 1;
            }
            ListRedraw(program);
            continue;
        }
        if (Command command = CommandFor(key.code)) {
            command(program);
            DrawMainFrame(program);
            ListRedraw(program);
        }
    }
}

} // namespace talvinor
