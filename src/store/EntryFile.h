#pragma once
// TALVI.DAT: headerless 46-byte records, read whole at start-up and replaced whole.

#include "core/Program.h"
#include "store/FileError.h"

#include <optional>

namespace talvinor {

// Fills EntryTable from TALVI.DAT, creating an empty file when there is none. An odd
// length rounds to the nearest whole record (halves to even), the missing bytes as zero.
std::optional<FileError> LoadEntries(Program& program);
// Replaces TALVI.DAT with the table at once; with no entries the file is removed.
// On failure the old file stays whole and the table is untouched.
std::optional<FileError> SaveEntries(Program& program);

} // namespace talvinor
