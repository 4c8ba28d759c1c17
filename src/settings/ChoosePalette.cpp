#include "settings/ChoosePalette.h"

#include "console/Prompts.h"
#include "settings/PresetPalettes.h"

namespace talvinor {

void ChoosePalette(Program& program) {
    Console& console = program.console;
    BlankRow(console, 5);
    WriteAt(console, 5, 20, Colour::White, "Select Palette >  ");
    console.SetColours(Colour::Yellow);
    console.WriteText("1  2  3  4  5  6  7  8");

    // Deliberately no Esc: the user always leaves with a palette chosen.
    const int choice = ChoiceKey(console, "12345678") - '0';
    auto& colours = program.Settings.PaletteColours;
    if (choice == 1) {
        console.ResetPalette();
        colours[1] = 0; // the others keep their values; a 0 here makes them of no effect
    } else {
        colours = PresetPalette(choice);
        for (size_t i = 0; i < colours.size(); ++i) console.SetPaletteSlot(PaletteAttributes[i], colours[i]);
    }

    BlankRow(console, 5);
}

} // namespace talvinor
