#include "console/TerminalCharset.h"

#include "console/Cp437.h"
#include "console/KeyDecoder.h"

#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

// The alternate sets of two real terminal descriptions: xterm's, which has lines, shades and
// the scan lines but no block and no arrows, and the Linux console's, which has them all.
const AlternateCharset Xterm{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
const AlternateCharset LinuxConsole{"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                    "\x0e", "\x0f", ""};
const AlternateCharset NoAlternate{};

std::string Glyph(const TerminalCharset& set, uint8_t ch) {
    const TerminalGlyph& g = set.glyphs[ch];
    return (g.alternate ? "acs:" : "") + std::string(g.bytes.data(), g.length);
}

TEST(TerminalCharset, Utf8IsTheCodePageAsUnicodeWhateverTheSpelling) {
    for (const char* name : {"UTF-8", "utf8", "UTF8"}) {
        const TerminalCharset set = BuildTerminalCharset(name, Xterm);
        EXPECT_TRUE(set.utf8) << name;
        for (int b = 0; b < 256; ++b) {
            const auto ch = static_cast<uint8_t>(b);
            ASSERT_EQ(Glyph(set, ch), Cp437ToUtf8(std::string(1, static_cast<char>(b)))) << name << " " << b;
        }
    }
}

// Which glyph each kind of character gets, for the terminals and code sets met in use.
TEST(TerminalCharset, LinesBlocksAndArrowsComeFromTheAlternateSetAndTheRestFromTheCodeSet) {
    const struct {
        const char* codeSet;
        const AlternateCharset* alternate;
        uint8_t ch;
        const char* glyph;
    } cases[] = {
        // Double lines become the single ones; corners, tees and crossings keep their shape.
        {"ISO-8859-1", &Xterm, 0xC9, "acs:l"},
        {"ISO-8859-1", &Xterm, 0xDA, "acs:l"},
        {"ISO-8859-1", &Xterm, 0xBB, "acs:k"},
        {"ISO-8859-1", &Xterm, 0xC8, "acs:m"},
        {"ISO-8859-1", &Xterm, 0xBC, "acs:j"},
        {"ISO-8859-1", &Xterm, 0xCD, "acs:q"},
        {"ISO-8859-1", &Xterm, 0xBA, "acs:x"},
        {"ISO-8859-1", &Xterm, 0xCB, "acs:w"},
        {"ISO-8859-1", &Xterm, 0xCA, "acs:v"},
        {"ISO-8859-1", &Xterm, 0xCC, "acs:t"},
        {"ISO-8859-1", &Xterm, 0xB9, "acs:u"},
        {"ISO-8859-1", &Xterm, 0xCE, "acs:n"},
        // Shades and blocks: the nearest that the terminal has.
        {"ISO-8859-1", &Xterm, 0xB1, "acs:a"},
        {"ISO-8859-1", &Xterm, 0xB2, "acs:a"},
        {"ISO-8859-1", &Xterm, 0xDB, "acs:a"},
        {"ANSI_X3.4-1968", &LinuxConsole, 0xDB, "acs:0"},
        {"ANSI_X3.4-1968", &LinuxConsole, 0xB0, "acs:h"},
        {"ISO-8859-1", &Xterm, 0xDC, "acs:s"},
        {"ISO-8859-1", &Xterm, 0xDF, "acs:o"},
        // Arrows where the terminal has them, else the ASCII that points the same way.
        {"ANSI_X3.4-1968", &LinuxConsole, 0x10, "acs:+"},
        {"ANSI_X3.4-1968", &LinuxConsole, 0x19, "acs:."},
        {"ISO-8859-1", &Xterm, 0x10, ">"},
        {"ISO-8859-1", &Xterm, 0x11, "<"},
        {"ISO-8859-1", &Xterm, 0x18, "^"},
        // No alternate set at all: plain ASCII.
        {"ANSI_X3.4-1968", &NoAlternate, 0xC9, "+"},
        {"ANSI_X3.4-1968", &NoAlternate, 0xCD, "-"},
        {"ANSI_X3.4-1968", &NoAlternate, 0xBA, "|"},
        {"ANSI_X3.4-1968", &NoAlternate, 0xB2, "#"},
        // The rest through the code set, or "?" when it lacks the character.
        {"ISO-8859-1", &Xterm, 0x82, "\xe9"},
        {"ISO-8859-1", &Xterm, 0x81, "\xfc"},
        {"ISO-8859-1", &Xterm, 0xF8, "\xb0"},
        {"ISO-8859-1", &Xterm, 0xE3, "?"},
        {"ISO-8859-1", &Xterm, 0x01, "?"},
        {"ISO-8859-15", &Xterm, 0x9E, "?"},
        {"KOI8-R", &NoAlternate, 0xE3, "?"},
        {"KOI8-R", &NoAlternate, 0xC9, "\xa5"},
        {"ANSI_X3.4-1968", &Xterm, 0x82, "?"},
        {"ANSI_X3.4-1968", &Xterm, 'A', "A"},
        {"ANSI_X3.4-1968", &Xterm, 0x00, " "},
        {"ANSI_X3.4-1968", &Xterm, 0x7F, "?"},
    };
    for (const auto& c : cases) {
        const TerminalCharset set = BuildTerminalCharset(c.codeSet, *c.alternate);
        EXPECT_FALSE(set.utf8);
        EXPECT_EQ(Glyph(set, c.ch), c.glyph) << c.codeSet << " byte " << int(c.ch);
    }
}

TEST(TerminalCharset, EveryGlyphOfAnotherCodeSetIsOneByteAndNoControl) {
    for (const char* codeSet : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-5", "KOI8-R", "EUC-JP"}) {
        for (const AlternateCharset* alternate : {&Xterm, &LinuxConsole, &NoAlternate}) {
            const TerminalCharset set = BuildTerminalCharset(codeSet, *alternate);
            for (int b = 0; b < 256; ++b) {
                const TerminalGlyph& g = set.glyphs[static_cast<size_t>(b)];
                ASSERT_EQ(g.length, 1) << codeSet << " " << b;
                const auto byte = static_cast<uint8_t>(g.bytes[0]);
                ASSERT_TRUE(g.alternate || (byte >= 0x20 && byte != 0x7F)) << codeSet << " " << b;
            }
        }
    }
}

TEST(TerminalCharset, TheAlternateSetIsEnteredAndLeftOnlyWhereTheGlyphsChange) {
    UseTerminalCharset(BuildTerminalCharset("ISO-8859-1", Xterm));
    std::string out;
    for (uint8_t ch : {uint8_t{0xC9}, uint8_t{0xCD}, uint8_t{'A'}, uint8_t{0x82}, uint8_t{0xBB}})
        AppendTerminalGlyph(out, ch);
    FinishGlyphs(out);
    EXPECT_EQ(out, "\x1b(0lq\x1b(BA\xe9\x1b(0k\x1b(B");
    out.clear();
    FinishGlyphs(out); // already in the ordinary set
    AppendTerminalGlyph(out, 'B');
    EXPECT_EQ(out, "B");
    EXPECT_EQ(TerminalGlyphBytes(0xC9), 1);

    UseTerminalCharset(BuildTerminalCharset("UTF-8", Xterm));
    out.clear();
    AppendTerminalGlyph(out, 0xC9);
    FinishGlyphs(out);
    EXPECT_EQ(out, "\xe2\x95\x94");
}

TEST(TerminalCharset, TypedBytesAreReadInTheCodeSet) {
    const TerminalCharset latin1 = BuildTerminalCharset("ISO-8859-1", Xterm);
    const TerminalCharset ascii = BuildTerminalCharset("ANSI_X3.4-1968", Xterm);
    auto decode = [](const TerminalCharset& set, std::string_view bytes) {
        KeyDecoder d({}, set.utf8 ? std::nullopt : std::optional(set.typedHigh));
        d.Feed(bytes, KeyDecoder::Clock::time_point{});
        d.Tick(KeyDecoder::Clock::time_point{} + std::chrono::seconds(1));
        std::string keys;
        while (auto k = d.Next()) keys.push_back(static_cast<char>(k->code));
        return keys;
    };
    // é, ü, ñ, £ and ¤ (which the code page lacks) typed on a Latin-1 terminal.
    EXPECT_EQ(decode(latin1, "Caf\xe9 \xfc\xf1\xa3\xa4!"), "Caf\x82 \x81\xa4\x9c!");
    // A UTF-8 é on a Latin-1 terminal is two characters, Ã and ©, neither in the code page.
    EXPECT_EQ(decode(latin1, "\xc3\xa9"), "");
    EXPECT_EQ(decode(ascii, "a\xe9z"), "az");
}

} // namespace
} // namespace talvinor
