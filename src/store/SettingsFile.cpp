#include "store/SettingsFile.h"

#include "store/AtomicFile.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace talvinor {

std::optional<FileError> LoadSettings(const std::filesystem::path& file, SettingsRecord& settings) {
    // Whatever the file lacks reads as zero; whatever it holds beyond one record is not used.
    SettingsRecord record{};
    auto error = ReadOrCreate(file, [&](uint64_t length) {
        size_t bytes = static_cast<size_t>(std::min<uint64_t>(length, sizeof(SettingsRecord)));
        return std::span<char>(reinterpret_cast<char*>(&record), bytes);
    });
    if (error) return error;
    settings = record;
    return std::nullopt;
}

std::optional<FileError> SaveSettings(const std::filesystem::path& file, const SettingsRecord& record) {
    std::string_view bytes(reinterpret_cast<const char*>(&record), sizeof(SettingsRecord));
    return ReplaceFile(file, bytes);
}

} // namespace talvinor
