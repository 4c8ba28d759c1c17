#pragma once

#include "core/Program.h"

namespace talvinor {

void MainScreenEntry(Program& program); // CurrentEntry 1 and the main screen built anew
void ReserveCheck(Program& program);    // the exit sequence when the working reserve runs low
void CommandLoop(Program& program);     // until the program ends

} // namespace talvinor
