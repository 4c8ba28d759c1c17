#include "console/CellGlyph.h"

#include "console/Cp437.h"

#include <array>

namespace talvinor {

namespace {

struct Glyph {
    char bytes[4];
    uint8_t length;
};

// Every byte's glyph in UTF-8, worked out once: drawing a cell is then a copy.
std::array<Glyph, 256> MakeGlyphTable() {
    return [] {
        std::array<Glyph, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
            for (size_t i = 0; i < utf8.size() && i < sizeof t[b].bytes; ++i) t[b].bytes[i] = utf8[i];
            t[b].length = static_cast<uint8_t>(utf8.size());
        }
        return t;
    }();
}

const std::array<Glyph, 256> Table = MakeGlyphTable();
const std::array<Glyph, 256>& GlyphTable() { return Table; }

} // namespace

void AppendGlyph(std::string& out, uint8_t ch) {
    const Glyph& g = GlyphTable()[ch];
    out.append(g.bytes, g.length);
}

int GlyphBytes(uint8_t ch) { return GlyphTable()[ch].length; }

} // namespace talvinor
