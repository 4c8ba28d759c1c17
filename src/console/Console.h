#pragma once
// The console operations every screen of the program uses. Two backends share the Screen
// model and the line editor below: the terminal (TerminalConsole) and the scripted one of
// the tests (FakeConsole). A device that fails hands its error kind to ErrorHandler, the
// program's error trap; when the handler returns, the operation is tried again.

#include "console/Screen.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvinor {

enum class ErrorKind : int {
    IllegalFunctionCall = 5, // the display refused a palette or colour change
    PrinterDeviceFault = 25,
    PrinterOutOfPaper = 27,
    FileNotFound = 53, // no program to chain to
};

// A key as the program sees it: an ordinary key is one code page 437 character; an
// extended key is character 0 followed by its scan code.
struct KeyEvent {
    bool extended = false;
    uint8_t code = 0;
    bool operator==(const KeyEvent&) const = default;
};

namespace Key {
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
constexpr uint8_t Space = 32;
} // namespace Key

namespace Scan {
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                  Ins = 82, Del = 83;
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t F11 = 133, F12 = 134;
} // namespace Scan

struct ToneRecord {
    int hertz;
    int ticks; // clock ticks, 18.2 a second
    bool operator==(const ToneRecord&) const = default;
};

// Thrown by EndProgram; only the start-up driver catches it.
struct ProgramEnded {
    int status = 0;
};

// An error that no handler of the trap took, or one raised while no trap is in force.
struct UnhandledError {
    ErrorKind kind;
};

// What a command printed, as code page 437 text, and whether it did what it was given: it
// started, and ended with status 0.
struct CommandOutcome {
    std::string output;
    bool succeeded = false;
};

using Palette = std::array<uint8_t, 16>;
constexpr Palette DefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

class Console {
public:
    virtual ~Console() = default;

    Screen screen;
    std::function<void(ErrorKind)> ErrorHandler;
    // Runs at every key wait and poll, before the console looks for a key: where the program
    // acts on a request to stop that came while it was busy.
    std::function<void()> BeforeKeyWait;
    bool cursorVisible = false; // the cursor shows only while a line is typed

    // Screen
    void ClearScreen();
    void SetCursor(int row, int col);
    void SetColours(int fg, std::optional<int> bg = std::nullopt, std::optional<int> border = std::nullopt);
    void WriteText(std::string_view text, bool lineEnd = false);

    // Keyboard. PollKey gives "" (no key), one character, or character 0 and the scan code.
    // WaitKey gives one character; after an extended key's 0 the next call gives its scan code.
    std::string PollKey();
    uint8_t WaitKey();
    KeyEvent WaitKeyEvent(); // one whole key, ordinary or extended
    // True as soon as a key waits, false when none came within `limit`. The key is left for
    // the next read: for a notice that stays until a key or the end of its time.
    bool KeyWithin(std::chrono::milliseconds limit);
    std::string ReadLine(std::string_view prompt);
    static constexpr size_t LongestLine = 255;

    // Speaker
    void Tone(int hertz, int ticks);
    void Beep();

    // Palette
    void SetPaletteSlot(int attribute, int colour);
    void ResetPalette();
    const Palette& CurrentPalette() const { return palette_; }

    // Printer: one print-out is one job, from PrinterBegin to PrinterEnd.
    void PrinterBegin(std::string_view title);
    void PrinterWrite(std::string_view text, bool lineEnd = true);
    void PrinterEnd();

    // Command interpreter and chaining
    // What the command prints goes on the screen from the cursor; true when it succeeded.
    bool RunCommand(std::string_view commandLine);
    void ChainProgram(std::string_view programName);

    std::string TodayText(); // "MM-DD-YYYY"
    virtual size_t FreeReserve() = 0;
    [[noreturn]] void EndProgram(int status = 0);

    // Sends the screen to the display now (busy notices; waits and tones do it themselves).
    virtual void Present() {}

protected:
    // The frame before a key is read. A backend may hold it back while keys are already
    // waiting: the frame that follows them covers this one.
    virtual void PresentBeforeKey() { Present(); }

    // What each backend provides.
    virtual KeyEvent NextKey() = 0;                  // blocks until a key
    virtual std::optional<KeyEvent> NextKeyNow() = 0; // a key if one is waiting
    virtual bool KeyArrives(std::chrono::milliseconds limit) = 0; // see KeyWithin
    virtual void Sound(int hertz, int ticks) = 0;
    virtual void StandardBeep() = 0;
    virtual bool HasColours() const { return true; }
    virtual bool CanRemapPalette() const = 0;
    virtual void PaletteChanged() {}
    virtual void PrinterJobBegin(std::string_view /*title*/) {}
    virtual std::optional<ErrorKind> PrinterSend(std::string_view text, bool lineEnd) = 0;
    virtual void PrinterJobEnd() {}
    virtual CommandOutcome Execute(std::string_view commandLine) = 0;
    virtual bool Chain(std::string_view programName) = 0;          // false: no such program
    virtual std::string Today() = 0;
    virtual void Finish(int /*status*/) {}

    void Fail(ErrorKind kind);

    Palette palette_ = DefaultPalette;

private:
    std::optional<uint8_t> pendingScan_;
};

} // namespace talvinor
