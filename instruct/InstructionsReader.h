#pragma once
// The instructions on the program's own screen: one page at a time in a frame, turned with
// PgDn or the space bar and PgUp, left with Esc.

#include "InstructionPages.h"
#include "console/Console.h"

#include <cstddef>
#include <vector>

namespace talvinor {

void DrawInstructionPage(Console& console, const std::vector<InstructionPage>& pages, size_t index);
// From the first page until Esc; every other key is ignored.
void ReadInstructions(Console& console, const std::vector<InstructionPage>& pages);

} // namespace talvinor
