#pragma once
// TALVINOR.DAT: one 280-byte SettingsRecord.

#include "store/FileError.h"
#include "store/SettingsRecord.h"

#include <filesystem>
#include <optional>

namespace talvinor {

// Reads record 1 into `record` (missing bytes zero), creating an empty file when there is none.
std::optional<FileError> LoadSettings(const std::filesystem::path& file, SettingsRecord& record);
// Replaces the file with exactly the 280-byte record.
std::optional<FileError> SaveSettings(const std::filesystem::path& file, const SettingsRecord& record);

} // namespace talvinor
