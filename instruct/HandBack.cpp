/*
 * Ends the instructions by chaining to talvinor, with an error handler set beforehand that turns a
 * failed start into a notice and exit code 1.
 */
#include "HandBack.h"

#include "console/Prompts.h"

#include <string>

namespace talvinor {

void HandBackToTalvinor(Console& c) {
    // Must be set before ChainProgram, whose failure it handles; whatever the ErrorKind, the
    // notice is the same.
    c.ErrorHandler = [&c](ErrorKind) {
        MissingProgramNotice(
            c, {"                       Cannot find the program talvinor!                        ",
                "      talvinor must be in this folder, beside INSTRUCT.EXE, or installed.       ",
                "                         Press any key to leave...                              "});
        c.SetColours(Colour::LightGrey, Colour::Black, 0);
        c.ClearScreen();
        c.EndProgram(1);
    };
    c.ChainProgram("talvinor");
    c.EndProgram(0); // only a console that cannot replace this program comes back here
}

} // namespace talvinor
