#pragma once
// Code page 437 as Unicode: every byte has its glyph (byte 0 draws as a blank).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

char32_t Cp437ToUnicode(uint8_t byte);
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);
std::string Cp437ToUtf8(std::string_view bytes);
// Characters the code page lacks are dropped.
std::string Utf8ToCp437(std::string_view utf8);

// The first UTF-8 character of `bytes` (not empty): the bytes it takes, and its code point, or
// none for bytes that make no character (a stray continuation byte, an invalid lead, an
// overlong form, a surrogate, one cut short). `complete` is false when `bytes` ends inside
// the character, which the rest may still follow.
struct Utf8Character {
    size_t length;
    std::optional<char32_t> codePoint;
    bool complete = true;
};
Utf8Character FirstUtf8Character(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

// A-Z for a-z; every other byte, the code page's own letters among them, stays as it is.
constexpr char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace talvinor
