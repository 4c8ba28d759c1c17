#include "app/CommandLoop.h"

#include "app/ExitSequence.h"
#include "app/MainScreen.h"
#include "app/MainScreenKeys.h"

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

void LeaveFromMainScreen(Program& program) {
    RunExitSequence(program);
    AfterFailedExit(program);
}

void ScrollUp(Program& program) {
    const int count = program.EntryCount();
    if (count < 1) return;
    int& current = program.CurrentEntry;
    current = current + 1 > count ? 1 : current + 1;
    ListRedraw(program);
}

void ScrollDown(Program& program) {
    const int count = program.EntryCount();
    if (count < 1) return;
    int& current = program.CurrentEntry;
    current = current - 1 < 1 ? count : current - 1;
    ListRedraw(program);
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
