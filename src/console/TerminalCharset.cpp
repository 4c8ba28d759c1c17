#include "console/TerminalCharset.h"

#include "console/Cp437.h"

#include <algorithm>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <vector>

namespace talvinor {

namespace {

// The glyphs a terminal's alternate character set stands in for: the names in its acsc, the
// nearest first, and the plain ASCII character when it has none of them. Double lines are
// drawn with the single ones, since no such set has double lines.
struct Stand {
    uint8_t ch;
    const char* names;
    char ascii;
};
constexpr Stand Stands[] = {
    // Lines, single and double.
    {0xB3, "x", '|'},
    {0xBA, "x", '|'},
    {0xC4, "q", '-'},
    {0xCD, "q", '-'},
    {0xDA, "l", '+'},
    {0xC9, "l", '+'},
    {0xD5, "l", '+'},
    {0xD6, "l", '+'},
    {0xBF, "k", '+'},
    {0xBB, "k", '+'},
    {0xB8, "k", '+'},
    {0xB7, "k", '+'},
    {0xC0, "m", '+'},
    {0xC8, "m", '+'},
    {0xD4, "m", '+'},
    {0xD3, "m", '+'},
    {0xD9, "j", '+'},
    {0xBC, "j", '+'},
    {0xBE, "j", '+'},
    {0xBD, "j", '+'},
    {0xC3, "t", '+'},
    {0xCC, "t", '+'},
    {0xC6, "t", '+'},
    {0xC7, "t", '+'},
    {0xB4, "u", '+'},
    {0xB9, "u", '+'},
    {0xB5, "u", '+'},
    {0xB6, "u", '+'},
    {0xC1, "v", '+'},
    {0xCA, "v", '+'},
    {0xCF, "v", '+'},
    {0xD0, "v", '+'},
    {0xC2, "w", '+'},
    {0xCB, "w", '+'},
    {0xD1, "w", '+'},
    {0xD2, "w", '+'},
    {0xC5, "n", '+'},
    {0xCE, "n", '+'},
    {0xD8, "n", '+'},
    {0xD7, "n", '+'},
    // Shades and blocks: the board, the checker board and the solid block, and the scan
    // lines at the top and the bottom of the cell for the half blocks there.
    {0xB0, "ha", ':'},
    {0xB1, "ah", ':'},
    {0xB2, "a0", '#'},
    {0xDB, "0a", '#'},
    {0xDC, "s0a", '_'},
    {0xDF, "o0a", '-'},
    {0xDD, "0a", '#'},
    {0xDE, "0a", '#'},
    {0xFE, "0a", '#'},
    // Arrows and the pointing triangles.
    {0x1A, "+", '>'},
    {0x10, "+", '>'},
    {0x1B, ",", '<'},
    {0x11, ",", '<'},
    {0x18, "-", '^'},
    {0x1E, "-", '^'},
    {0x19, ".", 'v'},
    {0x1F, ".", 'v'},
};

bool IsUtf8(std::string_view codeSet) {
    std::string folded;
    for (char c : codeSet)
        if (c != '-' && c != '_') folded.push_back(UpperCaseLetter(c));
    return folded == "UTF8";
}

TerminalGlyph GlyphOf(std::string_view bytes, bool alternate) {
    TerminalGlyph g;
    for (size_t i = 0; i < bytes.size() && i < g.bytes.size(); ++i) g.bytes[i] = bytes[i];
    g.length = static_cast<uint8_t>(std::min(bytes.size(), g.bytes.size()));
    g.alternate = alternate;
    return g;
}

// One text through iconv; none when it cannot be converted whole.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (Usable()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> Convert(std::string_view text) {
        if (!Usable()) return std::nullopt;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> in(text.begin(), text.end());
        char out[16];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return std::nullopt;
        if (::iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
        return std::string(out, static_cast<size_t>(outPtr - out));
    }

private:
    iconv_t cd_;
};

// One byte, and no control character: one cell in any code set. A glyph of two or more bytes
// may take two cells (as many do in the East Asian code sets), so it is not taken.
bool OneCell(const std::string& bytes) {
    if (bytes.size() != 1) return false;
    const auto b = static_cast<uint8_t>(bytes[0]);
    return b >= 0x20 && b != 0x7F;
}

TerminalCharset Utf8Charset() {
    TerminalCharset set;
    for (int b = 0; b < 256; ++b)
        set.glyphs[static_cast<size_t>(b)] =
            GlyphOf(Cp437ToUtf8(std::string(1, static_cast<char>(b))), false);
    return set;
}

TerminalCharset& Charset() {
    static TerminalCharset set = Utf8Charset();
    return set;
}

bool g_inAlternate = false;

} // namespace

std::string UseUserLocale() {
    std::setlocale(LC_ALL, "");
    // Numbers are read and written in one form whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    const char* codeSet = ::nl_langinfo(CODESET);
    return codeSet != nullptr && *codeSet != '\0' ? codeSet : "ANSI_X3.4-1968";
}

TerminalCharset BuildTerminalCharset(std::string_view codeSet, const AlternateCharset& alternate) {
    if (IsUtf8(codeSet)) return Utf8Charset();

    TerminalCharset set;
    set.utf8 = false;
    const bool switches = !alternate.smacs.empty() && !alternate.rmacs.empty();
    set.enterAlternate = switches ? alternate.smacs : "";
    set.leaveAlternate = switches ? alternate.rmacs : "";
    set.start = switches ? alternate.enacs : "";

    const std::string name(codeSet);
    Converter toTerminal(name.c_str(), "UTF-8");
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<uint8_t>(b);
        TerminalGlyph& glyph = set.glyphs[ch];
        if (ch >= 0x20 && ch < 0x7F) {
            glyph = GlyphOf(std::string(1, static_cast<char>(ch)), false);
            continue;
        }
        if (ch == 0) {
            glyph = GlyphOf(" ", false);
            continue;
        }
        const Stand* stand = nullptr;
        for (const Stand& s : Stands)
            if (s.ch == ch) stand = &s;
        bool found = false;
        if (stand != nullptr) {
            for (const char* n = stand->names; *n != '\0' && !found; ++n) {
                for (size_t i = 0; i + 1 < alternate.acsc.size(); i += 2) {
                    if (alternate.acsc[i] != *n) continue;
                    glyph = GlyphOf(std::string(1, alternate.acsc[i + 1]), switches);
                    found = true;
                    break;
                }
            }
        }
        if (found) continue;
        if (auto bytes = toTerminal.Convert(Cp437ToUtf8(std::string(1, static_cast<char>(ch))));
            bytes && OneCell(*bytes)) {
            glyph = GlyphOf(*bytes, false);
            continue;
        }
        glyph = GlyphOf(std::string(1, stand != nullptr ? stand->ascii : '?'), false);
    }

    Converter fromTerminal("UTF-8", name.c_str());
    for (int b = 0x80; b < 0x100; ++b) {
        auto utf8 = fromTerminal.Convert(std::string(1, static_cast<char>(b)));
        if (!utf8 || utf8->empty()) continue;
        const Utf8Character ch = FirstUtf8Character(*utf8);
        if (ch.codePoint && ch.length == utf8->size())
            set.typedHigh[static_cast<size_t>(b - 0x80)] = UnicodeToCp437(*ch.codePoint);
    }
    return set;
}

void UseTerminalCharset(TerminalCharset charset) {
    Charset() = std::move(charset);
    g_inAlternate = false;
}

const TerminalCharset& CurrentTerminalCharset() { return Charset(); }

void AppendTerminalGlyph(std::string& out, uint8_t ch) {
    const TerminalCharset& set = Charset();
    const TerminalGlyph& g = set.glyphs[ch];
    if (g.alternate != g_inAlternate) {
        out += g.alternate ? set.enterAlternate : set.leaveAlternate;
        g_inAlternate = g.alternate;
    }
    out.append(g.bytes.data(), g.length);
}

void FinishGlyphs(std::string& out) {
    if (!g_inAlternate) return;
    out += Charset().leaveAlternate;
    g_inAlternate = false;
}

int TerminalGlyphBytes(uint8_t ch) { return Charset().glyphs[ch].length; }

} // namespace talvinor
