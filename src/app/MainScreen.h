#pragma once
// The main screen: title, key legend (from MainScreenKeys), the box and the entry list.

#include "core/ListWindow.h"
#include "core/Program.h"

namespace talvinor {

void ShowMainScreen(Program& program);
void DrawMainFrame(Program& program);
void DrawEntryList(Program& program); // only with at least one entry

} // namespace talvinor
