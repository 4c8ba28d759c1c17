#pragma once
// The console of the tests: keys come from a script, and tones, printed lines, commands,
// chained programs and palette changes are recorded. It can be told to fail a device.

#include "console/Console.h"

#include <deque>
#include <string>
#include <vector>

namespace talvinor {

// Thrown when the program waits for a key and the script has none left.
struct OutOfKeys {};

class FakeConsole : public Console {
public:
    // The key script.
    std::deque<KeyEvent> keys;
    FakeConsole& Type(std::string_view chars); // each byte one ordinary key
    FakeConsole& Line(std::string_view text);  // the text, then Enter
    FakeConsole& Press(uint8_t scanCode);       // one extended key
    FakeConsole& Enter() { return Type("\r"); }
    FakeConsole& Esc() { return Type("\x1b"); }

    // What the program did.
    std::vector<ToneRecord> tones;
    int beeps = 0;
    int frames = 0;
    std::vector<std::string> printed;    // lines sent to the printer, without CR LF
    std::string printerLine;             // a line not yet ended
    std::vector<std::string> jobTitles;  // one per print-out
    int jobsEnded = 0;
    std::vector<std::string> commands;
    std::vector<std::string> chained;
    std::vector<Palette> paletteChanges; // the palette after each change
    // The limit of each KeyWithin. Time does not pass here: a wait with keys left in the
    // script ends with the next one, a wait with none ends at its limit.
    std::vector<std::chrono::milliseconds> keyWaits;

    // How the devices behave.
    bool coloursAvailable = true;
    bool paletteAvailable = true;
    std::string commandOutput;             // what every command prints
    bool commandSucceeds = true;           // and whether it succeeds
    bool chainTargetExists = false;
    std::string today = "03-09-2026";
    size_t reserve = 1 << 20;
    // The printer fails the write of printed line `line` (0-based) `times` times.
    struct PrinterFault {
        size_t line;
        ErrorKind kind;
        int times;
    };
    std::vector<PrinterFault> printerFaults;

    size_t FreeReserve() override { return reserve; }
    void Present() override { ++frames; }

    // The screen's text, for assertions.
    std::string Row(int row) const { return screen.Text(row); }
    std::string Text(int row, int col, int length) const { return screen.Text(row, col, length); }

protected:
    KeyEvent NextKey() override;
    std::optional<KeyEvent> NextKeyNow() override;
    bool KeyArrives(std::chrono::milliseconds limit) override {
        keyWaits.push_back(limit);
        return !keys.empty();
    }
    void Sound(int hertz, int ticks) override { tones.push_back({hertz, ticks}); }
    void StandardBeep() override { ++beeps; }
    bool HasColours() const override { return coloursAvailable; }
    bool CanRemapPalette() const override { return paletteAvailable; }
    void PaletteChanged() override { paletteChanges.push_back(palette_); }
    void PrinterJobBegin(std::string_view title) override { jobTitles.emplace_back(title); }
    std::optional<ErrorKind> PrinterSend(std::string_view text, bool lineEnd) override;
    void PrinterJobEnd() override { ++jobsEnded; }
    CommandOutcome Execute(std::string_view commandLine) override;
    bool Chain(std::string_view programName) override;
    std::string Today() override { return today; }
};

} // namespace talvinor
