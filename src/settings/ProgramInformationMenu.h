#pragma once
// F7's information menu: the short-cut keys editor or the palettes.

#include "core/Program.h"

namespace talvinor {

// The F7 menu on rows 2 to 5 of the main screen: the short-cut keys editor or the palettes.
void ProgramInformationMenu(Program& program);

} // namespace talvinor
