#pragma once
// The short-cut keys: a one-character description standing for a stock one.

#include "core/Program.h"

#include <string>
#include <string_view>

namespace talvinor {

std::string ExpandShortCut(const SettingsRecord& settings, std::string_view typed, int* matchedKey = nullptr);
void DrawShortCutPanel(Program& program); // rows 7 to 15

} // namespace talvinor
