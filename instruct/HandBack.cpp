#include "HandBack.h"

#include "console/Prompts.h"

#include <string>

namespace talvinor {

void HandBackToTalvinor(Console& c) {
    c.ErrorHandler = [&c](ErrorKind) {
        Sound(c, Tones::InstructionsMissing);
        c.SetColours(Colour::Yellow, Colour::Red, 0);
        c.SetCursor(7, 1);
        c.WriteText(std::string(80, ' '));
        c.WriteText("                       Cannot find the program talvinor!                        ");
        c.WriteText("       talvinor and INSTRUCT.EXE must be in the same folder to go back.         ");
        c.WriteText("                         Press any key to leave...                              ");
        c.WriteText(std::string(80, ' '));
        AnyKeyWait(c);
        c.SetColours(Colour::LightGrey, Colour::Black, 0);
        c.ClearScreen();
        c.EndProgram(1);
    };
    c.ChainProgram("talvinor");
    c.EndProgram(0); // only a console that cannot replace this program comes back here
}

} // namespace talvinor
