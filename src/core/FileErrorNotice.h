#pragma once
// The notice that a file could not be written, for every command that saves (F1, F3, F4, Esc).

#include "core/Program.h"
#include "store/FileError.h"

namespace talvinor {

// Tells the user in plain words that a file could not be written and waits for a key.
void ReportFileError(Program& program, const FileError& error);

} // namespace talvinor
