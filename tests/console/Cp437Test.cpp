#include "console/Cp437.h"

#include <gtest/gtest.h>
#include <set>

namespace talvinor {
namespace {

TEST(Cp437, GlyphsOfTheControlAndHighBytes) {
    struct Case {
        uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'},
        {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x18, U'\u2191'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'},
        {0x41, U'A'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9B, U'\u00A2'},
        {0xB0, U'\u2591'}, {0xBA, U'\u2551'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'},
        {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, EveryByteHasAGlyphOfItsOwnThatReadsBack) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
            << b; // never a control
        EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(UnicodeToCp437(glyph), b);
    }
    EXPECT_EQ(UnicodeToCp437(U' '), 32); // byte 0 draws as a blank, which reads back as one
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
    EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1); // beta and sharp s share a glyph
}

TEST(Cp437, Utf8BothWays) {
    EXPECT_EQ(Cp437ToUtf8(std::string("A\x00\x01\xC9\xFF", 5)), "A \u263A\u2554\u00A0");
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Caf\u00E9 \u00BD", "Caf\x82 \xAB"},
        {"\u20AC5", "5"},           // no euro in the code page
        {"a\xC3", "a"},             // cut short
        {"\xE2\x96", ""},           // cut short in the middle
        {"\xC3(x", "(x"},           // a lead byte without its continuation
        {"\xBF\xFEz", "z"},         // bytes that start no character
        {"\xC1\x81", ""},           // an overlong "A"
        {"\xED\xA0\x80", ""},       // a surrogate
        {"\xF0\x9F\x98\x80!", "!"}, // outside the code page
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.bytes) << testing::PrintToString(c.utf8);
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back = Utf8ToCp437(Cp437ToUtf8(all));
    all[0] = ' ';
    EXPECT_EQ(back, all);
}

} // namespace
} // namespace talvinor
