#pragma once

#include "core/Program.h"
#include "store/FileError.h"

namespace talvinor {

// Tells the user in plain words that a file could not be written and waits for a key.
void ReportFileError(Program& program, const FileError& error);

} // namespace talvinor
