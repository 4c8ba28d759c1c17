#include "settings/ProgramInformationMenu.h"

#include "console/Prompts.h"
#include "settings/ChoosePalette.h"
#include "settings/EditShortCutKeys.h"

namespace talvinor {

void ProgramInformationMenu(Program& program) {
    Console& console = program.console;
    for (int row = 2; row <= 5; ++row) BlankRow(console, row);
    WriteAt(console, 3, 27, Colour::White, "Change Program Information ");
    InitialMenuRun(console, 5, 21, {{"U", "ser defined keys    "}, {"P", "alette    "}, {"C", "ancel"}});

    switch (ChoiceKey(console, "UPC", true)) {
    case 'P':
        ChoosePalette(program);
        break;
    case 'U':
        // The editor leaves its own cleared screen; the main screen is drawn over it.
        EditShortCutKeys(program);
        break;
    default: // C or Esc
        BlankRow(console, 3);
        BlankRow(console, 5);
        break;
    }
}

} // namespace talvinor
