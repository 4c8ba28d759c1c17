#include "app/CommandLoop.h"

#include "app/ExitSequence.h"
#include "app/MainScreen.h"
#include "app/MainScreenKeys.h"

namespace talvinor {

namespace {

constexpr size_t LowestReserve = 1000;

} // namespace

void ReserveCheck(Program& program) {
    if (program.console.FreeReserve() >= LowestReserve) return;
    RunExitSequence(program);
    // Every caller draws the list next, so the main screen is whole again after this.
    ShowMainScreen(program);
}

void ListRedraw(Program& program) {
    ReserveCheck(program);
    if (program.EntryCount() >= 1) DrawEntryList(program);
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
        const MainScreenKey* row = FindMainScreenKey(program.console.WaitKeyEvent());
        if (row == nullptr) continue;
        row->command(program);
        if (row->afterwards == Afterwards::FrameAndList) {
            DrawMainFrame(program);
            ListRedraw(program);
        }
    }
}

} // namespace talvinor
