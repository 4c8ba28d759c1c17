#pragma once
// The main screen's command loop: each key runs its row of MainScreenKeys.

#include "core/Program.h"

namespace talvinor {

void MainScreenEntry(Program& program); // CurrentEntry 1 and the main screen built anew
void ReserveCheck(Program& program);    // the exit sequence when the working reserve runs low
void CommandLoop(Program& program);     // until the program ends

void ScrollUp(Program& program);            // Up: the next entry, wrapping round; none, nothing
void ScrollDown(Program& program);          // Down: the entry before, wrapping round
void LeaveFromMainScreen(Program& program); // Esc: the exit sequence

} // namespace talvinor
