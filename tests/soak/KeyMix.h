#pragma once
// The seeded random mix of keys that the random-keys run types: every key the program knows
// (function keys, cursor keys, Esc, Enter, Space, Backspace, Tab, letters, digits,
// punctuation, characters beyond ASCII), and whole typed lines of any length for the line
// editor, from empty to far past its 255 characters.

#include <cstdint>
#include <random>
#include <string>

namespace talvinor::soak {

struct KeyPress {
    std::string name;  // a PtySession key name, or empty for typed characters
    std::string bytes; // what the terminal sends
};

class KeyMix {
public:
    explicit KeyMix(uint64_t seed) : random_(seed) {}

    // One key; while a line is being typed, often a whole line and its Enter instead.
    KeyPress Next(bool typingALine);
    // A number below `bound`, from the same seeded stream.
    uint64_t Below(uint64_t bound) { return random_() % bound; }

private:
    std::string Line();
    std::string Frequency();

    std::mt19937_64 random_;
};

} // namespace talvinor::soak
