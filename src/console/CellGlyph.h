#pragma once
// How one cell's character is said to the terminal. Everything the renderer sends for a
// character goes through here, so that another encoding changes this file alone.

#include <cstdint>
#include <string>

namespace talvinor {

// Appends the glyph of a code page 437 byte, in the terminal's character set (TerminalCharset),
// entering or leaving its alternate set as needed; the frame's end leaves it.
void AppendGlyph(std::string& out, uint8_t ch);
// How many bytes AppendGlyph appends for it, for the renderer's costs (which it asks again
// at each full repaint).
int GlyphBytes(uint8_t ch);
// The bytes that show as an empty cell, whose foreground colour nobody can see.
constexpr bool IsBlankGlyph(uint8_t ch) { return ch == ' ' || ch == 0; }

} // namespace talvinor
