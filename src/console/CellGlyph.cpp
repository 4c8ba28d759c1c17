#include "console/CellGlyph.h"

#include "console/TerminalCharset.h"

namespace talvinor {

// The glyphs are those of the terminal's character set, chosen once at the start.
void AppendGlyph(std::string& out, uint8_t ch) { AppendTerminalGlyph(out, ch); }

int GlyphBytes(uint8_t ch) { return TerminalGlyphBytes(ch); }

} // namespace talvinor
