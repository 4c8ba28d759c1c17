#pragma once
// The short-cut keys: a one-character description standing for a stock one.

#include "core/Program.h"

#include <functional>
#include <string>
#include <string_view>

namespace talvinor {

std::string ExpandShortCut(const SettingsRecord& settings, std::string_view typed, int* matchedKey = nullptr);

// The box of the ten keys on rows 7 to 15, keys 1-5 in its left half and 6-10 in its right;
// `keyLine` writes key k's line inside it.
void DrawShortCutBox(Console& console, const std::function<void(int k)>& keyLine);
int ShortCutRow(int k);    // the row of key k's line
int ShortCutColumn(int k); // the first column inside the half of the box that holds key k

void DrawShortCutPanel(Program& program); // the box as the add and edit screens show it

} // namespace talvinor
