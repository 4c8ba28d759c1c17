/*
 * Gives tests a temporary folder on disk and whole-file reads and writes, and turns in-memory
 * records into raw bytes. RecordBytes and SettingsBytes copy the records' memory as it lies, so
 * their results can go to WriteBytes or be compared with what ReadBytes returns.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvinor::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvinor-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so path_ can be taken from pattern only after it
    // succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ignored;
    // A test may have made the folder read-only; give the rights back before removing it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RecordBytes(const std::vector<FrequencyEntry>& entries) {
    return std::string(reinterpret_cast<const char*>(entries.data()),
                       entries.size() * sizeof(FrequencyEntry));
}

std::string SettingsBytes(const SettingsRecord& settings) {
    return std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
}

void SetKey(SettingsRecord& settings, int k, char c, std::string_view description) {
    // Keys count from 1, so k = 10 lands at index 9.
    settings.KeyCharacters[static_cast<size_t>(k - 1)] = c;
    auto& d = settings.KeyDescriptions[static_cast<size_t>(k - 1)];
    // Blanks go in first, so a shorter description leaves nothing of the old one behind it.
    d.fill(' ');
    std::copy_n(description.begin(), std::min(description.size(), d.size()), d.begin());
}

} // namespace talvinor::test
