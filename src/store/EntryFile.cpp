#include "store/EntryFile.h"

#include "store/AtomicFile.h"

#include <span>
#include <string_view>

namespace talvinor {

namespace {

// A file may end in part of a record: it counts as one when more than half of it is there, and
// exactly half a record goes to the even count.
size_t RoundedRecordCount(uint64_t length) {
    uint64_t whole = length / EntryRecordSize;
    uint64_t rest = length % EntryRecordSize;
    if (2 * rest > EntryRecordSize || (2 * rest == EntryRecordSize && whole % 2 == 1)) ++whole;
    return static_cast<size_t>(whole);
}

} // namespace

std::optional<FileError> LoadEntries(const std::filesystem::path& file, std::vector<FrequencyEntry>& loaded) {
    std::vector<FrequencyEntry> table;
    auto error = ReadOrCreate(file, [&](uint64_t length) {
        // Value-initialised, so that a last record cut short is completed with zero bytes.
        table.resize(RoundedRecordCount(length));
        size_t bytes = table.size() * sizeof(FrequencyEntry);
        if (bytes > length) bytes = static_cast<size_t>(length);
        return std::span<char>(reinterpret_cast<char*>(table.data()), bytes);
    });
    if (error) return error;
    loaded = std::move(table);
    return std::nullopt;
}

std::optional<FileError> SaveEntries(const std::filesystem::path& file, const std::vector<FrequencyEntry>& table) {
    if (table.empty()) return RemoveFile(file);
    std::string_view bytes(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(FrequencyEntry));
    return ReplaceFile(file, bytes);
}

} // namespace talvinor
