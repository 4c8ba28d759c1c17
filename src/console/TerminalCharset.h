#pragma once
// The terminal's character set: what it is sent for each code page 437 byte, and which code
// page 437 byte a typed character is. A UTF-8 terminal gets every glyph as it is; any other
// gets the line, block and arrow glyphs from its own alternate character set (or plain ASCII
// where it has none) and every other glyph its code set holds, else "?". Every glyph is one
// cell wide whatever the terminal, so no screen shifts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

struct TerminalGlyph {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
    bool alternate = false; // drawn in the alternate character set
};

// The terminal's alternate character set, as its terminfo entry gives it.
struct AlternateCharset {
    std::string acsc;  // pairs: the line-drawing name and what the terminal is sent for it
    std::string smacs; // enter the set
    std::string rmacs; // leave it
    std::string enacs; // make it usable, once at the start
};

struct TerminalCharset {
    bool utf8 = true;
    std::array<TerminalGlyph, 256> glyphs{};
    std::string enterAlternate;
    std::string leaveAlternate;
    std::string start; // sent once before the first frame
    // For a terminal that is not UTF-8: code page 437 byte of each typed byte from 128 up,
    // or none for a byte that makes no character the code page has.
    std::array<std::optional<uint8_t>, 128> typedHigh{};
};

// The locale the user chose (numbers stay in the C form) and its code set, "UTF-8" or
// another name iconv knows.
std::string UseUserLocale();

// Built once: for "UTF-8" (in any spelling) the glyphs as Unicode, else as said above.
TerminalCharset BuildTerminalCharset(std::string_view codeSet, const AlternateCharset& alternate);

// The character set the terminal's output and keys go through; UTF-8 until one is chosen.
void UseTerminalCharset(TerminalCharset charset);
const TerminalCharset& CurrentTerminalCharset();

// Appends the glyph of a code page 437 byte, entering or leaving the alternate set first as
// needed; FinishGlyphs leaves it, so that every frame ends in the ordinary set.
void AppendTerminalGlyph(std::string& out, uint8_t ch);
void FinishGlyphs(std::string& out);
// The bytes of the glyph alone, for the renderer's costs.
int TerminalGlyphBytes(uint8_t ch);

// The bytes that show as an empty cell, whose foreground colour nobody can see.
constexpr bool IsBlankGlyph(uint8_t ch) { return ch == ' ' || ch == 0; }

} // namespace talvinor
