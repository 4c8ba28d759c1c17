// Typed UTF-8 of any bytes to code page 437: the translation keeps exactly the characters the
// code page has, reads the same in the key decoder as in the line translation, and a glyph
// shown on the screen comes back as the byte it shows; any bytes shown or printed are glyphs.

#include "FuzzSupport.h"
#include "console/Cp437.h"
#include "console/KeyDecoder.h"

using namespace talvinor;
using namespace talvinor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    const std::string cp437 = Utf8ToCp437(utf8);
    Check(cp437.size() <= utf8.size(), "no character becomes more than one byte");

    // What the bytes show on the screen reads back as the same bytes (byte 0 shows as a blank).
    std::string expected = cp437;
    for (char& c : expected)
        if (c == '\0') c = ' ';
    Check(Utf8ToCp437(Cp437ToUtf8(cp437)) == expected, "every glyph reads back as its byte");
    // Whatever a file holds reaches the screen and the printer as glyphs, never as controls.
    CheckTerminalBytes(Cp437ToUtf8(utf8));

    // Typed text without control bytes is the same characters through the key decoder.
    bool plain = true;
    for (unsigned char c : utf8) plain = plain && c >= 0x20 && c != 0x7F;
    if (plain) {
        KeyDecoder decoder;
        KeyDecoder::Clock::time_point t{};
        decoder.Feed(utf8, t);
        decoder.Tick(t + std::chrono::seconds(1));
        std::string typed;
        while (auto key = decoder.Next()) {
            Check(!key->extended, "text gives no extended key");
            typed.push_back(static_cast<char>(key->code));
        }
        Check(typed == cp437, "the key decoder and the line translation agree");
    }
    return 0;
}
