#pragma once
// The main screen's keys in one table: the command loop runs a key's command from it, and
// the main screen draws its legend (rows 2 and 3) from it. A new key is one row.

#include "core/Program.h"

#include <span>

namespace talvinor {

// What the command loop does after a key's command has run.
enum class Afterwards {
    Nothing,       // the command drew what it changed
    FrameAndList,  // the main screen's frame and list drawn again over the command's screen
};

struct MainScreenKey {
    KeyEvent key;            // the key as the console gives it (F keys are extended)
    const char* legendKey;   // "<F1>"; nullptr: no place in the legend
    const char* legendLabel; // "Add"
    void (*command)(Program&);
    Afterwards afterwards;
};

// The legend's places in table order: four on row 2, then four on row 3.
constexpr int LegendPlaces = 8;

std::span<const MainScreenKey> MainScreenKeys();
// The row of that key, or nullptr: a key of no row does nothing.
const MainScreenKey* FindMainScreenKey(KeyEvent key);

} // namespace talvinor
