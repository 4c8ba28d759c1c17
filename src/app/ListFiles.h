#pragma once
// The files the shell commands read and write: a folder's TALVI.DAT, read without making one
// where there is none and replaced at once; the list file given on the command line, read
// with a bound on its size; and an output file written whole and at once.

#include "store/FileError.h"
#include "store/FrequencyEntry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvinor {

// "-" stands for standard input or output.
constexpr const char* StandardStream = "-";
constexpr size_t LargestListFile = 64u << 20; // far above any list of 37,500 entries

std::optional<std::string> WhyNotFolder(const std::filesystem::path& folder);

std::optional<FileError> ReadListOf(const std::filesystem::path& folder, std::vector<FrequencyEntry>& list);
std::optional<FileError> SaveListOf(const std::filesystem::path& folder, const std::vector<FrequencyEntry>& list);

std::optional<FileError> ReadInput(const std::string& file, std::string& text);
// Refuses to write over the folder's own data files.
std::optional<FileError> WriteOutput(const std::string& file, std::string_view bytes,
                                     const std::filesystem::path& listFolder);

} // namespace talvinor
