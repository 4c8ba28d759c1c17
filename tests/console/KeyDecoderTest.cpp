#include "console/KeyDecoder.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace talvinor {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

KeyEvent Ext(uint8_t scan) { return KeyEvent{true, scan}; }
KeyEvent Chr(uint8_t code) { return KeyEvent{false, code}; }

std::vector<KeyEvent> Drain(KeyDecoder& d) {
    std::vector<KeyEvent> keys;
    while (auto k = d.Next()) keys.push_back(*k);
    return keys;
}

// Everything in one read, then long enough for any wait to be over.
std::vector<KeyEvent> Decode(std::string_view bytes, std::vector<KeyDecoder::KeyString> terminal = {}) {
    KeyDecoder d(std::move(terminal));
    Clock::time_point t{};
    d.Feed(bytes, t);
    d.Tick(t + 1s);
    return Drain(d);
}

std::string Describe(const std::vector<KeyEvent>& keys) {
    std::string s;
    for (auto k : keys) s += (k.extended ? "ext " : "chr ") + std::to_string(k.code) + "; ";
    return s;
}

struct Case {
    const char* bytes;
    std::vector<KeyEvent> keys;
};

TEST(KeyDecoder, EverySequenceFormBecomesItsKey) {
    const Case cases[] = {
        // CSI and SS3 arrows, Home and End
        {"\x1b[A", {Ext(Scan::Up)}},
        {"\x1b[B", {Ext(Scan::Down)}},
        {"\x1b[C", {Ext(Scan::Right)}},
        {"\x1b[D", {Ext(Scan::Left)}},
        {"\x1b[H", {Ext(Scan::Home)}},
        {"\x1b[F", {Ext(Scan::End)}},
        {"\x1bOA", {Ext(Scan::Up)}},
        {"\x1bOB", {Ext(Scan::Down)}},
        {"\x1bOC", {Ext(Scan::Right)}},
        {"\x1bOD", {Ext(Scan::Left)}},
        {"\x1bOH", {Ext(Scan::Home)}},
        {"\x1bOF", {Ext(Scan::End)}},
        // F1-F4: SS3, CSI with a modifier, the Linux console, rxvt and PuTTY
        {"\x1bOP", {Ext(Scan::F1)}},
        {"\x1bOQ", {Ext(Scan::F2)}},
        {"\x1bOR", {Ext(Scan::F3)}},
        {"\x1bOS", {Ext(Scan::F4)}},
        {"\x1b[1;2P", {Ext(Scan::F1)}},
        {"\x1b[[A", {Ext(Scan::F1)}},
        {"\x1b[[B", {Ext(Scan::F2)}},
        {"\x1b[[C", {Ext(Scan::F3)}},
        {"\x1b[[D", {Ext(Scan::F4)}},
        {"\x1b[[E", {Ext(Scan::F5)}},
        {"\x1b[11~", {Ext(Scan::F1)}},
        {"\x1b[12~", {Ext(Scan::F2)}},
        {"\x1b[13~", {Ext(Scan::F3)}},
        {"\x1b[14~", {Ext(Scan::F4)}},
        // ESC [ n ~
        {"\x1b[1~", {Ext(Scan::Home)}},
        {"\x1b[2~", {Ext(Scan::Ins)}},
        {"\x1b[3~", {Ext(Scan::Del)}},
        {"\x1b[4~", {Ext(Scan::End)}},
        {"\x1b[5~", {Ext(Scan::PgUp)}},
        {"\x1b[6~", {Ext(Scan::PgDn)}},
        {"\x1b[7~", {Ext(Scan::Home)}},
        {"\x1b[8~", {Ext(Scan::End)}},
        {"\x1b[15~", {Ext(Scan::F5)}},
        {"\x1b[17~", {Ext(Scan::F6)}},
        {"\x1b[18~", {Ext(Scan::F7)}},
        {"\x1b[19~", {Ext(Scan::F8)}},
        {"\x1b[20~", {Ext(Scan::F9)}},
        {"\x1b[21~", {Ext(Scan::F10)}},
        {"\x1b[23~", {Ext(Scan::F11)}},
        {"\x1b[24~", {Ext(Scan::F12)}},
        // Modifiers are dropped, not turned into other keys
        {"\x1b[1;5A", {Ext(Scan::Up)}},
        {"\x1b[1;2B", {Ext(Scan::Down)}},
        {"\x1b[5;5~", {Ext(Scan::PgUp)}},
        {"\x1b[15;2~", {Ext(Scan::F5)}},
        {"\x1bO5P", {Ext(Scan::F1)}},
        // The keypad in application mode
        {"\x1bOM", {Chr(Key::Enter)}},
        {"\x1bOp\x1bOy\x1bOk\x1bOm", {Chr('0'), Chr('9'), Chr('+'), Chr('-')}},
        // Unknown sequences vanish whole and take nothing after them with them
        {"\x1b[99~x", {Chr('x')}},
        {"\x1b[25~", {}},
        {"\x1b[200~", {}},
        {"\x1b[?1;2c", {}},
        {"\x1b[>0;1c", {}},
        {"\x1b[2A", {}},
        {"\x1b[E", {}},
        {"\x1b[Z", {}},
        {"\x1b[1 q", {}},
        {"\x1b[[Z", {}},
        {"\x1bOZ", {}},
        {"\x1b[1;5Ax", {Ext(Scan::Up), Chr('x')}},
        // A sequence broken off by a control byte is dropped up to it; the byte still counts
        {"\x1b[1\r", {Chr(Key::Enter)}},
        {"\x1b[\x1b[A", {Ext(Scan::Up)}},
        // Esc followed by what starts no sequence is Esc, then that key
        {"\x1bx", {Chr(Key::Esc), Chr('x')}},
        {"\x1b\x1b[A", {Chr(Key::Esc), Ext(Scan::Up)}},
        {"\x1b\r", {Chr(Key::Esc), Chr(Key::Enter)}},
    };
    for (const auto& c : cases) {
        auto keys = Decode(c.bytes);
        EXPECT_EQ(keys, c.keys) << "bytes: " << testing::PrintToString(std::string(c.bytes)) << " gave "
                                << Describe(keys);
    }
}

TEST(KeyDecoder, OrdinaryBytes) {
    const Case cases[] = {
        {"a", {Chr('a')}},
        {"\x7f", {Chr(Key::Backspace)}},
        {"\x08", {Chr(Key::Backspace)}},
        {"\r", {Chr(Key::Enter)}},
        {"\n", {Chr(Key::Enter)}},
        {"\r\n", {Chr(Key::Enter)}}, // one line end, one Enter
        {"\r\r", {Chr(Key::Enter), Chr(Key::Enter)}},
        {"\n\n", {Chr(Key::Enter), Chr(Key::Enter)}},
        {"\r\x1b[A\n", {Chr(Key::Enter), Ext(Scan::Up), Chr(Key::Enter)}},
        {"\t", {Chr(Key::Tab)}},
        {"\x03", {Chr(3)}}, // Ctrl-C is a key, not a signal
        {"\x1b", {Chr(Key::Esc)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    // Byte 0 (Ctrl-@) is no key: passed on, it would make the next key read as a scan code.
    EXPECT_EQ(Decode(std::string_view("\0x", 2)), (std::vector<KeyEvent>{Chr('x')}));
}

TEST(KeyDecoder, TypedUnicodeBecomesItsCodePageByteOrIsDropped) {
    const Case cases[] = {
        {"\xc3\xa9", {Chr(0x82)}},         // é
        {"\xc2\xbd", {Chr(0xAB)}},         // ½
        {"\xe2\x96\x91", {Chr(0xB0)}},     // ░
        {"\xce\xb2", {Chr(0xE1)}},         // β, drawn as the code page's ß
        {"\xe2\x82\xac", {}},              // € is not in the code page
        {"\xf0\x9f\x98\x80z", {Chr('z')}}, // nor is an emoji
        {"\xc3", {}},                      // cut short and never finished
        {"\xc3z", {Chr('z')}},             // a lead byte without its continuation
        {"\x80\xbfz", {Chr('z')}},         // stray continuation bytes
        {"\xc0\x8d", {}},                  // an overlong carriage return is not one
        {"\xed\xa0\x80", {}},              // a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
}

// However the bytes of a sequence are split between reads, as long as the pieces come close
// together, the keys are the same as from one read.
TEST(KeyDecoder, SplitReadsAtEveryPointGiveTheSameKeys) {
    const std::string inputs[] = {
        "\x1b[A",       "\x1bOP", "\x1b[1;5B", "\x1b[[C", "\x1b[21~",   "a\x1b[Bb",
        "\xe2\x96\x91", "\r\n",   "\x1b[99~z", "\x1bx",   "\x1b\x1b[A",
    };
    for (const auto& input : inputs) {
        auto whole = Decode(input);
        for (size_t cut = 1; cut < input.size(); ++cut) {
            KeyDecoder d;
            Clock::time_point t{};
            d.Feed(input.substr(0, cut), t);
            d.Tick(t + 30ms); // under the wait: nothing is settled yet
            d.Feed(input.substr(cut), t + 30ms);
            d.Tick(t + 1s);
            EXPECT_EQ(Drain(d), whole) << testing::PrintToString(input) << " cut at " << cut;
        }
        for (size_t a = 1; a + 1 < input.size(); ++a) {
            for (size_t b = a + 1; b < input.size(); ++b) {
                KeyDecoder d;
                Clock::time_point t{};
                d.Feed(input.substr(0, a), t);
                d.Feed(input.substr(a, b - a), t + 20ms);
                d.Feed(input.substr(b), t + 40ms); // each piece within the wait of the one before
                d.Tick(t + 1s);
                EXPECT_EQ(Drain(d), whole) << testing::PrintToString(input) << " cut at " << a << ", " << b;
            }
        }
    }
}

// Random input, cut into random pieces that follow each other quickly: the same keys as in
// one read, and nothing left waiting once the wait is over.
TEST(KeyDecoder, RandomInputSplitAnywhereDecodesAlike) {
    const std::string alphabet = std::string("\x1b\x1b\x1b[[O;;0123456789~ABCDHFPQRSZMpqx?\r\n\x7f\x08") +
                                 "\xc3\xa9\xe2\x96\x91\x80\xff";
    std::mt19937 random(437);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) input.push_back(alphabet[random() % alphabet.size()]);
        auto whole = Decode(input);
        KeyDecoder d;
        Clock::time_point t{};
        size_t at = 0;
        while (at < input.size()) {
            size_t piece = 1 + random() % 4;
            d.Feed(std::string_view(input).substr(at, piece), t);
            at += piece;
            t += 10ms;
            d.Tick(t);
        }
        d.Tick(t + 1s);
        EXPECT_EQ(Drain(d), whole) << testing::PrintToString(input);
        EXPECT_FALSE(d.Deadline().has_value());
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheRestThenCounts) {
    KeyDecoder d;
    Clock::time_point t{};
    d.Feed("\x1b", t);
    EXPECT_FALSE(d.HasKey());
    ASSERT_TRUE(d.Deadline().has_value());
    EXPECT_GE(*d.Deadline() - t, 25ms);
    EXPECT_LE(*d.Deadline() - t, 50ms);
    d.Tick(t + 24ms);
    EXPECT_FALSE(d.HasKey());
    d.Tick(*d.Deadline());
    EXPECT_EQ(Drain(d), (std::vector<KeyEvent>{Chr(Key::Esc)}));
    EXPECT_FALSE(d.Deadline().has_value());

    // Bytes after the wait are keys of their own: Esc, then "[" and "A".
    d.Feed("\x1b", t + 1s);
    d.Tick(t + 1s + 60ms);
    d.Feed("[A", t + 1s + 70ms);
    EXPECT_EQ(Drain(d), (std::vector<KeyEvent>{Chr(Key::Esc), Chr('['), Chr('A')}));
}

TEST(KeyDecoder, ASequenceCutShortIsDroppedNotTyped) {
    for (std::string_view begun : {"\x1b[", "\x1bO", "\x1b[1;", "\x1b[[", "\x1b[15"}) {
        KeyDecoder d;
        Clock::time_point t{};
        d.Feed(begun, t);
        d.Tick(t + 100ms);
        EXPECT_FALSE(d.HasKey()) << testing::PrintToString(std::string(begun));
        d.Feed("x", t + 200ms);
        EXPECT_EQ(Drain(d), (std::vector<KeyEvent>{Chr('x')}));
    }
    // A sequence that never ends is given up on without waiting for more: its first 32 bytes
    // are dropped, and what follows is read afresh.
    KeyDecoder d;
    d.Feed("\x1b[" + std::string(40, '1'), Clock::time_point{});
    EXPECT_FALSE(d.Deadline().has_value());
    d.Feed("1x", Clock::time_point{});
    std::vector<KeyEvent> typed(11, Chr('1'));
    typed.push_back(Chr('x'));
    EXPECT_EQ(Drain(d), typed);
}

TEST(KeyDecoder, TheTerminalsOwnStringsComeFirst) {
    std::vector<KeyDecoder::KeyString> terminal = {
        {"\x1b[25~", Ext(Scan::F10)}, // a string no fixed form knows
        {"\x1b[3~", Ext(Scan::F12)},  // one that overrides a fixed form
        {"\x1bZZ", Ext(Scan::Home)},  // one that does not look like a CSI at all
        {"x", Ext(Scan::End)},        // typed text cannot be a key string
    };
    EXPECT_EQ(Decode("\x1b[25~\x1b[3~\x1bZZ\x1b[A", terminal),
              (std::vector<KeyEvent>{Ext(Scan::F10), Ext(Scan::F12), Ext(Scan::Home), Ext(Scan::Up)}));
    EXPECT_EQ(Decode("x", terminal), (std::vector<KeyEvent>{Chr('x')}));

    // A prefix of a terminal string is waited on like any sequence.
    KeyDecoder d(terminal);
    Clock::time_point t{};
    d.Feed("\x1bZ", t);
    EXPECT_FALSE(d.HasKey());
    d.Feed("Z", t + 10ms);
    EXPECT_EQ(Drain(d), (std::vector<KeyEvent>{Ext(Scan::Home)}));
}

TEST(KeyDecoder, ResetForgetsWhatWasTyped) {
    KeyDecoder d;
    Clock::time_point t{};
    d.Feed("ab\x1b[", t);
    d.Reset();
    EXPECT_FALSE(d.HasKey());
    EXPECT_FALSE(d.Deadline().has_value());
    d.Feed("A", t + 5ms);
    EXPECT_EQ(Drain(d), (std::vector<KeyEvent>{Chr('A')}));
}

} // namespace
} // namespace talvinor
