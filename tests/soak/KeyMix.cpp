#include "KeyMix.h"

#include "support/PtySession.h"

#include <array>
#include <string_view>

namespace talvinor::soak {

namespace {

constexpr std::array<std::string_view, 27> Named = {
    "F1",   "F2",   "F3",  "F4",  "F5",   "F6",    "F7",    "F8",        "F9",
    "F10",  "F11",  "F12", "Up",  "Down", "Left",  "Right", "Home",      "End",
    "PgUp", "PgDn", "Ins", "Del", "Esc",  "Enter", "Space", "Backspace", "Tab",
};
// The letters the program's questions take, more often than the rest of the alphabet.
constexpr std::string_view Answers = "YNABFDCQKUPSynabfdcqkups";
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view Digits = "0123456789";
constexpr std::string_view Punctuation = ".,-+&~!@#$%^*()[]{};:'\"<>/?\\|`=_ ";
// Characters that code page 437 has, and two it lacks, as a UTF-8 terminal sends them.
constexpr std::array<std::string_view, 8> Unicode = {"\u00e9", "\u00fc", "\u263a", "\u00df",
                                                     "\u00b5", "\u2591", "\u20ac", "\u4e2d"};

} // namespace

KeyPress KeyMix::Next(bool typingALine) {
    if (typingALine && Below(2) == 0) return {"", Line() + "\r"};
    const auto roll = Below(100);
    auto pick = [&](std::string_view from) { return KeyPress{"", std::string(1, from[Below(from.size())])}; };
    auto named = [](std::string_view name) { return KeyPress{std::string(name), test::KeyBytes(name)}; };
    if (roll < 14) return named(Named[Below(7)]);      // F1-F7, the commands
    if (roll < 18) return named(Named[7 + Below(5)]);  // F8-F12
    if (roll < 26) return named(Named[12 + Below(2)]); // Up, Down
    if (roll < 30) return named(Named[14 + Below(8)]); // Left ... Del
    if (roll < 34) return named("Esc");
    if (roll < 41) return named("Enter");
    if (roll < 46) return named("Space");
    if (roll < 48) return named(Below(2) ? "Backspace" : "Tab");
    if (roll < 68) return pick(Answers);
    if (roll < 78) return pick(Letters);
    if (roll < 90) return pick(Digits);
    if (roll < 97) return pick(Punctuation);
    return {"", std::string(Unicode[Below(Unicode.size())])};
}

std::string KeyMix::Frequency() {
    static constexpr std::array<std::string_view, 14> Forms = {
        "146.52", "1300",       "1300.0001",    "0",      "-5",  "0.0001", "1e3", "&H514",
        "1,300",  "146.52 MHz", " 1 4 6 . 5 2", "27.185", ".53", "1 0",
    };
    if (Below(3) == 0) return std::string(Forms[Below(Forms.size())]);
    // A frequency of the valid range, with up to four decimals, often one already stored.
    std::string text = std::to_string(1 + Below(Below(4) == 0 ? 1300 : 40));
    if (Below(2)) {
        text += ".";
        for (uint64_t d = 1 + Below(4); d > 0; --d) text += static_cast<char>('0' + Below(10));
    }
    return text;
}

std::string KeyMix::Line() {
    const auto roll = Below(100);
    if (roll < 12) return "";
    if (roll < 50) return Frequency();
    if (roll < 60) return std::to_string(Below(12)); // a key number, or one out of range
    // Text of a length that the fields take, that they cut, and that the line editor cuts.
    const uint64_t lengths[] = {1 + Below(10), 20 + Below(30), 40 + Below(5), 200 + Below(120)};
    uint64_t length = lengths[Below(4)];
    std::string text;
    while (text.size() < length) {
        auto r = Below(20);
        if (r == 0)
            text += Unicode[Below(Unicode.size())];
        else if (r < 4)
            text += Punctuation[Below(Punctuation.size())];
        else if (r < 7)
            text += Digits[Below(Digits.size())];
        else
            text += Letters[Below(Letters.size())];
    }
    return text;
}

} // namespace talvinor::soak
