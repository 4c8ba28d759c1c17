#pragma once
// Reading a fake console's cells back as text, so a row's colours compare like its characters,
// and stopping a screen where its key script ends.

#include "console/FakeConsole.h"

#include <string>

namespace talvinor::test {

// One hex digit a cell: the foreground (0-f; blinking cells show their colour without the 16).
inline std::string Foregrounds(const FakeConsole& console, int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out.push_back("0123456789abcdef"[console.screen.At(row, c).fg & 15]);
    return out;
}

inline std::string Backgrounds(const FakeConsole& console, int row, int col = 1, int length = 80) {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out.push_back(static_cast<char>('0' + console.screen.At(row, c).bg));
    return out;
}

inline std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

inline const std::string Blank80(80, ' ');

// Runs a command on the keys scripted so far: true when it was still waiting for one at
// their end (so that the screen can be read at that point), false when it returned.
template <typename Command> bool WaitsForMoreKeys(Command&& command) {
    try {
        command();
        return false;
    } catch (const OutOfKeys&) {
        return true;
    }
}

} // namespace talvinor::test
