#pragma once
// One entry of the list, laid out in memory exactly as a record of TALVI.DAT: a 4-byte IEEE
// single (little-endian) and 42 bytes of code page 437 text, blank-filled, no terminator.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvinor {

static_assert(std::endian::native == std::endian::little, "the record layouts are little-endian");

constexpr int DescriptionLength = 42;
constexpr int EntryRecordSize = 46;
constexpr int EntryLimit = 37500;

#pragma pack(push, 1)
struct FrequencyEntry {
    float Frequency = 0.0f;
    std::array<char, DescriptionLength> Description{};
};
#pragma pack(pop)
static_assert(sizeof(FrequencyEntry) == EntryRecordSize);

// Cut to 42 characters or filled with blanks to 42.
void SetDescription(FrequencyEntry& entry, std::string_view text);
std::string DescriptionText(const FrequencyEntry& entry); // all 42 characters
FrequencyEntry MakeEntry(float frequency, std::string_view description);
// Whether the whole 42-character field begins with `text`, a-z taken as A-Z on both sides.
// The blanks that fill a shorter description are part of the field, so that blanks typed at
// the end match them.
bool DescriptionBegins(const FrequencyEntry& entry, std::string_view text);

} // namespace talvinor
