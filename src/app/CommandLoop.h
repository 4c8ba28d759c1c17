#pragma once
// The main screen's command loop: waits for a key and runs its row of the key table; the
// entry to the main screen that the error trap and start-up go back to.

#include "core/Program.h"

namespace talvinor {

void MainScreenEntry(Program& program); // CurrentEntry 1 and the main screen built anew
void ReserveCheck(Program& program);    // the exit sequence when the working reserve runs low
void ListRedraw(Program& program);      // ReserveCheck, then the list when it has entries
// Until the program ends: each key of the main screen runs its row of MainScreenKeys.
void CommandLoop(Program& program);

} // namespace talvinor
