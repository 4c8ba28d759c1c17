#pragma once

#include "core/Program.h"

namespace talvinor {

// Row 5 of the information menu: one of eight palettes, shown at once and kept in the settings.
void ChoosePalette(Program& program);

} // namespace talvinor
