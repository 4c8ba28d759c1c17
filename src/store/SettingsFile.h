#pragma once
// TALVINOR.DAT: one 280-byte SettingsRecord.

#include "core/Program.h"
#include "store/FileError.h"

#include <optional>

namespace talvinor {

// Reads record 1 into Settings (missing bytes zero), creating an empty file when there is none.
std::optional<FileError> LoadSettings(Program& program);
// Re-maps the palette from PaletteColours and sets DisplayType ("CGA" through PaletteTrap).
void ApplyStartupPalette(Program& program);
// Replaces TALVINOR.DAT with exactly the 280-byte record.
std::optional<FileError> SaveSettings(Program& program);

} // namespace talvinor
