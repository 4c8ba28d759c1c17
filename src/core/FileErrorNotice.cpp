#include "core/FileErrorNotice.h"

#include "console/Prompts.h"

namespace talvinor {

// Not built yet: the plain notice of a failed save.
void ReportFileError(Program& program, const FileError& error) {
    Console& c = program.console;
    WriteAt(c, 3, 1, Colour::White, "Cannot save " + error.Message());
    AnyKeyWait(c);
}

} // namespace talvinor
