#include "interchange/DescriptionText.h"

#include "console/Cp437.h"

#include <cstdio>

namespace talvinor {

namespace {

// Typing gives no control character but Tab: the others are editing keys.
bool IsControl(char32_t c) { return (c < 32 && c != U'\t') || (c >= 0x7F && c < 0xA0); }

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

} // namespace

TypedDescription DescriptionFromUtf8(std::string_view utf8) {
    TypedDescription d;
    d.text.reserve(DescriptionLength);
    while (!utf8.empty()) {
        // Plain ASCII text is its own code page 437.
        if (const char c = utf8.front(); c >= 0x20 && c < 0x7F) {
            if (d.text.size() < DescriptionLength)
                d.text.push_back(c);
            else
                d.cut.push_back(c);
            utf8.remove_prefix(1);
            continue;
        }
        Utf8Character ch = FirstUtf8Character(utf8);
        std::string_view original = utf8.substr(0, ch.length);
        utf8.remove_prefix(ch.length);
        if (!ch.codePoint) {
            d.dropped.push_back("a byte that is not UTF-8");
            continue;
        }
        std::optional<uint8_t> byte;
        if (!IsControl(*ch.codePoint)) byte = UnicodeToCp437(*ch.codePoint);
        if (!byte) {
            d.dropped.push_back(IsControl(*ch.codePoint) ? CodePointName(*ch.codePoint) : std::string(original));
            continue;
        }
        if (d.text.size() < DescriptionLength)
            d.text.push_back(static_cast<char>(*byte));
        else
            d.cut += original;
    }
    return d;
}

std::string DescriptionToUtf8(const FrequencyEntry& entry) {
    // Byte 0 draws as a blank too, so the trim comes after the glyphs.
    std::string text;
    text.reserve(DescriptionLength);
    const char* const end = entry.Description.data() + entry.Description.size();
    for (const char* at = entry.Description.data(); at < end;) {
        // Runs of plain ASCII go across whole; every other byte becomes its glyph.
        const char* run = at;
        while (run < end && *run >= 0x20 && *run < 0x7F) ++run;
        text.append(at, run);
        if (run == end) break;
        AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(*run)));
        at = run + 1;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace talvinor
