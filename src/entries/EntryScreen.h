#pragma once
// What the full-screen editors (adding and editing entries, changing the short-cut keys)
// share: their frame, and the cleared screen they leave for the main screen to be drawn over.

#include "core/Program.h"

#include <string_view>

namespace talvinor {

// Cleared screen, the row-25 bar and the title band of rows 1 to 3 (`title` centred on row 2).
void DrawEntryScreenFrame(Program& program, std::string_view title);
// Rows 1 to 24 cleared in white on blue, and the row-25 bar.
void ClearToBar(Program& program);

} // namespace talvinor
