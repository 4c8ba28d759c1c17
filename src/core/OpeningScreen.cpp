#include "core/OpeningScreen.h"

#include "console/Prompts.h"

namespace talvinor {

// Not built yet: start-up goes on as though the user had pressed Space.
void ShowOpeningScreen(Program& program) {
    program.console.SetColours(Colour::LightGrey, Colour::Black, 0);
    program.console.ClearScreen();
}

} // namespace talvinor
