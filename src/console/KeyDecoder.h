#pragma once
// Terminal input bytes to the program's keys: an ordinary key is one code page 437
// character, an extended key its scan code. Pure: the caller hands in the bytes read and
// the time, so that a lone Esc can be told from the start of a sequence by a short wait.

#include "console/Console.h"

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvinor {

class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    // Long enough for the rest of a sequence to arrive, short enough not to be felt on Esc.
    static constexpr std::chrono::milliseconds EscWait{40};

    struct KeyString {
        std::string bytes; // as the terminal's description gives it
        KeyEvent key;
    };

    // What each byte from 128 up is on a terminal whose code set has one byte a character:
    // its code page 437 byte, or none when the code page lacks it.
    using SingleByteCharacters = std::array<std::optional<uint8_t>, 128>;

    // `terminalKeys`: the key strings of this terminal, tried before the usual fixed forms.
    // Without `singleBytes`, the terminal types UTF-8.
    explicit KeyDecoder(std::vector<KeyString> terminalKeys = {},
                        std::optional<SingleByteCharacters> singleBytes = std::nullopt);

    void Feed(std::string_view bytes, Clock::time_point now);
    // Bytes that have waited EscWait since the last ones came are settled: a lone Esc is
    // the Esc key, a sequence cut short is dropped.
    void Tick(Clock::time_point now);
    // When Tick has something to settle, if anything waits.
    std::optional<Clock::time_point> Deadline() const;

    std::optional<KeyEvent> Next();
    bool HasKey() const { return !keys_.empty(); }
    void Reset(); // forget every byte and key not yet taken

private:
    enum class Result { Key, Dropped, Incomplete, LoneEsc };
    Result MatchEscape(std::string_view s, size_t& used, KeyEvent& key) const;
    void Decode(bool settle);
    void Emit(KeyEvent key);

    std::vector<KeyString> terminalKeys_;
    std::optional<SingleByteCharacters> singleBytes_;
    std::string pending_;
    std::deque<KeyEvent> keys_;
    Clock::time_point last_{};
    bool afterCr_ = false;
};

} // namespace talvinor
