#pragma once
// How the data files reach the disk. A file is never rewritten in place: the new content goes
// to a temporary file in the same folder, is flushed, and is renamed over the old one, so that
// seen from outside the file is old or new, never half written. Reading is the other half:
// one open, one read, the file created empty when it is missing.

#include "store/FileError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace talvinor {

// Replaces `file` with exactly `bytes`. On failure the old file is left whole, no temporary
// file is left behind, and the error names the file and the reason. A file or folder marked
// read-only is refused, also for a user whom the system would let write there anyway.
std::optional<FileError> ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Removes `file`; a missing file is no error. A file marked read-only is refused.
std::optional<FileError> RemoveFile(const std::filesystem::path& file);

// Removes what saves cut short by a kill left in `folder`. Only the copy of the program that
// holds the folder's lock may call it: another copy's save could be under way.
void RemoveLeftoverSaves(const std::filesystem::path& folder);

// Opens `file` for reading, creating it empty when there is none, and reads its start into
// the buffer that `bufferFor` gives for the file's length. Bytes of the buffer beyond the end
// of the file are left as they are. A folder or any other thing that is not a plain file in
// its place is an error.
std::optional<FileError> ReadOrCreate(const std::filesystem::path& file,
                                      const std::function<std::span<char>(uint64_t length)>& bufferFor);

} // namespace talvinor
