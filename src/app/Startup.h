#pragma once
// Start-up: the error trap's entry points, the settings and their palette, the list, the
// opening screen, then the command loop; the one place the control exceptions are caught.

#include "core/Program.h"

namespace talvinor {

// The whole run from start-up to the end; gives the exit status.
int RunProgram(Program& program);
// Re-maps the palette from the stored PaletteColours and sets DisplayType ("CGA" through
// PaletteTrap), as start-up does after loading TALVINOR.DAT.
void ApplyStartupPalette(Program& program);

} // namespace talvinor
