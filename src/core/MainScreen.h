#pragma once

#include "core/Program.h"

namespace talvinor {

// The entries the list box shows at once; a longer list scrolls under a fixed highlight.
constexpr int ListWindowRows = 14;

void ShowMainScreen(Program& program);
void DrawMainFrame(Program& program);
void DrawEntryList(Program& program); // only with at least one entry

} // namespace talvinor
