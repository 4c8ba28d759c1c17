#pragma once
// Descriptions between the UTF-8 of the list formats and the 42 code page 437 characters of
// an entry, as typed text becomes code page 437 and as the screen draws it.

#include "store/FrequencyEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace talvinor {

struct TypedDescription {
    std::string text;                 // code page 437, at most 42 characters, not blank-filled
    std::vector<std::string> dropped; // each character the code page lacks ("U+000A" for controls)
    std::string cut;                  // what fell beyond the 42nd character, in UTF-8, blanks kept
};
TypedDescription DescriptionFromUtf8(std::string_view utf8);

// The glyphs of the description's bytes (1-31 and 127 included) with its trailing blanks
// trimmed: never a control character.
std::string DescriptionToUtf8(const FrequencyEntry& entry);

} // namespace talvinor
