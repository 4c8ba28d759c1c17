/*
 * Builds the program's screen, key, palette, printer and command operations on the primitives a
 * backend overrides. The key reads share pendingScan_, which holds the second half of an extended
 * key until the next read takes it. Before a backend is asked for a key, the frame goes out first
 * and BeforeKeyWait runs second, so the user sees the current screen even if the program stops
 * there. Operations a device can refuse sit in loops around Fail: its normal return means another
 * try, and an exception from it abandons the operation.
 */
#include "console/Console.h"

namespace talvinor {

void Console::Fail(ErrorKind kind) {
    if (!ErrorHandler) throw UnhandledError{kind};
    ErrorHandler(kind); // returning means: try the operation again
}

void Console::ClearScreen() { screen.Clear(); }

void Console::SetCursor(int row, int col) { screen.SetCursor(row, col); }

void Console::SetColours(int fg, std::optional<int> bg, std::optional<int> border) {
    while (!HasColours()) Fail(ErrorKind::IllegalFunctionCall);
    screen.SetColours(fg, bg.value_or(screen.Background()), border.value_or(screen.Border()));
}

void Console::WriteText(std::string_view text, bool lineEnd) { screen.Write(text, lineEnd); }

std::string Console::PollKey() {
    // A scan code left over from WaitKey comes out alone, without a frame or a stop check, because
    // its key was already read.
    if (pendingScan_) {
        std::string s(1, static_cast<char>(*pendingScan_));
        pendingScan_.reset();
        return s;
    }
    PresentBeforeKey();
    if (BeforeKeyWait) BeforeKeyWait();
    auto key = NextKeyNow();
    if (!key) return {};
    if (!key->extended) return std::string(1, static_cast<char>(key->code));
    return std::string{'\0', static_cast<char>(key->code)};
}

uint8_t Console::WaitKey() {
    if (pendingScan_) {
        uint8_t scan = *pendingScan_;
        pendingScan_.reset();
        return scan;
    }
    PresentBeforeKey();
    if (BeforeKeyWait) BeforeKeyWait();
    KeyEvent key = NextKey();
    if (!key.extended) return key.code;
    // An Up key, for example, returns 0 now and 72 from the next call; keeping the code here stops
    // another key from coming between the two halves.
    pendingScan_ = key.code;
    return 0;
}

KeyEvent Console::WaitKeyEvent() {
    uint8_t c = WaitKey();
    if (c != 0) return KeyEvent{false, c};
    return KeyEvent{true, WaitKey()};
}

bool Console::KeyWithin(std::chrono::milliseconds limit) {
    if (pendingScan_) return true;
    Present();
    if (BeforeKeyWait) BeforeKeyWait();
    return KeyArrives(limit);
}

std::string Console::ReadLine(std::string_view prompt) {
    WriteText(prompt);
    std::string line;
    cursorVisible = true;
    for (;;) {
        KeyEvent key = WaitKeyEvent();
        if (key.extended) continue;
        if (key.code == Key::Enter) break;
        if (key.code == Key::Backspace) {
            if (!line.empty()) {
                line.pop_back();
                screen.EraseLastTyped();
            }
            continue;
        }
        // Control characters other than Tab are editing keys here, not text.
        if ((key.code < 32 && key.code != Key::Tab) || line.size() >= LongestLine) continue;
        line.push_back(static_cast<char>(key.code));
        screen.Put(key.code);
    }
    cursorVisible = false;
    screen.LineEnd();
    return line;
}

void Console::Tone(int hertz, int ticks) {
    Present();
    Sound(hertz, ticks);
}

void Console::Beep() {
    Present();
    StandardBeep();
}

void Console::SetPaletteSlot(int attribute, int colour) {
    while (!CanRemapPalette() || attribute < 0 || attribute > 15 || colour < 0 || colour > 63)
        Fail(ErrorKind::IllegalFunctionCall);
    // The range check above must come first: attribute indexes a 16-entry array, and the cast to a
    // byte would turn a colour such as 256 into 0.
    palette_[static_cast<size_t>(attribute)] = static_cast<uint8_t>(colour);
    PaletteChanged();
}

void Console::ResetPalette() {
    while (!CanRemapPalette()) Fail(ErrorKind::IllegalFunctionCall);
    palette_ = DefaultPalette;
    PaletteChanged();
}

void Console::PrinterBegin(std::string_view title) { PrinterJobBegin(title); }

void Console::PrinterWrite(std::string_view text, bool lineEnd) {
    while (auto error = PrinterSend(text, lineEnd)) Fail(*error);
}

void Console::PrinterEnd() { PrinterJobEnd(); }

bool Console::RunCommand(std::string_view commandLine) {
    Present();
    const CommandOutcome outcome = Execute(commandLine);
    const std::string& output = outcome.output;
    // What the command printed goes on the screen from the cursor, line by line.
    size_t start = 0;
    // For output "a\r\nb" the first round writes "a" and ends the line; the second finds no
    // newline, writes "b" and leaves the line open.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        std::string_view line(output.data() + start, (end == std::string::npos ? output.size() : end) - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        WriteText(line, end != std::string::npos);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Present();
    return outcome.succeeded;
}

void Console::ChainProgram(std::string_view programName) {
    Present();
    while (!Chain(programName)) Fail(ErrorKind::FileNotFound);
}

std::string Console::TodayText() { return Today(); }

void Console::EndProgram(int status) {
    Present();
    Finish(status);
    // Finish may return, as the default does, so the throw is what keeps the noreturn promise and
    // unwinds to the start-up driver.
    throw ProgramEnded{status};
}

} // namespace talvinor
