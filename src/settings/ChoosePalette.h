#pragma once
// The information menu's palette choice (F7, then its palette row).

#include "core/Program.h"

namespace talvinor {

// Row 5 of the information menu: one of eight palettes, shown at once and kept in the settings.
void ChoosePalette(Program& program);

} // namespace talvinor
