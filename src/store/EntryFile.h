#pragma once
// TALVI.DAT: headerless 46-byte records, read whole at start-up and replaced whole.

#include "store/FileError.h"
#include "store/FrequencyEntry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace talvinor {

// Fills `table` from the file, creating an empty file when there is none. An odd length
// rounds to the nearest whole record (halves to even), the missing bytes as zero.
std::optional<FileError> LoadEntries(const std::filesystem::path& file, std::vector<FrequencyEntry>& table);
// Replaces the file with the table at once; with no entries the file is removed.
// On failure the old file stays whole and the table is untouched.
std::optional<FileError> SaveEntries(const std::filesystem::path& file, const std::vector<FrequencyEntry>& table);

} // namespace talvinor
