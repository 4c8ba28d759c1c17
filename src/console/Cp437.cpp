/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8. Two glyph tables cover
 * the bytes outside plain ASCII, apart from 127, and the reverse direction searches them through
 * Cp437ToUnicode, so both directions agree without a second table. The string conversions work one
 * character at a time, with FirstUtf8Character as the strict decoder; it also tells input that is
 * cut short from input that is wrong, which a reader of partial data needs.
 */
#include "console/Cp437.h"

#include <array>

namespace talvinor {

namespace {

// Bytes 1-31 and 127 have glyphs of their own on the old screen; a terminal must never see
// them as control characters.
constexpr std::array<char16_t, 32> LowGlyphs = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Indexed by the byte minus 128, so the order is the mapping: byte 0x82 is entry 2, U+00E9.
constexpr std::array<char16_t, 128> HighGlyphs = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7', // 80
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5', // 88
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9', // 90
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192', // 98
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA', // A0
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB', // A8
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556', // B0
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510', // B8
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F', // C0
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567', // C8
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B', // D0
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580', // D8
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4', // E0
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229', // E8
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248', // F0
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0', // F8
};

// Letters that are one glyph on the old screen but two code points in Unicode: whichever of
// them is typed, the user means that glyph.
struct Alias {
    char32_t codePoint;
    uint8_t byte;
};
constexpr std::array<Alias, 4> Aliases = {{
    {U'\u03B2', 0xE1}, // beta, drawn like sharp s
    {U'\u03BC', 0xE6}, // mu, drawn like the micro sign
    {U'\u2126', 0xEA}, // ohm sign
    {U'\u2208', 0xEE}, // element of, drawn like epsilon
}};

} // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
    if (byte < 32) return LowGlyphs[byte];
    if (byte == 127) return U'\u2302';
    if (byte < 128) return byte;
    return HighGlyphs[byte - 128];
}

std::optional<uint8_t> UnicodeToCp437(char32_t codePoint) {
    // Code points below 128 keep their value, control characters included: 13 stays byte 13, while
    // the note drawn for that byte, U+266A, is found by the search below.
    if (codePoint < 128) return static_cast<uint8_t>(codePoint);
    for (int b = 1; b < 256; ++b) {
        if (b >= 32 && b < 127) continue;
        if (Cp437ToUnicode(static_cast<uint8_t>(b)) == codePoint) return static_cast<uint8_t>(b);
    }
    for (const auto& alias : Aliases)
        if (alias.codePoint == codePoint) return alias.byte;
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9,
        // and in the next branch U+2502 becomes E2 94 82.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

Utf8Character FirstUtf8Character(std::string_view bytes) {
    const auto lead = static_cast<uint8_t>(bytes[0]);
    if (lead < 0x80) return {1, lead};
    // Leads C0 and C1 could only begin overlong forms, and F5 and above would pass 10FFFF, so they
    // count as invalid, as do stray continuation bytes.
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0) return {1, std::nullopt};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3 A9
    // gives 3 here, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    size_t got = 1;
    while (got < length && got < bytes.size() && (static_cast<uint8_t>(bytes[got]) & 0xC0) == 0x80) {
        cp = (cp << 6) | (static_cast<uint8_t>(bytes[got]) & 0x3F);
        ++got;
    }
    // A wrong byte is not counted, so the caller reads it afresh: E2 94 41 takes two bytes and
    // leaves the A. Here complete turns false only when the bytes ran out.
    if (got < length) return {got, std::nullopt, got < bytes.size()};
    // The smallest code point that needs each length: E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Least[length] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return {got, std::nullopt};
    return {got, cp};
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Character ch = FirstUtf8Character(utf8.substr(i));
        // The length is at least 1 even for bad bytes, so the loop moves on and ends.
        i += ch.length;
        if (!ch.codePoint) continue;
        if (auto byte = UnicodeToCp437(*ch.codePoint)) out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace talvinor
