#pragma once
// Runs a real program in a pseudo-terminal and keeps its screen in libvterm, so that tests
// read cells, glyphs and RGB colours as a user's terminal would show them.

#include "console/EgaColour.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvinor::test {

using namespace std::chrono_literals;

struct PtyOptions {
    std::filesystem::path folder;            // the program's current directory
    std::string program = TALVINOR_BINARY;   // what to run
    std::vector<std::string> args;
    // Set on top of a small clean environment (PATH, HOME, LANG=C.UTF-8, and by default
    // TERM=xterm-256color, COLORTERM=truecolor); an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env;
    int rows = 25;
    int cols = 80;
    // The terminal shows the bytes it is sent as ISO-8859-1 rather than UTF-8, as one in such
    // a locale does (libvterm itself knows no 8-bit character set but its own).
    bool latin1 = false;
};

// The bytes an xterm sends for a key: "F1".."F12", "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "PgDn", "Ins", "Del", "Enter", "Esc", "Space", "Backspace", "Tab".
std::string KeyBytes(std::string_view name);

class PtySession {
public:
    explicit PtySession(PtyOptions options);
    ~PtySession(); // ends the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void Send(std::string_view bytes);  // raw bytes, as typed
    void Key(std::string_view name);    // one key by name (see KeyBytes)
    void TypeLine(std::string_view utf8); // the text, then Enter

    // Reads the program's output until the condition holds; false after the timeout.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
    bool WaitForText(int row, int col, std::string_view utf8, std::chrono::milliseconds timeout = 5s);
    bool WaitForScreenContaining(std::string_view utf8, std::chrono::milliseconds timeout = 5s);
    // Reads until no output has come for `quiet`.
    void Settle(std::chrono::milliseconds quiet = 200ms);

    // The screen as shown, rows and columns 1-based.
    std::string RowText(int row) const; // UTF-8, every cell (an empty cell is a blank)
    std::string Text(int row, int col, int length) const;
    std::string ScreenText() const;     // all rows joined by '\n'
    char32_t Glyph(int row, int col) const;
    uint8_t Cp437At(int row, int col) const; // the glyph mapped back to its code page 437 byte
    Rgb Foreground(int row, int col) const;
    Rgb Background(int row, int col) const;
    bool Blinking(int row, int col) const;
    int CursorRow() const;
    int CursorCol() const;
    bool CursorVisible() const;

    // Whether the terminal's scroll region is the whole terminal, found as a program would:
    // a line feed on the last row and a reverse index on the first must each move every row.
    // It writes over what the terminal shows (and nothing to the program).
    bool ScrollRegionIsWhole();

    void Resize(int rows, int cols);
    pid_t Pid() const;
    void Signal(int signalNumber);

    // Waits for the program to end: its exit status, 128 + the signal that ended it, or
    // nullopt when it is still running after the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout = 5s);
    bool Running();

    const std::string& Output() const; // every byte the program wrote to the terminal

private:
    struct State;
    State* state_;
};

} // namespace talvinor::test
