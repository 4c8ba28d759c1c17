/*
 * Writes the screen out as teletype lines by comparing each row's text, cut of trailing blanks and
 * zero bytes, with the text kept for that row in shown_, and passing the changed rows through the
 * terminal's charset.
 */
#include "console/PlainLines.h"

#include "console/TerminalCharset.h"

namespace talvinor {

void PlainLines::Render(Screen& screen, std::string& out) {
    const TerminalCharset& charset = CurrentTerminalCharset();
    for (int row = 1; row <= Screen::Rows; ++row) {
        std::string text = screen.Text(row);
        const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
        text.resize(end == std::string::npos ? 0 : end + 1);
        if (text == shown_[row - 1]) continue;
        // Stored before the blank test, so a row that goes blank is forgotten and the same text
        // coming back later is sent again.
        shown_[row - 1] = text;
        if (text.empty()) continue;
        for (char c : text) {
            const auto ch = static_cast<uint8_t>(c);
            const TerminalGlyph& glyph = charset.glyphs[ch];
            // A line-drawing glyph needs the alternate set, which is no plain text.
            if (ch >= 0x20 && ch < 0x7F)
                out.push_back(c);
            else if (ch == 0)
                out.push_back(' ');
            else if (glyph.alternate)
                out.push_back('?');
            else
                out.append(glyph.bytes.data(), glyph.length);
        }
        out += "\r\n";
    }
    screen.ClearTouched();
}

} // namespace talvinor
