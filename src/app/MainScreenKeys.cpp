/*
 * Binds each main screen key to its command, its legend text and the redrawing due afterwards. The
 * command loop and the legend both draw on this one constant table, so a key's action and its
 * label cannot drift apart.
 */
#include "app/MainScreenKeys.h"

#include "app/CommandLoop.h"
#include "entries/AddEntries.h"
#include "entries/DeleteEntry.h"
#include "entries/EditEntry.h"
#include "print/PrintOut.h"
#include "rig/TuneReceiver.h"
#include "settings/ChangeInfo.h"
#include "sortsearch/SearchEntries.h"
#include "sortsearch/SortEntries.h"

#include <algorithm>
#include <array>

namespace talvinor {

namespace {

// The flag keeps an extended key apart from an ordinary key with the same number.
constexpr KeyEvent Extended(uint8_t scan) { return {true, scan}; }
constexpr KeyEvent Ordinary(uint8_t code) { return {false, code}; }

// Row order sets the legend: F1 to F4 fill screen row 2, F5 to F7 and Esc row 3. A label too long
// for its place is not cut; "<F7> Change info" takes 16 of 18 columns.
constexpr std::array Keys = {
    MainScreenKey{Extended(Scan::F1), "<F1>", "Add", AddEntries, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F2), "<F2>", "Edit", EditEntry, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F3), "<F3>", "Delete", DeleteEntry, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F4), "<F4>", "Sort", SortEntries, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F5), "<F5>", "Search", SearchEntries, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F6), "<F6>", "Print", PrintOut, Afterwards::FrameAndList},
    MainScreenKey{Extended(Scan::F7), "<F7>", "Change info", ChangeInfo, Afterwards::FrameAndList},
    MainScreenKey{Ordinary(Key::Esc), "<ESC>", "Exit", LeaveFromMainScreen, Afterwards::Nothing},
    MainScreenKey{Extended(Scan::Up), nullptr, nullptr, ScrollUp, Afterwards::Nothing},
    MainScreenKey{Extended(Scan::Down), nullptr, nullptr, ScrollDown, Afterwards::Nothing},
    // Puts back the row of its notice; without a receiver it does nothing at all.
    MainScreenKey{Ordinary(Key::Enter), nullptr, nullptr, TuneReceiver, Afterwards::Nothing},
};

// All eight places are taken now. KeyLegend would silently skip a ninth legend key, so the build
// stops instead.
static_assert(std::count_if(Keys.begin(), Keys.end(), [](const MainScreenKey& k) { return k.legendKey != nullptr; }) <=
                  LegendPlaces,
              "the legend has eight places");

} // namespace

std::span<const MainScreenKey> MainScreenKeys() { return Keys; }

// The first match wins, so a second row for the same key would never run.
const MainScreenKey* FindMainScreenKey(KeyEvent key) {
    for (const auto& row : Keys)
        if (row.key == key) return &row;
    return nullptr;
}

} // namespace talvinor
