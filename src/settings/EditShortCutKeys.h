#pragma once
// The short-cut keys editor (F7, then its keys row; or F7 alone on a display without a palette).

#include "core/Program.h"

namespace talvinor {

// The full-screen editor of the ten short-cut keys and their descriptions. Changes only the
// settings in memory; leaves a cleared screen with the bottom bar.
void EditShortCutKeys(Program& program);

// Key k (1-10) as the editor shows it: label, key character and description.
void WriteKeyLine(Console& console, const SettingsRecord& settings, int k);

} // namespace talvinor
