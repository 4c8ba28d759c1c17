/*
 * Paints the title band and bottom bar the entry screens work inside, and wipes the screen when
 * they finish. White on blue is left in force either way.
 */
#include "entries/EntryScreen.h"

#include "console/Prompts.h"

#include <string>

namespace talvinor {

namespace {

void DrawBar(Console& c) { WriteAt(c, 25, 1, Colour::Yellow, std::string(80, '\xb2')); }

} // namespace

void DrawEntryScreenFrame(Program& program, std::string_view title) {
    Console& c = program.console;
    c.ClearScreen();
    DrawBar(c);
    c.SetColours(Colour::Brown, Colour::Red, 0);
    WriteAt(c, 1, 1, Colour::Brown, std::string(80, '\xdf'));
    WriteAt(c, 3, 1, Colour::Brown, std::string(80, '\xdc'));
    c.SetColours(Colour::White, Colour::Red, 0);
    // Both margins are equal, so a title of even length fills the row: EDIT ENTRY gives 35 + 10 +
    // 35 = 80.
    const std::string margin((80 - title.size()) / 2, ' ');
    WriteAt(c, 2, 1, Colour::White, margin + std::string(title) + margin);
    c.SetColours(Colour::White, Colour::Blue, 0);
}

void ClearToBar(Program& program) {
    Console& c = program.console;
    c.SetColours(Colour::White, Colour::Blue);
    c.ClearScreen();
    DrawBar(c);
}

} // namespace talvinor
